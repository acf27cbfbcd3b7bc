/*
 * Sets up the one root that outlives scene changes. The first instance to wake claims the shared
 * reference, fixes the frame pacing and builds the managers in order of need; a later one removes
 * itself before touching any of this.
 */
#include "game/root/my_app_common.h"

#include "engine/component_registry.h"
#include "engine/world.h"

namespace game {

namespace {
// The typed overlays count frames, not seconds, so this rate also sets their speed: at 60 frames a
// second, 30 units are typed.
constexpr int kTargetFrameRate = 60;
}

engine::Ref<MyAppCommon> MyAppCommon::m_instance;

void MyAppCommon::describeFields(engine::FieldBinder<MyAppCommon>& fields) {
  fields.field("loadGameFlag", &MyAppCommon::loadGameFlag)
      .field("interstitialFlag", &MyAppCommon::interstitialFlag);
}

void MyAppCommon::awake() {
  engine::World& world = this->world();
  // A reference to a root already destroyed does not count, so a new root can take its place.
  if (MyAppCommon* live = m_instance.get(); live != nullptr && !live->isDestroyed()) {
    world.destroy(gameObject());
    return;
  }
  m_instance = engine::Ref<MyAppCommon>(this);
  world.markSurviveSceneLoads(gameObject());

  world.services().setVSyncCount(0);
  world.services().setTargetFrameRate(kTargetFrameRate);

  const engine::Resources& resources = world.resources();
  engine::Diagnostics& diagnostics = world.diagnostics();
  // The texts the player reads follow the system language, as the menus' do.
  const engine::SystemLanguage language = world.services().systemLanguage();
  // The event table stays empty here: the home screen loads it each time it starts.
  escapeEventDataManager_ = std::make_unique<EscapeEventDataManager>(resources, diagnostics);
  escapeItemDataManager_ =
      std::make_unique<EscapeItemDataManager>(resources, diagnostics, language);
  escapeItemDataManager_->initList();
  escapeSpeakDataManager_ =
      std::make_unique<EscapeSpeakDataManager>(resources, diagnostics, language);
  escapeSpeakDataManager_->initList();
  escapeHintDataManager_ =
      std::make_unique<EscapeHintDataManager>(resources, diagnostics, language);
  escapeHintDataManager_->initList();
  // The save manager takes the event table by reference, so that table has to be created before
  // it, even though it is still empty.
  gameSaveDataManager_ =
      std::make_unique<GameSaveDataManager>(world.store(), diagnostics, *escapeEventDataManager_);
  // Gives the manager its storage key, which loading, saving and the check for a saved game all
  // use.
  gameSaveDataManager_->initData();

  interstitialFlag = false;
}

}  // namespace game
