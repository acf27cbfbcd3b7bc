// The English text tables beside the Japanese ones: the check that they match line for line,
// and the managers showing the English texts in English.
#include "game/content/translations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/diagnostics.h"
#include "engine/file_system.h"
#include "engine/resources.h"
#include "game/content/escape_hint_data_manager.h"
#include "game/content/escape_item_data_manager.h"
#include "game/content/escape_speak_data_manager.h"
#include "platform/posix/posix_file_system.h"

namespace {

using game::translations::TextFault;

// Three complete tables in both languages; each case below spoils one file.
struct Tables {
  // The Japanese file has every column, the English one only the key columns and the text. Rows
  // pair up by key, not by position: itemId here, three numbers for the speak table, two for the
  // hints.
  std::string itemJa = "itemId,imgNo,useNo,name\n1,1,1,小さな鍵\n2,2,2,古いメモ\n";
  std::string itemEn = "itemId,name\n1,Small key\n2,Old note\n";
  std::string speakJa =
      "event_no,id_no,count_no,color_no,back_img_no,sentence\n4,1,1,0,0,メモがある。\n"
      "4,1,2,1,0,「小・中・大」\n";
  // The second sentence holds commas and quote marks on purpose. The English text is the last
  // field and runs to the end of its line, so both stay part of it.
  std::string speakEn =
      "event_no,id_no,count_no,sentence\n4,1,1,There's a note.\n4,1,2,\"Small, medium, large\"\n";
  std::string hintJa = "id_no,count_no,disp_no,sentence\n1,1,10,机を調べよう。\n";
  std::string hintEn = "id_no,count_no,sentence\n1,1,Check the desk.\n";

  // Copies the strings as they are at this moment, so a test has to spoil its table before it
  // calls this.
  engine::MemoryFileSystem files() const {
    engine::MemoryFileSystem f;
    f.add("CsvFile/ItemList.csv", itemJa);
    f.add("CsvFile/en/ItemList.csv", itemEn);
    f.add("CsvFile/SpeakList.csv", speakJa);
    f.add("CsvFile/en/SpeakList.csv", speakEn);
    f.add("CsvFile/HintList.csv", hintJa);
    f.add("CsvFile/en/HintList.csv", hintEn);
    return f;
  }
};

// Joins each fault into one string, so that a failed comparison prints readable text. The place is
// file:line:field; the field is empty when the whole line is at fault, as in
// "CsvFile/en/ItemList.csv:4: gives itemId 1 again", and the line is 0 when the file as a whole
// is.
std::vector<std::string> describe(const std::vector<TextFault>& faults) {
  std::vector<std::string> out;
  for (const TextFault& f : faults) {
    out.push_back(f.where() + " " + f.what);
  }
  return out;
}

TEST(Translations, CompleteTablesHaveNoFaults) {
  const engine::MemoryFileSystem files = Tables().files();
  const engine::Resources resources(files);
  EXPECT_EQ(describe(game::translations::checkTranslations(resources)), std::vector<std::string>{});
}

TEST(Translations, EachFaultNamesItsFileLineAndField) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything; all they change is
    // the Tables they are given.
    void (*spoil)(Tables&);
    std::vector<std::string> faults;
  };
  const Case cases[] = {
      {"an English line missing",
       [](Tables& t) { t.speakEn = "event_no,id_no,count_no,sentence\n4,1,1,There's a note.\n"; },
       {"CsvFile/SpeakList.csv:3:sentence no English line for event_no 4, id_no 1, count_no 2 "
        "in CsvFile/en/SpeakList.csv"}},
      {"an English line with no Japanese row",
       [](Tables& t) { t.hintEn += "2,1,Open the door.\n"; },
       {"CsvFile/en/HintList.csv:3:id_no no Japanese line for id_no 2, count_no 1 in "
        "CsvFile/HintList.csv"}},
      {"an empty English text",
       [](Tables& t) { t.itemEn = "itemId,name\n1,Small key\n2,\n"; },
       {"CsvFile/en/ItemList.csv:3:name the text is empty"}},
      {"an empty Japanese text",
       [](Tables& t) { t.hintJa = "id_no,count_no,disp_no,sentence\n1,1,10,\n"; },
       {"CsvFile/HintList.csv:2:sentence the text is empty"}},
      {"an English key that is not a number",
       [](Tables& t) { t.itemEn = "itemId,name\n1,Small key\nx2,Old note\n"; },
       {"CsvFile/ItemList.csv:3:name no English line for itemId 2 in CsvFile/en/ItemList.csv",
        "CsvFile/en/ItemList.csv:3:itemId 'x2' is not an integer"}},
      {"an English key given twice",
       [](Tables& t) { t.itemEn += "1,Tiny key\n"; },
       {"CsvFile/en/ItemList.csv:4: gives itemId 1 again (first on line 2)"}},
      {"an English line without its text field",
       [](Tables& t) { t.hintEn = "id_no,count_no,sentence\n1\n"; },
       {"CsvFile/HintList.csv:2:sentence no English line for id_no 1, count_no 1 in "
        "CsvFile/en/HintList.csv",
        "CsvFile/en/HintList.csv:2: has 1 fields, needs 3"}},
      {"an English header that names other columns",
       [](Tables& t) { t.hintEn = "id,count,text\n1,1,Check the desk.\n"; },
       {"CsvFile/en/HintList.csv:1: the header is 'id,count,text', not "
        "'id_no,count_no,sentence'"}},
      {"a Japanese row too short",
       [](Tables& t) { t.itemJa += "3,3\n"; },
       {"CsvFile/ItemList.csv:4: has 2 fields, needs 4"}},
      {"an empty English table",
       [](Tables& t) { t.speakEn.clear(); },
       {"CsvFile/SpeakList.csv:2:sentence no English line for event_no 4, id_no 1, count_no 1 "
        "in CsvFile/en/SpeakList.csv",
        "CsvFile/SpeakList.csv:3:sentence no English line for event_no 4, id_no 1, count_no 2 "
        "in CsvFile/en/SpeakList.csv",
        "CsvFile/en/SpeakList.csv:0: has no header line"}},
  };
  for (const Case& c : cases) {
    // Fresh tables for every case, so one case's damage does not reach the next.
    Tables tables;
    c.spoil(tables);
    const engine::MemoryFileSystem files = tables.files();
    const engine::Resources resources(files);
    EXPECT_EQ(describe(game::translations::checkTranslations(resources)), c.faults) << c.name;
  }
}

