#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "game/content/escape_item_data.h"
#include "game/content/puzzle_answers.h"
#include "game/core/defines_common.h"
#include "game/game_ui/open_view.h"

namespace engine {
template <class T>
class FieldBinder;
class Camera;
}  // namespace engine

namespace game {

class MyAppCommon;
class MyAudioPlayManager;
class GameSaveData;
class EscapeEventDataManager;

/// What the game screen asks of the map on show: the view rule applied to its event objects.
/// The events' map root implements it, so the game screen needs nothing of the events.
class MapView {
 public:
  /// Enables each event object's box colliders exactly where the view rule allows, by its
  /// event's current row in `events` and the view open (`view`).
  virtual void applyViewRule(EscapeEventDataManager& events, const OpenView& view) = 0;

 protected:
  ~MapView() = default;
};

/// The controller of the game screen: the item bar and the equipped item, the game status
/// that gates every tap, the current map and view, the back, return and hint buttons and the
/// fade. What is not handed it (the game camera is, when the screen wakes) finds it as the
/// screen of its world (`of`).
///
/// It sets itself up when created (`awake`: instance, item sprites, puzzle answers, first map
/// load) and when its scene starts (`start`: empty bar or the continued game's items, music,
/// fade). Every frame in which the pointer goes down it leaves a tap mark under the finger.
/// The UI objects, cameras, the tap mark template and the skies are set in the scene.
/// The maps that have a sky of their own: every map of the game (a map scene numbered above
/// them keeps the sky of the last).
inline constexpr int kSkyMaps = kMapCount;

class GameUICommon : public engine::Component {
 public:
  /// The live controller; empty when no game screen is up or its world is gone.
  static engine::Ref<GameUICommon> g_instance;
  /// The game screen of `world`, or null when that world shows none.
  static GameUICommon* of(const engine::World& world);

  /// Shows or hides the hint button of the live game screen, if there is one (the rewarded
  /// advertisement's placement calls it as an advertisement becomes ready or fails).
  static void setHintButtonVisible(engine::World& world, bool visible);

  /// Slots per page of the item bar.
  static constexpr int itemWakuCount = 4;

  engine::Ref<MyAppCommon> myAppCommon;
  engine::Ref<MyAudioPlayManager> myAudioPlayManager;

  /// The four slots (image and button each), in slot order.
  engine::Ref<engine::GameObject> item1;
  engine::Ref<engine::GameObject> item2;
  engine::Ref<engine::GameObject> item3;
  engine::Ref<engine::GameObject> item4;
  /// The page arrow (image and button).
  engine::Ref<engine::GameObject> r_arrow;
  engine::Ref<engine::GameObject> moveBackBtn;
  /// The frame over the equipped item's slot.
  engine::Ref<engine::GameObject> itemWaku;
  /// The full-screen fade, with an animator driven by the triggers "Fade" + number.
  engine::Ref<engine::GameObject> fadeView;
  engine::Ref<engine::GameObject> hintBtn;
  /// The root of the map now shown (written by the map root); may be empty.
  engine::Ref<engine::GameObject> nowMapObj;
  /// The view that is open, the one place it is written.
  OpenView& openView() { return openView_; }
  const OpenView& openView() const { return openView_; }
  /// Whether a person view is open, and which (the last one while the map view shows).
  bool nowPersonFlag() const { return openView_.personFlag(); }
  int nowPersonNo() const { return openView_.personNo(); }
  /// The game camera: its animation player and `GameSceneCameraCommon`.
  engine::Ref<engine::GameObject> myCameraObj;
  engine::Ref<engine::GameObject> uiCameraObj;
  /// The camera of `uiCameraObj`, fetched at scene start.
  engine::Ref<engine::Camera> myUICamera;
  /// The prefab resource of the tap mark ("Prefabs/TouchMark").
  std::string touchMarkPrefab = "Prefabs/TouchMark";
  /// The item name popup (`ItemNameCommon` and an animation player).
  engine::Ref<engine::GameObject> itemName;
  /// The canvas tap marks are created under.
  engine::Ref<engine::GameObject> myCanvas;
  /// The equipped item, always one of `getItemList`'s entries; null for none.
  EscapeItemDataPtr equipItemData;
  int nowPageNo = 1;
  int maxPageNo = 1;
  /// The carried items in pick-up order; the item table's own rows.
  std::vector<EscapeItemDataPtr> getItemList;
  /// What the game screen is doing; set only through `setGameStatus`.
  GameStatus gameStatus() const { return gameStatus_; }
  void setGameStatus(GameStatus status) { gameStatus_ = status; }
  /// Every sprite of "Sprite/ItemSpriteAtlas".
  std::vector<engine::SpritePtr> itemSprites;
  /// The sky material of each map (material resource paths): map N's is `skyboxes[N - 1]`,
  /// set by the scene field "skyboxN".
  std::array<std::string, kSkyMaps> skyboxes;

