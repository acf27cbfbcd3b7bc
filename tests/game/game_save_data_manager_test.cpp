/*
 * Checks how the save manager keeps one record in memory, turns it into JSON text and reads it
 * back from a key-value store. newData and loadData put a record in memory, modSaveData copies the
 * current events and carried items into it, and saveData writes the record as it stands. Because
 * these steps are separate, changes made in play reach the store only after the calls that carry
 * them there. Text that cannot be read is set aside under another key and play starts from a fresh
 * record, with the reason given in diagnostics.
 */
#include "game/save/game_save_data_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/diagnostics.h"
#include "engine/file_system.h"
#include "engine/key_value_store.h"
#include "engine/resources.h"
#include "game/content/escape_event_data_manager.h"
#include "game/save/game_save_data_json.h"
#include "game/save/json_mapper.h"

namespace {

using game::GameSaveData;
using game::GameSaveDataManager;

// Compared character for character with what the manager stores, so member order and the absence
// of spaces are part of the expectation.
constexpr const char* kFreshText =
    R"({"startMapNo":1,"nowBgmNo":0,"clearFlag":0,"trueFlag":0,"eventSaveList":[],"itemSaveList":[]})";
constexpr const char* kLaterText =
    R"({"startMapNo":3,"nowBgmNo":1,"clearFlag":0,"trueFlag":0,"eventSaveList":[[1,0],[2,1],[5,0]],"itemSaveList":[4,9]})";

GameSaveData freshRecord() {
  GameSaveData r;
  r.startMapNo = 1;
  return r;
}

// Must stay equal in content to kLaterText: tests store that text and expect this record, and the
// other way round.
GameSaveData laterRecord() {
  GameSaveData r;
  r.startMapNo = 3;
  r.nowBgmNo = 1;
  r.eventSaveList = {{1, 0}, {2, 1}, {5, 0}};
  r.itemSaveList = {4, 9};
  return r;
}

// A store whose device write always fails, for the failure paths.
class FailingStore final : public engine::KeyValueStore {
 public:
  bool hasKey(std::string_view key) const override { return values_.count(std::string(key)); }
  std::optional<std::string> getString(std::string_view key) const override {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) {
      return std::nullopt;
    }
    return it->second;
  }
  // Setting succeeds in memory even though writeOut fails, so a value can be read back here
  // without ever having reached the device.
  void setString(std::string_view key, std::string value) override {
    values_[std::string(key)] = std::move(value);
  }
  engine::StoreWriteResult writeOut() override { return {false, "/save/store.json: disk full"}; }

 private:
  std::map<std::string, std::string> values_;
};

// The save manager over a memory store and an event table filled by hand.
class SaveData : public ::testing::Test {
 protected:
  // initData leaves no record in memory, so a test has to call newData or loadData before it uses
  // gameSaveData().
  SaveData() { save.initData(); }

  // Adds a row directly, without initList or any text. The returned pointer is the row in the
  // table itself.
  game::EscapeEventDataPtr addRow(int eventNo, int eventCount, bool saveFlag) {
    auto row = std::make_shared<game::EscapeEventData>();
    row->eventNo = eventNo;
    row->eventCount = eventCount;
    row->saveFlag = saveFlag;
    events.event_list.push_back(row);
    return row;
  }

  // Makes `eventCount` the current state of `eventNo`, the way the event engine does.
  void moveTo(int eventNo, int eventCount) {
    for (const game::EscapeEventDataPtr& row : events.event_list) {
      if (row->eventNo == eventNo) {
        // Sets the flag on the matching row and clears it on the event's others in one pass. An
        // eventCount without a row would leave the event with no current state.
        row->saveFlag = row->eventCount == eventCount;
      }
    }
  }

  void carry(std::vector<int> itemIds) {
    carried.clear();
    for (int id : itemIds) {
      auto item = std::make_shared<game::EscapeItemData>();
      item->itemId = id;
      carried.push_back(item);
    }
    // The manager gets a function, not a copy of the list. It returns the address of carried, so
    // what the manager reads is the list's content at the moment it asks.
    save.setCarriedItems([this] { return &carried; });
  }

