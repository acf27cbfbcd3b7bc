// Animation clips and controllers: the input is both the clip "Anim/Fuzz/Clip" and the
// controller "Anim/Fuzz/Controller" (each parser sees every input). Each is parsed on its own,
// sampled, then played in a world: the clip by an `AnimationPlayer` whose object has children
// and event handlers that play, stop, disable and destroy; the controller by an `Animator`
// whose triggers are set and whose states are played by name, over many frames and long ones.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/animation/animation_player.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/clip.h"
#include "engine/component_registry.h"
#include "engine/handlers.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "engine/world.h"
#include "fuzz/fuzz_support.h"

namespace {

using fuzzsupport::require;

// Paths without an extension, as the stage names them; ".json" is appended when the texts are
// added to the file system.
constexpr const char* kClip = "Anim/Fuzz/Clip";
constexpr const char* kController = "Anim/Fuzz/Controller";

// Takes events by name and does to the animation what content handlers may do.
class Listener : public engine::Component {
 public:
  // What the handlers were given, so that the calls are not optimised away.
  std::uint64_t calls = 0;

  void ping() { ++calls; }
  // The cast makes a negative argument wrap as unsigned arithmetic, which is well defined: with
  // calls at 5, count(-1) leaves 4.
  void count(int n) { calls += static_cast<std::uint64_t>(n); }
  void mark(const std::string& text) { calls += text.size(); }
  void target(engine::Ref<engine::GameObject> object) { calls += object ? 1 : 0; }
  // Listeners sit on both "Animated" and "Machine", and the stage gives only the first an
  // "Animation", so the lookup may find nothing.
  void playOther() {
    if (auto* player = gameObject().getComponent<engine::AnimationPlayer>()) {
      player->play("Other");
    }
  }
  void playState(const std::string& name) {
    if (auto* animator = gameObject().getComponent<engine::Animator>()) {
      animator->play(name);
    }
  }
  void fireTrigger(const std::string& name) {
    if (auto* animator = gameObject().getComponent<engine::Animator>()) {
      animator->setTrigger(name);
    }
  }
  void stopPlayer() {
    if (auto* player = gameObject().getComponent<engine::AnimationPlayer>()) {
      player->stop();
    }
  }
  // Matches the AnimationDriver base, so the handler need not know which kind of driver its object
  // carries.
  void disableDriver() {
    for (const auto& component : gameObject().components()) {
      if (dynamic_cast<engine::AnimationDriver*>(component.get()) != nullptr) {
        component->setEnabled(false);
      }
    }
  }
  // The loop goes on after destroy, so it relies on destroy leaving the component list in place
  // while it runs.
  void destroyDriver() {
    for (const auto& component : gameObject().components()) {
      if (dynamic_cast<engine::AnimationDriver*>(component.get()) != nullptr) {
        world().destroy(*component);
      }
    }
  }
  // Switches off direct children only; "Knob" hangs below "Lid" and is not touched itself.
  void hideLid() {
    for (engine::GameObject* child : gameObject().children()) {
      child->setActive(false);
    }
  }
  void destroySelf() { world().destroy(gameObject()); }

  // Events reach the methods through the names bound here, so a new handler needs an entry. Both
  // tables are static, so the returned pointer stays valid after the call.
  const engine::HandlerTable* handlerTable() const override {
    static constexpr engine::HandlerEntry kEntries[] = {
        engine::bindHandler<&Listener::ping>("ping"),
        engine::bindHandler<&Listener::count>("count"),
        engine::bindHandler<&Listener::mark>("mark"),
        engine::bindHandler<&Listener::target>("target"),
        engine::bindHandler<&Listener::playOther>("playOther"),
        engine::bindHandler<&Listener::playState>("playState"),
        engine::bindHandler<&Listener::fireTrigger>("fireTrigger"),
        engine::bindHandler<&Listener::stopPlayer>("stopPlayer"),
        engine::bindHandler<&Listener::disableDriver>("disableDriver"),
        engine::bindHandler<&Listener::destroyDriver>("destroyDriver"),
        engine::bindHandler<&Listener::hideLid>("hideLid"),
        engine::bindHandler<&Listener::destroySelf>("destroySelf"),
    };
    static constexpr engine::HandlerTable kTable{kEntries, nullptr};
    return &kTable;
  }
};

// The stage: a player and an animator, each with a colour, the listener and children
// "Lid/Knob" for curves and object arguments.
constexpr const char* kStage = R"({"objects": [
  {"id": 1, "name": "Stage"},
  {"id": 2, "name": "Animated", "parent": 1, "components": [
    {"type": "MeshRenderer"}, {"type": "Listener"},
    {"type": "Animation", "states": [{"name": "Fuzz", "clip": "Anim/Fuzz/Clip"},
                                     {"name": "Other", "clip": "Anim/Map1/DoorAct1"}]}]},
  {"id": 3, "name": "Lid", "parent": 2, "components": [{"type": "MeshRenderer"}]},
  {"id": 4, "name": "Knob", "parent": 3, "components": [{"type": "MeshRenderer"}]},
  {"id": 5, "name": "Machine", "parent": 1, "components": [
    {"type": "MeshRenderer"}, {"type": "Listener"},
    {"type": "Animator", "controller": "Anim/Fuzz/Controller"}]},
  {"id": 6, "name": "Lid", "parent": 5, "components": [{"type": "MeshRenderer"}]},
  {"id": 7, "name": "Knob", "parent": 6}
]})";