  /// The puzzle answers ("CsvFile/PuzzleList"), loaded at creation.
  PuzzleAnswers puzzleAnswers;

  static void describeFields(engine::FieldBinder<GameUICommon>& fields);
  const engine::HandlerTable* handlerTable() const override;

  /// Appends `item_data` to the carried items and redraws (which un-equips). Null is ignored.
  void itemGet(const EscapeItemDataPtr& item_data);
  /// Removes the earliest carried entry of item `itemId` (if any), un-equips and redraws.
  void itemErase(int itemId);
  /// Consumes the equipped item when its `useNo` is `useNo`; false and nothing changed else.
  bool itemOwnJudge(int useNo);
  /// Whether the equipped item's `useNo` is `useNo`.
  bool itemOwnCheck(int useNo) const;
  /// Consumes a carried item (the last with `useNo` in list order) equipped or not.
  bool itemOwnNoEquipJudge(int useNo);
  /// Whether any carried item has `useNo`.
  bool itemOwnNoEquipCheck(int useNo) const;
  /// Recomputes the pages, clamps the page, fades or lights the arrow, un-equips and shows
  /// the items of the current page in the slots.
  void barDispChange();
  /// Carries exactly `items` (the item table's rows, in pick-up order) and equips the one of
  /// `equippedItemId` (0: none), as a continue's start fills the bar: first page, redrawn.
  /// Nothing sounds and no name pops up.
  void restoreCarried(std::vector<EscapeItemDataPtr> items, int equippedItemId);

  /// Slot button: equips (or un-equips) the item of slot `clickBtn`; refused in status 1.
  void onItemBtn(const engine::Ref<engine::GameObject>& clickBtn);
  /// Page arrow: next page, or the first after the last; accepted in every status.
  void onArrowBtn(const engine::Ref<engine::GameObject>& arrow);

  /// Sets the sky and ambient colour of map `map_no` and loads "Map<no>Scene" additively.
  void loadMapScene(int map_no);
  /// Shows the back button in a person view and on every map but map 1.
  void dispMoveBackBtn();
  /// Enables exactly the box colliders of the current map's event objects that the view rule
  /// allows.
  void setColliderToPerson();
  /// Decides the view a back press in a person view leads to, then redraws button and
  /// colliders.
  void moveBackPersonCommon();
  /// The back button: leaves the person view, or saves and goes back one map. Status 0 only.
  void onMoveBackBtn();
  /// Fires the fade trigger "Fade" + `act_no`.
  void fadeViewAction(int act_no);
  /// The return button: to the home screen (sets the interstitial flag). Status 0 only.
  void onReturnBtn();
  /// The hint button: opens the hint confirmation overlay. Status 0 only.
  void onHintBtn();

  /// The saved record in memory (the root's), or null when there is none.
  GameSaveData* saveRecord() const;
  /// The current map number: the saved record's `startMapNo` (0 without a record).
  int startMapNo() const;

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  GameStatus gameStatus_ = GameStatus::STAT_GAME_PLAY;
  OpenView openView_;
  engine::GameObject* slot(int index) const;
  void showEquippedName(const EscapeItemData& item);
  void removeFirstSame(const EscapeItemDataPtr& row);
  void setArrowAlpha(float alpha);
};

/// The map a back press in the map view leads to.
struct BackTarget {
  int mapNo;
  int backMapNo;
};
/// The back-target table in its order.
std::span<const BackTarget> backTargets();

/// The sky field and the ambient colour (all three channels) of each map.
struct MapSky {
  int mapNo;
  /// The place of the map's sky in `GameUICommon::skyboxes`.
  int skybox;
  /// The scene field that sets it.
  const char* field;
  float ambient;
};
/// The sky table in its order.
std::span<const MapSky> mapSkies();

/// The view a back press in a nested person view leads to, by the opening pair.
struct PersonBack {
  int eventNo;
  int eventCount;
  int personNo;
};
/// The nested person views in their order.
std::span<const PersonBack> personBacks();

}  // namespace game
