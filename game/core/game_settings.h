#pragma once

#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace game {

/// The game's settings: the three ad unit ids and every outside address the menus open. They
/// live in one resource, `Settings/GameSettings.json`, a JSON object with one text per field
/// (the names below). An empty text is a valid value: the address opens nothing.
///
/// Reading is forgiving: a missing or unreadable file, or a field that is missing or not a
/// text, is reported (the file and the field) and that setting is left empty, so the buttons
/// that use it open nothing and the placements that use it request nothing.
struct GameSettings {
  /// The resource path of the settings file.
  static constexpr std::string_view kResource = "Settings/GameSettings";

  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  /// The game's own page in the app store (where a review is written).
  std::string storePage;
  /// The maker's developer page in the app store.
  std::string developerPage;
  std::string privacyPolicyPage;
  /// The maker's messenger account page.
  std::string messengerPage;
  /// The store pages of the maker's two other games.
  std::string otherGame1Page;
  std::string otherGame2Page;
  /// The web pages of the credited sound-effect sources and music sources.
  std::string soundCredit1Page;
  std::string soundCredit2Page;
  std::string musicCredit1Page;
  std::string musicCredit2Page;
  /// The address contact mails go to ("name@example.com", without "mailto:").
  std::string contactMail;

  /// Reads the settings through the world's resources, reporting to its diagnostics.
  static GameSettings load(engine::World& world);
};

}  // namespace game