TEST(Translations, AMissingFileIsAFaultOfTheFileAsAWhole) {
  engine::MemoryFileSystem files = Tables().files();
  files.remove("CsvFile/en/HintList.csv");
  const engine::Resources resources(files);
  EXPECT_EQ(describe(game::translations::checkTranslations(resources)),
            std::vector<std::string>{"CsvFile/en/HintList.csv:0: not found"});
}

TEST(Translations, TheGamesOwnTablesAreComplete) {
  // The only case here that reads the resource folder from disk; the others build their files in
  // memory.
  const platform::PosixFileSystem files(MERIVANE_SOURCE_RESOURCES);
  const engine::Resources resources(files);
  // Each fault becomes a failure of its own, so a single run lists every line that needs work.
  for (const std::string& fault : describe(game::translations::checkTranslations(resources))) {
    ADD_FAILURE() << fault;
  }
}

TEST(Translations, EnglishManagersShowTheEnglishTextsWithTheJapaneseRowsOtherwise) {
  const engine::MemoryFileSystem files = Tables().files();
  const engine::Resources resources(files);
  engine::Diagnostics diagnostics;
  // The language given to the constructor picks the texts. The rows still come from the Japanese
  // table, and only the text field is replaced by the English line with the same key.
  game::EscapeItemDataManager items(resources, diagnostics, engine::SystemLanguage::English);
  game::EscapeSpeakDataManager speaks(resources, diagnostics, engine::SystemLanguage::English);
  game::EscapeHintDataManager hints(resources, diagnostics, engine::SystemLanguage::English);
  items.initList();
  speaks.initList();
  hints.initList();
  EXPECT_TRUE(diagnostics.entries().empty());
  // Stops the test here if the row is missing, since the next lines dereference it.
  ASSERT_NE(items.getItemData(2), nullptr);
  EXPECT_EQ(items.getItemData(2)->name, "Old note");
  EXPECT_EQ(items.getItemData(2)->imgNo, 2) << "the other columns stay the Japanese table's";
  const auto lines = speaks.getEventSpeakList(4, 1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]->sentence, "\"Small, medium, large\"") << "commas belong to the text";
  // The English table has no color_no column, so this 1 can only come from the Japanese row.
  EXPECT_EQ(lines[1]->color_no, 1);
  ASSERT_EQ(hints.getHintList(1).size(), 1u);
  EXPECT_EQ(hints.getHintList(1)[0]->sentence, "Check the desk.");

  // Japanese keeps the Japanese tables as they are.
  game::EscapeSpeakDataManager japanese(resources, diagnostics);
  // Built without a language argument, the manager shows the Japanese text although the English
  // file is there as well.
  japanese.initList();
  EXPECT_EQ(japanese.getEventSpeakList(4, 1)[1]->sentence, "「小・中・大」");
}

// The managers are milder than the check: a row without an English line is not dropped, so the
// game still has a name to show, in Japanese.
TEST(Translations, ARowWithoutEnglishKeepsItsTextAndIsReported) {
  Tables tables;
  tables.itemEn = "itemId,name\n1,Small key\n";
  const engine::MemoryFileSystem files = tables.files();
  const engine::Resources resources(files);
  engine::Diagnostics diagnostics;
  game::EscapeItemDataManager items(resources, diagnostics, engine::SystemLanguage::English);
  items.initList();
  EXPECT_EQ(items.getItemData(1)->name, "Small key");
  EXPECT_EQ(items.getItemData(2)->name, "古いメモ");
  // One entry for the one missing line; itemId 1 was matched and adds nothing. The place is the
  // English file without a line number, because the missing row has no line there, while
  // checkTranslations points at the Japanese row.
  ASSERT_EQ(diagnostics.entries().size(), 1u);
  EXPECT_EQ(diagnostics.entries()[0].where, "CsvFile/en/ItemList.csv");
  EXPECT_EQ(diagnostics.entries()[0].what,
            "no English line for itemId 2; the Japanese text is shown");
}

}  // namespace
