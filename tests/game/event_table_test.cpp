/*
 * Checks how the event table is loaded from text, searched, moved from state to state and restored
 * from a save. A test builds its table from a header and a few rows, loads it through initList,
 * then reads the result from the row list, from the lookups and from the collected diagnostics.
 * The rows of one event share an eventNo and differ in eventCount, and saveFlag marks the current
 * one. Lookups hand out pointers to the table's own rows, so a move made through the manager shows
 * in pointers taken earlier, until initList builds new rows.
 */
#include "game/content/escape_event_data_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content_test_support.h"
#include "game/core/game_save_data.h"

namespace {

using content_test::eventLine;
using content_test::kEventHeader;
using game::EscapeEventDataManager;
using game::EscapeEventDataPtr;

// Member order matters here: manager is constructed from fx.resources and fx.diagnostics, and
// members are built in declaration order, so fx has to stay above it.
struct EventTable {
  content_test::TableFixture fx;
  EscapeEventDataManager manager{fx.resources, fx.diagnostics};

  explicit EventTable(const std::string& text) {
    // The text must be in place before initList runs. Without it the load reports a missing
    // resource and leaves the table empty.
    fx.put("CsvFile/EventList", text);
    manager.initList();
  }

  /// The current state of every event in `events`, -1 for an event with no current row.
  std::vector<int> states(const std::vector<int>& events) const {
    std::vector<int> out;
    for (int e : events) {
      // A null row covers two situations alike: the event is not in the table, or it has rows but
      // none is flagged. Both come out as -1.
      EscapeEventDataPtr row = manager.getEventDataSaveFlag(e);
      out.push_back(row ? row->eventCount : -1);
    }
    return out;
  }
};

TEST(EventTable, LoadsEveryColumn) {
  // The row has 26 fields for 24 columns. The last two lie beyond hintNo (column 23) and must be
  // ignored without a diagnostic. The flags mix True, false and TRUE on purpose, because the
  // reader accepts any of these spellings.
  EventTable t(std::string(kEventHeader) +
               "12,3,4,5,1,1.5,-2.25,6,7,True,false,TRUE,8,true,5-12-30,1-0-2,False,True,"
               "True,False,true,9,10,11,ignored,also ignored\n");
  // An assertion rather than an expectation, since the next line takes a reference to element 0
  // and needs the row to exist.
  ASSERT_EQ(t.manager.event_list.size(), 1u);
  const game::EscapeEventData& r = *t.manager.event_list[0];
  EXPECT_EQ(r.eventNo, 12);
  EXPECT_EQ(r.eventCount, 3);
  EXPECT_EQ(r.eventStatus, 4);
  EXPECT_EQ(r.idNo, 5);
  EXPECT_EQ(r.id2No, 1);
  // Exact comparison works because 1.5 and -2.25 have exact binary representations, so parsing
  // brings no rounding.
  EXPECT_EQ(r.posx, 1.5f);
  EXPECT_EQ(r.posy, -2.25f);
  EXPECT_EQ(r.actionNo, 6);
  EXPECT_EQ(r.layerNo, 7);
  EXPECT_TRUE(r.dispFlag);
  EXPECT_FALSE(r.actionEventFlag);
  EXPECT_TRUE(r.afterFlag);
  EXPECT_EQ(r.afterCountNo, 8);
  EXPECT_TRUE(r.changeFlag);
  // The field 5-12-30 is split at each dash and the parts stay strings. The matching positions of
  // the two arrays belong to separate columns, 14 and 15.
  EXPECT_EQ(r.changeEventArray, (std::vector<std::string>{"5", "12", "30"}));
  EXPECT_EQ(r.changeCountArray, (std::vector<std::string>{"1", "0", "2"}));
  EXPECT_FALSE(r.changeActionFlag);
  EXPECT_TRUE(r.nextEventFlag);
  EXPECT_TRUE(r.saveFlag);
  EXPECT_FALSE(r.saveRunFlag);
  EXPECT_TRUE(r.clearEventFlag);
  EXPECT_EQ(r.onSe, 9);
  EXPECT_EQ(r.noSe, 10);
  EXPECT_EQ(r.hintNo, 11);
  EXPECT_TRUE(t.fx.diagnostics.entries().empty());
}

TEST(EventTable, HeaderOnlyGivesAnEmptyTable) {
  EventTable t(kEventHeader);
  EXPECT_TRUE(t.manager.event_list.empty());
  // On an empty table the single-row lookups answer null and the hint list is empty, so callers
  // have to test the pointer before using it.
  EXPECT_EQ(t.manager.getEventDataCount(0, 0), nullptr);
  EXPECT_EQ(t.manager.getEventDataSaveFlag(0), nullptr);
  EXPECT_TRUE(t.manager.getEventDataHintList().empty());
  EXPECT_TRUE(t.fx.diagnostics.entries().empty());
}

// A table whose eventNo and eventCount columns are swapped would load every state as an
// event: it loads nothing, and the fault names the file, the header line and the column.
TEST(EventTable, SwappedColumnsAreANamedLoadFault) {
  std::string header = kEventHeader;
  // Only the first two names trade places; the replacement relies on the header text starting with
  // exactly "eventNo,eventCount". The data row that follows is well formed, so the header alone
  // causes the empty table.
  header.replace(0, std::string("eventNo,eventCount").size(), "eventCount,eventNo");
  EventTable t(header + content_test::eventLine(1, 0, true, 0));
  EXPECT_TRUE(t.manager.event_list.empty());
  ASSERT_EQ(t.fx.diagnostics.entries().size(), 1u);
  EXPECT_EQ(t.fx.diagnostics.entries()[0].where, "CsvFile/EventList.csv line 1");
  EXPECT_EQ(t.fx.diagnostics.entries()[0].what,
            "column 0 of the header is 'eventCount', not eventNo; loading stopped at this line");
}

TEST(EventTable, MissingResourceGivesAnEmptyTableAndIsReported) {
  content_test::TableFixture fx;
  EscapeEventDataManager manager(fx.resources, fx.diagnostics);
  // A missing resource is reported through diagnostics, not thrown, so the caller carries on with
  // a table that has no rows.
  EXPECT_NO_THROW(manager.initList());
  EXPECT_TRUE(manager.event_list.empty());
  ASSERT_EQ(fx.diagnostics.entries().size(), 1u);
  // No line was read, so the location is the bare resource name, without the ".csv line N" that
  // faults inside the text carry.
  EXPECT_EQ(fx.diagnostics.entries()[0].where, "CsvFile/EventList");
}

// `line` (without its line end) with field `column` replaced by `text`.
std::string spoil(std::string line, std::size_t column, const std::string& text) {
  std::size_t start = 0;
  // Each pass moves start just beyond the next comma. For "3,0,1" and column 2 it goes 0, 2, 4 and
  // stops on the "1". The column has to exist in the line: a failed find gives npos, and adding 1
  // wraps start back to 0.
  for (std::size_t i = 0; i < column; ++i) {
    start = line.find(',', start) + 1;
  }
  // The last column has no comma after it, so end is npos and the replacement runs to the end of
  // the string. That is why the line must arrive without its newline.
  std::size_t end = line.find(',', start);
  return line.replace(start, end == std::string::npos ? std::string::npos : end - start, text);
}

// Each case spoils one field of the third row (line 4 of the text, the header is line 1).
TEST(EventTable, BadFieldStopsLoadingAndNamesTheField) {
  struct Case {
    std::size_t column;
    std::string text;
    std::string what;
  };
  // The "1,5" case puts "1" in column 5 and "5" in column 6, both valid decimals, so the old posy
  // "0.0" lands in column 7 and is the first field to fail. 1e40 is a proper number but exceeds
  // the largest float, about 3.4e38, and 4294967296 is 2 to the power 32, so both give range
  // messages instead of syntax ones.
  const Case cases[] = {
      {0, "", "field eventNo (column 0): '' is not an integer"},
      {1, " 3 0", "field eventCount (column 1): ' 3 0' is not an integer"},
      // A comma in a decimal shifts every later field by one.
      {5, "1,5", "field actionNo (column 7): '0.0' is not an integer"},
      {6, "abc", "field posy (column 6): 'abc' is not a decimal number"},
      {6, "1e40", "field posy (column 6): '1e40' is out of the single-precision range"},
      {9, "1", "field dispFlag (column 9): '1' is not True or False"},
      {12, "x1", "field afterCountNo (column 12): 'x1' is not an integer"},
      {18, "", "field saveFlag (column 18): '' is not True or False"},
      {23, "4294967296",
       "field hintNo (column 23): '4294967296' is out of the 32-bit integer range"},
  };
  for (const Case& c : cases) {
    std::string line = eventLine(3, 0, true);
    // Drops the newline that eventLine appends, so that spoiling column 23 cannot swallow it; it
    // is added back when the text is put together.
    line.pop_back();
    EventTable t(std::string(kEventHeader) + eventLine(1, 0, true) + eventLine(2, 0, true) +
                 spoil(line, c.column, c.text) + "\n" + eventLine(4, 0, true));
    // Rows read before the fault stay loaded, while event 3 is dropped and event 4, although well
    // formed, is never reached.
    EXPECT_EQ(t.states({1, 2, 3, 4}), (std::vector<int>{0, 0, -1, -1})) << c.what;
    // Loading ends at the first fault, so one spoiled field must yield one diagnostic and nothing
    // from the line after it.
    ASSERT_EQ(t.fx.diagnostics.entries().size(), 1u) << c.what;
    EXPECT_EQ(t.fx.diagnostics.entries()[0].where, "CsvFile/EventList.csv line 4");
    EXPECT_EQ(t.fx.diagnostics.entries()[0].what, c.what + "; loading stopped at this line");
  }
}

TEST(EventTable, ShortLineAndBlankLineStopLoading) {
  // The seven fields of the second row are valid by themselves, so only their number can be the
  // complaint. Event 3 after it is not loaded.
  EventTable shortLine(std::string(kEventHeader) + eventLine(1, 0, true) + "2,0,1,0,0,0.0,0.0\n" +
                       eventLine(3, 0, true));
  EXPECT_EQ(shortLine.manager.event_list.size(), 1u);
  ASSERT_EQ(shortLine.fx.diagnostics.entries().size(), 1u);
  EXPECT_EQ(shortLine.fx.diagnostics.entries()[0].where, "CsvFile/EventList.csv line 3");
  EXPECT_EQ(shortLine.fx.diagnostics.entries()[0].what,
            "has 7 fields, needs 24; loading stopped at this line");

  EventTable blank(std::string(kEventHeader) + eventLine(1, 0, true) + eventLine(2, 0, true) +
                   "\n" + eventLine(3, 0, true));
  EXPECT_EQ(blank.states({1, 2, 3}), (std::vector<int>{0, 0, -1}));
  EXPECT_TRUE(blank.fx.diagnostics.contains("CsvFile/EventList.csv line 4"));

  // The newline that ends the last row does not count as a blank line, so an ordinary file loads
  // without a diagnostic.
  EventTable trailing(std::string(kEventHeader) + eventLine(1, 0, true) + eventLine(2, 0, true));
  EXPECT_EQ(trailing.manager.event_list.size(), 2u);
  EXPECT_TRUE(trailing.fx.diagnostics.entries().empty());
}

TEST(EventTable, LookupsScanInTableOrderFirstMatchWins) {
  // Event 5 has two rows in state 1, both current; event 6 has no current row.
  EventTable t(std::string(kEventHeader) + eventLine(5, 0, false) + eventLine(5, 1, true) +
               eventLine(6, 0, false) + eventLine(5, 1, true) + eventLine(6, 1, false));
  const auto& list = t.manager.event_list;
  // These comparisons are between pointers, so they prove which row was returned, not merely one
  // with equal contents. That is what tells list[1] apart from its duplicate list[3].
  EXPECT_EQ(t.manager.getEventDataCount(5, 0), list[0]);
  EXPECT_EQ(t.manager.getEventDataCount(5, 1), list[1]);
  EXPECT_EQ(t.manager.getEventDataCount(6, 1), list[4]);
  // Null comes back both for a known event without that state and, on the next line, for an event
  // that has no rows at all.
  EXPECT_EQ(t.manager.getEventDataCount(6, 2), nullptr);
  EXPECT_EQ(t.manager.getEventDataCount(7, 0), nullptr);
  EXPECT_EQ(t.manager.getEventDataSaveFlag(5), list[1]);
  EXPECT_EQ(t.manager.getEventDataSaveFlag(6), nullptr);
  EXPECT_EQ(t.manager.getEventDataSaveFlag(7), nullptr);

  // Moving event 5 to state 1 marks both duplicate rows; the first still answers.
  t.manager.setEventDataSaveFlag(*list[1]);
  EXPECT_FALSE(list[0]->saveFlag);
  EXPECT_TRUE(list[1]->saveFlag);
  EXPECT_TRUE(list[3]->saveFlag);
  EXPECT_EQ(t.manager.getEventDataSaveFlag(5), list[1]);
}

TEST(EventTable, SetSaveFlagChangesOnlyThatEvent) {
  EventTable t(std::string(kEventHeader) + eventLine(7, 0, true) + eventLine(8, 2, true) +
               eventLine(7, 1, false) + eventLine(7, 2, false) + eventLine(8, 0, false) +
               eventLine(9, 2, false));
  // Taken before the move, so the check below can see the old current row lose its flag through
  // this pointer.
  EscapeEventDataPtr held = t.manager.getEventDataSaveFlag(7);
  // Events 8 and 9 also have a row in state 2. If the move matched on eventCount alone, row 5
  // (event 9) would become current; only row 3 may gain the flag and only row 0 may lose it.
  t.manager.setEventDataSaveFlag(*t.manager.getEventDataCount(7, 2));
  EXPECT_EQ(t.states({7, 8, 9}), (std::vector<int>{2, 2, -1}));
  std::vector<bool> flags;
  for (const auto& row : t.manager.event_list) {
    flags.push_back(row->saveFlag);
  }
  EXPECT_EQ(flags, (std::vector<bool>{false, true, false, true, false, false}));
  EXPECT_FALSE(held->saveFlag);  // holders see the change: the rows are shared

  // A row that is not in the table names its event and state all the same.
  game::EscapeEventData outside;
  // Only eventNo and eventCount are filled in, which is enough: the manager finds the row by these
  // two values and not by the address of the argument.
  outside.eventNo = 7;
  outside.eventCount = 1;
  t.manager.setEventDataSaveFlag(outside);
  EXPECT_EQ(t.states({7, 8}), (std::vector<int>{1, 2}));
}

TEST(EventTable, HintListHoldsCurrentRowsWithAHint) {
  // Hint 0 means no hint, so event 2 is left out, and so is row 2, which has hint 5 but is not
  // current. Row 4 with hint -2 is kept, which shows that the test is for nonzero and not for
  // positive.
  EventTable t(std::string(kEventHeader) + eventLine(1, 0, true, 4) + eventLine(2, 0, true, 0) +
               eventLine(3, 0, false, 5) + eventLine(3, 1, true, 6) + eventLine(4, 0, true, -2));
  std::vector<EscapeEventDataPtr> hints = t.manager.getEventDataHintList();
  const auto& list = t.manager.event_list;
  EXPECT_EQ(hints, (std::vector<EscapeEventDataPtr>{list[0], list[3], list[4]}));
  hints.clear();
  EXPECT_EQ(t.manager.getEventDataHintList().size(), 3u);  // a fresh list every call
}

TEST(EventTable, InitListRestoresInitialStatesAndHeldRowsStayValid) {
  EventTable t(std::string(kEventHeader) + eventLine(1, 0, true) + eventLine(1, 1, false) +
               eventLine(2, 0, false) + eventLine(2, 1, true));
  // Holding this pointer keeps the old row alive across the reload. Its address therefore cannot
  // be reused for a new row, which makes the later inequality check meaningful.
  EscapeEventDataPtr held = t.manager.getEventDataCount(1, 1);
  t.manager.setEventDataSaveFlag(*held);
  t.manager.setEventDataSaveFlag(*t.manager.getEventDataCount(2, 0));
  EXPECT_EQ(t.states({1, 2}), (std::vector<int>{1, 0}));

  t.manager.initList();
  // Four rows and not eight: loading again replaces the list instead of appending to it.
  EXPECT_EQ(t.manager.event_list.size(), 4u);
  EXPECT_EQ(t.states({1, 2}), (std::vector<int>{0, 1}));
  // The old row is no longer the table's, but whoever kept it still has a whole row.
  EXPECT_NE(t.manager.getEventDataCount(1, 1), held);
  EXPECT_EQ(held->eventNo, 1);
  // The flag set before the reload is still there, although the new row for state 1 starts
  // unflagged, so reloading does not write into old rows.
  EXPECT_TRUE(held->saveFlag);
}

// Restoring a saved game over a freshly loaded table. Events 1 (states 0 to 2), 2 (0, 1) and
// 3 (0, 5) start in state 0, 1 and 0.
TEST(EventTable, LoadListRestoresSavedStates) {
  struct Case {
    const char* name;
    // Each inner vector should be {eventNo, eventCount}, but the type allows any length, which
    // lets the cases include entries that are too short.
    std::vector<std::vector<std::int32_t>> pairs;
    std::vector<int> states;
    std::vector<std::string> reported;  // text each diagnostic's `where` + `what` must hold
  };
  // For {{1, 7}, {1, 2}} the first pair settles event 1: state 7 has no row, so the event stays in
  // state 0 and the valid second pair is not tried. Event 3 has only states 0 and 5, so a saved 4
  // is refused even though it lies between them.
  const Case cases[] = {
      {"nothing saved", {}, {0, 1, 0}, {}},
      {"every event", {{1, 2}, {2, 0}, {3, 5}}, {2, 0, 5}, {}},
      {"saved order does not matter", {{3, 5}, {1, 1}}, {1, 1, 5}, {}},
      {"first pair of an event counts", {{1, 1}, {1, 2}}, {1, 1, 0}, {}},
      {"event missing from the table is ignored", {{9, 0}, {1, 2}}, {2, 1, 0}, {}},
      {"short entries are ignored", {{1}, {}, {2}, {1, 2}, {2, 0}}, {2, 0, 0}, {}},
      {"unknown state keeps the initial state",
       {{1, 7}, {2, 0}},
       {0, 0, 0},
       {"gameSaveData event 1: saved state 7 is not in CsvFile/EventList; the event keeps its "
        "initial state"}},
      {"unknown first pair is not rescued by a later one",
       {{1, 7}, {1, 2}},
       {0, 1, 0},
       {"gameSaveData event 1: saved state 7"}},
      {"each bad event reported once",
       {{1, -1}, {3, 4}, {3, 4}},
       {0, 1, 0},
       {"gameSaveData event 1: saved state -1", "gameSaveData event 3: saved state 4"}},
  };
  // The rows of the three events are interleaved, so restoring has to search the whole table and
  // cannot rely on an event's rows being adjacent.
  const std::string text = std::string(kEventHeader) + eventLine(1, 0, true) +
                           eventLine(2, 0, false) + eventLine(1, 1, false) + eventLine(3, 0, true) +
                           eventLine(2, 1, true) + eventLine(1, 2, false) + eventLine(3, 5, false);
  for (const Case& c : cases) {
    // A new table for each case, because loadList changes flags and adds diagnostics that would
    // otherwise reach the next case.
    EventTable t(text);
    game::GameSaveData record;
    record.eventSaveList = c.pairs;
    EXPECT_NO_THROW(t.manager.loadList(record)) << c.name;
    EXPECT_EQ(t.states({1, 2, 3}), c.states) << c.name;
    // Exactly one row per event is current.
    int current = 0;
    // states() stops at the first flagged row of an event, so it would not notice a second one.
    // Counting flags over the whole table does: three events must give three flags.
    for (const auto& row : t.manager.event_list) {
      current += row->saveFlag ? 1 : 0;
    }
    EXPECT_EQ(current, 3) << c.name;
    const auto& entries = t.fx.diagnostics.entries();
    // Equal sizes are required before the loop, which uses the index of entries on c.reported as
    // well.
    ASSERT_EQ(entries.size(), c.reported.size()) << c.name;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_NE((entries[i].where + ": " + entries[i].what).find(c.reported[i]), std::string::npos)
          << c.name << ": " << entries[i].where << ": " << entries[i].what;
    }
  }
}

