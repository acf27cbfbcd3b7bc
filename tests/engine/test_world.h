/*
 * Gives engine tests a world that runs on in-memory services, and a component that records what is
 * done to it. A test steps the world with frames() and then reads the probe's log or fields; the
 * log belongs to the test and must outlive the probes that point to it.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/component_registry.h"
#include "engine/world.h"

namespace enginetest {

/// A world over memory services, for engine tests.
struct TestWorld {
  engine::MemoryFileSystem files;
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  // Declared last because it is built from the three services above, and members are built in
  // order and destroyed in reverse.
  engine::World world{files, store, services};

  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      world.step(1.0 / 60.0);
    }
  }
};

/// Appends what happens to it to a shared log: "<name>.<step>".
class Probe : public engine::Component {
 public:
  // Not owned. While it is null, note() drops the entry.
  std::vector<std::string>* log = nullptr;
  std::string name;
  int value = 0;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Probe> peer;

  static void describeFields(engine::FieldBinder<Probe>& fields) {
    fields.field("name", &Probe::name)
        .field("value", &Probe::value)
        .field("target", &Probe::target)
        .field("peer", &Probe::peer);
  }

  void note(const std::string& what) {
    if (log != nullptr) {
      log->push_back(name + "." + what);
    }
  }

  void awake() override { note("awake"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onDestroy() override { note("onDestroy"); }

  void ping() { note("ping"); }
  void setValue(int v) { value = v; }
  void say(const std::string& text) { note("say " + text); }

  // Lets scene files call these methods by name, as in a button's onClick. The table is static, so
  // the returned pointer stays valid.
  const engine::HandlerTable* handlerTable() const override {
    static constexpr engine::HandlerEntry kEntries[] = {
        engine::bindHandler<&Probe::ping>("ping"),
        engine::bindHandler<&Probe::setValue>("setValue"),
        engine::bindHandler<&Probe::say>("say"),
    };
    static constexpr engine::HandlerTable kTable{kEntries, nullptr};
    return &kTable;
  }
};

}  // namespace enginetest
