/*
 * Chooses between two arrangements of one ending scene and serves its three buttons. `awake` keeps
 * the two page addresses for the buttons, and `start` reads the saved record through the
 * application root, then walks a table that ties each element to one of the endings. Leaving goes
 * to the home scene, with a flag left on the root for it to act on.
 */
#include "game/menus/end_common.h"

#include "engine/component_registry.h"
#include "engine/handlers.h"
#include "engine/world.h"
#include "game/audio/my_audio_play_manager.h"
#include "game/core/defines_common.h"
#include "game/core/game_settings.h"
#include "game/menus/menu_ui.h"
#include "game/root/my_app_common.h"

namespace game {

namespace {

constexpr LocalizedText kReviewText{"レビューを書く", "REVIEW"};
constexpr int kHomeSe = 2;

/// One element of the ending and the ending it belongs to.
struct EndingElement {
  // A pointer to member, so that one constant table can name the fields and `start` can apply it
  // to its own instance.
  engine::Ref<engine::GameObject> EndCommon::*element;
  bool trueEnding;
};

constexpr EndingElement kEndingElements[] = {
    {&EndCommon::myusagi1, false},  {&EndCommon::myusagi2, true},  {&EndCommon::myusagi3, true},
    {&EndCommon::lastText1, false}, {&EndCommon::lastText2, true}, {&EndCommon::myneko, true},
    {&EndCommon::mykame1, false},   {&EndCommon::mykame2, true},
};

}  // namespace

void EndCommon::describeFields(engine::FieldBinder<EndCommon>& fields) {
  fields.field("reviewBtnText", &EndCommon::reviewBtnText)
      .field("myusagi1", &EndCommon::myusagi1)
      .field("myusagi2", &EndCommon::myusagi2)
      .field("myusagi3", &EndCommon::myusagi3)
      .field("lastText1", &EndCommon::lastText1)
      .field("lastText2", &EndCommon::lastText2)
      .field("myneko", &EndCommon::myneko)
      .field("mykame1", &EndCommon::mykame1)
      .field("mykame2", &EndCommon::mykame2);
}

const engine::HandlerTable* EndCommon::handlerTable() const {
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&EndCommon::onBtn1>("onBtn1"),
      engine::bindHandler<&EndCommon::onBtn2>("onBtn2"),
      engine::bindHandler<&EndCommon::onBtn3>("onBtn3"),
  };
  static constexpr engine::HandlerTable kTable{kEntries, nullptr};
  return &kTable;
}

void EndCommon::awake() {
  GameSettings settings = GameSettings::load(world());
  storePage_ = std::move(settings.storePage);
  messengerPage_ = std::move(settings.messengerPage);
}

void EndCommon::start() {
  setObjectText(reviewBtnText, localized(world(), kReviewText));
  MyAppCommon* root = MyAppCommon::m_instance.get();
  GameSaveDataManager* saves = root ? root->gameSaveDataManager() : nullptr;
  GameSaveData* record = saves ? saves->gameSaveData() : nullptr;
  // A missing root, save manager or record counts as the normal ending, as does a `trueFlag` other
  // than 1.
  trueEnding_ = record != nullptr && record->trueFlag == 1;
  for (const EndingElement& entry : kEndingElements) {
    // Each entry is set either way, whatever the scene had active: with `trueEnding_` false,
    // `myusagi1` (false) is shown and `myusagi2` (true) is hidden.
    setObjectActive(this->*entry.element, entry.trueEnding == trueEnding_);
  }
}

void EndCommon::onBtn1() {
  if (MyAppCommon* root = MyAppCommon::m_instance.get()) {
    // Set before the scene changes, because `HomeCommon::start` reads the flag and clears it.
    root->interstitialFlag = true;
  }
  if (MyAudioPlayManager* audio = MyAudioPlayManager::m_instance.get()) {
    audio->playMenuSe(kHomeSe);
  }
  world().loadScene(scene_names::kHome);
}

void EndCommon::onBtn2() {
  openAddress(*this, storePage_);
}
void EndCommon::onBtn3() {
  openAddress(*this, messengerPage_);
}

}  // namespace game
