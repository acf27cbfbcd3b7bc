/*
 * Runs the home screen from its set-up to the start of a game. A new or continued game goes
 * through `beginGameFade`, which sets `nowFade` and plays a fade; the fade's end calls
 * `startNewGame` or `startLoadGame`, and these prepare the record and load the game scene. The
 * managers are reached through the application root, and a missing one skips its own step without
 * stopping the rest.
 */
#include "game/menus/home_common.h"

#include "engine/animation/animator.h"
#include "engine/component_registry.h"
#include "engine/handlers.h"
#include "engine/world.h"
#include "game/ads/my_ad_inter.h"
#include "game/core/defines_common.h"
#include "game/core/game_settings.h"
#include "game/menus/menu_ui.h"

namespace game {

namespace {

constexpr LocalizedText kNewGameText{"最初からはじめる", "NEW GAME"};
constexpr LocalizedText kLoadGameText{"続きからはじめる", "LOAD GAME"};
constexpr int kStartSe = 1;
constexpr int kInfoSe = 2;

}  // namespace

engine::Ref<HomeCommon> HomeCommon::h_instance;

void HomeCommon::describeFields(engine::FieldBinder<HomeCommon>& fields) {
  fields.field("continueBtn", &HomeCommon::continueBtn)
      .field("cbtnLine", &HomeCommon::cbtnLine)
      .field("fadeView", &HomeCommon::fadeView)
      .field("uiCameraObj", &HomeCommon::uiCameraObj)
      .field("NewGameBtnText", &HomeCommon::NewGameBtnText)
      .field("LoadGameBtnText", &HomeCommon::LoadGameBtnText);
}

const engine::HandlerTable* HomeCommon::handlerTable() const {
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&HomeCommon::onBtn1>("onBtn1"),
      engine::bindHandler<&HomeCommon::onBtn2>("onBtn2"),
      engine::bindHandler<&HomeCommon::onBtn3>("onBtn3"),
      engine::bindHandler<&HomeCommon::onBtn4>("onBtn4"),
      engine::bindHandler<&HomeCommon::onBtn1AlertAfter>("onBtn1AlertAfter"),
      engine::bindHandler<&HomeCommon::startNewGame>("startNewGame"),
      engine::bindHandler<&HomeCommon::startLoadGame>("startLoadGame"),
  };
  static constexpr engine::HandlerTable kTable{kEntries, nullptr};
  return &kTable;
}

void HomeCommon::awake() {
  messengerPage_ = GameSettings::load(world()).messengerPage;
}

void HomeCommon::start() {
  // Published for `AlertCommon` and `HomeFadeViewCommon`, which reach the home screen through this
  // reference.
  h_instance = engine::Ref<HomeCommon>(this);
  // Must come before `savedGameExists` below, which reads `myAppCommon` and would answer false
  // while it is empty.
  myAppCommon = MyAppCommon::m_instance;
  myAudioPlayManager = MyAudioPlayManager::m_instance;

  if (MyAudioPlayManager* audio = myAudioPlayManager.get()) {
    audio->stopBackMusic();
    audio->stopSe();
  }

  const bool saved = savedGameExists();
  setObjectActive(continueBtn, saved);
  setObjectActive(cbtnLine, saved);

  setObjectText(NewGameBtnText, localized(world(), kNewGameText));
  setObjectText(LoadGameBtnText, localized(world(), kLoadGameText));

  nowFade = false;

  MyAppCommon* root = myAppCommon.get();
  if (root == nullptr) {
    return;
  }
  if (EscapeEventDataManager* events = root->escapeEventDataManager()) {
    events->initList();
  }
  // The ending screen's home button sets this flag. It is cleared even when there is no
  // `MyAdInter`, so that one request does not carry over to a later home screen.
  if (root->interstitialFlag) {
    if (MyAdInter* inter = MyAdInter::m_instance.get()) {
      inter->showInterstitial();
    }
    root->interstitialFlag = false;
  }
}

