/*
 * Drives the game screen from saved progress and taps: it loads maps, pages the carried items four
 * to a bar and tracks the open view. `awake` publishes the screen and, given an application root,
 * loads the saved map; `start` then resets the bar and refills it for a continued game. Button
 * handlers change the record, the item list or the open view and redraw from there. Item changes
 * end in `barDispChange`, which drops the equipped item, so code that wants one equipped sets it
 * afterwards.
 */
#include "game/game_ui/game_ui_common.h"

#include <algorithm>

#include "engine/animation/animation_player.h"
#include "engine/animation/animator.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/audio/my_audio_play_manager.h"
#include "game/content/escape_event_data_manager.h"
#include "game/content/escape_item_data_manager.h"
#include "game/core/defines_common.h"
#include "game/game_ui/game_scene_camera_common.h"
#include "game/game_ui/item_name_common.h"
#include "game/root/my_app_common.h"
#include "game/save/game_save_data_manager.h"

namespace game {

namespace {

using D = DefinesCommon;

// The map a game starts on, and the one a game whose map cannot be shown goes on on.
constexpr int kFirstMapNo = 1;
constexpr float kFadedArrowAlpha = 80.0f / 255.0f;
// The alpha of the arrow's mark while the arrow is faded.
constexpr float kFadedArrowMarkAlpha = 0.45f;

// Map 1 has no row, as the back button is hidden there in the map view. The rows chain: from 13
// the presses lead to 15, 11, 7, 6, 3, 2 and then 1.
constexpr BackTarget kBackTargets[] = {
    {2, 1}, {3, 2},  {4, 3},  {5, 4},   {6, 3},   {7, 6},   {8, 7},
    {9, 8}, {10, 9}, {11, 7}, {12, 11}, {13, 15}, {14, 13}, {15, 11},
};

constexpr float kGrey = 149.0f / 255.0f;
// The second column is the zero-based place in `skyboxes`, so map 9 uses index 8, and
// `describeFields` binds the scene field by the same index. The last column scales the sky's
// light: 149/255, about 0.58, for map 9, and 0 for map 10, whose ambient colour is black whatever
// its sky.
constexpr MapSky kSkies[] = {
    {1, 0, "skybox1", 1.0f},    {2, 1, "skybox2", 1.0f},    {3, 2, "skybox3", 1.0f},
    {4, 3, "skybox4", 1.0f},    {5, 4, "skybox5", 1.0f},    {6, 5, "skybox6", 1.0f},
    {7, 6, "skybox7", 1.0f},    {8, 7, "skybox8", 1.0f},    {9, 8, "skybox9", kGrey},
    {10, 9, "skybox10", 0.0f},  {11, 10, "skybox11", 1.0f}, {12, 11, "skybox12", 1.0f},
    {13, 12, "skybox13", 1.0f}, {14, 13, "skybox14", 1.0f}, {15, 14, "skybox15", 1.0f},
    {16, 15, "skybox16", 1.0f},
};

// A row matches on both event number and state. Event 183 is listed for states 1 and 3 only, both
// leading to person view 1; in another state it falls back to the map view like an unlisted event.
constexpr PersonBack kPersonBacks[] = {
    {144, 1, 2}, {154, 0, 1}, {174, 0, 1}, {177, 1, 1}, {183, 1, 1}, {183, 3, 1},
};

void setActive(engine::GameObject* object, bool active) {
  if (object != nullptr) {
    object->setActive(active);
  }
}

}  // namespace

std::span<const BackTarget> backTargets() {
  return kBackTargets;
}

std::span<const MapSky> mapSkies() {
  return kSkies;
}

std::span<const PersonBack> personBacks() {
  return kPersonBacks;
}

engine::Ref<GameUICommon> GameUICommon::g_instance;

// `g_instance` is shared by all worlds, so a screen belonging to another world counts as none
// here.
GameUICommon* GameUICommon::of(const engine::World& world) {
  GameUICommon* screen = g_instance.get();
  return screen != nullptr && &screen->world() == &world ? screen : nullptr;
}

void GameUICommon::setHintButtonVisible(engine::World& world, bool visible) {
  GameUICommon* screen = of(world);
  if (screen == nullptr || screen->isDestroyed()) {
    return;
  }
  if (engine::GameObject* button = screen->hintBtn.get()) {
    button->setActive(visible);
  }
}

void GameUICommon::describeFields(engine::FieldBinder<GameUICommon>& fields) {
  fields.field("item1", &GameUICommon::item1)
      .field("item2", &GameUICommon::item2)
      .field("item3", &GameUICommon::item3)
      .field("item4", &GameUICommon::item4)
      .field("r_arrow", &GameUICommon::r_arrow)
      .field("moveBackBtn", &GameUICommon::moveBackBtn)
      .field("itemWaku", &GameUICommon::itemWaku)
      .field("fadeView", &GameUICommon::fadeView)
      .field("hintBtn", &GameUICommon::hintBtn)
      .field("myCameraObj", &GameUICommon::myCameraObj)
      .field("uiCameraObj", &GameUICommon::uiCameraObj)
      .field("touchMarkPrefab", &GameUICommon::touchMarkPrefab)
      .field("itemName", &GameUICommon::itemName)
      .field("myCanvas", &GameUICommon::myCanvas);
  for (const MapSky& sky : kSkies) {
    fields.element(sky.field, &GameUICommon::skyboxes, static_cast<std::size_t>(sky.skybox));
  }
}

const engine::HandlerTable* GameUICommon::handlerTable() const {
  using G = GameUICommon;
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&G::onItemBtn>("onItemBtn"),
      engine::bindHandler<&G::onArrowBtn>("onArrowBtn"),
      engine::bindHandler<&G::onMoveBackBtn>("onMoveBackBtn"),
      engine::bindHandler<&G::onReturnBtn>("onReturnBtn"),
      engine::bindHandler<&G::onHintBtn>("onHintBtn"),
      engine::bindHandler<&G::fadeViewAction>("fadeViewAction"),
  };
  static constexpr engine::HandlerTable kTable{kEntries};
  return &kTable;
}