// The rules a clip that parsed keeps: keys and events in time order within the duration.
void checkClip(const engine::Clip& clip) {
  require(clip.duration >= 0.0, "a clip's duration is 0 or more");
  for (const engine::ClipCurve& curve : clip.curves) {
    require(!curve.keys.empty(), "a curve has a key");
    for (std::size_t k = 0; k < curve.keys.size(); ++k) {
      // Written as conditions that must hold, so a NaN time fails as well.
      require(curve.keys[k].t >= 0.0 && curve.keys[k].t <= clip.duration,
              "a key lies within the duration");
      // Equal times are allowed: keys at 0, 0.5, 0.5 pass, while 0.5 followed by 0.25 stops the
      // run.
      require(k == 0 || curve.keys[k - 1].t <= curve.keys[k].t, "keys are in time order");
    }
    // Includes a time on each side of the clip. A duration of 2 gives -1, 0, 0.5, 1, 2 and 3; a
    // duration of 0 turns the middle four into 0.
    for (double t : {-1.0, 0.0, clip.duration * 0.25, clip.duration * 0.5, clip.duration,
                     clip.duration + 1.0}) {
      // The sampled values are not checked; the point is that sampling gets through at every one
      // of these times.
      float v[4];
      curve.sample(t, v);
    }
  }
  for (std::size_t e = 0; e < clip.events.size(); ++e) {
    require(clip.events[e].t >= 0.0 && clip.events[e].t <= clip.duration,
            "an event lies within the duration");
    require(e == 0 || clip.events[e - 1].t <= clip.events[e].t, "events are in time order");
    require(!clip.events[e].handler.empty(), "an event names a handler");
  }
}

// Checks that every stored index points into the state list. With 3 states, next and from may be
// -1 to 2, while to and the default state must be 0 to 2.
void checkController(const engine::AnimatorController& controller) {
  // Kept as a signed int because -1 is a legal index below; compared with an unsigned size it
  // would turn into a huge value and fail.
  const int states = static_cast<int>(controller.states.size());
  require(states > 0, "a controller has a state");
  require(controller.defaultState >= 0 && controller.defaultState < states,
          "the default state is a state");
  for (const engine::ControllerState& state : controller.states) {
    require(state.next >= -1 && state.next < states, "a next state is a state");
  }
  for (const engine::ControllerTransition& transition : controller.transitions) {
    require(transition.from >= -1 && transition.from < states, "a transition leads from a state");
    require(transition.to >= 0 && transition.to < states, "a transition leads to a state");
  }
}

}  // namespace

// libFuzzer calls this by its C name once per input. Store, services and world are built anew each
// time, so only the cached real content carries over from one input to the next.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  engine::Clip parsedClip;
  // The parser's result converts to true on failure, hence the negation.
  const bool clipOk = !engine::parseClip("Anim/Fuzz/Clip.json", text, parsedClip);
  if (clipOk) {
    checkClip(parsedClip);
  }
  engine::AnimatorController parsedController;
  const bool controllerOk =
      !engine::parseController("Anim/Fuzz/Controller.json", text, parsedController);
  if (controllerOk) {
    checkController(parsedController);
  }

  // Declared before the world, which reads through it, and so destroyed after it. Paths not added
  // here, such as the "Other" state's clip, come from the real content.
  fuzzsupport::OverlayFileSystem files(fuzzsupport::realContent());
  files.add(std::string(kClip) + ".json", text);
  files.add(std::string(kController) + ".json", text);
  files.add("Scenes/AnimStage.json", kStage);
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world(files, store, services);
  // Must come before the scene loads, since the stage names "Listener" as a component type.
  world.registry().add<Listener>("Listener");
  require(world.loadSceneNow("AnimStage"), "the stage loads", &world.diagnostics());

  // Holds in both directions: a text the parser refused must not produce a clip in the world, and
  // one it accepted must.
  require((world.animation().clip(kClip) != nullptr) == clipOk,
          "the world loads the clip when it parses");
  const auto controller = world.animation().controller(kController);
  require((controller != nullptr) == controllerOk, "the world loads the controller when it parses");

  // Held as Refs because event handlers can destroy the component or its whole object during a
  // step; the loop tests them before each use.
  engine::Ref<engine::AnimationPlayer> player(
      world.findObject("Stage/Animated")->getComponent<engine::AnimationPlayer>());
  engine::Ref<engine::Animator> animator(
      world.findObject("Stage/Machine")->getComponent<engine::Animator>());
  // No frame has been stepped yet, so the player is used without the test the loop makes.
  require(player->play("Fuzz") == clipOk, "a state plays when its clip loaded");

  for (int frame = 0; frame < 48; ++frame) {
    // Every third frame sets the next transition's trigger in turn: with 2 transitions, frames 0,
    // 3 and 6 use entries 0, 1 and 0. The empty check also keeps the modulo from dividing by zero.
    if (controller && animator && !controller->transitions.empty() && frame % 3 == 0) {
      animator->setTrigger(
          controller->transitions[frame / 3 % controller->transitions.size()].trigger);
    }
    // Runs at frames 15, 31 and 47, asking for states 0, 1 and 2 modulo the state count. That
    // count is not zero, as checkController has already required a state.
    if (controller && animator && frame % 16 == 15) {
      animator->play(controller->states[frame / 16 % controller->states.size()].name);
    }
    // Starts the clip again halfway, as a handler may have stopped it or switched to "Other". The
    // result is ignored because the clip may not have loaded.
    if (player && frame == 24) {
      player->play("Fuzz");
    }
    world.step(1.0 / 60.0);
  }
  // Long frames cross many cycles of a short looping clip at once.
  for (double delta : {0.25, 1.0, 7.5}) {
    // Handlers may still fire here, but player and animator are no longer touched, so no tests are
    // needed.
    world.step(delta);
  }
  // Text that fails to parse also ends here; only a broken rule or a crash stops the run.
  return 0;
}
