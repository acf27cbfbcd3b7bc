/*
 * Draws a collider as a see-through solid and keeps a text label over it on the screen.
 * `Initialize` does the setting up: it makes the solid as a child of the object, fits it to the
 * collider, colours it and then makes the label. The label lives under a canvas shared by all
 * visualizers, so `lateUpdate` has to carry it to the solid's place on the screen, and `onDestroy`
 * has to remove it. Until `Initialize` has drawn something, both references are empty and those
 * two methods do nothing.
 */
#include "game/debug/collider_visualizer.h"

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/utf16.h"
#include "engine/world.h"

namespace game {

namespace {
// About 0.2, so that the object can still be seen through the solid.
constexpr float kAlpha = 50.0f / 255.0f;
}

// Being static, this can outlast the canvas it refers to, which is why `ColliderVisualizerCanvas`
// tests it on each call.
engine::Ref<engine::GameObject> ColliderVisualizer::_colliderVisualizerCanvas;

const ColliderVisualizer::ColorTable& ColliderVisualizer::VisualizerColorDictionary() {
  static const ColorTable table = {
      {VisualizerColorType::Red, {1, 0, 0, kAlpha}},
      {VisualizerColorType::Green, {0, 1, 0, kAlpha}},
      {VisualizerColorType::Blue, {0, 0, 1, kAlpha}},
      {VisualizerColorType::yellow, {1, 1, 0, kAlpha}},
      {VisualizerColorType::purple, {1, 1, 0, kAlpha}},
      {VisualizerColorType::maroon, {1, 1, 0, kAlpha}},
  };
  return table;
}

const std::string& ColliderVisualizer::Font() {
  static const std::string font = "Arial.ttf";
  return font;
}

// Use this rather than the static reference: it alone replaces a canvas that is gone. A canvas
// already marked as destroyed counts as gone too, since a label must not be hung under it.
engine::GameObject& ColliderVisualizer::ColliderVisualizerCanvas(engine::World& world) {
  if (engine::GameObject* canvas = _colliderVisualizerCanvas.get();
      canvas != nullptr && !canvas->isDestroyed()) {
    return *canvas;
  }
  engine::GameObject& canvas = world.createObject("ColliderVisualizerCanvas");
  canvas.addComponent<engine::Canvas>().renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
  auto& scaler = canvas.addComponent<engine::CanvasScaler>();
  scaler.scaleWithScreenSize = true;
  scaler.referenceResolution = ReferenceResolution;
  scaler.matchWidthOrHeight = 1.0f;
  _colliderVisualizerCanvas = engine::Ref<engine::GameObject>(&canvas);
  return canvas;
}

void ColliderVisualizer::Initialize(VisualizerColorType visualizerColor, const std::string& message,
                                    int fontSize) {
  // `at` throws for a type the table lacks, so a new colour type needs a line in the table as
  // well.
  Initialize(VisualizerColorDictionary().at(visualizerColor), message, fontSize);
}

// The solid must exist before `SetVisualizerTransform` runs, because that works on `_visualizer`,
// which `CreateVisualizer` sets. The label comes last, so the early returns leave none behind.
void ColliderVisualizer::Initialize(engine::Color color, const std::string& message, int fontSize) {
  engine::GameObject& self = gameObject();
  engine::Collider* collider = self.getComponent<engine::Collider>();
  if (collider == nullptr) {
    return;
  }
  engine::GameObject* solid = nullptr;
  if (auto* box = dynamic_cast<engine::BoxCollider*>(collider)) {
    solid = &CreateVisualizer(engine::MeshShape::Cube);
    SetVisualizerTransform(*box);
  } else if (auto* sphere = dynamic_cast<engine::SphereCollider*>(collider)) {
    solid = &CreateVisualizer(engine::MeshShape::Sphere);
    SetVisualizerTransform(*sphere);
  } else if (auto* capsule = dynamic_cast<engine::CapsuleCollider*>(collider)) {
    solid = &CreateVisualizer(engine::MeshShape::Capsule);
    // The solid is already made when the axis turns out to be bad, so it is removed again and the
    // reference cleared; `visualizer()` then gives null, as if nothing had been drawn.
    if (!SetVisualizerTransform(*capsule)) {
      world().destroy(*solid);
      _visualizer.reset();
      return;
    }
  } else {
    return;
  }
  auto* renderer = solid->getComponent<engine::MeshRenderer>();
  renderer->unlit = true;
  renderer->setColor(color);
  CreateLabel(message, fontSize);
}

// Leaves the solid at the object's own origin, unturned and at scale 1. The
// `SetVisualizerTransform` methods add to and multiply these values, so they count on this start.
engine::GameObject& ColliderVisualizer::CreateVisualizer(engine::MeshShape primitiveType) {
  engine::GameObject& solid = world().createPrimitive(primitiveType, "ColliderVisualizer");
  solid.setParent(&gameObject(), false);
  solid.transform().setLocalPosition({});
  solid.transform().setLocalRotation({});
  solid.transform().setLocalScale({1, 1, 1});
  // The solid must never take the taps meant for the object it outlines.
  if (auto* own = solid.getComponent<engine::Collider>()) {
    // Switched off as well as destroyed, so that it takes no taps however soon the destruction
    // takes effect.
    own->setEnabled(false);
    world().destroy(*own);
  }
  _visualizer = engine::Ref<engine::GameObject>(&solid);
  return solid;
}

// Centre and size are in the object's local space, and so is the solid as its child; the object's
// own position, turn and scale need no handling here.
void ColliderVisualizer::SetVisualizerTransform(const engine::BoxCollider& collider) {
  engine::Transform& t = _visualizer->transform();
  t.setLocalPosition(t.localPosition() + collider.center);
  t.setLocalScale(engine::Vec3::scale(t.localScale(), collider.size));
}

void ColliderVisualizer::SetVisualizerTransform(const engine::SphereCollider& collider) {
  engine::Transform& t = _visualizer->transform();
  t.setLocalPosition(t.localPosition() + collider.center);
  // The scale is the diameter: a radius of 0.5 gives 1, a radius of 2 gives 4.
  float d = collider.radius * 2.0f;
  t.setLocalScale(engine::Vec3::scale(t.localScale(), {d, d, d}));
}

bool ColliderVisualizer::SetVisualizerTransform(const engine::CapsuleCollider& collider) {
  engine::Transform& t = _visualizer->transform();
  t.setLocalPosition(t.localPosition() + collider.center);
  // The solid stands along y, so axis 1 needs no turn; a quarter turn about z lays it along x, and
  // one about x lays it along z.
  switch (collider.direction) {
    case 0:
      t.setLocalRotation(engine::Quat::angleAxis(90.0f, {0, 0, 1}) * t.localRotation());
      break;
    case 1:
      break;
    case 2:
      t.setLocalRotation(engine::Quat::angleAxis(90.0f, {1, 0, 0}) * t.localRotation());
      break;
    default:
      world().diagnostics().report(world().describeObject(gameObject()) + ", ColliderVisualizer",
                                   "capsule axis " + std::to_string(collider.direction) +
                                       " is not 0, 1 or 2; no outline is drawn");
      return false;
  }
  float d = collider.radius * 2.0f;
  // The length goes into y whatever the axis, as the scale applies before the turn. Radius 0.5 and
  // height 2 give {1, 1, 1}; height 4 gives {1, 2, 1}.
  t.setLocalScale(engine::Vec3::scale(t.localScale(), {d, collider.height * 0.5f, d}));
  return true;
}

void ColliderVisualizer::CreateLabel(const std::string& message, int fontSize) {
  engine::GameObject& canvas = ColliderVisualizerCanvas(world());
  engine::GameObject& labelObject = world().createObject("Label");
  labelObject.setParent(&canvas, false);
  auto& text = labelObject.addComponent<engine::Text>();
  text.font = Font();
  text.fontSize = fontSize;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  text.text = message;
  // Sized to the text: one line, each character about a font size wide (Japanese glyphs are
  // square).
  float width = static_cast<float>(engine::utf16Length(message)) * static_cast<float>(fontSize);
  // Four characters at size 36 give a box 144 wide and 43.2 high. The length is in UTF-16 units,
  // so a character outside the basic plane counts twice; an empty message gives width 0.
  labelObject.transform().rect()->sizeDelta = {width, static_cast<float>(fontSize) * 1.2f};
  _label = engine::Ref<engine::Text>(&text);
}

void ColliderVisualizer::lateUpdate() {
  engine::GameObject* solid = _visualizer.get();
  engine::Text* label = _label.get();
  if (solid == nullptr || label == nullptr) {
    return;
  }
  engine::Camera* camera = engine::Camera::mainCamera(world());
  if (camera == nullptr) {
    return;
  }
  engine::Vec3 screen = camera->worldToScreenPoint(solid->transform().position());
  // The depth is dropped, since the label belongs on the flat overlay canvas.
  label->gameObject().transform().setPosition({screen.x, screen.y, 0.0f});
}

// The label is no child of this object and would stay on the screen if it were not destroyed here.
// The shared canvas is left, as other visualizers may have labels on it.
void ColliderVisualizer::onDestroy() {
  if (engine::Text* label = _label.get()) {
    world().destroy(label->gameObject());
    if (engine::GameObject* solid = _visualizer.get()) {
      world().destroy(*solid);
    }
  }
}

}  // namespace game
