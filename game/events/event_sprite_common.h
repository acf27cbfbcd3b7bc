#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "game/content/escape_event_data.h"
#include "game/content/escape_item_data.h"
#include "game/core/defines_common.h"

namespace engine {
template <class T>
class FieldBinder;
class AnimationPlayer;
}  // namespace engine

namespace game {

class MyAppCommon;
class MyAudioPlayManager;
class EscapeEventDataManager;
class EscapeItemDataManager;
class GameSaveDataManager;
class GameUICommon;
class OpenView;
class ProgressObserver;
struct ActionEntry;

/// An event in one state: the rows the event code treats in a way of their own.
struct EventState {
  int eventNo;
  int eventCount;
};
/// Applying this row plays its "Act" state without "Default" first.
inline constexpr EventState kActWithoutDefault{107, 3};
/// A change list that shows this row hides the object while the saved record's `trueFlag` is
/// 0, until its map is loaded again.
inline constexpr EventState kHiddenWithoutTrueFlag{219, 1};

/// Whether `handler` is one of the end operations an animation calls to end its object's
/// action (`endActionNormal`, `endActionNormal2`, `endActionNormal3`,
/// `endActionNormalWithChangeEvent`).
bool isEndOperation(std::string_view handler);

/// The view rule: an event object's box colliders are enabled exactly when its current row's
/// kind is none of 0, 7 and 9 and it belongs to the open view `view` (the map view for
/// `mapOrPerson` 0, person view N for N). Without a view (no game screen) the map view is open.
bool viewRuleAllows(int eventStatus, int mapOrPerson, const OpenView* view);

/// The most rows one tap's chain handles (its own chaining, timed actions and runs of the
/// event while its handler is busy): far beyond any chain of the content, and few enough that
/// the nested handlers stay well within the stack.
inline constexpr int kMaxChainRows = 256;

/// A tappable event object of a map: it carries one event number, shows itself as its
/// event's current row says, answers a tap by the row's kind, runs the row's scripted action
/// and moves the event on (after-step, change lists, save point, puzzles, map move, clearing,
/// chaining).
///
/// The managers are the application root's; `event_data` is the table's own row object, read
/// again at every tap. Content faults (an event without a current row, a row naming a state or
/// item the tables lack) are reported and skipped; nothing of them reaches the game's progress.
class EventSpriteCommon : public engine::Component, public engine::Tappable {
 public:
  /// A tap on one of the object's enabled colliders: `onEventTap()`.
  void onTap() override { onEventTap(); }

  engine::Ref<MyAppCommon> myAppCommon;
  EscapeEventDataManager* escapeEventDataManager = nullptr;
  EscapeItemDataManager* escapeItemDataManager = nullptr;
  GameSaveDataManager* gameSaveDataManager = nullptr;
  engine::Ref<MyAudioPlayManager> myAudioPlayManager;
  /// The event this object carries (set in the map scene).
  int myEventNo = 0;
  /// The event's current row when last read; null when the event has none.
  EscapeEventDataPtr event_data;
  /// 0: the map view; N: person view N of the map.
  int mapOrPerson = 0;
  /// The visible model, shown or hidden by the row's `dispFlag`.
  engine::Ref<engine::GameObject> modelObj;

  static void describeFields(engine::FieldBinder<EventSpriteCommon>& fields);
  const engine::HandlerTable* handlerTable() const override;

  /// Applies row `e_data` to the event object `e_obj`: player on, model shown or hidden,
  /// "Default" and "Act" + actionNo played, colliders set by the view rule.
  void changeEventObj(const EscapeEventData& e_data, engine::GameObject& e_obj);
  /// The tap handler (player taps and the system's runs alike).
  void onEventTap();
  /// Runs the steps of `entry` on this object now, as its action does once started (the
  /// tests run single steps through it).
  void runSteps(const ActionEntry& entry);
  /// Starts the row's action, or advances at once when it has none.
  void actionCheck();
  /// `changeEventProgress()` then `nextCommon()`.
  void checkCommon();
  /// Runs the script entry of the tapped row with the game status 1.
  void startAction();

