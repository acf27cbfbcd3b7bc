#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/ref.h"
#include "game/content/escape_event_data_manager.h"
#include "game/content/escape_hint_data_manager.h"
#include "game/content/escape_item_data_manager.h"
#include "game/content/escape_speak_data_manager.h"
#include "game/save/game_save_data_manager.h"

namespace game {
class ProgressObserver;
}

namespace engine {
template <class T>
class FieldBinder;
}

namespace game {

/// The application root: lives from the first frame of the run to its end, owns the four
/// content tables and the save manager, fixes the frame pacing, and carries two flags from
/// one scene to the next. Everything else reaches it through `m_instance`.
///
/// It sets itself up when its object is created (`awake`), before any start step of its
/// scene. A second root, brought by a reloaded home scene, destroys its own object and leaves
/// the first one, with its tables and record, in place.
class MyAppCommon : public engine::Component {
 public:
  /// The single live root; empty until the first root is created and again once its world is
  /// torn down.
  static engine::Ref<MyAppCommon> m_instance;

  /// The owned managers: created once, in this order, when the root is created; never
  /// replaced. Null on a root that removed itself.
  EscapeEventDataManager* escapeEventDataManager() const { return escapeEventDataManager_.get(); }
  EscapeItemDataManager* escapeItemDataManager() const { return escapeItemDataManager_.get(); }
  EscapeSpeakDataManager* escapeSpeakDataManager() const { return escapeSpeakDataManager_.get(); }
  EscapeHintDataManager* escapeHintDataManager() const { return escapeHintDataManager_.get(); }
  GameSaveDataManager* gameSaveDataManager() const { return gameSaveDataManager_.get(); }

  /// True while the running game was continued from the saved record.
  bool loadGameFlag = false;
  /// True when the next start of the home screen is to show an interstitial advertisement.
  bool interstitialFlag = false;
  /// Told of the game's progress when set (tools that watch a play set it; it must outlive
  /// the root or be cleared first).
  ProgressObserver* progressObserver = nullptr;

  static void describeFields(engine::FieldBinder<MyAppCommon>& fields);

 protected:
  void awake() override;

 private:
  std::unique_ptr<EscapeEventDataManager> escapeEventDataManager_;
  std::unique_ptr<EscapeItemDataManager> escapeItemDataManager_;
  std::unique_ptr<EscapeSpeakDataManager> escapeSpeakDataManager_;
  std::unique_ptr<EscapeHintDataManager> escapeHintDataManager_;
  std::unique_ptr<GameSaveDataManager> gameSaveDataManager_;
};

}  // namespace game
