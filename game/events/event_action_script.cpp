#include "game/events/event_action_script.h"

namespace game {

namespace {

using O = ActionOp;

constexpr ActionStep camera(const char* name) {
  return {O::Camera, name};
}
constexpr ActionStep own(const char* name) {
  return {O::Own, name};
}
constexpr ActionStep ownAfterDefault(const char* name) {
  return {O::OwnAfterDefault, name};
}
constexpr ActionStep wait(float seconds) {
  return {O::Wait, nullptr, 0, 0, 0, 0, seconds};
}
constexpr ActionStep fadedCamera(const char* name) {
  return {O::FadedCamera, name};
}
constexpr ActionStep fade(int n) {
  return {O::Fade, nullptr, n};
}
constexpr ActionStep op(ActionOp o, int a = 0, int b = 0, int c = 0, int d = 0) {
  return {o, nullptr, a, b, c, d};
}
constexpr ActionStep kEndNow = {O::EndNow};
constexpr ActionStep kSplitEnd = {O::SplitEnd};
constexpr ActionStep kLeaveView = {O::LeaveView};

// The steps given; the count is written out to keep the table plain.
constexpr ActionEntry steps(int firstEvent, int lastEvent, int firstState, int lastState, int count,
                            ActionStep s1, ActionStep s2 = {}, ActionStep s3 = {},
                            ActionStep s4 = {}, ActionStep s5 = {}) {
  return {firstEvent, lastEvent, firstState, lastState, count, {s1, s2, s3, s4, s5}};
}
constexpr ActionEntry one(int event, int state, int count, ActionStep s1, ActionStep s2 = {},
                          ActionStep s3 = {}, ActionStep s4 = {}, ActionStep s5 = {}) {
  return steps(event, event, state, state, count, s1, s2, s3, s4, s5);
}

constexpr int kAll = kEveryState;

// Event, state(s), steps; earlier lines win, so the special states of 20 and 28 come first.
constexpr ActionEntry kScript[] = {
    one(2, 0, 2, camera("M1EAct1"), wait(0.5f)),
    one(2, 1, 1, wait(2.0f)),
    one(2, 2, 2, camera("M1EAct2"), wait(2.0f)),
    one(2, 3, 1, wait(3.5f)),
    one(5, 1, 1, own("Act3")),
    one(7, 1, 1, fadedCamera("M1NAct1")),
    one(8, 1, 2, camera("M1GAct1"), kEndNow),
    one(9, 1, 1, own("Act1")),
    one(36, 1, 1, own("Act1")),
    one(106, 1, 1, own("Act1")),
    one(10, 0, 2, camera("M2GAct1"), kEndNow),
    one(11, 0, 1, own("Act2")),
    one(12, 0, 1, fadedCamera("M2NAct1")),
    one(13, 1, 2, camera("M2GAct2"), kEndNow),
    one(14, 0, 1, fadedCamera("M3NAct1")),
    one(15, 0, 1, fadedCamera("M3NAct2")),
    steps(16, 16, 0, 1, 2, camera("M3GAct1"), kEndNow),
    one(17, 0, 2, camera("M3GAct2"), wait(1.5f)),
    one(18, 1, 2, op(O::StopSe), kEndNow),
    one(20, 5, 2, fade(3), wait(0.5f)),
    steps(19, 20, 0, kAll, 2, fade(3), kSplitEnd),
    one(22, 1, 1, fadedCamera("M6NAct1")),
    one(23, 0, 1, fadedCamera("M7NAct1")),
    one(24, 0, 1, fadedCamera("M7NAct2")),
    one(25, 0, 1, fadedCamera("M8NAct1")),
    one(27, 1, 2, camera("M9GAct1"), kEndNow),
    one(28, 6, 2, fade(3), wait(0.5f)),
    steps(28, 29, 0, kAll, 2, fade(3), kSplitEnd),
    one(31, 0, 1, fadedCamera("M11NAct1")),
    one(33, 1, 2, camera("M1GAct2"), kEndNow),
    one(38, 0, 2, camera("M2GAct3"), kEndNow),
    one(38, 2, 2, camera("M2GAct3"), kEndNow),
    one(43, 1, 1, wait(1.5f)),
    one(50, 1, 1, wait(1.5f)),
    one(75, 1, 1, wait(1.5f)),
    one(131, 1, 1, wait(1.5f)),
    one(162, 1, 1, wait(1.5f)),
    one(172, 1, 1, wait(1.5f)),
    one(200, 1, 1, wait(1.5f)),
    one(52, 1, 2, camera("M5GAct1"), kEndNow),
    one(54, 0, 2, camera("M5GAct2"), kEndNow),
    one(54, 2, 2, camera("M5GAct2"), kEndNow),
    one(55, 5, 1, wait(1.5f)),
    one(184, 5, 1, wait(1.5f)),
    one(58, 1, 1, ownAfterDefault("Act1")),
    one(59, 1, 1, ownAfterDefault("Act1")),
    one(60, 1, 1, wait(1.5f)),
    one(60, 2, 3, camera("M1RAct1"), kLeaveView, wait(4.5f)),
    one(61, 1, 1, wait(2.0f)),
    one(149, 1, 1, wait(2.0f)),
    one(61, 2, 1, own("Act2")),
    one(149, 2, 1, own("Act2")),
    one(64, 0, 2, camera("M6GAct1"), kEndNow),
    one(65, 0, 2, camera("M6GAct2"), kEndNow),
    one(66, 5, 1, own("Act6")),
    one(68, 1, 3, camera("M6EAct1"), kLeaveView, wait(5.0f)),
    one(68, 2, 1, wait(3.0f)),
    one(68, 3, 1, wait(4.0f)),
    one(73, 0, 2, camera("M9GAct2"), kEndNow),
    one(74, 0, 2, camera("M7GAct1"), kEndNow),
    one(74, 3, 2, camera("M7GAct1"), kEndNow),
    one(76, 1, 1, wait(1.0f)),
    one(77, 0, 2, camera("M8GAct1"), kEndNow),
    one(78, 1, 1, own("Act2")),
    one(195, 1, 1, own("Act2")),
    steps(211, 216, 1, 1, 1, own("Act2")),
    one(80, 1, 2, camera("M6GAct3"), kEndNow),
    one(85, 1, 1, wait(1.5f)),
    one(85, 2, 3, camera("M6RAct3"), kLeaveView, wait(4.5f)),
    one(86, 0, 2, camera("M10GAct1"), kEndNow),
    one(86, 2, 2, camera("M10GAct1"), kEndNow),
    one(91, 1, 1, wait(2.5f)),
    one(92, 0, 2, camera("M10GAct2"), kEndNow),
    one(94, 0, 2, camera("M10GAct3"), kEndNow),
    one(95, 1, 2, camera("M10GAct4"), kEndNow),
    one(96, 0, 2, camera("M10GAct5"), kEndNow),
    one(97, 0, 1, own("Act1")),
    one(98, 0, 2, camera("M10GAct6"), kEndNow),
    one(100, 0, 2, camera("M11GAct1"), kEndNow),
    one(101, 0, 2, camera("M11GAct2"), kEndNow),
    one(102, 1, 2, camera("M11GAct3"), kEndNow),
    one(103, 1, 1, own("Act2")),
    one(103, 2, 1, own("Act4")),
    one(103, 3, 2, camera("M11EAct1"), wait(3.5f)),
    one(103, 4, 3, camera("M11EAct2"), kLeaveView, own("Act5")),
    one(103, 5, 1, wait(2.5f)),
    one(105, 1, 2, camera("M11GAct4"), kEndNow),
    one(107, 1, 1, own("Act2")),
    one(107, 2, 1, wait(1.5f)),
    one(108, 1, 2, camera("M11GAct5"), kEndNow),
    one(109, 0, 2, camera("M5GAct3"), kEndNow),
    one(110, 0, 1, op(O::ItemTest110)),
    one(110, 1, 1, own("Act2")),
    one(112, 1, 2, camera("M5GAct4"), kEndNow),
    one(113, 1, 2, op(O::EraseItemUnless, 118, 0, 10, 0), own("Act1")),
    one(114, 0, 2, camera("M8GAct2"), kEndNow),
    one(116, 0, 2, camera("M11GAct6"), kEndNow),
    one(118, 0, 2, op(O::EraseItemUnless, 113, 0, 10, 1), own("Act1")),
    one(119, 1, 2, camera("M6GAct4"), kEndNow),
    one(126, 0, 2, camera("M7GAct2"), kEndNow),
    one(126, 2, 2, camera("M7GAct2"), kEndNow),
    one(135, 0, 2, camera("M12GAct1"), kEndNow),
    one(137, 4, 1, own("Act5")),
    one(137, 5, 1, wait(2.5f)),
    one(137, 6, 3, camera("M12RAct1"), kLeaveView, wait(8.5f)),
    one(137, 7, 2, fade(1), wait(0.5f)),
    one(139, 0, 1, own("Act1")),
    one(145, 0, 1, own("Act1")),
    one(156, 0, 1, own("Act1")),
    one(141, 0, 1, fadedCamera("M15NAct1")),
    one(142, 0, 1, fadedCamera("M13NAct1")),
    one(144, 1, 2, camera("M11GAct7"), kEndNow),
    one(147, 0, 2, camera("M13GAct1"), wait(1.0f)),
    one(151, 1, 2, camera("M13GAct2"), kEndNow),
    one(152, 0, 2, camera("M13GAct3"), kEndNow),
    one(152, 3, 2, camera("M13GAct3"), kEndNow),
    steps(153, 153, 1, 2, 1, wait(1.5f)),
    one(154, 0, 2, camera("M13GAct4"), kEndNow),
    one(155, 0, 2, camera("M7GAct3"), kEndNow),
    one(157, 1, 2, camera("M7GAct4"), kEndNow),
    one(157, 3, 2, camera("M7GAct4"), kEndNow),
    steps(158, 161, 0, 0, 1, ownAfterDefault("Act1")),
    steps(196, 199, 0, 0, 1, ownAfterDefault("Act1")),
    one(163, 0, 2, camera("M13GAct5"), kEndNow),
    one(164, 0, 2, camera("M14GAct1"), kEndNow),
    one(165, 0, 2, camera("M14GAct2"), kEndNow),
    one(165, 2, 2, camera("M14GAct2"), kEndNow),
    one(173, 0, 2, camera("M14GAct3"), kEndNow),
    one(174, 0, 2, camera("M14GAct4"), kEndNow),
    one(176, 0, 1, own("Act1")),
    one(176, 1, 1, wait(2.5f)),
    one(176, 2, 3, camera("M14RAct4"), op(O::OpenPersonView, 173, 0, 1), wait(4.5f)),
    one(177, 1, 2, camera("M14GAct5"), kEndNow),
    one(180, 0, 2, camera("M15GAct1"), kEndNow),
    one(183, 1, 2, camera("M14GAct6"), kEndNow),
    one(183, 3, 2, camera("M14GAct6"), kEndNow),
    one(193, 1, 2, camera("M14GAct7"), wait(0.5f)),
    one(193, 2, 1, wait(11.5f)),
    one(193, 3, 2, camera("M14RAct7"), wait(0.5f)),
    one(193, 4, 2, op(O::RunEventIfCleared, 209), kEndNow),
    steps(194, 194, 1, 3, 2, camera("M14GAct8"), kEndNow),
    one(202, 0, 2, camera("M14GAct9"), kEndNow),
    one(203, 1, 1, wait(2.0f)),
    one(203, 2, 2, camera("M14EAct1"), wait(5.0f)),
    one(203, 3, 3, op(O::StopBgm), camera("M14EAct2"), wait(1.5f)),
    one(203, 4, 5, op(O::PlayBgm, 2), op(O::StoreClearFlag), camera("M14EAct3"), fade(4),
        wait(4.1f)),
    one(217, 2, 2, camera("M15GAct2"), wait(2.0f)),
    one(218, 1, 1, own("Act2")),
    one(218, 2, 3, camera("M15RAct2"), kLeaveView, wait(2.0f)),
    one(218, 3, 2, op(O::SetTrueFlag), own("Act3")),
    one(221, 0, 2, op(O::PlaySe2, 16), kEndNow),
    one(222, 0, 2, op(O::StopSe), kEndNow),
    one(223, 0, 3, op(O::PlayBgm, 1), op(O::SetNowBgm, 1), kEndNow),
};

}  // namespace

const ActionEntry* findActionEntry(int eventNo, int eventCount) {
  for (const ActionEntry& entry : kScript) {
    if (eventNo >= entry.firstEvent && eventNo <= entry.lastEvent &&
        eventCount >= entry.firstState && eventCount <= entry.lastState) {
      return &entry;
    }
  }
  return nullptr;
}

std::span<const ActionEntry> actionScript() {
  return kScript;
}

}  // namespace game
