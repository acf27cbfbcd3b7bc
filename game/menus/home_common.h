#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "game/audio/my_audio_play_manager.h"
#include "game/root/my_app_common.h"

namespace engine {
template <class T>
class FieldBinder;
}

namespace game {

/// The home screen of "HomeScene": new game, continue, info and the messenger page. Starting
/// or continuing plays a fade on `fadeView` whose end event (through `HomeFadeViewCommon`)
/// loads "GameScene"; a new game over a saved one asks first in "AlertScene". While a fade
/// runs (`nowFade`) the four buttons are ignored.
///
/// Each start of the screen fades the music out, shows the continue button only when a game
/// is saved, sets the button texts by the system language, reloads the event table (the
/// progress in memory is dropped) and, when the root asks for it, shows the interstitial.
class HomeCommon : public engine::Component {
 public:
  /// The home screen of the current scene, set at every start; empty once it is gone.
  static engine::Ref<HomeCommon> h_instance;

  /// The application root and the audio manager, taken from their instances at start.
  engine::Ref<MyAppCommon> myAppCommon;
  engine::Ref<MyAudioPlayManager> myAudioPlayManager;
  /// Scene objects: the continue button and the line shown with it; the fade view (an
  /// animator with the states "h_fade1" and "h_fade2"); the UI camera overlays render with;
  /// the objects carrying the texts of the new-game and continue buttons.
  engine::Ref<engine::GameObject> continueBtn;
  engine::Ref<engine::GameObject> cbtnLine;
  engine::Ref<engine::GameObject> fadeView;
  engine::Ref<engine::GameObject> uiCameraObj;
  engine::Ref<engine::GameObject> NewGameBtnText;
  engine::Ref<engine::GameObject> LoadGameBtnText;
  /// A start or continue fade is running.
  bool nowFade = false;

  /// New game: with a saved game opens "AlertScene" on top; otherwise `onBtn1AlertAfter`.
  void onBtn1();
  /// Continue: requests an interstitial, plays menu effect 1 and the fade "h_fade2".
  void onBtn2();
  /// Info: plays menu effect 2 and loads "InfoScene".
  void onBtn3();
  /// Opens the maker's messenger page.
  void onBtn4();
  /// New game confirmed: requests an interstitial, plays menu effect 1 and the fade "h_fade1".
  void onBtn1AlertAfter();
  /// End of "h_fade1": a fresh record in memory, `loadGameFlag` false, loads "GameScene".
  void startNewGame();
  /// End of "h_fade2": reads the stored record, restores the event states from it,
  /// `loadGameFlag` true, loads "GameScene".
  void startLoadGame();

  static void describeFields(engine::FieldBinder<HomeCommon>& fields);
  const engine::HandlerTable* handlerTable() const override;

 protected:
  void awake() override;
  void start() override;

 private:
  bool savedGameExists() const;
  /// Plays a fade state; when it cannot be played the fade's end comes at once, so that a
  /// content fault never leaves the buttons ignored for good.
  void playFade(const char* state, void (HomeCommon::*end)());
  /// The start of a new or continued game: the interstitial request, the start sound, then
  /// the fade `state`, which ends in `end`.
  void beginGameFade(const char* state, void (HomeCommon::*end)());

  std::string messengerPage_;
};

}  // namespace game
