/*
 * Answers taps on the objects of a map and moves the game's events from one table row to the next.
 * `onEventTap` loads the event's current row, `answerTap` does what its kind asks, and
 * `actionCheck` then starts a scripted action or advances at once. Progress (`afterStep`,
 * `changeLists`) has to come before `nextCommon`, which saves, checks puzzles, changes maps and
 * may tap the same object again as a chain. The event table, the item list and the current map's
 * root are shared by the objects, while the game status keeps ordinary taps out during an action.
 * `lateUpdate` is the watchdog that ends an action nothing else will end.
 */
#include "game/events/event_sprite_common.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/animation/animation_player.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/world.h"
#include "game/audio/my_audio_play_manager.h"
#include "game/content/escape_event_data_manager.h"
#include "game/content/escape_item_data_manager.h"
#include "game/content/puzzle_answers.h"
#include "game/content/table_text.h"
#include "game/core/defines_common.h"
#include "game/core/progress_observer.h"
#include "game/events/event_action_script.h"
#include "game/events/map_common_base.h"
#include "game/game_ui/game_scene_camera_common.h"
#include "game/game_ui/game_ui_common.h"
#include "game/root/my_app_common.h"
#include "game/save/game_save_data_manager.h"

namespace game {

namespace {

using D = DefinesCommon;

// Null without a game UI or before a map is set, so callers have to test the result before
// reaching the event list or the sequence buffer.
MapCommonBase* currentMapRoot(const engine::World& world) {
  GameUICommon* ui = GameUICommon::of(world);
  if (ui == nullptr || !ui->nowMapObj) {
    return nullptr;
  }
  return ui->nowMapObj->getComponent<MapCommonBase>();
}

std::string describeRow(const EscapeEventData& row) {
  return "event " + std::to_string(row.eventNo) + " state " + std::to_string(row.eventCount);
}

// An element of a change list, read as an integer column is: white space and a '+' sign are
// allowed. Empty when it reads; otherwise what is wrong with it.
std::string readListNumber(const std::string& text, int& value) {
  // `value` is written only when the text reads as a number; on failure the caller's variable
  // keeps what it held.
  std::int32_t number = 0;
  switch (table_text::parseInt32(text, number)) {
    case table_text::FieldStatus::kOk:
      value = number;
      return {};
    case table_text::FieldStatus::kOutOfRange:
      return "'" + text + "' is out of range";
    case table_text::FieldStatus::kMalformed:
      break;
  }
  return "'" + text + "' is not a number";
}

}  // namespace

// Matches the exact names bound in `handlerTable` for the handlers that clear `actionRunning_`. An
// end handler left out of this list would not count in `animationWillEnd`, and the watchdog would
// cut its action short before the clip reached it.
bool isEndOperation(std::string_view handler) {
  constexpr std::string_view kEndOperations[] = {
      "endActionNormal", "endActionNormal2", "endActionNormal3", "endActionNormalWithChangeEvent"};
  return std::find(std::begin(kEndOperations), std::end(kEndOperations), handler) !=
         std::end(kEndOperations);
}

// The first three statuses take no taps in any view. For the rest the open view decides, and
// without a view only objects with `mapOrPerson` 0, those of the map itself, can be tapped.
bool viewRuleAllows(int eventStatus, int mapOrPerson, const OpenView* view) {
  if (eventStatus == D::MAIN_EVENT_NON || eventStatus == D::MAIN_EVENT_SCRIPTEVENT ||
      eventStatus == D::MAIN_EVENT_START) {
    return false;
  }
  return view != nullptr ? view->shows(mapOrPerson) : mapOrPerson == 0;
}

void EventSpriteCommon::describeFields(engine::FieldBinder<EventSpriteCommon>& fields) {
  fields.field("myEventNo", &EventSpriteCommon::myEventNo)
      .field("mapOrPerson", &EventSpriteCommon::mapOrPerson)
      .field("modelObj", &EventSpriteCommon::modelObj);
}

// One constant table serves all instances. Clip events carry these names as text, so renaming a
// method here without its string, or the string without the content, breaks the link without a
// compile error.
const engine::HandlerTable* EventSpriteCommon::handlerTable() const {
  using E = EventSpriteCommon;
  static constexpr engine::HandlerEntry kEntries[] = {
      engine::bindHandler<&E::onEventTap>("onEventTap"),
      engine::bindHandler<&E::actionCheck>("actionCheck"),
      engine::bindHandler<&E::checkCommon>("checkCommon"),
      engine::bindHandler<&E::eventSePlay>("eventSePlay"),
      engine::bindHandler<&E::eventSePlay2>("eventSePlay2"),
      engine::bindHandler<&E::endChangeActionNormal>("endChangeActionNormal"),
      engine::bindHandler<&E::changeEventProgress>("changeEventProgress"),
      engine::bindHandler<&E::changeEventProgress2>("changeEventProgress2"),
      engine::bindHandler<&E::nextCommon>("nextCommon"),
      engine::bindHandler<&E::endActionNormal>("endActionNormal"),
      engine::bindHandler<&E::endActionNormal2>("endActionNormal2"),
      engine::bindHandler<&E::endActionNormal3>("endActionNormal3"),
      engine::bindHandler<&E::endActionNormalWithChangeEvent>("endActionNormalWithChangeEvent"),
      engine::bindHandler<&E::toClear>("toClear"),
  };
  static constexpr engine::HandlerTable kTable{kEntries};
  return &kTable;
}

// The order matters: the managers come from the app root, the row comes from the event manager,
// and the object's look comes from the row.
void EventSpriteCommon::awake() {
  myAppCommon = MyAppCommon::m_instance;
  myAudioPlayManager = MyAudioPlayManager::m_instance;
  if (MyAppCommon* root = myAppCommon.get()) {
    escapeEventDataManager = root->escapeEventDataManager();
    escapeItemDataManager = root->escapeItemDataManager();
    gameSaveDataManager = root->gameSaveDataManager();
  }
  if (auto* animator = gameObject().getComponent<engine::Animator>()) {
    animator->clearController();
  }
  // Switched off first so that an object without a current row does not animate; `changeEventObj`
  // switches it on again when there is a row.
  if (auto* player = gameObject().getComponent<engine::AnimationPlayer>()) {
    player->setEnabled(false);
  }
  event_data =
      escapeEventDataManager ? escapeEventDataManager->getEventDataSaveFlag(myEventNo) : nullptr;
  if (!event_data) {
    // Stays as the scene made it, but takes no taps.
    for (const auto& component : gameObject().components()) {
      if (auto* box = dynamic_cast<engine::BoxCollider*>(component.get())) {
        box->setEnabled(false);
      }
    }
    world().diagnostics().report(world().describeObject(gameObject()),
                                 "event " + std::to_string(myEventNo) + " has no current row");
    return;
  }
  changeEventObj(*event_data, gameObject());
}

// Makes an object look and react as a row says. `e_obj` may be another event's object, as in
// `changeLists`, so its own sprite supplies the model and the view number. Neither the table's
// current row nor the target's `event_data` changes here; callers store the row themselves.
void EventSpriteCommon::changeEventObj(const EscapeEventData& e_data, engine::GameObject& e_obj) {
  auto* player = e_obj.getComponent<engine::AnimationPlayer>();
  if (player != nullptr) {
    player->setEnabled(true);
  }
  auto* target = e_obj.getComponent<EventSpriteCommon>();
  if (target != nullptr && target->modelObj) {
    target->modelObj->setActive(e_data.dispFlag);
  }
  // An `actionNo` of 2 plays "Default" and then "Act2", so the act starts from the default pose.
  // The single row named by `kActWithoutDefault` skips the first step, and an `actionNo` of 0
  // plays nothing.
  if (e_data.actionNo > 0 && player != nullptr) {
    const bool withoutDefault = e_data.eventNo == kActWithoutDefault.eventNo &&
                                e_data.eventCount == kActWithoutDefault.eventCount;
    if (!withoutDefault) {
      player->play("Default");
    }
    player->play("Act" + std::to_string(e_data.actionNo));
  }
  // Tappability follows the view open at this moment. An object without an event sprite is treated
  // as one of the map, number 0.
  const GameUICommon* ui = GameUICommon::of(world());
  const bool enabled = viewRuleAllows(e_data.eventStatus, target ? target->mapOrPerson : 0,
                                      ui ? &ui->openView() : nullptr);
  for (const auto& component : e_obj.components()) {
    if (auto* box = dynamic_cast<engine::BoxCollider*>(component.get())) {
      box->setEnabled(enabled);
    }
  }
}

// Snapshot of what handling a row can change and what later handling depends on: the current rows,
// the carried and equipped items, and the sequence buffer. Two equal snapshots mean that nothing
// moved in between. New state that influences a tap belongs here too, or a chain that does make
// progress could be taken for a loop.
EventSpriteCommon::ChainState EventSpriteCommon::chainState(const GameUICommon* ui) const {
  ChainState state;
  if (escapeEventDataManager != nullptr) {
    state.currentRows.reserve(escapeEventDataManager->event_list.size());
    for (const EscapeEventDataPtr& row : escapeEventDataManager->event_list) {
      state.currentRows.push_back(row->saveFlag);
    }
  }
  if (ui != nullptr) {
    for (const EscapeItemDataPtr& item : ui->getItemList) {
      state.items.push_back(item.get());
    }
    state.equipped = ui->equipItemData.get();
  }
  if (const MapCommonBase* root = currentMapRoot(world())) {
    state.buffer = root->countEventStr;
  }
  return state;
}

// Decides whether a row may be handled in this tap, and records it with its snapshot when it may.
// The same row may come again as long as something has changed since.
bool EventSpriteCommon::chainStops(const EscapeEventDataPtr& row,
                                   const EscapeEventDataPtr& chainedFrom, const GameUICommon* ui) {
  ChainState state = chainState(ui);
  // The report names the row that led here, since its table line is where the chain is declared. A
  // first tap has no such row and names itself.
  const EscapeEventData& named = chainedFrom ? *chainedFrom : *row;
  const std::string where = std::string(EscapeEventDataManager::kResourcePath) + ".csv line " +
                            std::to_string(named.tableLine);
  const bool repeats = std::any_of(tapRows_.begin(), tapRows_.end(), [&](const HandledRow& h) {
    return h.row == row && h.state == state;
  });
  if (repeats) {
    // Handling it again would do what it did then, and lead here again, without end.
    world().diagnostics().report(
        where, describeRow(named) + " (" + world().describeObject(gameObject()) +
                   ") leads back to " + describeRow(*row) +
                   ", already handled in this tap with nothing changed since; the chain stops "
                   "here");
  } else if (tapRows_.size() >= static_cast<size_t>(kMaxChainRows)) {
    world().diagnostics().report(
        where, describeRow(named) + " (" + world().describeObject(gameObject()) + ") leads to " +
                   describeRow(*row) + " after " + std::to_string(kMaxChainRows) +
                   " rows handled in this tap; the chain stops here");
  } else {
    tapRows_.push_back({row, std::move(state)});
    return false;
  }
  // `onEventTap` returns right after this, so no later step of the chain would give control back
  // to the player.
  setGameStatus(D::STAT_GAME_PLAY);
  return true;
}

// Entry point for the player's taps, for chained rows from `nextCommon` and for `runEvent`. It may
// be re-entered on the same object while an earlier call is still on the stack.
void EventSpriteCommon::onEventTap() {
  // Taken out at once, so the mark applies to this call alone and a later tap by the player does
  // not pass for a chained one.
  const EscapeEventDataPtr chainedFrom = std::move(chainedFrom_);
  chainedFrom_.reset();
  // A chained row may arrive long after the first call returned, when an action ends, so the depth
  // alone cannot tell; the depth covers a puzzle reward that taps this object from within its own
  // tap.
  const bool sameTap = chainedFrom || tapDepth_ > 0;
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(tapDepth_);
  if (escapeEventDataManager == nullptr) {
    return;
  }
  // Read afresh on each call, because another event's change list may have moved this event since
  // the last one.
  event_data = escapeEventDataManager->getEventDataSaveFlag(myEventNo);
  if (!event_data) {
    world().diagnostics().report(world().describeObject(gameObject()),
                                 "event " + std::to_string(myEventNo) + " has no current row");
    return;
  }
  const EscapeEventDataPtr row = event_data;
  GameUICommon* ui = GameUICommon::of(world());
  // Script and start events run whatever the status is. Other kinds are refused unless the game is
  // in play, which stops a second tap from starting something during an action.
  const bool systemKind =
      row->eventStatus == D::MAIN_EVENT_SCRIPTEVENT || row->eventStatus == D::MAIN_EVENT_START;
  if (!systemKind && ui != nullptr && ui->gameStatus() != D::STAT_GAME_PLAY) {
    return;
  }
  // Comes after the status test on purpose: a tap refused during an action must not wipe the
  // record of the chain that action belongs to.
  if (!sameTap) {
    tapRows_.clear();
  }
  if (chainStops(row, chainedFrom, ui)) {
    return;
  }
  if (MapCommonBase* root = currentMapRoot(world())) {
    root->checkEventSprite = engine::Ref<EventSpriteCommon>(this);
  }
  const std::optional<EventKind> kind = eventKindOf(row->eventStatus);
  if (!kind || *kind == EventKind::None) {
    return;
  }
  if (answerTap(*row, *kind, ui)) {
    actionCheck();
  }
}

void EventSpriteCommon::playSe(int number) const {
  if (MyAudioPlayManager* audio = myAudioPlayManager.get()) {
    audio->playSe(number);
  }
}

// Does the part of a tap that belongs to its kind and returns whether the row goes on to
// `actionCheck`. False leaves the event in its state, with no action, no progress and no chain.
bool EventSpriteCommon::answerTap(const EscapeEventData& row, EventKind kind, GameUICommon* ui) {
  switch (kind) {
    case EventKind::MoveMap:
      // Only the map number is recorded here. The scene itself is loaded in `nextCommon`, after
      // any action of the row has played to its end.
      if (ui != nullptr && ui->saveRecord() != nullptr) {
        ui->saveRecord()->startMapNo = row.idNo;
      }
      playSe(row.onSe);
      return true;
    case EventKind::GetItem:
      tapGetItem(row, ui);
      return true;
    case EventKind::UseItem:
      return tapUseItem(row, ui);
    case EventKind::MovePerson:
      playSe(row.onSe);
      if (ui != nullptr) {
        openPersonView(*ui, row.eventNo, row.eventCount, row.idNo);
      }
      return true;
    case EventKind::Message:
      playSe(row.onSe);
      // An `id2No` of 1 picks the story message scene, other values the plain one. The additive
      // mode keeps the map loaded beneath it.
      world().loadScene(row.id2No == 1 ? scene_names::kMessageStory : scene_names::kMessage,
                        engine::LoadMode::Additive);
      return false;
    case EventKind::MessageUseItem: {
      // Without the item the message says what is missing, with the refusal's own sound when
      // the row names one (a locked door must not sound as if it opened); with it the action
      // runs.
      const bool fitted = ui != nullptr && ui->itemOwnJudge(row.idNo);
      playSe(fitted || row.noSe == 0 ? row.onSe : row.noSe);
      if (!fitted) {
        world().loadScene(scene_names::kMessage, engine::LoadMode::Additive);
      }
      return fitted;
    }
    case EventKind::None:
    case EventKind::Common:
    case EventKind::Count:
    case EventKind::Script:
    case EventKind::Switch:
    case EventKind::Start:
      playSe(row.onSe);
      return true;
  }
  return true;
}

// An `onSe` of 1 stands for menu sound 3 rather than event sound 1. `answerTap` returns true after
// this whether or not the item was found, so the event advances in both cases.
void EventSpriteCommon::tapGetItem(const EscapeEventData& row, GameUICommon* ui) {
  if (row.onSe == 1) {
    if (MyAudioPlayManager* audio = myAudioPlayManager.get()) {
      audio->playMenuSe(3);
    }
  } else {
    playSe(row.onSe);
  }
  EscapeItemDataPtr item =
      escapeItemDataManager ? escapeItemDataManager->getItemData(row.idNo) : nullptr;
  if (!item) {
    world().diagnostics().report(world().describeObject(gameObject()),
                                 describeRow(row) + ": item " + std::to_string(row.idNo) +
                                     " is not in the item table; nothing is picked up");
  } else if (ui != nullptr) {
    ui->itemGet(item);
  }
}

// A refusal is silent: the sound plays only once the item test has passed. With `idNo` 7 and
// `id2No` 1, the equipped item's `useNo` must be 7; with another `id2No`, `itemOwnJudge(7)`
// decides.
bool EventSpriteCommon::tapUseItem(const EscapeEventData& row, GameUICommon* ui) {
  if (ui == nullptr) {
    return false;
  }
  // id2No 1: the item must be the equipped one; otherwise carrying it is enough.
  if (row.id2No == 1) {
    if (!ui->equipItemData || ui->equipItemData->useNo != row.idNo) {
      return false;
    }
  } else if (!ui->itemOwnJudge(row.idNo)) {
    return false;
  }
  playSe(row.onSe);
  return true;
}

// The return pair is stored on the camera before the view opens. A missing camera component only
// skips the pair; the view still opens, and the back button and colliders are updated after the
// view has changed, as in `leaveView`.
void EventSpriteCommon::openPersonView(GameUICommon& ui, int returnEventNo, int returnEventCount,
                                       int personNo) {
  if (ui.myCameraObj) {
    if (auto* camera = ui.myCameraObj->getComponent<GameSceneCameraCommon>()) {
      camera->re_eventNo = returnEventNo;
      camera->re_eventCount = returnEventCount;
    }
  }
  ui.openView().openPerson(personNo);
  ui.dispMoveBackBtn();
  ui.setColliderToPerson();
}

// With an action, progress waits for whatever ends that action; without one, the event advances
// and continues within this same call.
void EventSpriteCommon::actionCheck() {
  const EscapeEventDataPtr row = event_data;
  if (!row) {
    return;
  }
  if (row->actionEventFlag) {
    startAction();
  } else {
    changeEventProgress();
    nextCommon();
  }
}

void EventSpriteCommon::checkCommon() {
  changeEventProgress();
  nextCommon();
}

void EventSpriteCommon::setGameStatus(GameStatus status) {
  if (GameUICommon* ui = GameUICommon::of(world())) {
    ui->setGameStatus(status);
  }
}

engine::AnimationPlayer* EventSpriteCommon::cameraPlayer() const {
  GameUICommon* ui = GameUICommon::of(world());
  if (ui == nullptr || !ui->myCameraObj) {
    return nullptr;
  }
  return ui->myCameraObj->getComponent<engine::AnimationPlayer>();
}

// Status and `actionRunning_` are set before the steps run, because a step such as `EndNow` can
// finish the action inside `runSteps`. Setting them afterwards would mark a finished action as
// running and leave the game closed to taps.
void EventSpriteCommon::startAction() {
  setGameStatus(D::STAT_GAME_EVENT);
  actionRunning_ = true;
  if (auto* player = gameObject().getComponent<engine::AnimationPlayer>()) {
    player->setEnabled(true);
  }
  const EscapeEventDataPtr row = event_data;
  // The action already counts as running here, so without a row it is the watchdog that ends it.
  if (!row) {
    return;
  }
  const ActionEntry* entry = findActionEntry(row->eventNo, row->eventCount);
  if (ProgressObserver* observer = progressObserver()) {
    observer->actionStarted(row->eventNo, row->eventCount, entry != nullptr);
  }
  if (entry == nullptr) {
    // The content means an animation of this object to end it; the watchdog in lateUpdate
    // ends it when nothing will.
    return;
  }
  runSteps(*entry);
}

void EventSpriteCommon::leaveView() {
  GameUICommon* ui = GameUICommon::of(world());
  if (ui == nullptr) {
    return;
  }
  ui->openView().reset();
  ui->dispMoveBackBtn();
  ui->setColliderToPerson();
}

ProgressObserver* EventSpriteCommon::progressObserver() const {
  MyAppCommon* root = myAppCommon.get();
  return root ? root->progressObserver : nullptr;
}

// Both ends are included: for states 2 to 4, state 4 is inside and state 5 is not. A missing
// manager or row counts as outside, so a caller that negates the result, like the
// `EraseItemUnless` step, goes ahead in that case.
bool EventSpriteCommon::inStates(int eventNo, int first, int last) const {
  if (escapeEventDataManager == nullptr) {
    return false;
  }
  EscapeEventDataPtr row = escapeEventDataManager->getEventDataSaveFlag(eventNo);
  return row && row->eventCount >= first && row->eventCount <= last;
}

// Progress first, then the end: `nextCommon` saves, reads the switches and chains by the current
// rows, so the reverse order would work on the old states.
void EventSpriteCommon::endNow() {
  changeEventProgress();
  endActionNormal();
}

// Runs a member function after a wait and keeps the watchdog quiet meanwhile. The counter allows
// several waits at once: the `SplitEnd` step starts two, so it goes from 2 to 1 after 0.5 s and to
// 0 after 1 s.
void EventSpriteCommon::startWaiting(float seconds, void (EventSpriteCommon::*then)()) {
  ++pendingRoutines_;
  startRoutine(seconds, [this, then] {
    // Lowered before the call, since `then` may chain into a new action with waits of its own, and
    // this finished one must no longer count.
    --pendingRoutines_;
    (this->*then)();
  });
}

void EventSpriteCommon::DelayMethodAll(float waitTime) {
  startWaiting(waitTime, &EventSpriteCommon::endNow);
}

// Advances without ending the action, so something else has to end it, such as the later
// `DelayMethod2` in the `SplitEnd` step. Otherwise the watchdog does.
void EventSpriteCommon::DelayMethod1(float waitTime) {
  startWaiting(waitTime, &EventSpriteCommon::changeEventProgress);
}

void EventSpriteCommon::DelayMethod2(float waitTime) {
  startWaiting(waitTime, &EventSpriteCommon::endActionNormal);
}

// Ends with the event's own after-state but leaves the change lists alone.
void EventSpriteCommon::DelayMethod3(float waitTime) {
  startWaiting(waitTime, &EventSpriteCommon::endActionNormal2);
}

// The sound ends nothing, yet it counts as pending, so the watchdog does not end the action before
// it has played.
void EventSpriteCommon::DelayEventSePlay1(int se_no, float waitTime) {
  ++pendingRoutines_;
  startRoutine(waitTime, [this, se_no] {
    --pendingRoutines_;
    eventSePlay(se_no);
  });
}

void EventSpriteCommon::eventSePlay(int se_no) {
  if (MyAudioPlayManager* audio = myAudioPlayManager.get()) {
    audio->playSe(se_no);
  }
}

void EventSpriteCommon::eventSePlay2(int se_no) {
  if (MyAudioPlayManager* audio = myAudioPlayManager.get()) {
    audio->playSe2(se_no);
  }
}

// Extra step for rows with `changeActionFlag`. The one row in `kHiddenWithoutTrueFlag` hides its
// whole object while the saved record's `trueFlag` is 0; without a record the object stays
// visible.
void EventSpriteCommon::startChangeAction(const EscapeEventData& c_event_data,
                                          engine::GameObject& c_view) {
  if (auto* player = c_view.getComponent<engine::AnimationPlayer>()) {
    player->setEnabled(true);
  }
  GameUICommon* ui = GameUICommon::of(world());
  GameSaveData* record = ui ? ui->saveRecord() : nullptr;
  if (c_event_data.eventNo == kHiddenWithoutTrueFlag.eventNo &&
      c_event_data.eventCount == kHiddenWithoutTrueFlag.eventCount && record != nullptr &&
      record->trueFlag == 0) {
    c_view.setActive(false);
  }
}

// Moves the event to its after-state on screen and in the table, while `event_data` stays on the
// row being handled. With state 1 and `afterCountNo` 2, the table now holds state 2, but
// `changeLists` and `nextCommon` still follow the flags of state 1 until the next `onEventTap`
// loads state 2.
void EventSpriteCommon::afterStep() {
  const EscapeEventDataPtr row = event_data;
  if (!row || !row->afterFlag || escapeEventDataManager == nullptr) {
    return;
  }
  EscapeEventDataPtr after =
      escapeEventDataManager->getEventDataCount(row->eventNo, row->afterCountNo);
  if (!after) {
    world().diagnostics().report(world().describeObject(gameObject()),
                                 describeRow(*row) + ": after-state " +
                                     std::to_string(row->afterCountNo) +
                                     " is not in the event table; skipped");
    return;
  }
  changeEventObj(*after, gameObject());
  escapeEventDataManager->setEventDataSaveFlag(*after);
}

// Sets other events to new states, pairing the two lists by position. Events "5", "7" with states
// "2", "1", "3" give event 5 state 2 and event 7 state 1, and the third state is ignored. A pair
// that cannot be read or found is reported and skipped, and the others still apply.
void EventSpriteCommon::changeLists() {
  const EscapeEventDataPtr row = event_data;
  if (!row || !row->changeFlag || escapeEventDataManager == nullptr) {
    return;
  }
  const size_t count = std::min(row->changeEventArray.size(), row->changeCountArray.size());
  if (row->changeEventArray.size() != row->changeCountArray.size()) {
    world().diagnostics().report(world().describeObject(gameObject()),
                                 describeRow(*row) + ": change lists of " +
                                     std::to_string(row->changeEventArray.size()) + " events and " +
                                     std::to_string(row->changeCountArray.size()) +
                                     " states; the first " + std::to_string(count) + " are used");
  }
  MapCommonBase* root = currentMapRoot(world());
  for (size_t i = 0; i < count; ++i) {
    int n = 0;
    int c = 0;
    std::string problem = readListNumber(row->changeEventArray[i], n);
    if (problem.empty()) {
      problem = readListNumber(row->changeCountArray[i], c);
    }
    EscapeEventDataPtr target;
    if (problem.empty()) {
      target = escapeEventDataManager->getEventDataCount(n, c);
      if (!target) {
        problem = "not in the event table";
      }
    }
    if (!target) {
      world().diagnostics().report(world().describeObject(gameObject()),
                                   describeRow(*row) + ": change to event '" +
                                       row->changeEventArray[i] + "' state '" +
                                       row->changeCountArray[i] + "': " + problem + "; skipped");
      continue;
    }
    // Only objects of the current map can be updated on the spot, and several may share one event
    // number, so the search does not stop at the first. An event without an object here still gets
    // its row in the table, and `awake` shows it when its map is loaded.
    if (root != nullptr) {
      for (size_t k = 0; k < root->eventList.size(); ++k) {
        engine::GameObject* object = root->eventList[k].get();
        EventSpriteCommon* sprite = object ? object->getComponent<EventSpriteCommon>() : nullptr;
        if (sprite == nullptr || sprite->myEventNo != n) {
          continue;
        }
        changeEventObj(*target, *object);
        if (target->changeActionFlag) {
          startChangeAction(*target, *object);
        }
      }
    }
    escapeEventDataManager->setEventDataSaveFlag(*target);
  }
}

// The lists come last, so if a row's change list names its own event, the state from the list
// replaces the after-state.
void EventSpriteCommon::changeEventProgress() {
  afterStep();
  changeLists();
}

// Leaves out the event's own after-state. `endActionNormal2` supplies that half, so a clip can
// change the other events midway and its own at the end.
void EventSpriteCommon::changeEventProgress2() {
  changeLists();
}

// Taps every object of the current map that carries the number, as if the player had. The status
// test in `onEventTap` applies here too, so an ordinary event runs only while the game is in play.
void EventSpriteCommon::runEvent(int eventNo) {
  MapCommonBase* root = currentMapRoot(world());
  if (root == nullptr) {
    return;
  }
  for (size_t k = 0; k < root->eventList.size(); ++k) {
    engine::GameObject* object = root->eventList[k].get();
    EventSpriteCommon* sprite = object ? object->getComponent<EventSpriteCommon>() : nullptr;
    if (sprite != nullptr && sprite->myEventNo == eventNo) {
      sprite->onEventTap();
    }
  }
}

// Reads the digits shown by the map's switches and runs the reward event when they match the
// answer. It works on the current rows, so the tapped switch must already have advanced to its new
// digit.
void EventSpriteCommon::checkSwitchPuzzle() {
  MapCommonBase* root = currentMapRoot(world());
  GameUICommon* ui = GameUICommon::of(world());
  if (root == nullptr || ui == nullptr || escapeEventDataManager == nullptr) {
    return;
  }
  // Place, digit and event of every switch, the first switch of a place counting.
  struct Switch {
    int place;
    int digit;
    int eventNo;
  };
  std::vector<Switch> switches;
  int found = 0;
  for (size_t k = 0; k < root->eventList.size(); ++k) {
    engine::GameObject* object = root->eventList[k].get();
    EventSpriteCommon* sprite = object ? object->getComponent<EventSpriteCommon>() : nullptr;
    if (sprite == nullptr) {
      continue;
    }
    // Taken from the table and not from the sprite's `event_data`, which may still hold the row of
    // its last tap.
    EscapeEventDataPtr current = escapeEventDataManager->getEventDataSaveFlag(sprite->myEventNo);
    if (!current || current->eventStatus != D::MAIN_EVENT_SWITCH) {
      continue;
    }
    ++found;
    const bool taken = std::any_of(switches.begin(), switches.end(),
                                   [&](const Switch& s) { return s.place == current->id2No; });
    if (taken) {
      world().diagnostics().report(world().describeObject(*object),
                                   describeRow(*current) + ": switch place " +
                                       std::to_string(current->id2No) +
                                       " is shown by an earlier switch; this one is not read");
      continue;
    }
    switches.push_back({current->id2No, current->idNo, current->eventNo});
  }
  std::string combination;
  int puzzleEventNo = 0;
  // Joins the digits in order of place, whatever the order in the event list: places 1, 2 and 3
  // with digits 4, 0 and 2 give "402". The switch at place 1 also identifies the puzzle. A place
  // without a switch adds nothing, and a place number above the count of switches is not read.
  for (int place = 1; place <= found; ++place) {
    for (const Switch& s : switches) {
      if (s.place == place) {
        combination += std::to_string(s.digit);
        if (place == 1) {
          puzzleEventNo = s.eventNo;
        }
      }
    }
  }
  if (puzzleEventNo == 0) {
    return;
  }
  const SwitchPuzzle* puzzle = findSwitchPuzzle(puzzleEventNo);
  std::optional<std::string_view> answer = ui->puzzleAnswers.switchAnswer(puzzleEventNo);
  if (puzzle == nullptr || !answer || combination != *answer) {
    return;
  }
  // A `conditionEventNo` of 0 means no condition. Otherwise `conditionInStates` says which side of
  // the range is wanted: for states 2 to 3 and false, state 1 passes and state 2 blocks the
  // reward.
  if (puzzle->conditionEventNo != 0 &&
      inStates(puzzle->conditionEventNo, puzzle->conditionFirstState, puzzle->conditionLastState) !=
          puzzle->conditionInStates) {
    return;
  }
  if (ProgressObserver* observer = progressObserver()) {
    observer->puzzleSolved(puzzle->rewardEventNo);
  }
  runEvent(puzzle->rewardEventNo);
}

// Adds the tapped digit to the map's buffer and runs the reward event when the latest digits form
// the answer. A match does not empty the buffer here, so the condition is what can hold back a
// repeated reward.
void EventSpriteCommon::advanceSequencePuzzle() {
  MapCommonBase* root = currentMapRoot(world());
  GameUICommon* ui = GameUICommon::of(world());
  const EscapeEventDataPtr row = event_data;
  if (root == nullptr || ui == nullptr || !row) {
    return;
  }
  root->countEventStr += std::to_string(row->idNo);
  const SequencePuzzle* puzzle = findSequencePuzzle(ui->startMapNo());
  if (puzzle == nullptr) {
    return;
  }
  // Keeps a sliding window, so wrong taps before the right sequence do no harm. With a length of
  // 4, "1234" and a tap of 5 give "12345", cut to "2345". One character is dropped per tap, which
  // fits an `idNo` of one digit.
  if (root->countEventStr.size() > static_cast<size_t>(puzzle->bufferLength)) {
    root->countEventStr.erase(0, 1);
  }
  std::optional<std::string_view> answer = ui->puzzleAnswers.sequenceAnswer(puzzle->mapNo);
  if (!answer || root->countEventStr != *answer) {
    return;
  }
  if (puzzle->conditionEventNo != 0 &&
      inStates(puzzle->conditionEventNo, puzzle->conditionFirstState, puzzle->conditionLastState) !=
          puzzle->conditionInStates) {
    return;
  }
  if (ProgressObserver* observer = progressObserver()) {
    observer->puzzleSolved(puzzle->rewardEventNo);
  }
  runEvent(puzzle->rewardEventNo);
}

// Finishes a handled row: save, effect of the kind, clear scene, then the chain. Callers make the
// event's progress beforehand, so the save holds the new states.
void EventSpriteCommon::nextCommon() {
  // A copy of the pointer, because a puzzle reward below may tap this same object and replace
  // `event_data`; the clear and chain flags must still come from the row that was finished.
  const EscapeEventDataPtr row = event_data;
  if (!row) {
    return;
  }
  GameUICommon* ui = GameUICommon::of(world());
  if (row->saveRunFlag && gameSaveDataManager != nullptr &&
      gameSaveDataManager->gameSaveData() != nullptr) {
    // The record has to be brought up to date first, as `saveData` alone would store the lists of
    // the previous save point.
    gameSaveDataManager->modSaveData();
    gameSaveDataManager->saveData();
  }
  if (const std::optional<EventKind> kind = eventKindOf(row->eventStatus)) {
    switch (*kind) {
      case EventKind::Switch:
        checkSwitchPuzzle();
        break;
      case EventKind::MoveMap:
        if (ui != nullptr) {
          ui->loadMapScene(row->idNo);
        }
        break;
      case EventKind::Count:
        advanceSequencePuzzle();
        break;
      case EventKind::None:
      case EventKind::Common:
      case EventKind::GetItem:
      case EventKind::UseItem:
      case EventKind::MovePerson:
      case EventKind::Script:
      case EventKind::Start:
      case EventKind::Message:
      case EventKind::MessageUseItem:
        break;
    }
  }
  if (row->clearEventFlag) {
    toClear();
  }
  // Taps this object again with the row now current in the table. After a step from state 1 to 2
  // that is state 2. If nothing moved, the same row returns with an equal snapshot and
  // `chainStops` breaks the chain.
  if (row->nextEventFlag) {
    chainedFrom_ = row;
    onEventTap();
  }
}

// Both resets must come before `nextCommon`: a chained ordinary event is refused unless the game
// is in play, and a chained action sets `actionRunning_` again, which a later reset would undo.
void EventSpriteCommon::endActionNormal() {
  actionRunning_ = false;
  setGameStatus(D::STAT_GAME_PLAY);
  nextCommon();
}

void EventSpriteCommon::endActionNormal2() {
  actionRunning_ = false;
  afterStep();
  setGameStatus(D::STAT_GAME_PLAY);
  nextCommon();
}

// Gives control back without progress, save or chain, so the event can be tapped again in the same
// state. Used for a failed item test and by the watchdog.
void EventSpriteCommon::endActionNormal3() {
  actionRunning_ = false;
  setGameStatus(D::STAT_GAME_PLAY);
}

void EventSpriteCommon::endActionNormalWithChangeEvent() {
  changeEventProgress();
  endActionNormal();
}

void EventSpriteCommon::toClear() {
  world().loadScene(scene_names::kEnd);
}

// Tells whether the clip now playing will still call an end handler. A disabled or stopped player,
// an unknown state or a missing clip all give false.
bool EventSpriteCommon::animationWillEnd() const {
  auto* player = gameObject().getComponent<engine::AnimationPlayer>();
  if (player == nullptr || !player->enabled() || !player->isPlaying()) {
    return false;
  }
  const std::string& state = player->currentStateName();
  for (const engine::AnimationState& candidate : player->states()) {
    if (candidate.name != state) {
      continue;
    }
    std::shared_ptr<const engine::Clip> clip = world().animation().clip(candidate.clip);
    if (!clip) {
      return false;
    }
    // A repeating clip comes round to its events again, so an end event anywhere in it counts,
    // even one already passed.
    const bool repeats =
        clip->wrap == engine::WrapMode::Loop || clip->wrap == engine::WrapMode::PingPong;
    for (const engine::ClipEvent& event : clip->events) {
      const bool ends = isEndOperation(event.handler);
      // In a clip that plays once, the event must lie ahead: at 1.0 s an end event at 1.5 s counts
      // and one at 0.5 s does not. The tolerance keeps an event due at this very moment from being
      // taken as missed.
      if (ends &&
          (repeats || event.t >= player->clipTime() - engine::AnimationDriver::kTimeTolerance)) {
        return true;
      }
    }
    return false;
  }
  return false;
}

// Steps in when an action is running with no wait pending and no end event ahead. Without it the
// status would stay on the event and ordinary taps would be refused from then on.
void EventSpriteCommon::lateUpdate() {
  if (!actionRunning_ || pendingRoutines_ > 0 || animationWillEnd()) {
    return;
  }
  const EscapeEventDataPtr row = event_data;
  world().diagnostics().report(
      world().describeObject(gameObject()),
      (row ? describeRow(*row) : "event " + std::to_string(myEventNo)) +
          ": the action has nothing left that ends it; ended without progress");
  endActionNormal3();
}

}  // namespace game