// Looks the record up through the root on each call, so a record replaced by a new game is picked
// up; a missing link on the way gives null.
GameSaveData* GameUICommon::saveRecord() const {
  MyAppCommon* root = myAppCommon.get();
  GameSaveDataManager* saves = root ? root->gameSaveDataManager() : nullptr;
  return saves ? saves->gameSaveData() : nullptr;
}

int GameUICommon::startMapNo() const {
  GameSaveData* record = saveRecord();
  return record ? record->startMapNo : 0;
}

void GameUICommon::awake() {
  g_instance = engine::Ref<GameUICommon>(this);
  nowMapObj.reset();
  openView_.reset();
  if (engine::GameObject* camera = myCameraObj.get()) {
    if (auto* cameraCommon = camera->getComponent<GameSceneCameraCommon>()) {
      cameraCommon->gameScreen = engine::Ref<GameUICommon>(this);
    }
  }
  itemSprites = world().sprites().loadAll("Sprite/ItemSpriteAtlas");
  myAppCommon = MyAppCommon::m_instance;
  myAudioPlayManager = MyAudioPlayManager::m_instance;
  puzzleAnswers.load(world().resources(), world().diagnostics());
  MyAppCommon* root = myAppCommon.get();
  GameSaveDataManager* saves = root ? root->gameSaveDataManager() : nullptr;
  if (saves == nullptr) {
    world().diagnostics().report(world().describeObject(gameObject()),
                                 "no application root: the game screen has no game to show");
    return;
  }
  if (saves->gameSaveData() == nullptr) {
    // The home screen prepares the record; without one a fresh game is the only sound start.
    world().diagnostics().report(world().describeObject(gameObject()),
                                 "no saved record in memory; a new game starts");
    saves->newData();
  }
  // The save manager gets the live list, not a copy, so later pick-ups are visible to it. The
  // callback holds a reference instead of `this` and gives null once the screen is gone.
  saves->setCarriedItems([self = engine::Ref<GameUICommon>(this)]() {
    GameUICommon* ui = self.get();
    return ui ? &ui->getItemList : nullptr;
  });
  GameSaveData* record = saves->gameSaveData();
  if (record->startMapNo != kFirstMapNo &&
      !world().hasScene(scene_names::mapScene(record->startMapNo))) {
    // A record from other content (or edited by hand): without its map the screen would stay
    // empty with no way out, and every continue would come back to it.
    world().diagnostics().report(world().describeObject(gameObject()),
                                 "the saved game is on map " + std::to_string(record->startMapNo) +
                                     ", which has no scene; it goes on on map 1 with its progress");
    record->startMapNo = kFirstMapNo;
  }
  loadMapScene(startMapNo());
}

