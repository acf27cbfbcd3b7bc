/*
 * Ties the game's component classes to the strings that scene files use for them, so a scene can
 * be built from text. The single function keeps no state and writes only to the registry it is
 * given. That registry is reached through a world, so each new world needs its own call before it
 * loads a scene that uses these names.
 */
#include "game/app/game_components.h"

#include "engine/component_registry.h"
#include "game/ads/my_ad_banner2.h"
#include "game/ads/my_ad_inter.h"
#include "game/ads/my_ad_reward.h"
#include "game/audio/my_audio_play_manager.h"
#include "game/debug/col_visual.h"
#include "game/debug/collider_visualizer.h"
#include "game/events/event_sprite_common.h"
#include "game/events/map_common_base.h"
#include "game/events/obj_sprite_common.h"
#include "game/game_ui/camera_aspect_3d_common.h"
#include "game/game_ui/game_scene_camera_common.h"
#include "game/game_ui/game_touch_mark.h"
#include "game/game_ui/game_ui_common.h"
#include "game/game_ui/item_name_common.h"
#include "game/game_ui/map_ease_in.h"
#include "game/menus/alert_common.h"
#include "game/menus/end_common.h"
#include "game/menus/help_common.h"
#include "game/menus/home_common.h"
#include "game/menus/home_fade_view_common.h"
#include "game/menus/info_common.h"
#include "game/menus/quit_question.h"
#include "game/messages/hint_alert_common.h"
#include "game/messages/hint_common.h"
#include "game/messages/message_scene_common.h"
#include "game/root/my_app_common.h"
#include "game/texts/ui_texts.h"

namespace game {

// The template argument selects the class and the string is the lookup key. Renaming a class
// leaves scene files working as long as its string stays; changing a string breaks the scenes that
// contain it.
void registerGameComponents(engine::ComponentRegistry& registry) {
  registry.add<MyAppCommon>("MyAppCommon");
  registry.add<MyAudioPlayManager>("MyAudioPlayManager");
  // The three ad placements register alike although they live differently: each one's awake
  // decides whether it survives scene loads.
  registry.add<MyAdBanner2>("MyAdBanner2");
  registry.add<MyAdInter>("MyAdInter");
  registry.add<MyAdReward>("MyAdReward");
  registry.add<HomeCommon>("HomeCommon");
  registry.add<HomeFadeViewCommon>("HomeFadeViewCommon");
  registry.add<AlertCommon>("AlertCommon");
  registry.add<InfoCommon>("InfoCommon");
  registry.add<HelpCommon>("HelpCommon");
  registry.add<QuitQuestion>("QuitQuestion");
  registry.add<EndCommon>("EndCommon");
  registry.add<GameUICommon>("GameUICommon");
  registry.add<GameSceneCameraCommon>("GameSceneCameraCommon");
  registry.add<CameraAspect3dCommon>("CameraAspect3dCommon");
  registry.add<GameTouchMark>("GameTouchMark");
  registry.add<ItemNameCommon>("ItemNameCommon");
  registry.add<MapEaseIn>("MapEaseIn");
  registry.add<EventSpriteCommon>("EventSpriteCommon");
  registry.add<MapCommonBase>("MapCommonBase");
  registry.add<ObjSpriteCommon>("ObjSpriteCommon");
  registry.add<MessageSceneCommon>("MessageSceneCommon");
  registry.add<HintAlertCommon>("HintAlertCommon");
  registry.add<HintCommon>("HintCommon");
  registry.add<UiTextLabel>("UiTextLabel");
  registry.add<LocalizedLabel>("LocalizedLabel");
  // The debug components are registered without any build condition, so their names resolve
  // wherever this function has run.
  registry.add<ColVisual>("ColVisual");
  registry.add<ColliderVisualizer>("ColliderVisualizer");
}

}  // namespace game
