#pragma once

#include <climits>
#include <span>

namespace game {

/// One step of a scripted action (see `EventSpriteCommon::startAction`).
enum class ActionOp {
  Camera,  ///< play `name` on the game camera's animation player
  Own,  ///< play `name` on the event object's own player; its animation ends the action
  OwnAfterDefault,  ///< play "Default" and at once `name` on the own player
  Wait,  ///< `DelayMethodAll(seconds)`: advance and end after the wait
  EndNow,  ///< advance and end at once
  FadedCamera,  ///< event sound 3, fade 6, camera `name`, wait 2.1
  SplitEnd,  ///< advance after 0.5 s, end after 1 s
  LeaveView,  ///< back to the map view
  Fade,  ///< fade trigger `a`
  StopSe,  ///< stop the event sound
  PlaySe2,  ///< event sound `a` as the effect channel's own clip
  PlayBgm,  ///< music `a`
  StopBgm,  ///< fade the music out
  SetNowBgm,  ///< the saved record's `nowBgmNo` = `a`
  StoreClearFlag,  ///< the saved record's `clearFlag` = 1, written to storage at once
  SetTrueFlag,  ///< the saved record's `trueFlag` = 1, in memory only
  ItemTest110,  ///< the item test of event 110 (useNo 2 keeps, useNo 11 consumes)
  EraseItemUnless,  ///< erase item `c` unless event `a` is in states `b`..`d`
  OpenPersonView,  ///< camera pair (`a`, `b`), person view `c` opened
  RunEventIfCleared,  ///< run event `a` when the saved record's `clearFlag` is 1
};

/// Every operation, in declaration order.
inline constexpr ActionOp kActionOps[] = {
    ActionOp::Camera,
    ActionOp::Own,
    ActionOp::OwnAfterDefault,
    ActionOp::Wait,
    ActionOp::EndNow,
    ActionOp::FadedCamera,
    ActionOp::SplitEnd,
    ActionOp::LeaveView,
    ActionOp::Fade,
    ActionOp::StopSe,
    ActionOp::PlaySe2,
    ActionOp::PlayBgm,
    ActionOp::StopBgm,
    ActionOp::SetNowBgm,
    ActionOp::StoreClearFlag,
    ActionOp::SetTrueFlag,
    ActionOp::ItemTest110,
    ActionOp::EraseItemUnless,
    ActionOp::OpenPersonView,
    ActionOp::RunEventIfCleared,
};

/// What an operation does beyond its own event object, declared with it: the content tools
/// read it (the solver keys states by the events some rule reads, and keeps the events a step
/// touches out of its reductions). A new operation is a compile error here until declared.
struct ActionOpReach {
  /// What the step does depends on the state of event `a` (or it taps event `a`).
  bool readsEventA = false;
  /// The step only presents: it moves the camera, plays its own object's states, waits,
  /// advances and ends its own action, or fades. It changes nothing another rule reads.
  bool presentsOnly = false;
};

constexpr ActionOpReach actionOpReach(ActionOp op) {
  switch (op) {
    case ActionOp::Camera:
    case ActionOp::Own:
    case ActionOp::OwnAfterDefault:
    case ActionOp::Wait:
    case ActionOp::EndNow:
    case ActionOp::FadedCamera:
    case ActionOp::SplitEnd:
    case ActionOp::Fade:
      return {false, true};
    case ActionOp::LeaveView:
    case ActionOp::StopSe:
    case ActionOp::PlaySe2:
    case ActionOp::PlayBgm:
    case ActionOp::StopBgm:
    case ActionOp::SetNowBgm:
    case ActionOp::StoreClearFlag:
    case ActionOp::SetTrueFlag:
    case ActionOp::ItemTest110:
    case ActionOp::OpenPersonView:
      return {false, false};
    case ActionOp::EraseItemUnless:
    case ActionOp::RunEventIfCleared:
      return {true, false};
  }
  return {true, false};
}

/// One step: the operation and its arguments (unused ones stay 0 / null).
struct ActionStep {
  ActionOp op = ActionOp::EndNow;
  const char* name = nullptr;
  int a = 0;
  int b = 0;
  int c = 0;
  int d = 0;
  float seconds = 0.0f;
};

/// The most steps one entry runs.
inline constexpr int kMaxActionSteps = 5;

/// The script entry of the events `firstEvent`..`lastEvent` in the states
/// `firstState`..`lastState`: `stepCount` steps (one to five) run in order. The script's
/// entries are built from their steps, which gives the count.
struct ActionEntry {
  int firstEvent = 0;
  int lastEvent = 0;
  int firstState = 0;
  int lastState = 0;
  int stepCount = 0;
  ActionStep steps[kMaxActionSteps] = {};
};

/// Every state of an event.
inline constexpr int kEveryState = INT_MAX;

/// The entry of event `eventNo` in state `eventCount` (the first listed that matches), or
/// null when the script has none.
const ActionEntry* findActionEntry(int eventNo, int eventCount);

/// The whole script in its order (the content tools read it).
std::span<const ActionEntry> actionScript();

}  // namespace game