void GameUICommon::onDestroy() {
  if (MyAppCommon* root = MyAppCommon::m_instance.get()) {
    if (GameSaveDataManager* saves = root->gameSaveDataManager()) {
      // A newer screen that has already awakened has replaced both `g_instance` and the provider;
      // clearing here would cut off its items.
      if (g_instance.get() == this) {
        saves->setCarriedItems(nullptr);
      }
    }
  }
}

void GameUICommon::start() {
  getItemList.clear();
  getItemList.reserve(16);
  equipItemData.reset();
  maxPageNo = 1;
  nowPageNo = 1;
  setGameStatus(D::STAT_GAME_PLAY);
  setActive(itemWaku.get(), false);
  setArrowAlpha(kFadedArrowAlpha);
  myUICamera = uiCameraObj
                   ? engine::Ref<engine::Camera>(uiCameraObj->getComponent<engine::Camera>())
                   : engine::Ref<engine::Camera>();
  // A new game does not reach the `barDispChange` below, so the slots have to be hidden here.
  for (int k = 0; k < itemWakuCount; ++k) {
    setActive(slot(k), false);
  }
  MyAppCommon* root = myAppCommon.get();
  GameSaveData* record = saveRecord();
  // `itemSaveList` is read only for a continued game; a new one starts with an empty bar even if
  // the record lists items.
  if (root != nullptr && root->loadGameFlag && record != nullptr) {
    EscapeItemDataManager* items = root->escapeItemDataManager();
    for (int itemId : record->itemSaveList) {
      EscapeItemDataPtr item = items ? items->getItemData(itemId) : nullptr;
      if (!item) {
        world().diagnostics().report(
            world().describeObject(gameObject()),
            "saved item " + std::to_string(itemId) + " is not in the item table; skipped");
        continue;
      }
      getItemList.push_back(item);
    }
    barDispChange();
  }
  if (MyAudioPlayManager* audio = myAudioPlayManager.get(); audio != nullptr && record != nullptr) {
    audio->playBackMusic(record->nowBgmNo);
  }
  fadeViewAction(5);
}

void GameUICommon::update() {
  engine::Input& input = world().input();
  if (!input.pointerDown()) {
    return;
  }
  engine::GameObject* canvas = myCanvas.get();
  if (canvas == nullptr) {
    return;
  }
  engine::GameObject* mark = world().instantiate(touchMarkPrefab, canvas);
  if (mark == nullptr) {
    return;
  }
  engine::Vec2 local;
  // The mark is a child of the canvas, so the pointer's screen position is converted to the
  // canvas's own coordinates, as seen by the UI camera; z stays 0.
  engine::screenPointToLocalPointInRectangle(canvas->transform(), input.pointerPosition(),
                                             myUICamera.get(), local);
  // The copy keeps the template's rotation and scale, which instantiate already gave it.
  mark->transform().setLocalPosition({local.x, local.y, 0.0f});
}

engine::GameObject* GameUICommon::slot(int index) const {
  switch (index) {
    case 0:
      return item1.get();
    case 1:
      return item2.get();
    case 2:
      return item3.get();
    case 3:
      return item4.get();
    default:
      return nullptr;
  }
}

