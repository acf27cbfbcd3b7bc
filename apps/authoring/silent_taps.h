#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

namespace authoring {

class PlaySession;

/// What a player perceives of one tap, watched through the real game: a sound played, a scene
/// loaded (a view), a message read (the solver taps it away), an animation started or a trigger
/// set on any object but the tap mark. The sound and the name popup of choosing an item in the bar
/// happen before `begin` and do not count; a change of the game's state (rows, items, view, camera)
/// is compared by the caller, who holds the states.
class TapWatch {
 public:
  /// From now on: called after the item is equipped, before the tap.
  void begin(PlaySession& session);
  /// Whether anything a player perceives happened since `begin`; `lines` are the play script
  /// lines of the whole move (a message shows in the taps that read it away).
  bool perceived(PlaySession& session, const std::vector<std::string>& lines) const;

 private:
  std::uint64_t plays_ = 0;
  int lastScene_ = 0;
  std::size_t firstLine_ = 0;
  bool begun_ = false;
};

/// A tap on an event object that answered nothing a player perceives.
struct SilentTap {
  int map = 0;
  /// The view: 0 for the map view, else the person view's number.
  int view = 0;
  int eventNo = 0;
  /// The event's current row (its state) when tapped.
  int eventState = 0;
  /// The item equipped (0: none).
  int item = 0;
  /// The row does not read the equipped item, and items were carried: the tap with none
  /// stands for the tap with each of them.
  bool anyItem = false;
  /// The object's path, for the reader.
  std::string object;
};

/// The silent taps of an exploration: each tap (map, view, event, state, equipped item) once,
/// with the first explored state it was met in (the lowest state number, so the list does not
/// depend on how many processes played the states).
class SilentTaps {
 public:
  /// Notes `tap`, met in explored state `state`.
  void note(const SilentTap& tap, int state);
  /// How many notes changed what is known (a tap new, or met in an earlier state); the ones
  /// since `mark` as JSON, to be taken in by another process's `take`.
  std::size_t size() const { return changes_.size(); }
  nlohmann::json since(std::size_t mark) const;
  void take(const nlohmann::json& found);
  /// How many different silent taps are known.
  std::size_t count() const { return found_.size(); }

  /// The report's `silentTaps`: every one, ordered by the state it was first met in, with the
  /// moves to that state for the first `withMoves` of them (`movesTo` gives them).
  nlohmann::json report(const std::function<std::vector<std::string>(int)>& movesTo,
                        std::size_t withMoves = 20) const;

 private:
  struct Found {
    SilentTap tap;
    int state = 0;
  };
  using Key = std::tuple<int, int, int, int, int>;  // map, view, event, state, item
  static Key keyOf(const SilentTap& tap) {
    return {tap.map, tap.view, tap.eventNo, tap.eventState, tap.item};
  }
  std::map<Key, Found> found_;
  std::vector<Found> changes_;
};

}  // namespace authoring