bool HomeCommon::savedGameExists() const {
  MyAppCommon* root = myAppCommon.get();
  GameSaveDataManager* saves = root ? root->gameSaveDataManager() : nullptr;
  return saves != nullptr && saves->checkSaveDataBeing();
}

void HomeCommon::onBtn1() {
  if (nowFade) {
    return;
  }
  // Asked again at the press instead of remembering the answer from `start`. The additive load
  // keeps this screen alive under the question, which needs its camera and its `onBtn1AlertAfter`.
  if (savedGameExists()) {
    world().loadScene(scene_names::kAlert, engine::LoadMode::Additive);
    return;
  }
  onBtn1AlertAfter();
}

void HomeCommon::onBtn1AlertAfter() {
  // A fade already under way owns the screen; a second confirmation must not start another.
  if (nowFade) {
    return;
  }
  beginGameFade("h_fade1", &HomeCommon::startNewGame);
}

void HomeCommon::onBtn2() {
  if (nowFade) {
    return;
  }
  beginGameFade("h_fade2", &HomeCommon::startLoadGame);
}

// Callers test `nowFade` first; this method does not. The interstitial is requested here, ahead of
// time, and shown by a later `start`.
void HomeCommon::beginGameFade(const char* state, void (HomeCommon::*end)()) {
  // Starting or continuing a game asks for the interstitial shown when the player comes back.
  if (MyAdInter* inter = MyAdInter::m_instance.get()) {
    inter->requestInterstitial();
  }
  if (MyAudioPlayManager* audio = myAudioPlayManager.get()) {
    audio->playMenuSe(kStartSe);
  }
  // Set before `playFade`, which may call `end` before it returns. This class sets it back to
  // false in `start`, so the buttons stay ignored until the home screen starts again.
  nowFade = true;
  playFade(state, end);
}

void HomeCommon::onBtn3() {
  if (nowFade) {
    return;
  }
  if (MyAudioPlayManager* audio = myAudioPlayManager.get()) {
    audio->playMenuSe(kInfoSe);
  }
  world().loadScene(scene_names::kInfo);
}

void HomeCommon::onBtn4() {
  if (nowFade) {
    return;
  }
  openAddress(*this, messengerPage_);
}

// There are two ways to `end`: when the state plays, the animation's end event reaches it through
// `HomeFadeViewCommon`; otherwise it is called directly below. The state and `end` must therefore
// belong together: "h_fade1" with `startNewGame`, "h_fade2" with `startLoadGame`.
void HomeCommon::playFade(const char* state, void (HomeCommon::*end)()) {
  engine::GameObject* view = fadeView.get();
  engine::Animator* animator = view ? view->getComponent<engine::Animator>() : nullptr;
  // Returning here leaves the call of `end` to the animation event; going on would run it twice.
  if (animator != nullptr && animator->play(state)) {
    return;
  }
  world().diagnostics().report(
      world().describeObject(gameObject()),
      std::string("fade \"") + state + "\" cannot be played on fadeView: going on without it");
  (this->*end)();
}

void HomeCommon::startNewGame() {
  MyAppCommon* root = myAppCommon.get();
  if (root != nullptr) {
    if (GameSaveDataManager* saves = root->gameSaveDataManager()) {
      saves->newData();
    }
    // Both starts load the same scene and set this flag to opposite values, so each overwrites
    // what an earlier game left. It has to be set before the load.
    root->loadGameFlag = false;
  }
  world().loadScene(scene_names::kGame);
}

void HomeCommon::startLoadGame() {
  MyAppCommon* root = myAppCommon.get();
  if (root != nullptr) {
    GameSaveDataManager* saves = root->gameSaveDataManager();
    EscapeEventDataManager* events = root->escapeEventDataManager();
    if (saves != nullptr) {
      // The record has to be read first, since `loadList` takes the event states from it; without
      // a record the event list is left as it is.
      saves->loadData();
      if (events != nullptr && saves->gameSaveData() != nullptr) {
        events->loadList(*saves->gameSaveData());
      }
    }
    root->loadGameFlag = true;
  }
  world().loadScene(scene_names::kGame);
}

}  // namespace game