void GameUICommon::setArrowAlpha(float alpha) {
  if (engine::GameObject* arrow = r_arrow.get()) {
    if (auto* image = arrow->getComponent<engine::Image>()) {
      image->tint = {1.0f, 1.0f, 1.0f, alpha};
    }
    // The arrow's mark is dark on the lit arrow and greyed with it when there is no other page.
    const bool lit = alpha >= 1.0f;
    for (engine::GameObject* child : arrow->children()) {
      if (auto* mark = child->getComponent<engine::Text>()) {
        mark->tint.a = lit ? 1.0f : kFadedArrowMarkAlpha;
      }
    }
  }
}

void GameUICommon::barDispChange() {
  const int count = static_cast<int>(getItemList.size());
  // Rounds up to whole pages: 4 items give 3 / 4 + 1 = 1, 5 give 4 / 4 + 1 = 2. An empty list
  // still has page 1.
  maxPageNo = count == 0 ? 1 : (count - 1) / itemWakuCount + 1;
  // After a removal the current page may be gone: on page 2 with 5 items, losing one leaves 4 and
  // brings page 1 back. A pick-up does not turn the page.
  nowPageNo = std::min(nowPageNo, maxPageNo);
  setArrowAlpha(maxPageNo >= 2 ? 1.0f : kFadedArrowAlpha);
  // The frame is placed on a slot, not tied to an item, so equipment and frame are dropped
  // together before the slots get new contents.
  equipItemData.reset();
  setActive(itemWaku.get(), false);
  const int first = (nowPageNo - 1) * itemWakuCount;
  for (int k = 0; k < itemWakuCount; ++k) {
    engine::GameObject* button = slot(k);
    const int index = first + k;
    if (index >= count) {
      setActive(button, false);
      continue;
    }
    setActive(button, true);
    auto* image = button ? button->getComponent<engine::Image>() : nullptr;
    if (image == nullptr) {
      continue;
    }
    const std::string name = "item" + std::to_string(getItemList[index]->imgNo);
    engine::SpritePtr found;
    // The search runs to the end, so the last sprite of that name wins. Without a match null is
    // set, replacing the previous item's picture.
    for (const engine::SpritePtr& sprite : itemSprites) {
      if (sprite && sprite->name == name) {
        found = sprite;
      }
    }
    image->setSprite(found);
  }
}

void GameUICommon::restoreCarried(std::vector<EscapeItemDataPtr> items, int equippedItemId) {
  getItemList = std::move(items);
  nowPageNo = 1;
  barDispChange();
  for (std::size_t i = 0; equippedItemId != 0 && i < getItemList.size(); ++i) {
    if (getItemList[i]->itemId != equippedItemId) {
      continue;
    }
    // Entry 6 lies on page 6 / 4 + 1 = 2, in slot 6 % 4 = 2. With duplicates the earliest entry
    // decides.
    nowPageNo = static_cast<int>(i) / itemWakuCount + 1;
    barDispChange();
    // Must follow the redraw, which clears `equipItemData` and hides the frame.
    equipItemData = getItemList[i];
    engine::GameObject* frame = itemWaku.get();
    engine::GameObject* button = slot(static_cast<int>(i) % itemWakuCount);
    if (frame != nullptr && button != nullptr) {
      frame->setActive(true);
      frame->transform().setPosition(button->transform().position());
    }
    break;
  }
}

void GameUICommon::itemGet(const EscapeItemDataPtr& item_data) {
  if (!item_data) {
    return;
  }
  getItemList.push_back(item_data);
  barDispChange();
}

// Compares pointers: copies of one item share the table's row, so the earliest copy goes and the
// others stay.
void GameUICommon::removeFirstSame(const EscapeItemDataPtr& row) {
  auto it = std::find(getItemList.begin(), getItemList.end(), row);
  if (it != getItemList.end()) {
    getItemList.erase(it);
  }
}

void GameUICommon::itemErase(int itemId) {
  EscapeItemDataPtr last;
  for (const EscapeItemDataPtr& item : getItemList) {
    if (item->itemId == itemId) {
      last = item;
    }
  }
  if (last) {
    removeFirstSame(last);
  }
  equipItemData.reset();
  setActive(itemWaku.get(), false);
  barDispChange();
}

