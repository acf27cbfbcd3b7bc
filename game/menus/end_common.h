#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"

namespace engine {
template <class T>
class FieldBinder;
}

namespace game {

/// The ending screen of "EndScene". At its start it shows the true ending's arrangement when
/// the root's record has `trueFlag` 1 and the normal one otherwise (also when there is no
/// record). Its home button arms the interstitial for the next home screen; the review and
/// messenger buttons open outside pages and change nothing here. It writes nothing.
class EndCommon : public engine::Component {
 public:
  /// The object carrying the review button's text.
  engine::Ref<engine::GameObject> reviewBtnText;
  /// The pictures and closing texts, shown and hidden as wholes: the normal ending shows
  /// `myusagi1`, `lastText1`, `mykame1`; the true ending `myusagi2`, `myusagi3`, `lastText2`,
  /// `myneko`, `mykame2`.
  engine::Ref<engine::GameObject> myusagi1;
  engine::Ref<engine::GameObject> myusagi2;
  engine::Ref<engine::GameObject> myusagi3;
  engine::Ref<engine::GameObject> lastText1;
  engine::Ref<engine::GameObject> lastText2;
  engine::Ref<engine::GameObject> myneko;
  engine::Ref<engine::GameObject> mykame1;
  engine::Ref<engine::GameObject> mykame2;

  /// Home: sets the root's `interstitialFlag`, plays menu effect 2, loads "HomeScene".
  void onBtn1();
  /// Opens the game's page in the app store (to write a review).
  void onBtn2();
  /// Opens the maker's messenger page.
  void onBtn3();

  /// Whether the screen shows the true ending (decided when it starts).
  bool trueEnding() const { return trueEnding_; }

  static void describeFields(engine::FieldBinder<EndCommon>& fields);
  const engine::HandlerTable* handlerTable() const override;

 protected:
  void awake() override;
  void start() override;

 private:
  std::string storePage_;
  std::string messengerPage_;
  bool trueEnding_ = false;
};

}  // namespace game
