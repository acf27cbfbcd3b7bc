// The game's own tables in resources/CsvFile load cleanly and hold together: every state that
// a row names exists, every item, dialogue and hint that a row names is there.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "engine/diagnostics.h"
#include "engine/resources.h"
#include "game/content/escape_event_data_manager.h"
#include "game/content/escape_hint_data_manager.h"
#include "game/content/escape_item_data_manager.h"
#include "game/content/escape_speak_data_manager.h"
#include "game/content/table_text.h"
#include "game/core/defines_common.h"
#include "platform/posix/posix_file_system.h"
#include "tests/support/content_copy.h"

namespace {

using game::DefinesCommon;

// The members are built in the order they are declared and each takes references to ones above it,
// so files must stay first and the managers last. All four managers report to the one diagnostics
// object, which therefore gathers the load problems of all four tables.
struct GameTables {
  platform::PosixFileSystem files{testcontent::starterDir()};
  engine::Resources resources{files};
  engine::Diagnostics diagnostics;
  game::EscapeEventDataManager events{resources, diagnostics};
  game::EscapeItemDataManager items{resources, diagnostics};
  game::EscapeSpeakDataManager speaks{resources, diagnostics};
  game::EscapeHintDataManager hints{resources, diagnostics};

  GameTables() {
    events.initList();
    items.initList();
    speaks.initList();
    hints.initList();
  }
};

// Starts from -1 so that a piece that cannot be read fails the check here and still returns a
// number. The check is an EXPECT because a fatal ASSERT cannot be used in a function that returns
// a value.
int listNumber(const std::string& text) {
  std::int32_t value = -1;
  EXPECT_EQ(game::table_text::parseInt32(text, value), game::table_text::FieldStatus::kOk)
      << "'" << text << "'";
  return value;
}

TEST(StarterTables, LoadWithoutDiagnostics) {
  GameTables t;
  // Each entry becomes a failure of its own, so one run lists every reported problem with its
  // place.
  for (const engine::Diagnostic& d : t.diagnostics.entries()) {
    ADD_FAILURE() << d.where << ": " << d.what;
  }
  EXPECT_FALSE(t.events.event_list.empty());
  EXPECT_FALSE(t.items.item_list.empty());
  EXPECT_FALSE(t.speaks.speak_list.empty());
  EXPECT_FALSE(t.hints.hint_list.empty());
}

TEST(StarterTables, EventsHoldTogether) {
  GameTables t;
  std::set<std::pair<int, int>> states;
  std::set<int> events;
  for (const auto& row : t.events.event_list) {
    // The insert reports false when the pair is already in the set, which is how a second row for
    // the same event and state is caught.
    EXPECT_TRUE(states.insert({row->eventNo, row->eventCount}).second)
        << "event " << row->eventNo << " state " << row->eventCount << " appears twice";
    events.insert(row->eventNo);
  }
  for (int e : events) {
    EXPECT_NE(t.events.getEventDataSaveFlag(e), nullptr) << "event " << e << " has no start";
  }
  for (const auto& row : t.events.event_list) {
    const std::string at =
        "event " + std::to_string(row->eventNo) + " state " + std::to_string(row->eventCount);
    if (row->afterFlag) {
      // afterCountNo counts only when afterFlag is set, and it names a state of the row's own
      // event.
      EXPECT_TRUE(states.count({row->eventNo, row->afterCountNo})) << at;
    }
    if (row->changeFlag) {
      // The two arrays are read in step: entry i of one is the event, entry i of the other its
      // state. The sizes must match before the loop, or the second index could run past its end.
      ASSERT_EQ(row->changeEventArray.size(), row->changeCountArray.size()) << at;
      for (std::size_t i = 0; i < row->changeEventArray.size(); ++i) {
        EXPECT_TRUE(states.count(
            {listNumber(row->changeEventArray[i]), listNumber(row->changeCountArray[i])}))
            << at;
      }
    }
    switch (row->eventStatus) {
      case DefinesCommon::MAIN_EVENT_GETITEM:
        EXPECT_NE(t.items.getItemData(row->idNo), nullptr) << at;
        break;
      case DefinesCommon::MAIN_EVENT_USEITEM: {
        bool fits = false;
        for (const auto& item : t.items.item_list) {
          fits = fits || item->useNo == row->idNo;
        }
        EXPECT_TRUE(fits) << at << ": no item can be used here";
        break;
      }
      case DefinesCommon::MAIN_EVENT_MESSAGE:
        EXPECT_FALSE(t.speaks.getEventSpeakList(row->eventNo, row->idNo).empty()) << at;
        break;
      default:
        break;
    }
    if (row->hintNo != 0) {
      EXPECT_FALSE(t.hints.getHintList(row->hintNo).empty()) << at;
    }
  }
  // At the start of a game some hint fits.
  int chosen = t.hints.getHintNo(t.events.getEventDataHintList(), 0);
  // Hint number 0 means no hint, as in the rows skipped above.
  EXPECT_NE(chosen, 0);
}

TEST(StarterTables, MessageAndHintLinesCountFromOne) {
  GameTables t;
  for (const auto& row : t.speaks.speak_list) {
    auto lines = t.speaks.getEventSpeakList(row->event_no, row->id_no);
    // With three lines found for a pair, the numbers 1 to 3 pass and 0 or 4 fails.
    EXPECT_GE(row->count_no, 1);
    EXPECT_LE(row->count_no, static_cast<int>(lines.size()));
  }
  for (const auto& row : t.hints.hint_list) {
    auto lines = t.hints.getHintList(row->id_no);
    EXPECT_GE(row->count_no, 1);
    EXPECT_LE(row->count_no, static_cast<int>(lines.size()));
  }
}

}  // namespace
