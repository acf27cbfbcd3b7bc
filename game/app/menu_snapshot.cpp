/*
 * Adds the state of the home, info and ending screens and of the ad placements to a JSON snapshot,
 * one key for each. A screen's value starts as null and becomes an object only if the screen is
 * found, so null means not there. The small helpers turn missing objects into null or false, which
 * lets addMenuSnapshot read a screen's fields without checking each one. The ending is read
 * through a table of member pointers, so a further field needs a row there and no new code.
 */
#include "game/app/menu_snapshot.h"

#include <string_view>
#include <vector>

#include "engine/ui.h"
#include "engine/world.h"
#include "game/ads/my_ad_banner2.h"
#include "game/ads/my_ad_inter.h"
#include "game/ads/my_ad_reward.h"
#include "game/menus/alert_common.h"
#include "game/menus/end_common.h"
#include "game/menus/home_common.h"
#include "game/menus/info_common.h"
#include "game/menus/quit_question.h"

namespace game {

namespace {

// Null means that there is no object or no Text on it, which a reader can tell from a label whose
// text is empty.
nlohmann::json textOf(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* target = object.get();
  auto* label = target ? target->getComponent<engine::Text>() : nullptr;
  return label ? nlohmann::json(label->text) : nlohmann::json();
}

bool shown(const engine::Ref<engine::GameObject>& object) {
  return object && object->activeInHierarchy();
}

template <class T>
T* first(engine::World& world) {
  std::vector<T*> found;
  world.findComponents(found);
  return found.empty() ? nullptr : found.front();
}

// Ties a field of EndCommon to the name reported for it and says whether it belongs to the true
// ending.
struct EndingField {
  std::string_view name;
  engine::Ref<engine::GameObject> EndCommon::*member;
  bool trueEnding;
};

// The order of the rows is the order of the names in the "shown" list.
constexpr EndingField kEndingFields[] = {
    {"myusagi1", &EndCommon::myusagi1, false},  {"myusagi2", &EndCommon::myusagi2, true},
    {"myusagi3", &EndCommon::myusagi3, true},   {"lastText1", &EndCommon::lastText1, false},
    {"lastText2", &EndCommon::lastText2, true}, {"myneko", &EndCommon::myneko, true},
    {"mykame1", &EndCommon::mykame1, false},    {"mykame2", &EndCommon::mykame2, true},
};

// A template because the interstitial and the rewarded ad are of different classes. An ad pointer
// that is not set reads as neither requested nor loaded.
template <class Ad>
nlohmann::json adState(const std::shared_ptr<Ad>& ad) {
  return {{"requested", ad != nullptr}, {"loaded", ad != nullptr && ad->isLoaded()}};
}

}  // namespace

// The home screen and the placements are reached through their static instances, the other screens
// by a search of the world.
void addMenuSnapshot(engine::World& world, nlohmann::json& snapshot) {
  nlohmann::json home;
  if (HomeCommon* screen = HomeCommon::h_instance.get()) {
    home = {{"nowFade", screen->nowFade},
            {"newGameText", textOf(screen->NewGameBtnText)},
            {"loadGameText", textOf(screen->LoadGameBtnText)},
            {"continueShown", shown(screen->continueBtn) && shown(screen->cbtnLine)}};
    AlertCommon* alert = first<AlertCommon>(world);
    home["alert"] = alert ? textOf(alert->alertText) : nlohmann::json();
    QuitQuestion* quit = first<QuitQuestion>(world);
    home["quitQuestion"] = quit != nullptr && shown(quit->panel);
  }
  snapshot["home"] = std::move(home);

  nlohmann::json info;
  if (InfoCommon* screen = first<InfoCommon>(world)) {
    engine::GameObject* object = screen->seText.get();
    auto* label = object ? object->getComponent<engine::Text>() : nullptr;
    // The fallback colour is never reported: without a label "soundColor" is null.
    const engine::Color color = label ? label->color() : engine::Color{};
    info = {{"soundText", textOf(screen->seText)},
            {"soundColor",
             label ? nlohmann::json({color.r, color.g, color.b, color.a}) : nlohmann::json()},
            {"helpShown", shown(screen->helpScene)}};
  }
  snapshot["info"] = std::move(info);

  nlohmann::json ending;
  if (EndCommon* screen = first<EndCommon>(world)) {
    nlohmann::json names = nlohmann::json::array();
    bool trueShown = false;
    for (const EndingField& field : kEndingFields) {
      if (shown(screen->*field.member)) {
        names.push_back(field.name);
        // One shown field of the true ending settles it: myusagi1 together with mykame2 gives
        // "true". With nothing shown the arrangement is "normal" and the list empty.
        trueShown = trueShown || field.trueEnding;
      }
    }
    ending = {{"arrangement", trueShown ? "true" : "normal"},
              {"shown", std::move(names)},
              {"reviewText", textOf(screen->reviewBtnText)}};
  }
  snapshot["ending"] = std::move(ending);

  nlohmann::json placements;
  placements["banner"] = static_cast<bool>(MyAdBanner2::m_instance);
  MyAdInter* inter = MyAdInter::m_instance.get();
  // Null here means that the placement object itself is missing; a placement without an ad gives
  // "requested": false instead.
  placements["interstitial"] = inter ? adState(inter->interstitial) : nlohmann::json();
  MyAdReward* reward = MyAdReward::m_instance.get();
  placements["rewarded"] = reward ? adState(reward->rewardedAd) : nlohmann::json();
  snapshot["placements"] = std::move(placements);
}

}  // namespace game
