/*
 * Serves the info screen's buttons from settings loaded once in `awake`. Most buttons pass an
 * address through `open` to `openAddress`, and the contact button first builds its address from
 * the mail setting. The sound switch is drawn from the audio manager's state, at the start and
 * again after each toggle. The help panel is shown here and hidden by `HelpCommon`.
 */
#include "game/menus/info_common.h"

#include "engine/component_registry.h"
#include "engine/handlers.h"
#include "engine/world.h"
#include "game/audio/my_audio_play_manager.h"
#include "game/core/defines_common.h"
#include "game/menus/menu_ui.h"

namespace game {

namespace {

/// The look of the sound switch for one state of the sound.
struct SoundSwitchLook {
  bool soundOn;
  std::string_view text;
  engine::Color color;
};

// One entry for each value of `soundOn`; `drawSoundSwitch` searches by that value, so a missing
// entry would leave the old look in place.
constexpr SoundSwitchLook kSoundSwitchLooks[] = {
    {true, "SOUND ON", {1.0f, 1.0f, 1.0f, 1.0f}},
    {false, "SOUND OFF", {1.0f, 0.0f, 0.0f, 1.0f}},
};

constexpr int kBackSe = 2;

}  // namespace

void InfoCommon::describeFields(engine::FieldBinder<InfoCommon>& fields) {
  fields.field("seText", &InfoCommon::seText)
      .field("helpScene", &InfoCommon::helpScene)
      .field("privacyBtn", &InfoCommon::privacyBtn);
}

const engine::HandlerTable* InfoCommon::handlerTable() const {
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&InfoCommon::onBtn1>("onBtn1"),
      engine::bindHandler<&InfoCommon::onInfoBtn1>("onInfoBtn1"),
      engine::bindHandler<&InfoCommon::onInfoBtn2>("onInfoBtn2"),
      engine::bindHandler<&InfoCommon::onInfoBtn3>("onInfoBtn3"),
      engine::bindHandler<&InfoCommon::onInfoBtn4>("onInfoBtn4"),
      engine::bindHandler<&InfoCommon::onInfoBtn5>("onInfoBtn5"),
      engine::bindHandler<&InfoCommon::onInfoBtn6>("onInfoBtn6"),
      engine::bindHandler<&InfoCommon::onAnyAppBtn1>("onAnyAppBtn1"),
      engine::bindHandler<&InfoCommon::onAnyAppBtn2>("onAnyAppBtn2"),
      engine::bindHandler<&InfoCommon::onCreditsBtn1>("onCreditsBtn1"),
      engine::bindHandler<&InfoCommon::onCreditsBtn2>("onCreditsBtn2"),
      engine::bindHandler<&InfoCommon::onCreditsBtn3>("onCreditsBtn3"),
      engine::bindHandler<&InfoCommon::onCreditsBtn4>("onCreditsBtn4"),
      engine::bindHandler<&InfoCommon::onCreditsBtn5>("onCreditsBtn5"),
      engine::bindHandler<&InfoCommon::onCreditsBtn6>("onCreditsBtn6"),
  };
  static constexpr engine::HandlerTable kTable{kEntries, nullptr};
  return &kTable;
}

void InfoCommon::awake() {
  // Kept as a member because the button handlers read the addresses later, at each press.
  settings_ = GameSettings::load(world());
}

void InfoCommon::start() {
  MyAudioPlayManager* audio = MyAudioPlayManager::m_instance.get();
  // Without an audio manager nothing was ever switched off: sound is on at every start.
  drawSoundSwitch(audio == nullptr || audio->bgmFlag);
  setObjectActive(helpScene, false);
  setObjectActive(privacyBtn, true);
}

// Text and color come from the same entry, so they change together: false gives "SOUND OFF" in
// red, true gives "SOUND ON" in white.
void InfoCommon::drawSoundSwitch(bool soundOn) {
  for (const SoundSwitchLook& look : kSoundSwitchLooks) {
    if (look.soundOn == soundOn) {
      setObjectText(seText, look.text);
      setObjectTextColor(seText, look.color);
    }
  }
}

void InfoCommon::open(const std::string& address) {
  openAddress(*this, address);
}

std::string InfoCommon::contactAddress() const {
  // Stops before the address is put together; otherwise an empty setting would yield a "mailto:"
  // with a subject and no recipient.
  if (settings_.contactMail.empty()) {
    return {};
  }
  // The two parts are encoded by different rules: the mail address keeps its '@' and '+', while
  // the subject keeps neither. The present subject has letters alone and passes through unchanged;
  // a space in it would become "%20".
  return "mailto:" + percentEncodeMailAddress(settings_.contactMail) +
         "?subject=" + percentEncodeUriComponent(kContactSubject) + "&body=";
}

void InfoCommon::onBtn1() {
  // The sound is optional: without an audio manager the button still goes back to the home scene.
  if (MyAudioPlayManager* audio = MyAudioPlayManager::m_instance.get()) {
    audio->playMenuSe(kBackSe);
  }
  world().loadScene(scene_names::kHome);
}

void InfoCommon::onInfoBtn1() {
  open(contactAddress());
}
void InfoCommon::onInfoBtn2() {
  open(settings_.developerPage);
}
void InfoCommon::onInfoBtn3() {
  setObjectActive(helpScene, true);
}

void InfoCommon::onInfoBtn4() {
  MyAudioPlayManager* audio = MyAudioPlayManager::m_instance.get();
  // With no audio manager there is nothing to toggle, and the switch stays at the "SOUND ON" that
  // `start` drew.
  if (audio == nullptr) {
    return;
  }
  // The value returned by the toggle is drawn as the new state, so the switch follows the audio
  // manager and this class keeps no copy that could differ.
  drawSoundSwitch(audio->volOnOffChange());
}

void InfoCommon::onInfoBtn5() {
  open(settings_.privacyPolicyPage);
}
void InfoCommon::onInfoBtn6() {
  open(settings_.messengerPage);
}
void InfoCommon::onAnyAppBtn1() {
  open(settings_.otherGame1Page);
}
void InfoCommon::onAnyAppBtn2() {
  open(settings_.otherGame2Page);
}
void InfoCommon::onCreditsBtn1() {
  open(settings_.soundCredit1Page);
}
void InfoCommon::onCreditsBtn2() {
  open(settings_.soundCredit2Page);
}
void InfoCommon::onCreditsBtn3() {
  open(settings_.musicCredit1Page);
}
void InfoCommon::onCreditsBtn4() {
  open(settings_.musicCredit2Page);
}
void InfoCommon::onCreditsBtn5() {
  // The braces make an empty `std::string`, so this takes the same path through `openAddress` as
  // the other credits.
  open({});
}
void InfoCommon::onCreditsBtn6() {
  open({});
}

}  // namespace game
