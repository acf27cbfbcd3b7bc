// Continuing a saved game: the input is the text stored under "gameSaveData". The real home
// screen's "continue" loads it, the game screen opens on the record's map with its progress
// and carried items, and every object of the map that takes taps is tapped once. Whatever
// the text, the game keeps running: an unreadable record starts a fresh game, a map, state or
// item the content lacks is reported.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/collider.h"
#include "engine/input.h"
#include "engine/key_value_store.h"
#include "engine/system_services.h"
#include "engine/world.h"
#include "fuzz/fuzz_support.h"
#include "game/app/game_components.h"
#include "game/menus/home_common.h"
#include "game/root/my_app_common.h"
#include "platform/headless/script_targets.h"

namespace {

using fuzzsupport::require;

constexpr double kFrame = 1.0 / 60.0;

void frames(engine::World& world, int count) {
  for (int i = 0; i < count; ++i) {
    world.step(kFrame);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::MemoryKeyValueStore store;
  store.setString("gameSaveData", std::string(reinterpret_cast<const char*>(data), size));
  engine::RecordingSystemServices services;
  engine::World world(fuzzsupport::realContent(), store, services);
  game::registerGameComponents(world.registry());
  require(world.loadSceneNow("HomeScene"), "the home screen loads", &world.diagnostics());
  frames(world, 1);

  std::vector<game::HomeCommon*> homes;
  world.findComponents(homes);
  require(homes.size() == 1, "the home screen has its controller");
  require(homes[0]->invoke("startLoadGame", {}) == engine::InvokeResult::Called,
          "continue can be called");
  frames(world, 90);
  require(fuzzsupport::isListed(world, "GameScene"), "continue opens the game screen",
          &world.diagnostics());
  require(game::MyAppCommon::m_instance->gameSaveDataManager()->gameSaveData() != nullptr,
          "a record is in memory");

  // Every collider of the map scenes that can be aimed at, tapped once.
  std::vector<engine::Collider*> colliders;
  world.findComponents(colliders);
  std::vector<engine::Ref<engine::GameObject>> targets;
  for (engine::Collider* collider : colliders) {
    targets.emplace_back(&collider->gameObject());
  }
  for (const engine::Ref<engine::GameObject>& target : targets) {
    engine::Vec2 point;
    std::string why;
    if (!target || !platform::tapPoint(world, *target.get(), point, why)) {
      continue;
    }
    world.input().press(point);
    frames(world, 1);
    world.input().release(point);
    frames(world, 40);
  }
  return 0;
}