  std::string stored() const { return store.getString("gameSaveData").value_or("<none>"); }

  // Declaration order is construction order: resources needs files, events needs resources and
  // diagnostics, and save needs store, diagnostics and events, so each stands below what it is
  // built from.
  engine::MemoryKeyValueStore store;
  engine::Diagnostics diagnostics;
  engine::MemoryFileSystem files;
  engine::Resources resources{files};
  game::EscapeEventDataManager events{resources, diagnostics};
  GameSaveDataManager save{store, diagnostics, events};
  std::vector<game::EscapeItemDataPtr> carried;
};

TEST_F(SaveData, KeyAndPresence) {
  EXPECT_EQ(save.prefKey, "gameSaveData");
  EXPECT_EQ(save.gameSaveData(), nullptr);
  EXPECT_FALSE(save.checkSaveDataBeing());
  save.newData();
  EXPECT_FALSE(save.checkSaveDataBeing());  // a new game writes nothing
  EXPECT_EQ(store.writeCount(), 0);
  ASSERT_TRUE(save.saveData());
  EXPECT_TRUE(save.checkSaveDataBeing());
}

TEST_F(SaveData, StoredTextRoundTrips) {
  struct Case {
    GameSaveData record;
    std::string text;
  };
  GameSaveData negative;
  negative.startMapNo = -1;
  // Written as a subtraction because 2147483648 does not fit an int and the minus sign is applied
  // only after the literal. Together with trueFlag this covers both ends of the 32-bit range.
  negative.nowBgmNo = -2147483647 - 1;
  negative.clearFlag = 1;
  negative.trueFlag = 2147483647;
  negative.eventSaveList = {{-3, -40}, {0, 0}};
  negative.itemSaveList = {-5, 0, 12};
  const Case cases[] = {
      {freshRecord(), kFreshText},
      {laterRecord(), kLaterText},
      {negative, R"({"startMapNo":-1,"nowBgmNo":-2147483648,"clearFlag":1,"trueFlag":2147483647,)"
                 R"("eventSaveList":[[-3,-40],[0,0]],"itemSaveList":[-5,0,12]})"},
  };
  for (const Case& c : cases) {
    // Puts a record in memory for the next line to assign through; without it gameSaveData() would
    // be null on the first pass.
    save.newData();
    *save.gameSaveData() = c.record;
    ASSERT_TRUE(save.saveData());
    EXPECT_EQ(stored(), c.text);
    EXPECT_EQ(store.written().at("gameSaveData"), c.text);  // written out, not only set

    // A second manager shares only the store with the first, so the record it returns must have
    // come from the stored text and not from memory.
    GameSaveDataManager reader(store, diagnostics, events);
    reader.initData();
    reader.loadData();
    ASSERT_NE(reader.gameSaveData(), nullptr);
    EXPECT_EQ(*reader.gameSaveData(), c.record) << c.text;
  }
  EXPECT_TRUE(diagnostics.entries().empty());
}

TEST_F(SaveData, FreshRecordText) {
  save.newData();
  ASSERT_NE(save.gameSaveData(), nullptr);
  // A new game starts on map 1 with everything else zero or empty; the expected text spells out
  // all six members.
  EXPECT_EQ(game::JsonMapper::ToJson(*save.gameSaveData()), kFreshText);

  // A new game over a used record gives the fresh values again.
  *save.gameSaveData() = laterRecord();
  save.newData();
  EXPECT_EQ(*save.gameSaveData(), freshRecord());
}

