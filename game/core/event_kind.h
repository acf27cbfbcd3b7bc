#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace game {

/// The main event kinds: the event table's `eventStatus`, how a tap on an event object is
/// answered and whether the object takes taps at all. The game, the map compiler and the
/// content tools read the kinds from here; a switch over them names every kind, so that a new
/// one is a compile error wherever it must be handled.
enum class EventKind : int {
  None = 0,  ///< takes no taps
  Common = 1,  ///< a tap runs the row's action
  MoveMap = 2,  ///< to map `idNo`
  GetItem = 3,  ///< picks item `idNo` up
  UseItem = 4,  ///< needs the equipped item of use number `idNo`
  MovePerson = 5,  ///< into person view `idNo`
  Count = 6,  ///< adds the digits of `idNo` to the map's sequence buffer
  Script = 7,  ///< run by the script only; takes no taps
  Switch = 8,  ///< a switch showing `idNo`
  Start = 9,  ///< run when the map starts; takes no taps
  Message = 10,  ///< shows dialogue `idNo`
  MessageUseItem = 11,  ///< needs item `idNo`, else shows dialogue `id2No`
};

/// The kind's name in the map files.
constexpr std::string_view eventKindName(EventKind kind) {
  switch (kind) {
    case EventKind::None:
      return "none";
    case EventKind::Common:
      return "common";
    case EventKind::MoveMap:
      return "move";
    case EventKind::GetItem:
      return "get";
    case EventKind::UseItem:
      return "use";
    case EventKind::MovePerson:
      return "person";
    case EventKind::Count:
      return "count";
    case EventKind::Script:
      return "script";
    case EventKind::Switch:
      return "switch";
    case EventKind::Start:
      return "start";
    case EventKind::Message:
      return "message";
    case EventKind::MessageUseItem:
      return "mesUse";
  }
  return {};
}

/// Every kind, in the order of their numbers.
inline constexpr std::array kEventKinds = {
    EventKind::None,    EventKind::Common,     EventKind::MoveMap, EventKind::GetItem,
    EventKind::UseItem, EventKind::MovePerson, EventKind::Count,   EventKind::Script,
    EventKind::Switch,  EventKind::Start,      EventKind::Message, EventKind::MessageUseItem,
};

namespace detail {
// The kinds are numbered 0 to N - 1 in order, each with a name of its own.
constexpr bool eventKindsNumbered() {
  for (std::size_t i = 0; i < kEventKinds.size(); ++i) {
    if (static_cast<std::size_t>(kEventKinds[i]) != i || eventKindName(kEventKinds[i]).empty()) {
      return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (eventKindName(kEventKinds[j]) == eventKindName(kEventKinds[i])) {
        return false;
      }
    }
  }
  return true;
}
}  // namespace detail
static_assert(detail::eventKindsNumbered());

/// The kind numbered `value` in the event table, or none.
constexpr std::optional<EventKind> eventKindOf(int value) {
  if (value < 0 || value >= static_cast<int>(kEventKinds.size())) {
    return std::nullopt;
  }
  return kEventKinds[static_cast<std::size_t>(value)];
}

/// The kind of that name in the map files, or none.
constexpr std::optional<EventKind> eventKindNamed(std::string_view name) {
  for (const EventKind kind : kEventKinds) {
    if (eventKindName(kind) == name) {
      return kind;
    }
  }
  return std::nullopt;
}

/// The kind's number in the event table.
constexpr int eventKindNumber(EventKind kind) {
  return static_cast<int>(kind);
}

}  // namespace game
