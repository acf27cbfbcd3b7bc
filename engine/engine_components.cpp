/*
 * Fills a registry with the built-in component types under their scene names, leaving the audio
 * and animation types to functions of their own.
 */
#include "engine/engine_components.h"

#include "engine/animation/animation_components.h"
#include "engine/audio/audio_source.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/key_shortcut.h"
#include "engine/render.h"
#include "engine/ui.h"

namespace engine {

// Lookup compares names exactly and takes the first match: changing a string here stops scenes
// from finding the type, and a type added later under the same name is not found by it.
void registerEngineComponents(ComponentRegistry& registry) {
  registry.add<Camera>("Camera");
  registry.add<BoxCollider>("BoxCollider");
  registry.add<SphereCollider>("SphereCollider");
  registry.add<CapsuleCollider>("CapsuleCollider");
  registry.add<MeshCollider>("MeshCollider");
  registry.add<MeshRenderer>("MeshRenderer");
  registry.add<Canvas>("Canvas");
  registry.add<CanvasScaler>("CanvasScaler");
  registry.add<Image>("Image");
  registry.add<Text>("Text");
  registry.add<Button>("Button");
  registry.add<KeyShortcut>("KeyShortcut");
  registerAudioComponents(registry);
  registerAnimationComponents(registry);
}

}  // namespace engine