TEST_F(SaveData, LoadsAnyMemberOrderAndSkipsExtras) {
  // The texts give the members in reverse order, with unknown extras including a nested object,
  // and spread over several lines. The last one also lacks clearFlag and trueFlag, which then read
  // as 0; only the two lists are required.
  const char* texts[] = {
      R"({"itemSaveList":[4,9],"eventSaveList":[[1,0],[2,1],[5,0]],"trueFlag":0,"clearFlag":0,"nowBgmNo":1,"startMapNo":3})",
      R"({"startMapNo":3,"version":2,"nowBgmNo":1,"clearFlag":0,"trueFlag":0,"eventSaveList":[[1,0],[2,1],[5,0]],"itemSaveList":[4,9],"extra":{"a":[1.5,"x"]}})",
      "{\n  \"startMapNo\": 3,\n  \"nowBgmNo\": 1,\n  \"eventSaveList\": [ [1, 0], [2, 1], [5, 0] "
      "],\n"
      "  \"itemSaveList\": [ 4, 9 ]\n}\n",
  };
  for (const char* text : texts) {
    store.setString("gameSaveData", text);
    save.loadData();
    ASSERT_NE(save.gameSaveData(), nullptr);
    EXPECT_EQ(*save.gameSaveData(), laterRecord()) << text;
  }
  EXPECT_TRUE(diagnostics.entries().empty());
  EXPECT_FALSE(store.hasKey(GameSaveDataManager::kUnreadableKey));
}

TEST_F(SaveData, NothingStoredStartsFresh) {
  save.loadData();
  ASSERT_NE(save.gameSaveData(), nullptr);
  EXPECT_EQ(*save.gameSaveData(), freshRecord());
  // Starting fresh happens in memory only: looking for a save must not create one.
  EXPECT_EQ(store.writeCount(), 0);
  EXPECT_TRUE(diagnostics.entries().empty());
}

TEST_F(SaveData, UnreadableTextIsKeptAndReported) {
  struct Case {
    const char* text;
    const char* reason;  // part of the diagnostic
  };
  // Numbers must be JSON integers within 32 bits, so 1.0 is refused despite its whole value, and
  // 3000000000 because it exceeds 2147483647. Positions in the reasons count from 0: in
  // [[1,0],[2]] the second pair is too short, hence eventSaveList[1].
  const Case cases[] = {
      {"", "not JSON"},
      {"{\"startMapNo\":3", "not JSON"},
      {"[1,2]", "expected an object"},
      {R"({"startMapNo":"3","eventSaveList":[],"itemSaveList":[]})", "startMapNo"},
      {R"({"startMapNo":1.0,"eventSaveList":[],"itemSaveList":[]})", "startMapNo"},
      {R"({"startMapNo":3000000000,"eventSaveList":[],"itemSaveList":[]})", "startMapNo"},
      {R"({"startMapNo":3,"itemSaveList":[]})", "eventSaveList: missing"},
      {R"({"startMapNo":3,"eventSaveList":[]})", "itemSaveList: missing"},
      {R"({"eventSaveList":null,"itemSaveList":[]})", "eventSaveList: expected an array"},
      {R"({"eventSaveList":[[1,0],[2]],"itemSaveList":[]})", "eventSaveList[1]"},
      {R"({"eventSaveList":[[]],"itemSaveList":[]})", "eventSaveList[0]"},
      {R"({"eventSaveList":[1,0],"itemSaveList":[]})", "eventSaveList[0]"},
      {R"({"eventSaveList":[],"itemSaveList":[4,1.5]})", "itemSaveList[1]"},
      {R"({"eventSaveList":[],"itemSaveList":"4,9"})", "itemSaveList"},
  };
  for (const Case& c : cases) {
    // Each case has its own store and diagnostics. With a shared store the second text would be
    // kept under a numbered key, and the count of one diagnostic would not hold.
    engine::MemoryKeyValueStore caseStore;
    engine::Diagnostics caseDiagnostics;
    GameSaveDataManager manager(caseStore, caseDiagnostics, events);
    manager.initData();
    caseStore.setString("gameSaveData", c.text);

    manager.loadData();
    ASSERT_NE(manager.gameSaveData(), nullptr) << c.text;
    // Nothing is salvaged from a partly good text: a startMapNo of 3 beside a missing list still
    // gives map 1.
    EXPECT_EQ(*manager.gameSaveData(), freshRecord()) << c.text;
    // Looks at what was written out, not just set, so the old text is on the device before a later
    // save can replace it under the main key.
    EXPECT_EQ(caseStore.written().count(GameSaveDataManager::kUnreadableKey), 1u) << c.text;
    EXPECT_EQ(caseStore.getString(GameSaveDataManager::kUnreadableKey), c.text);
    ASSERT_EQ(caseDiagnostics.entries().size(), 1u) << c.text;
    EXPECT_EQ(caseDiagnostics.entries()[0].where, "gameSaveData");
    EXPECT_NE(caseDiagnostics.entries()[0].what.find(c.reason), std::string::npos)
        << c.text << " gave: " << caseDiagnostics.entries()[0].what;
  }
}