  /// Waiting routines on this object (seconds of game time).
  void DelayMethodAll(float waitTime);
  void DelayMethod1(float waitTime);
  void DelayMethod2(float waitTime);
  void DelayMethod3(float waitTime);
  void DelayEventSePlay1(int se_no, float waitTime);
  /// Event sound `se_no` over whatever plays.
  void eventSePlay(int se_no);
  /// Event sound `se_no` as the effect channel's own clip.
  void eventSePlay2(int se_no);
  /// The change action on `c_view` just shown in row `c_event_data`.
  void startChangeAction(const EscapeEventData& c_event_data, engine::GameObject& c_view);
  /// Called by the animations of changed objects; does nothing.
  void endChangeActionNormal() {}

  /// The after-step, then the change lists.
  void changeEventProgress();
  /// The change lists only.
  void changeEventProgress2();
  /// Save point, switch or sequence puzzle or map move, clearing, chaining.
  void nextCommon();
  /// Status 0, then `nextCommon()`.
  void endActionNormal();
  /// After-step, status 0, then `nextCommon()`.
  void endActionNormal2();
  /// Status 0 and no progress.
  void endActionNormal3();
  /// `changeEventProgress()` then `endActionNormal()`.
  void endActionNormalWithChangeEvent();
  /// Loads the ending scene as the only scene.
  void toClear();

  /// Whether an action of this object has started and not ended.
  bool actionRunning() const { return actionRunning_; }

 protected:
  void awake() override;
  void lateUpdate() override;

 private:
  void afterStep();
  void changeLists();
  void checkSwitchPuzzle();
  void advanceSequencePuzzle();
  void runEvent(int eventNo);
  // A tap answered by the row's kind; true when its action is to be checked next.
  bool answerTap(const EscapeEventData& row, EventKind kind, GameUICommon* ui);
  void tapGetItem(const EscapeEventData& row, GameUICommon* ui);
  bool tapUseItem(const EscapeEventData& row, GameUICommon* ui);
  // Person view `personNo` opened; the camera's way back is to (`returnEventNo`,
  // `returnEventCount`).
  void openPersonView(GameUICommon& ui, int returnEventNo, int returnEventCount, int personNo);
  void playSe(int number) const;
  // The steps of an action script entry, with what they act on looked up once
  // (event_action_steps.cpp).
  struct ActionContext;
  void endNow();
  void setGameStatus(GameStatus status);
  void leaveView();
  bool inStates(int eventNo, int first, int last) const;
  ProgressObserver* progressObserver() const;
  void startWaiting(float seconds, void (EventSpriteCommon::*then)());
  bool animationWillEnd() const;
  engine::AnimationPlayer* cameraPlayer() const;
  // What a chain's rows can change: the state of every event (each row's `saveFlag`, in table
  // order), the carried items, the equipped item and the map's sequence buffer.
  struct ChainState {
    std::vector<bool> currentRows;
    std::vector<const EscapeItemData*> items;
    const EscapeItemData* equipped = nullptr;
    std::string buffer;
    bool operator==(const ChainState&) const = default;
  };
  ChainState chainState(const GameUICommon* ui) const;
  bool chainStops(const EscapeEventDataPtr& row, const EscapeEventDataPtr& chainedFrom,
                  const GameUICommon* ui);

  bool actionRunning_ = false;
  int pendingRoutines_ = 0;
  /// The rows the current tap of this object has handled, oldest first, each with the state
  /// of the game as it was handled. Its own chaining (`nextEventFlag`, also when it comes after
  /// a timed action) and a run of this event while its handler is still busy belong to the
  /// same tap; any other call starts a new one.
  struct HandledRow {
    EscapeEventDataPtr row;
    ChainState state;
  };
  std::vector<HandledRow> tapRows_;
  /// The row whose `nextEventFlag` is calling the tap handler now; null otherwise.
  EscapeEventDataPtr chainedFrom_;
  /// Calls of the tap handler of this object under way.
  int tapDepth_ = 0;
};

}  // namespace game
