#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/diagnostics.h"
#include "engine/resources.h"
#include "game/content/escape_event_data.h"

namespace game {

class GameSaveData;

/// The event table and, through the rows' `saveFlag`, the live progress of a game.
/// Every query is a linear scan in table order; the first match wins.
/// Holds references to the resources and the diagnostics channel; both must outlive it.
class EscapeEventDataManager {
 public:
  static constexpr const char* kResourcePath = "CsvFile/EventList";

  EscapeEventDataManager(const engine::Resources& resources, engine::Diagnostics& diagnostics);

  /// The rows in the order of the resource's lines.
  std::vector<EscapeEventDataPtr> event_list;

  /// Empties `event_list`, then `createList()`: every event is back in its initial state.
  void initList();
  /// Appends one row per line of "CsvFile/EventList" after the header. A line that does not
  /// parse stops the loading there and is reported with resource, line, field and text.
  void createList();

  /// The row of event `event_no` in state `event_count`, or null.
  EscapeEventDataPtr getEventDataCount(int event_no, int event_count) const;
  /// The current row of event `event_no`, or null: the first of its rows in table order that
  /// is current.
  EscapeEventDataPtr getEventDataSaveFlag(int event_no) const;
  /// Makes `e_data`'s state the current state of its event; other events are untouched.
  void setEventDataSaveFlag(const EscapeEventData& e_data);
  /// A new list, in table order, of the current rows whose `hintNo` is not 0.
  std::vector<EscapeEventDataPtr> getEventDataHintList() const;
  /// Applies the saved states of `record.eventSaveList` (first pair of an event counts). An
  /// event the record does not name, or names in a state the table lacks, keeps its initial
  /// state; the latter is reported.
  void loadList(const GameSaveData& record);
  /// The table index of every current row, in table order.
  std::vector<std::uint32_t> currentRows() const;
  /// Makes the rows at `rows` (table indices, ascending) the current ones and no other, as
  /// `loadList` does for a whole record; an index beyond the table is ignored.
  void setCurrentRows(std::span<const std::uint32_t> rows);

  /// Each event's rows, in table order: made again after the list is loaded anew or grows.
  const std::vector<EscapeEventDataPtr>& rowsOf(int event_no) const;
  const engine::Resources& resources_;
  engine::Diagnostics& diagnostics_;
  mutable std::unordered_map<int, std::vector<EscapeEventDataPtr>> rowsByEvent_;
  /// How many rows `rowsByEvent_` holds; none while it is to be made.
  mutable std::optional<std::size_t> indexed_;
};

}  // namespace game
