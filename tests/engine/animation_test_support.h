#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"
#include "engine/colored.h"
#include "engine/world.h"
#include "tests/engine/test_world.h"

namespace animtest {

using Log = std::vector<std::string>;

// Scene files cannot pass pointers, so components built from scenes log here.
inline Log* gLog = nullptr;

/// Takes animation events and logs them as "<name>:<handler>[ <arg>]".
class EventSink : public engine::Component {
 public:
  std::string name = "sink";

  static void describeFields(engine::FieldBinder<EventSink>& fields) {
    fields.field("name", &EventSink::name);
  }

  void note(const std::string& what) {
    if (gLog != nullptr) {
      gLog->push_back(name + ":" + what);
    }
  }
  void mark(const std::string& text) { note("mark " + text); }
  void count(int n) { note("count " + std::to_string(n)); }
  void ping() { note("ping"); }
  void target(engine::Ref<engine::GameObject> object) {
    note("target " + (object ? object->name() : std::string("none")));
  }
  void destroySelf() {
    note("destroySelf");
    world().destroy(gameObject());
  }
  void loadOther() {
    note("loadOther");
    world().loadSceneNow("Other");
  }
  void playNext() {
    note("playNext");
    gameObject().getComponent<engine::AnimationPlayer>()->play("Next");
  }
  void disablePlayer() {
    note("disablePlayer");
    gameObject().getComponent<engine::AnimationPlayer>()->setEnabled(false);
  }

  const engine::HandlerTable* handlerTable() const override {
    static constexpr engine::HandlerEntry kEntries[] = {
        engine::bindHandler<&EventSink::mark>("mark"),
        engine::bindHandler<&EventSink::count>("count"),
        engine::bindHandler<&EventSink::ping>("ping"),
        engine::bindHandler<&EventSink::target>("target"),
        engine::bindHandler<&EventSink::destroySelf>("destroySelf"),
        engine::bindHandler<&EventSink::loadOther>("loadOther"),
        engine::bindHandler<&EventSink::playNext>("playNext"),
        engine::bindHandler<&EventSink::disablePlayer>("disablePlayer"),
    };
    static constexpr engine::HandlerTable kTable{kEntries, nullptr};
    return &kTable;
  }
};

/// A component with a colour, as images and texts have.
class Tint : public engine::Component, public engine::Colored {
 public:
  engine::Color value{0, 0, 0, 0};
  engine::Color color() const override { return value; }
  void setColor(engine::Color color) override { value = color; }
};

/// A world with the animation components registered and clips kept in memory.
struct AnimWorld : enginetest::TestWorld {
  Log log;

  AnimWorld() {
    gLog = &log;
    world.registry().add<EventSink>("EventSink");
  }
  ~AnimWorld() { gLog = nullptr; }

  /// Adds the resource "Anim/<path>" with `json` as its text.
  void anim(const std::string& path, const std::string& json) {
    files.add("Anim/" + path + ".json", json);
  }

  /// An object with an event sink and a player holding `states` ({name, clip path}).
  engine::AnimationPlayer& player(const std::string& name,
                                  std::vector<engine::AnimationState> states,
                                  engine::GameObject* parent = nullptr) {
    engine::GameObject& object = world.createObject(name, parent);
    object.addComponent<EventSink>();
    auto& player = object.addComponent<engine::AnimationPlayer>();
    for (auto& s : states) {
      player.addState(s.name, s.clip);
    }
    return player;
  }

  /// Every diagnostic as "where / what", one per line, for failure messages.
  std::string diagnosticsText() {
    std::string text;
    for (const auto& d : world.diagnostics().entries()) {
      text += d.where + " / " + d.what + "\n";
    }
    return text;
  }
};

inline void expectNear(engine::Vec3 actual, engine::Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

}  // namespace animtest
