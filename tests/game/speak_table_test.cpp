/*
 * Loads small CSV texts into the speak table's manager and checks which rows it keeps, in which
 * order they come back, and what it reports. The fixture stores the text and runs initList in its
 * constructor, so a test afterwards only reads the list, the lookup by event and id, and the
 * diagnostics.
 */
#include "game/content/escape_speak_data_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_test_support.h"

namespace {

using game::EscapeSpeakDataManager;
using game::EscapeSpeakDataPtr;

struct SpeakTable {
  content_test::TableFixture fx;
  // Members are built in declaration order, so fx has to stay above manager, whose initializer
  // uses its resources and diagnostics.
  EscapeSpeakDataManager manager{fx.resources, fx.diagnostics};

  explicit SpeakTable(const std::string& text) {
    fx.put("CsvFile/SpeakList", text);
    manager.initList();
  }
};

TEST(SpeakTable, LoadsEveryColumnAndKeepsTheSentenceUnchanged) {
  // The spaces around the sentence must survive, while the seventh field is dropped without a
  // report.
  SpeakTable t(
      "event_no,id_no,count_no,color_no,back_img_no,sentence\n"
      "4,1,1,2,1, 机の上にメモがある。 ,後ろは無視\n");
  ASSERT_EQ(t.manager.speak_list.size(), 1u);
  const game::EscapeSpeakData& r = *t.manager.speak_list[0];
  EXPECT_EQ(r.event_no, 4);
  EXPECT_EQ(r.id_no, 1);
  EXPECT_EQ(r.count_no, 1);
  EXPECT_EQ(r.color_no, 2);
  EXPECT_EQ(r.back_img_no, 1);
  EXPECT_EQ(r.sentence, " 机の上にメモがある。 ");
  EXPECT_TRUE(t.fx.diagnostics.entries().empty());
}

TEST(SpeakTable, MessageIsEveryLineOfThePairInTableOrder) {
  SpeakTable t(
      "event_no,id_no,count_no,color_no,back_img_no,sentence\n"
      "4,1,2,0,0,second\n"  // 0
      "4,2,1,0,0,other id\n"  // 1
      "5,1,1,0,0,other event\n"  // 2
      "4,1,1,0,0,first\n"  // 3
      "4,1,3,0,0,third\n");  // 4
  const auto& all = t.manager.speak_list;
  struct Case {
    int eventNo;
    int idNo;
    std::vector<EscapeSpeakDataPtr> lines;
  };
  // Pair 4/1 expects rows 0, 3 and 4, whose count_no run 2, 1, 3: nothing is sorted. 1/4 is 4/1
  // with the numbers swapped, and finds nothing.
  const Case cases[] = {
      {4, 1, {all[0], all[3], all[4]}}, {4, 2, {all[1]}}, {5, 1, {all[2]}}, {5, 2, {}}, {1, 4, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t.manager.getEventSpeakList(c.eventNo, c.idNo), c.lines)
        << c.eventNo << "/" << c.idNo;
  }
}

TEST(SpeakTable, BadLineStopsLoading) {
  SpeakTable t(
      "event_no,id_no,count_no,color_no,back_img_no,sentence\n1,1,1,0,0,a\n1,1,2,0,0,b\n1,1,3,red,"
      "0,c\n1,1,4,0,0,d\n");
  EXPECT_EQ(t.manager.getEventSpeakList(1, 1).size(), 2u);
  ASSERT_EQ(t.fx.diagnostics.entries().size(), 1u);
  EXPECT_EQ(t.fx.diagnostics.entries()[0].where, "CsvFile/SpeakList.csv line 4");
  EXPECT_EQ(t.fx.diagnostics.entries()[0].what,
            "field color_no (column 3): 'red' is not an integer; loading stopped at this line");

  SpeakTable shortLine("event_no,id_no,count_no,color_no,back_img_no,sentence\n1,1,1,0,a\n");
  EXPECT_TRUE(shortLine.manager.speak_list.empty());
  EXPECT_TRUE(shortLine.fx.diagnostics.contains("has 5 fields, needs 6"));
}

}  // namespace