bool GameUICommon::itemOwnCheck(int useNo) const {
  return equipItemData && equipItemData->useNo == useNo;
}

bool GameUICommon::itemOwnJudge(int useNo) {
  // Passing this check also proves that `equipItemData` is set, which the erase relies on.
  if (!itemOwnCheck(useNo)) {
    return false;
  }
  // Consuming the equipped item is erasing it by its number.
  itemErase(equipItemData->itemId);
  return true;
}

bool GameUICommon::itemOwnNoEquipCheck(int useNo) const {
  return std::any_of(getItemList.begin(), getItemList.end(),
                     [useNo](const EscapeItemDataPtr& item) { return item->useNo == useNo; });
}

bool GameUICommon::itemOwnNoEquipJudge(int useNo) {
  EscapeItemDataPtr last;
  // Different items may share a `useNo`, so the last match names the row, and the earliest entry
  // of that row is removed. With rows X, Y, X all matching, X is chosen and the first of the two
  // goes.
  for (const EscapeItemDataPtr& item : getItemList) {
    if (item->useNo == useNo) {
      last = item;
    }
  }
  if (!last) {
    return false;
  }
  removeFirstSame(last);
  setActive(itemWaku.get(), false);
  barDispChange();
  return true;
}

void GameUICommon::onItemBtn(const engine::Ref<engine::GameObject>& clickBtn) {
  if (gameStatus_ == D::STAT_GAME_EVENT) {
    return;
  }
  int s = -1;
  for (int k = 0; k < itemWakuCount; ++k) {
    if (clickBtn && slot(k) == clickBtn.get()) {
      s = k;
    }
  }
  const int index = (nowPageNo - 1) * itemWakuCount + s;
  // `s` needs its own test: an unknown button on page 2 gives 4 - 1 = 3, which would be a valid
  // index. A known one can still point past the list's end.
  if (s < 0 || index >= static_cast<int>(getItemList.size())) {
    return;
  }
  const EscapeItemDataPtr& item = getItemList[index];
  // Compared by item number, so tapping a second copy of the equipped item also takes it off. This
  // path makes no sound and shows no name.
  if (equipItemData && equipItemData->itemId == item->itemId) {
    equipItemData.reset();
    setActive(itemWaku.get(), false);
    return;
  }
  if (MyAudioPlayManager* audio = myAudioPlayManager.get()) {
    audio->playMenuSe(4);
  }
  equipItemData = item;
  if (engine::GameObject* frame = itemWaku.get()) {
    frame->setActive(true);
    frame->transform().setPosition(clickBtn->transform().position());
  }
  showEquippedName(*item);
}

void GameUICommon::showEquippedName(const EscapeItemData& item) {
  engine::GameObject* popup = itemName.get();
  if (popup == nullptr) {
    return;
  }
  if (auto* name = popup->getComponent<ItemNameCommon>()) {
    name->show(item.name);
  }
}

void GameUICommon::onArrowBtn(const engine::Ref<engine::GameObject>& /*arrow*/) {
  // With 3 pages the order is 1, 2, 3, 1; with one page it stays 1. The redraw un-equips even
  // then.
  nowPageNo = nowPageNo + 1 > maxPageNo ? 1 : nowPageNo + 1;
  barDispChange();
}

void GameUICommon::loadMapScene(int map_no) {
  engine::RenderSettings& render = world().renderSettings();
  float ambient = 1.0f;
  for (const MapSky& sky : kSkies) {
    if (sky.mapNo == map_no) {
      const std::string& path = skyboxes.at(static_cast<std::size_t>(sky.skybox));
      render.skybox = path.empty() ? nullptr : world().materials().load(path);
      ambient = sky.ambient;
    }
  }
  // The map's brightness in the colour of its sky's light (moonlight at night).
  const engine::Color light =
      render.skybox != nullptr ? render.skybox->ambient : engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
  render.ambientSkyColor = {ambient * light.r, ambient * light.g, ambient * light.b, 1.0f};
  world().loadScene(scene_names::mapScene(map_no), engine::LoadMode::Additive);
}