TEST(EventTable, SaveSnapshotRestoresTheSameProgress) {
  const std::string text = std::string(kEventHeader) + eventLine(1, 0, true) +
                           eventLine(1, 1, false) + eventLine(2, 0, true) + eventLine(2, 1, false) +
                           eventLine(2, 2, false);
  EventTable played(text);
  // Event 2 moves before event 1, so the expected {{1, 1}, {2, 2}} shows that the record follows
  // the table and not the order of play.
  played.manager.setEventDataSaveFlag(*played.manager.getEventDataCount(2, 2));
  played.manager.setEventDataSaveFlag(*played.manager.getEventDataCount(1, 1));
  // What a save point writes: one pair per current row, in table order.
  game::GameSaveData record;
  for (const auto& row : played.manager.event_list) {
    if (row->saveFlag) {
      record.eventSaveList.push_back({row->eventNo, row->eventCount});
    }
  }
  EXPECT_EQ(record.eventSaveList, (std::vector<std::vector<std::int32_t>>{{1, 1}, {2, 2}}));

  // The second table starts from the same text with both events in state 0, so states 1 and 2 can
  // only come from the record.
  EventTable restored(text);
  restored.manager.loadList(record);
  EXPECT_EQ(restored.states({1, 2}), (std::vector<int>{1, 2}));
}

}  // namespace