TEST_F(SaveData, EveryUnreadableTextIsKeptUnderAKeyOfItsOwn) {
  // Three broken records in turn, each followed by starting over without a save in between:
  // no kept text may replace an earlier one.
  const std::string texts[] = {"first broken", "[\"second\"]", "{\"third\""};
  // Each loadData finds the key for kept text occupied by the previous round and takes the next
  // free one: the base name, then ".1", then ".2".
  for (const std::string& text : texts) {
    store.setString("gameSaveData", text);
    save.loadData();
  }
  const std::string base = GameSaveDataManager::kUnreadableKey;
  EXPECT_EQ(store.written().count(base), 1u);
  EXPECT_EQ(store.getString(base), texts[0]);
  EXPECT_EQ(store.getString(base + ".1"), texts[1]);
  EXPECT_EQ(store.getString(base + ".2"), texts[2]);
  ASSERT_EQ(diagnostics.entries().size(), 3u);
  // The message names the key actually used, so the kept text can be found again.
  EXPECT_NE(diagnostics.entries()[2].what.find("under " + base + ".2"), std::string::npos)
      << diagnostics.entries()[2].what;
}

TEST_F(SaveData, SnapshotInTableOrder) {
  addRow(5, 0, true);
  addRow(5, 1, false);
  addRow(2, 0, true);
  addRow(2, 1, false);
  addRow(2, 2, false);
  addRow(9, 0, true);
  addRow(7, 0, false);  // an event with no current row is not saved
  save.newData();
  // Stale contents must not survive the snapshot.
  save.gameSaveData()->eventSaveList = {{99, 99}};
  // Seeds values that the table and the carried list do not contain; if modSaveData appended
  // instead of replacing, 99 would show up in the results.
  save.gameSaveData()->itemSaveList = {99};

  // Played in another order than the table's.
  moveTo(9, 0);
  moveTo(2, 2);
  moveTo(5, 1);
  carry({12, 3, 7});
  // Gathers both lists at once: the flagged rows in table order 5, 2, 9, although the moves came
  // as 9, 2, 5, and the items in the order they are carried, 12, 3, 7, without sorting. Event 7
  // has no flagged row and drops out.
  save.modSaveData();
  EXPECT_EQ(save.gameSaveData()->eventSaveList,
            (std::vector<std::vector<std::int32_t>>{{5, 1}, {2, 2}, {9, 0}}));
  EXPECT_EQ(save.gameSaveData()->itemSaveList, (std::vector<std::int32_t>{12, 3, 7}));
}

TEST_F(SaveData, EmptyCarriedListIsStoredAsEmpty) {
  addRow(1, 0, true);
  save.newData();
  std::vector<game::EscapeItemDataPtr> none;
  struct Case {
    const char* name;
    GameSaveDataManager::CarriedItems source;
  };
  // An empty list, a source that returns null and no source at all must have the same effect: an
  // empty itemSaveList.
  const Case cases[] = {
      {"empty list", [&none] { return &none; }},
      {"no list", [] { return static_cast<const std::vector<game::EscapeItemDataPtr>*>(nullptr); }},
      {"no source", nullptr},
  };
  for (const Case& c : cases) {
    // Starts from a nonempty list, so that an empty result shows modSaveData cleared it and did
    // not just leave it alone.
    save.gameSaveData()->itemSaveList = {4};
    save.setCarriedItems(c.source);
    save.modSaveData();
    ASSERT_TRUE(save.saveData());
    EXPECT_EQ(
        stored(),
        R"({"startMapNo":1,"nowBgmNo":0,"clearFlag":0,"trueFlag":0,"eventSaveList":[[1,0]],"itemSaveList":[]})")
        << c.name;
    save.loadData();
    EXPECT_TRUE(save.gameSaveData()->itemSaveList.empty()) << c.name;
  }
}

