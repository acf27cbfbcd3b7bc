/*
 * Fills a `GameSettings` from its JSON resource. `load` fetches the text, parses it, then walks a
 * table that pairs each field name with the member it fills. A caller gets a `GameSettings` back
 * whatever is wrong with the file; the faults go to the world's diagnostics only.
 */
#include "game/core/game_settings.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/world.h"

namespace game {

namespace {

struct SettingField {
  std::string_view name;
  std::string GameSettings::*member;
};

// A text added to `GameSettings` is read only once it has a line here. The names must match the
// keys of the JSON object exactly.
constexpr SettingField kSettingFields[] = {
    {"bannerAdUnitId", &GameSettings::bannerAdUnitId},
    {"interstitialAdUnitId", &GameSettings::interstitialAdUnitId},
    {"rewardedAdUnitId", &GameSettings::rewardedAdUnitId},
    {"storePage", &GameSettings::storePage},
    {"developerPage", &GameSettings::developerPage},
    {"privacyPolicyPage", &GameSettings::privacyPolicyPage},
    {"messengerPage", &GameSettings::messengerPage},
    {"otherGame1Page", &GameSettings::otherGame1Page},
    {"otherGame2Page", &GameSettings::otherGame2Page},
    {"soundCredit1Page", &GameSettings::soundCredit1Page},
    {"soundCredit2Page", &GameSettings::soundCredit2Page},
    {"musicCredit1Page", &GameSettings::musicCredit1Page},
    {"musicCredit2Page", &GameSettings::musicCredit2Page},
    {"contactMail", &GameSettings::contactMail},
};

// The name used in reports, with its ending; `kResource`, used for loading, is the same path
// without it.
constexpr std::string_view kFile = "Settings/GameSettings.json";

}  // namespace

GameSettings GameSettings::load(engine::World& world) {
  // Every screen reads the settings when it is created; a fault is worth one report per run.
  GameSettings settings;
  engine::Diagnostics& diagnostics = world.diagnostics();
  std::optional<std::string> text = world.resources().loadText(kResource);
  if (!text) {
    diagnostics.reportOnce(std::string(kFile), "missing: every setting is empty");
    return settings;
  }
  // With no callback and exceptions off, text that is not JSON gives a discarded value, which the
  // next test catches.
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    diagnostics.reportOnce(std::string(kFile),
                           "expected a JSON object of texts: every setting is empty");
    return settings;
  }
  // Goes by the table, not by the document, so a key the table does not list is passed over
  // without a report.
  for (const SettingField& field : kSettingFields) {
    const std::string where = std::string(kFile) + ": field \"" + std::string(field.name) + "\"";
    auto it = doc.find(field.name);
    if (it == doc.end()) {
      diagnostics.reportOnce(where, "missing: left empty");
    } else if (!it->is_string()) {
      diagnostics.reportOnce(where, "expected a text: left empty");
    } else {
      settings.*field.member = it->get<std::string>();
    }
  }
  return settings;
}

}  // namespace game