void GameUICommon::dispMoveBackBtn() {
  // Reads both the open view and the record's map, so it has to run again after either changes.
  setActive(moveBackBtn.get(), openView_.personFlag() || startMapNo() != 1);
}

void GameUICommon::setColliderToPerson() {
  engine::GameObject* mapRoot = nowMapObj.get();
  MapView* root = mapRoot ? mapRoot->getComponent<MapView>() : nullptr;
  MyAppCommon* app = myAppCommon.get();
  EscapeEventDataManager* events = app ? app->escapeEventDataManager() : nullptr;
  if (root != nullptr && events != nullptr) {
    root->applyViewRule(*events, openView_);
  }
}

void GameUICommon::moveBackPersonCommon() {
  GameSceneCameraCommon* camera =
      myCameraObj ? myCameraObj->getComponent<GameSceneCameraCommon>() : nullptr;
  const PersonBack* nested = nullptr;
  // Looks up the camera's current pair: (183, 3) leads to person view 1, while an unlisted pair,
  // or no camera, leads to the map view.
  for (const PersonBack& row : kPersonBacks) {
    if (camera != nullptr && row.eventNo == camera->re_eventNo &&
        row.eventCount == camera->re_eventCount) {
      nested = &row;
    }
  }
  if (nested != nullptr) {
    openView_.openPerson(nested->personNo);
  } else {
    openView_.backToMap();
  }
  dispMoveBackBtn();
  setColliderToPerson();
}

void GameUICommon::onMoveBackBtn() {
  if (gameStatus_ != D::STAT_GAME_PLAY) {
    return;
  }
  if (openView_.personFlag()) {
    // View first, camera second: `returnAnime` may take over the enclosing view's pair, and the
    // view would then be looked up with the wrong one.
    moveBackPersonCommon();
    if (myCameraObj) {
      if (auto* camera = myCameraObj->getComponent<GameSceneCameraCommon>()) {
        camera->returnAnime();
      }
    }
    return;
  }
  GameSaveData* record = saveRecord();
  if (record == nullptr) {
    return;
  }
  for (const BackTarget& row : kBackTargets) {
    if (row.mapNo == record->startMapNo) {
      record->startMapNo = row.backMapNo;
      // Stops at the first match, because the loop compares against the number just changed: going
      // back from 13 sets 15, and the later row for 15 would carry on to 11.
      break;
    }
  }
  if (MyAppCommon* root = myAppCommon.get()) {
    // A record in hand means the root has a save manager, so it needs no check here. Saving comes
    // after the number changes, so the map gone back to is the one stored.
    root->gameSaveDataManager()->saveData();
  }
  loadMapScene(record->startMapNo);
}

void GameUICommon::fadeViewAction(int act_no) {
  engine::GameObject* fade = fadeView.get();
  auto* animator = fade ? fade->getComponent<engine::Animator>() : nullptr;
  if (animator != nullptr) {
    // `start` passes 5, which fires `Fade5`; without a fade object or animator the call does
    // nothing.
    animator->setTrigger("Fade" + std::to_string(act_no));
  }
}

void GameUICommon::onReturnBtn() {
  if (gameStatus_ != D::STAT_GAME_PLAY) {
    return;
  }
  if (MyAppCommon* root = myAppCommon.get()) {
    root->interstitialFlag = true;
  }
  if (MyAudioPlayManager* audio = myAudioPlayManager.get()) {
    audio->playMenuSe(2);
  }
  world().loadScene(scene_names::kHome);
}

void GameUICommon::onHintBtn() {
  if (gameStatus_ != D::STAT_GAME_PLAY) {
    return;
  }
  if (MyAudioPlayManager* audio = myAudioPlayManager.get()) {
    audio->playMenuSe(2);
  }
  world().loadScene(scene_names::kHintAlert, engine::LoadMode::Additive);
}

}  // namespace game