TEST_F(SaveData, NewGameBeforeSavePointKeepsStoredText) {
  store.setString("gameSaveData", kLaterText);
  ASSERT_TRUE(store.writeOut().ok);
  // Remembers the write count after the setup's own write, so the later check measures only what
  // the new game does.
  const int writes = store.writeCount();

  save.newData();
  // These edits touch the record in memory alone. Only saveData would carry them to the store, so
  // loadData afterwards brings back the old game.
  save.gameSaveData()->startMapNo = 2;  // the new game moves on but reaches no save point
  save.gameSaveData()->nowBgmNo = 4;

  EXPECT_EQ(stored(), kLaterText);
  EXPECT_EQ(store.writeCount(), writes);
  EXPECT_TRUE(save.checkSaveDataBeing());
  save.loadData();
  EXPECT_EQ(*save.gameSaveData(), laterRecord());
}

TEST_F(SaveData, SaveAloneKeepsListsOfLastSavePoint) {
  addRow(1, 0, true);
  addRow(1, 1, false);
  addRow(2, 0, true);
  save.newData();
  carry({4});
  // From here on the record holds its own copy of the lists: event 1 in state 0, event 2 in state
  // 0 and item 4.
  save.modSaveData();  // the save point
  ASSERT_TRUE(save.saveData());

  // The game goes on without reaching another save point, then the player leaves the map.
  moveTo(1, 1);
  carry({4, 9});
  save.gameSaveData()->startMapNo = 6;
  // Without another modSaveData the record takes up startMapNo 6 but still has the lists of the
  // save point, so neither event 1's move nor item 9 is stored.
  ASSERT_TRUE(save.saveData());

  EXPECT_EQ(
      stored(),
      R"({"startMapNo":6,"nowBgmNo":0,"clearFlag":0,"trueFlag":0,"eventSaveList":[[1,0],[2,0]],"itemSaveList":[4]})");
}

TEST_F(SaveData, FailedWritesAreReported) {
  // The local objects hide the fixture members of the same names, so this test runs entirely on
  // the failing store.
  FailingStore store;
  engine::Diagnostics diagnostics;
  engine::MemoryFileSystem files;
  engine::Resources resources(files);
  game::EscapeEventDataManager events(resources, diagnostics);
  GameSaveDataManager save(store, diagnostics, events);
  save.initData();

  save.newData();
  // The caller learns of the failure from the return value, and the diagnostic carries the store's
  // own error text.
  EXPECT_FALSE(save.saveData());
  ASSERT_EQ(diagnostics.entries().size(), 1u);
  EXPECT_EQ(diagnostics.entries()[0].where, "gameSaveData");
  EXPECT_NE(diagnostics.entries()[0].what.find("/save/store.json: disk full"), std::string::npos);

  // An unreadable text is still kept in memory and the failure to write it out is reported.
  diagnostics.clear();
  store.setString("gameSaveData", "garbage");
  save.loadData();
  EXPECT_EQ(*save.gameSaveData(), freshRecord());
  EXPECT_EQ(store.getString(GameSaveDataManager::kUnreadableKey), "garbage");
  // Two separate entries: one for the text that could not be read and one for the failed attempt
  // to write the kept copy out.
  EXPECT_EQ(diagnostics.entries().size(), 2u);
  EXPECT_TRUE(diagnostics.contains("disk full"));
}

TEST_F(SaveData, NoRecordInMemory) {
  engine::MemoryKeyValueStore store;
  engine::Diagnostics diagnostics;
  engine::MemoryFileSystem files;
  engine::Resources resources(files);
  game::EscapeEventDataManager events(resources, diagnostics);
  GameSaveDataManager save(store, diagnostics, events);
  save.initData();

  // Neither call may create a record or touch the store when there is none in memory. Each reports
  // the situation instead, which makes the two entries counted below.
  save.modSaveData();
  EXPECT_FALSE(save.saveData());
  EXPECT_EQ(save.gameSaveData(), nullptr);
  EXPECT_FALSE(store.hasKey("gameSaveData"));
  EXPECT_EQ(diagnostics.entries().size(), 2u);
}

}  // namespace
