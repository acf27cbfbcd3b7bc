#include "game/content/escape_hint_data_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content_test_support.h"

namespace {

using game::EscapeEventDataPtr;
using game::EscapeHintDataManager;
using game::EscapeHintDataPtr;

struct HintTable {
  content_test::TableFixture fx;
  EscapeHintDataManager manager{fx.resources, fx.diagnostics};

  explicit HintTable(const std::string& text) {
    fx.put("CsvFile/HintList", text);
    manager.initList();
  }
};

/// Current event rows offering the hints `hintNos`, in that order; a negative number stands
/// for a null entry.
std::vector<EscapeEventDataPtr> rowsNaming(const std::vector<int>& hintNos) {
  std::vector<EscapeEventDataPtr> rows;
  int eventNo = 1;
  for (int hint : hintNos) {
    if (hint < 0) {
      rows.push_back(nullptr);
      continue;
    }
    auto row = std::make_shared<game::EscapeEventData>();
    row->eventNo = eventNo++;
    row->saveFlag = true;
    row->hintNo = hint;
    rows.push_back(row);
  }
  return rows;
}

constexpr const char* kHints =
    "id_no,count_no,disp_no,sentence\n"
    "0,1,0,fallback\n"
    "12,1,3,twelve\n"
    "7,1,5,seven\n"
    "12,2,3,twelve again\n"
    "39,1,1,after clear\n"
    "46,1,2,before clear\n"
    "20,1,8,twenty\n"
    "20,2,4,twenty's smaller line\n"
    "30,1,6,thirty\n"
    "31,1,6,thirty-one\n"
    "50,1,-2147483648,most urgent\n"
    "51,1,2147483647,least urgent\n";

TEST(HintTable, ChoiceTakesTheSmallestDispNo) {
  HintTable t(kHints);
  ASSERT_EQ(t.manager.hint_list.size(), 12u);
  struct Case {
    std::vector<int> hintNos;
    int clearFlag;
    int chosen;
  };
  const Case cases[] = {
      {{12, 7}, 0, 12},
      {{7, 12}, 0, 12},
      {{7}, 0, 7},
      {{}, 0, 0},
      {{99}, 0, 0},  // a hint id with no lines adds no candidate
      {{99, 7}, 0, 7},
      {{20, 12}, 0, 12},  // 20's smallest line (4) still loses to 12 (3)
      {{20, 7}, 0, 20},  // ... and beats 7 (5), though its first line (8) would not
      {{30, 31}, 0, 30},  // ties keep the order of the rows
      {{31, 30}, 0, 31},
      {{30, 30, 31}, 0, 30},
      {{39}, 0, 46},  // held back until the game is
                      // cleared
      {{39}, 1, 39},
      {{39, 12}, 0, 46},
      {{46}, 0, 46},
      {{46, 39}, 1, 39},
      {{51, 50}, 0, 50},  // extreme priorities compare without overflow
      {{51, 7}, 0, 7},
      {{-1, 7, -1}, 0, 7},  // null rows are skipped
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t.manager.getHintNo(rowsNaming(c.hintNos), c.clearFlag), c.chosen)
        << testing::PrintToString(c.hintNos) << " clearFlag " << c.clearFlag;
  }
}

TEST(HintTable, HintZeroLinesAreWhatIsShownWhenNothingFits) {
  HintTable t(kHints);
  int chosen = t.manager.getHintNo(rowsNaming({99}), 0);
  ASSERT_EQ(chosen, 0);
  std::vector<EscapeHintDataPtr> lines = t.manager.getHintList(chosen);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->sentence, "fallback");
}

TEST(HintTable, GetHintListGathersLinesSpreadOverTheTable) {
  HintTable t(kHints);
  const auto& all = t.manager.hint_list;
  EXPECT_EQ(t.manager.getHintList(12), (std::vector<EscapeHintDataPtr>{all[1], all[3]}));
  EXPECT_EQ(t.manager.getHintList(20), (std::vector<EscapeHintDataPtr>{all[6], all[7]}));
  EXPECT_TRUE(t.manager.getHintList(99).empty());
  EXPECT_EQ(all[7]->id_no, 20);
  EXPECT_EQ(all[7]->count_no, 2);
  EXPECT_EQ(all[7]->disp_no, 4);
  EXPECT_EQ(all[7]->sentence, "twenty's smaller line");
}

TEST(HintTable, BadLineStopsLoading) {
  HintTable t("id_no,count_no,disp_no,sentence\n1,1,1,a\n1,2,1,b,extra\n2,1,x,c\n3,1,1,d\n");
  EXPECT_EQ(t.manager.hint_list.size(), 2u);
  EXPECT_EQ(t.manager.hint_list[1]->sentence, "b");
  ASSERT_EQ(t.fx.diagnostics.entries().size(), 1u);
  EXPECT_EQ(t.fx.diagnostics.entries()[0].where, "CsvFile/HintList.csv line 4");
  EXPECT_EQ(t.fx.diagnostics.entries()[0].what,
            "field disp_no (column 2): 'x' is not an integer; loading stopped at this line");
  // Hints after the bad line are gone, so an event naming one gets nothing.
  EXPECT_EQ(t.manager.getHintNo(rowsNaming({3}), 0), 0);
}

}  // namespace
