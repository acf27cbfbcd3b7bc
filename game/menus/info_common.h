#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "game/core/game_settings.h"

namespace engine {
template <class T>
class FieldBinder;
}

namespace game {

/// The info screen of "InfoScene": the sound switch, the contact mail, the outside pages and
/// the help panel. Only the back button plays a sound. Opening an address hands it to the
/// system; an address whose setting is empty opens nothing.
class InfoCommon : public engine::Component {
 public:
  /// The subject of contact mails, before it is percent-encoded.
  static constexpr std::string_view kContactSubject = "MerivaneAndroid";

  /// The object carrying the sound switch's text; the help panel (hidden at every start);
  /// the privacy policy button (shown at every start).
  engine::Ref<engine::GameObject> seText;
  engine::Ref<engine::GameObject> helpScene;
  engine::Ref<engine::GameObject> privacyBtn;

  /// Back: menu effect 2, then "HomeScene".
  void onBtn1();
  /// Contact: opens `contactAddress()`.
  void onInfoBtn1();
  /// The maker's developer page in the app store.
  void onInfoBtn2();
  /// Shows the help panel.
  void onInfoBtn3();
  /// Toggles sound on/off and redraws the switch.
  void onInfoBtn4();
  /// The privacy policy page.
  void onInfoBtn5();
  /// The maker's messenger page.
  void onInfoBtn6();
  /// The store pages of the maker's two other games.
  void onAnyAppBtn1();
  void onAnyAppBtn2();
  /// The pages of the two credited sound-effect sources and the two music sources.
  void onCreditsBtn1();
  void onCreditsBtn2();
  void onCreditsBtn3();
  void onCreditsBtn4();
  /// Credits 5 and 6 have no page: they hand the system an empty address, which opens nothing.
  void onCreditsBtn5();
  void onCreditsBtn6();

  /// "mailto:" + the contact mail (percent-encoded but for '@' and '+') + "?subject=" + the
  /// encoded subject + "&body=" (an empty body); empty when no contact mail is set.
  std::string contactAddress() const;

  static void describeFields(engine::FieldBinder<InfoCommon>& fields);
  const engine::HandlerTable* handlerTable() const override;

 protected:
  void awake() override;
  void start() override;

 private:
  void drawSoundSwitch(bool soundOn);
  void open(const std::string& address);

  GameSettings settings_;
};

}  // namespace game
