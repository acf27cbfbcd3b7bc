#include "game/app/game_components.h"

#include "engine/component_registry.h"
#include "game/ads/my_ad_banner2.h"
#include "game/ads/my_ad_inter.h"
#include "game/ads/my_ad_reward.h"
#include "game/app/my_app_common.h"
#include "game/audio/my_audio_play_manager.h"
#include "game/menus/alert_common.h"
#include "game/menus/end_common.h"
#include "game/menus/help_common.h"
#include "game/menus/home_common.h"
#include "game/menus/home_fade_view_common.h"
#include "game/menus/info_common.h"

namespace game {

void registerGameComponents(engine::ComponentRegistry& registry) {
  registry.add<MyAppCommon>("MyAppCommon");
  registry.add<MyAudioPlayManager>("MyAudioPlayManager");
  registry.add<MyAdBanner2>("MyAdBanner2");
  registry.add<MyAdInter>("MyAdInter");
  registry.add<MyAdReward>("MyAdReward");
  registry.add<HomeCommon>("HomeCommon");
  registry.add<HomeFadeViewCommon>("HomeFadeViewCommon");
  registry.add<AlertCommon>("AlertCommon");
  registry.add<InfoCommon>("InfoCommon");
  registry.add<HelpCommon>("HelpCommon");
  registry.add<EndCommon>("EndCommon");
}

}  // namespace game
