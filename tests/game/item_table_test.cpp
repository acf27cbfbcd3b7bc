/*
 * Feeds small CSV texts to the item table and checks the rows, the lookups and the diagnostics
 * that come out. The ItemTable helper stores the text first and then runs initList, so a test
 * starts with a loaded manager and reads its item_list, getItemData or the fixture's diagnostics.
 * Rows keep their line order, and the same row objects are shared between the list and the
 * lookups.
 */
#include "game/content/escape_item_data_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "content_test_support.h"

namespace {

using game::EscapeItemDataManager;

// fx is declared before manager because members are initialised in that order and the manager is
// built from the fixture's resources and diagnostics.
struct ItemTable {
  content_test::TableFixture fx;
  EscapeItemDataManager manager{fx.resources, fx.diagnostics};

  explicit ItemTable(const std::string& text) {
    fx.put("CsvFile/ItemList", text);
    manager.initList();
  }
};

TEST(ItemTable, LoadsRowsInLineOrder) {
  ItemTable t(
      "itemId,imgNo,useNo,name\n"
      "1,10,100,小さな鍵\n"
      " 2 ,+20,-1,\n"
      "3,30,300,古い地図,メモ欄,さらに\n"
      "1,11,101,二つ目の鍵\n");
  // The header line isn't a row, and the repeated id 1 is kept as a row of its own.
  ASSERT_EQ(t.manager.item_list.size(), 4u);
  const auto& r = t.manager.item_list;
  EXPECT_EQ(r[0]->itemId, 1);
  EXPECT_EQ(r[0]->imgNo, 10);
  EXPECT_EQ(r[0]->useNo, 100);
  EXPECT_EQ(r[0]->name, "小さな鍵");
  // Blanks around a number and a leading plus sign are accepted: " 2 " reads as 2 and "+20" as 20.
  EXPECT_EQ(r[1]->itemId, 2);
  EXPECT_EQ(r[1]->imgNo, 20);
  EXPECT_EQ(r[1]->useNo, -1);
  EXPECT_EQ(r[1]->name, "");  // an empty fourth field is an empty name
  EXPECT_EQ(r[2]->name, "古い地図");  // later fields are not part of the name
  EXPECT_TRUE(t.fx.diagnostics.entries().empty());
}

TEST(ItemTable, GetItemDataGivesTheFirstRowAndTheSameObject) {
  ItemTable t("itemId,imgNo,useNo,name\n1,10,100,a\n2,20,200,b\n1,11,101,c\n");
  // With id 1 on two lines, the earlier one wins. An unknown id gives null.
  game::EscapeItemDataPtr first = t.manager.getItemData(1);
  EXPECT_EQ(first, t.manager.item_list[0]);
  EXPECT_EQ(t.manager.getItemData(1), first);
  EXPECT_EQ(t.manager.getItemData(2), t.manager.item_list[1]);
  EXPECT_EQ(t.manager.getItemData(3), nullptr);
  EXPECT_EQ(t.manager.getItemData(0), nullptr);
}

TEST(ItemTable, BadLineStopsLoading) {
  struct Case {
    std::string text;
    std::size_t rows;
    std::string where;
    std::string what;
  };
  const Case cases[] = {
      {"itemId,imgNo,useNo,name\n1,1,1,a\n2,1,1\n3,1,1,c\n", 1, "CsvFile/ItemList.csv line 3",
       "has 3 fields, needs 4; loading stopped at this line"},
      {"itemId,imgNo,useNo,name\n1,1,1,a\n2,2,1,b\n3,one,1,c\n", 2, "CsvFile/ItemList.csv line 4",
       "field imgNo (column 1): 'one' is not an integer; loading stopped at this line"},
      {"itemId,imgNo,useNo,name\n1,1,1.5,a\n", 0, "CsvFile/ItemList.csv line 2",
       "field useNo (column 2): '1.5' is not an integer; loading stopped at this line"},
  };
  for (const Case& c : cases) {
    ItemTable t(c.text);
    EXPECT_EQ(t.manager.item_list.size(), c.rows) << c.text;
    ASSERT_EQ(t.fx.diagnostics.entries().size(), 1u) << c.text;
    EXPECT_EQ(t.fx.diagnostics.entries()[0].where, c.where);
    EXPECT_EQ(t.fx.diagnostics.entries()[0].what, c.what);
  }
}

TEST(ItemTable, InitListMakesANewListAndHeldRowsStayValid) {
  ItemTable t("itemId,imgNo,useNo,name\n1,10,100,a\n");
  game::EscapeItemDataPtr held = t.manager.getItemData(1);
  t.manager.initList();
  // One row, not two: loading again replaces the list instead of adding to it.
  EXPECT_EQ(t.manager.item_list.size(), 1u);
  EXPECT_EQ(held->name, "a");

  content_test::TableFixture missing;
  EscapeItemDataManager empty(missing.resources, missing.diagnostics);
  // A missing table leaves an empty list and a diagnostic that names it.
  empty.initList();
  EXPECT_TRUE(empty.item_list.empty());
  EXPECT_TRUE(missing.diagnostics.contains("CsvFile/ItemList"));
}

}  // namespace
