/*
 * Holds the table of steps that events run, and finds the entry for an event number and its state.
 * The table is put together at compile time: small makers each fill one `ActionStep`, and `steps`
 * and `one` join them into an `ActionEntry` with its range of events and states. Lookup goes from
 * the top and stops at the first entry that fits, so the order of the lines is part of the data.
 * Nothing is run here; callers get read-only access to the table and carry the steps out
 * themselves.
 */
#include "game/events/event_action_script.h"

#include <concepts>

namespace game {

namespace {

using O = ActionOp;

// The step gets only the name, so the text must live as long as the table; the literals used below
// last for the whole run.
constexpr ActionStep camera(const char* name) {
  return {O::Camera, name};
}
constexpr ActionStep own(const char* name) {
  return {O::Own, name};
}
// An operation apart from `O::Own`, so that the code running the steps can tell the two apart;
// changing one maker for the other in a line changes what is run.
constexpr ActionStep ownAfterDefault(const char* name) {
  return {O::OwnAfterDefault, name};
}
// The null name and the four zeros only fill the places before `seconds`. The time cannot go
// through `op`, which takes whole numbers only.
constexpr ActionStep wait(float seconds) {
  return {O::Wait, nullptr, 0, 0, 0, 0, seconds};
}
// One step by itself: the entries that use it hold nothing else, with no separate fade or wait
// beside it.
constexpr ActionStep fadedCamera(const char* name) {
  return {O::FadedCamera, name};
}
// `n` lands in the first number place, the same one `op` fills with `a`. In the table each fade is
// followed by a wait or by `kSplitEnd`.
constexpr ActionStep fade(int n) {
  return {O::Fade, nullptr, n};
}
// For operations that take numbers and no name; places not given stay 0. `op(O::OpenPersonView,
// 173, 0, 1)` gives a = 173, b = 0, c = 1 and d = 0.
constexpr ActionStep op(ActionOp o, int a = 0, int b = 0, int c = 0, int d = 0) {
  return {o, nullptr, a, b, c, d};
}
// Stands last in every entry that has it; the same holds for `kSplitEnd`.
constexpr ActionStep kEndNow = {O::EndNow};
constexpr ActionStep kSplitEnd = {O::SplitEnd};
// Unlike the two above, this does not close an entry: in the table it follows a camera step, and a
// wait or an own step comes after it.
constexpr ActionStep kLeaveView = {O::LeaveView};

// An entry of the steps given, in order; the count is that of the steps.
template <std::same_as<ActionStep>... Steps>
constexpr ActionEntry steps(int firstEvent, int lastEvent, int firstState, int lastState,
                            Steps... list) {
  // A line with no steps or too many fails to compile. The longest entry, event 203 in state 4,
  // already has five, so a sixth step there needs a larger `kMaxActionSteps`.
  static_assert(sizeof...(Steps) >= 1 && sizeof...(Steps) <= kMaxActionSteps,
                "an entry runs one to five steps");
  // The count is taken from the arguments, so it cannot drift from the list. Readers must go by
  // it, since the places after the last given step hold no step of the entry.
  return {firstEvent, lastEvent, firstState, lastState, static_cast<int>(sizeof...(Steps)),
          {list...}};
}
// The common case of one event in one state: both ranges shrink to a single number, so `one(5, 1,
// ...)` fits event 5 in state 1 and nothing else.
template <std::same_as<ActionStep>... Steps>
constexpr ActionEntry one(int event, int state, Steps... list) {
  return steps(event, event, state, state, list...);
}

// Used as the last state of a range that starts at 0, for events that do the same in each state
// without a line of its own.
constexpr int kAll = kEveryState;

// Event, state(s), steps; earlier lines win, so the special states of 20 and 28 come first.
constexpr ActionEntry kScript[] = {
    one(2, 0, camera("M1EAct1"), wait(0.5f)),
    one(2, 1, wait(2.0f)),
    one(2, 2, camera("M1EAct2"), wait(2.0f)),
    one(2, 3, wait(3.5f)),
    one(5, 1, own("Act3")),
    one(7, 1, fadedCamera("M1NAct1")),
    one(8, 1, camera("M1GAct1"), kEndNow),
    one(9, 1, own("Act1")),
    one(36, 1, own("Act1")),
    one(106, 1, own("Act1")),
    one(10, 0, camera("M2GAct1"), kEndNow),
    one(11, 0, own("Act2")),
    one(12, 0, fadedCamera("M2NAct1")),
    one(13, 1, camera("M2GAct2"), kEndNow),
    one(14, 0, fadedCamera("M3NAct1")),
    one(15, 0, fadedCamera("M3NAct2")),
    steps(16, 16, 0, 1, camera("M3GAct1"), kEndNow),
    one(17, 0, camera("M3GAct2"), wait(1.5f)),
    one(18, 1, op(O::StopSe), kEndNow),
    one(20, 5, fade(3), wait(0.5f)),
    steps(19, 20, 0, kAll, fade(3), kSplitEnd),
    one(22, 1, fadedCamera("M6NAct1")),
    one(23, 0, fadedCamera("M7NAct1")),
    one(24, 0, fadedCamera("M7NAct2")),
    one(25, 0, fadedCamera("M8NAct1")),
    one(27, 1, camera("M9GAct1"), kEndNow),
    one(28, 6, fade(3), wait(0.5f)),
    steps(28, 29, 0, kAll, fade(3), kSplitEnd),
    one(31, 0, fadedCamera("M11NAct1")),
    one(33, 1, camera("M1GAct2"), kEndNow),
    one(38, 0, camera("M2GAct3"), kEndNow),
    one(38, 2, camera("M2GAct3"), kEndNow),
    one(43, 1, wait(1.5f)),
    one(50, 1, wait(1.5f)),
    one(75, 1, wait(1.5f)),
    one(131, 1, wait(1.5f)),
    one(162, 1, wait(1.5f)),
    one(172, 1, wait(1.5f)),
    one(200, 1, wait(1.5f)),
    one(52, 1, camera("M5GAct1"), kEndNow),
    one(54, 0, camera("M5GAct2"), kEndNow),
    one(54, 2, camera("M5GAct2"), kEndNow),
    one(55, 5, wait(1.5f)),
    one(184, 5, wait(1.5f)),
    one(58, 1, ownAfterDefault("Act1")),
    one(59, 1, ownAfterDefault("Act1")),
    one(60, 1, wait(1.5f)),
    one(60, 2, camera("M1RAct1"), kLeaveView, wait(4.5f)),
    one(61, 1, wait(2.0f)),
    one(149, 1, wait(2.0f)),
    one(61, 2, own("Act2")),
    one(149, 2, own("Act2")),
    one(64, 0, camera("M6GAct1"), kEndNow),
    one(65, 0, camera("M6GAct2"), kEndNow),
    one(66, 5, own("Act6")),
    one(68, 1, camera("M6EAct1"), kLeaveView, wait(5.0f)),
    one(68, 2, wait(3.0f)),
    one(68, 3, wait(4.0f)),
    one(73, 0, camera("M9GAct2"), kEndNow),
    one(74, 0, camera("M7GAct1"), kEndNow),
    one(74, 3, camera("M7GAct1"), kEndNow),
    one(76, 1, wait(1.0f)),
    one(77, 0, camera("M8GAct1"), kEndNow),
    one(78, 1, own("Act2")),
    one(195, 1, own("Act2")),
    steps(211, 216, 1, 1, own("Act2")),
    one(80, 1, camera("M6GAct3"), kEndNow),
    one(85, 1, wait(1.5f)),
    one(85, 2, camera("M6RAct3"), kLeaveView, wait(4.5f)),
    one(86, 0, camera("M10GAct1"), kEndNow),
    one(86, 2, camera("M10GAct1"), kEndNow),
    one(91, 1, wait(2.5f)),
    one(92, 0, camera("M10GAct2"), kEndNow),
    one(94, 0, camera("M10GAct3"), kEndNow),
    one(95, 1, camera("M10GAct4"), kEndNow),
    one(96, 0, camera("M10GAct5"), kEndNow),
    one(97, 0, own("Act1")),
    one(98, 0, camera("M10GAct6"), kEndNow),
    one(100, 0, camera("M11GAct1"), kEndNow),
    one(101, 0, camera("M11GAct2"), kEndNow),
    one(102, 1, camera("M11GAct3"), kEndNow),
    one(103, 1, own("Act2")),
    one(103, 2, own("Act4")),
    one(103, 3, camera("M11EAct1"), wait(3.5f)),
    one(103, 4, camera("M11EAct2"), kLeaveView, own("Act5")),
    one(103, 5, wait(2.5f)),
    one(105, 1, camera("M11GAct4"), kEndNow),
    one(107, 1, own("Act2")),
    one(107, 2, wait(1.5f)),
    one(108, 1, camera("M11GAct5"), kEndNow),
    one(109, 0, camera("M5GAct3"), kEndNow),
    one(110, 0, op(O::ItemTest110)),
    one(110, 1, own("Act2")),
    one(112, 1, camera("M5GAct4"), kEndNow),
    one(113, 1, op(O::EraseItemUnless, 118, 0, 10, 0), own("Act1")),
    one(114, 0, camera("M8GAct2"), kEndNow),
    one(116, 0, camera("M11GAct6"), kEndNow),
    one(118, 0, op(O::EraseItemUnless, 113, 0, 10, 1), own("Act1")),
    one(119, 1, camera("M6GAct4"), kEndNow),
    one(126, 0, camera("M7GAct2"), kEndNow),
    one(126, 2, camera("M7GAct2"), kEndNow),
    one(135, 0, camera("M12GAct1"), kEndNow),
    one(137, 4, own("Act5")),
    one(137, 5, wait(2.5f)),
    one(137, 6, camera("M12RAct1"), kLeaveView, wait(8.5f)),
    one(137, 7, fade(1), wait(0.5f)),
    one(139, 0, own("Act1")),
    one(145, 0, own("Act1")),
    one(156, 0, own("Act1")),
    one(141, 0, fadedCamera("M15NAct1")),
    one(142, 0, fadedCamera("M13NAct1")),
    one(144, 1, camera("M11GAct7"), kEndNow),
    one(147, 0, camera("M13GAct1"), wait(1.0f)),
    one(151, 1, camera("M13GAct2"), kEndNow),
    one(152, 0, camera("M13GAct3"), kEndNow),
    one(152, 3, camera("M13GAct3"), kEndNow),
    steps(153, 153, 1, 2, wait(1.5f)),
    one(154, 0, camera("M13GAct4"), kEndNow),
    one(155, 0, camera("M7GAct3"), kEndNow),
    one(157, 1, camera("M7GAct4"), kEndNow),
    one(157, 3, camera("M7GAct4"), kEndNow),
    steps(158, 161, 0, 0, ownAfterDefault("Act1")),
    steps(196, 199, 0, 0, ownAfterDefault("Act1")),
    one(163, 0, camera("M13GAct5"), kEndNow),
    one(164, 0, camera("M14GAct1"), kEndNow),
    one(165, 0, camera("M14GAct2"), kEndNow),
    one(165, 2, camera("M14GAct2"), kEndNow),
    one(173, 0, camera("M14GAct3"), kEndNow),
    one(174, 0, camera("M14GAct4"), kEndNow),
    one(176, 0, own("Act1")),
    one(176, 1, wait(2.5f)),
    one(176, 2, camera("M14RAct4"), op(O::OpenPersonView, 173, 0, 1), wait(4.5f)),
    one(177, 1, camera("M14GAct5"), kEndNow),
    one(180, 0, camera("M15GAct1"), kEndNow),
    one(183, 1, camera("M14GAct6"), kEndNow),
    one(183, 3, camera("M14GAct6"), kEndNow),
    one(193, 1, camera("M14GAct7"), wait(0.5f)),
    one(193, 2, wait(11.5f)),
    one(193, 3, camera("M14RAct7"), wait(0.5f)),
    one(193, 4, op(O::RunEventIfCleared, 209), kEndNow),
    steps(194, 194, 1, 3, camera("M14GAct8"), kEndNow),
    one(202, 0, camera("M14GAct9"), kEndNow),
    one(203, 1, wait(2.0f)),
    one(203, 2, camera("M14EAct1"), wait(5.0f)),
    one(203, 3, op(O::StopBgm), camera("M14EAct2"), wait(1.5f)),
    one(203, 4, op(O::PlayBgm, 2), op(O::StoreClearFlag), camera("M14EAct3"), fade(4), wait(4.1f)),
    one(217, 2, camera("M15GAct2"), wait(2.0f)),
    one(218, 1, own("Act2")),
    one(218, 2, camera("M15RAct2"), kLeaveView, wait(2.0f)),
    one(218, 3, op(O::SetTrueFlag), own("Act3")),
    one(221, 0, op(O::PlaySe2, 16), kEndNow),
    one(222, 0, op(O::StopSe), kEndNow),
    one(223, 0, op(O::PlayBgm, 1), op(O::SetNowBgm, 1), kEndNow),
};

}  // namespace

// Both ends of each range count. Event 20 in state 5 meets its own line first and gets fade 3 and
// a wait of 0.5 seconds; in state 4 it falls through to the line for events 19 to 20 and gets fade
// 3 and `kSplitEnd`. Were those lines swapped, the wait would never be reached.
const ActionEntry* findActionEntry(int eventNo, int eventCount) {
  // A plain scan from the top, because the lines are not sorted by event number (106 stands before
  // 10) and ranges overlap; a binary search would not find the right entry.
  for (const ActionEntry& entry : kScript) {
    if (eventNo >= entry.firstEvent && eventNo <= entry.lastEvent &&
        eventCount >= entry.firstState && eventCount <= entry.lastState) {
      // Points into the constant table, so it stays valid for the whole run and the caller must
      // not free it.
      return &entry;
    }
  }
  // An ordinary answer, not a fault: event 2 has lines for states 0 to 3, so state 4 ends here, as
  // does any negative state.
  return nullptr;
}

// Gives the entries in table order, overlapping ones included. Whoever searches the span must also
// take the first fit, or the result will differ from `findActionEntry`.
std::span<const ActionEntry> actionScript() {
  return kScript;
}

}  // namespace game
