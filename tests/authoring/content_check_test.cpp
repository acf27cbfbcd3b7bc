#include "apps/authoring/content_check.h"

#include <gtest/gtest.h>

#include "apps/authoring/skeleton.h"
#include "tests/support/content_copy.h"

namespace {

using testcontent::ContentCopy;

std::string allFaults(const std::vector<authoring::Fault>& faults) {
  std::string text;
  for (const authoring::Fault& fault : faults) {
    text += fault.text() + "\n";
  }
  return text;
}

// The shipped game, and the starter game the faults below are made in.
TEST(ContentCheck, TheShippedAndTheStarterContentPass) {
  for (const std::string& dir :
       {std::string(MERIVANE_SOURCE_RESOURCES), testcontent::starterDir()}) {
    authoring::ContentIndex index(dir);
    const std::vector<authoring::Fault> faults = authoring::checkContent(index);
    EXPECT_TRUE(faults.empty()) << dir << "\n" << allFaults(faults);
  }
}

struct BrokenCase {
  const char* name;
  std::function<void(ContentCopy&)> breakIt;
  const char* expected;
};

TEST(ContentCheck, EachFaultIsNamedByFileLineAndField) {
  const BrokenCase cases[] = {
      {"item",
       [](ContentCopy& c) {
         c.replaceLine("CsvFile/EventList.csv", "2,1,",
                       "2,1,3,9,0,0.0,0.0,0,0,True,False,True,2,False,0,0,False,False,False,True,"
                       "False,1,0,1,key\n");
       },
       "CsvFile/EventList.csv:5:idNo: event 2 state 1: item 9 is not in the item table"},
      {"chaining row",
       [](ContentCopy& c) {
         c.replaceLine("CsvFile/EventList.csv", "16,1,",
                       "16,1,6,2,0,0.0,0.0,0,0,True,False,False,0,False,0,0,False,True,False,"
                       "False,False,9,0,0,key\n");
       },
       "CsvFile/EventList.csv:45:nextEventFlag: event 16 state 1 chains into itself"},
      {"hint",
       [](ContentCopy& c) {
         c.replaceLine("CsvFile/EventList.csv", "1,0,",
                       "1,0,1,0,0,0.0,0.0,0,0,True,False,True,1,True,2,1,False,False,True,False,"
                       "False,1,0,77,drawer\n");
       },
       "CsvFile/EventList.csv:2:hintNo: event 1 state 0: hint 77 is not in the hint table"},
      {"sound",
       [](ContentCopy& c) {
         c.replaceLine("CsvFile/EventList.csv", "1,0,",
                       "1,0,1,0,0,0.0,0.0,0,0,True,False,True,1,True,2,1,False,False,True,False,"
                       "False,99,0,1,drawer\n");
       },
       "CsvFile/EventList.csv:2:onSe: event 1 state 0: the sound MusicFile/EventSe/e_se99"},
      {"refusal sound of a row that refuses nothing",
       [](ContentCopy& c) {
         c.replaceLine("CsvFile/EventList.csv", "1,0,",
                       "1,0,1,0,0,0.0,0.0,0,0,True,False,True,1,True,2,1,False,False,True,False,"
                       "False,1,5,1,drawer\n");
       },
       "CsvFile/EventList.csv:2:noSe: event 1 state 0: a refusal sound is played only by a "
       "kind-11 row"},
      {"refusal sound",
       [](ContentCopy& c) {
         c.replaceLine("CsvFile/EventList.csv", "3,0,",
                       "3,0,11,1,1,0.0,0.0,0,0,True,False,True,1,False,0,0,False,False,True,True,"
                       "False,2,98,2,door\n");
       },
       "CsvFile/EventList.csv:7:noSe: event 3 state 0: the sound MusicFile/EventSe/e_se98"},
      {"change list",
       [](ContentCopy& c) {
         c.replaceLine("CsvFile/EventList.csv", "1,0,",
                       "1,0,1,0,0,0.0,0.0,0,0,True,False,True,1,True,2-x,1-1,False,False,True,"
                       "False,False,1,0,1,drawer\n");
       },
       "CsvFile/EventList.csv:2:changeEventArray: event 1 state 0: 'x' is not a number"},
      {"dialogue",
       [](ContentCopy& c) {
         c.replaceLine("CsvFile/SpeakList.csv", "69,1,1,", "");
         c.replaceLine("CsvFile/SpeakList.csv", "69,1,2,", "");
       },
       "CsvFile/EventList.csv:33:idNo: event 69 state 0: dialogue 69/1 is not in the dialogue"},
      {"english line",
       [](ContentCopy& c) { c.replaceLine("CsvFile/en/SpeakList.csv", "69,1,2,", ""); },
       "CsvFile/SpeakList.csv:9:sentence: no English line for event_no 69, id_no 1, count_no 2"},
      {"missing camera state",
       [](ContentCopy& c) {
         c.editScene("GameScene", [](nlohmann::json& doc) {
           nlohmann::json& states = ContentCopy::object(doc, 2)["components"][1]["states"];
           states.erase(states.begin());
         });
       },
       "event 8 state 1: missing camera state M1GAct1"},
      {"camera return ending beside the map view's pose",
       [](ContentCopy& c) {
         c.write("Anim/Camera/M1RAct1.json",
                 R"({"duration":0.8,"curves":[{"property":"position","keys":[{"t":0,"v":[0,1,-6]},)"
                 R"({"t":0.8,"v":[0,1.4,-8.5]}]}]})");
       },
       "Anim/Camera/M1RAct1.json: the return M1RAct1 (event 8) ends at (0.00, 1.40, -8.50) "
       "turned (0.00, 0.00, 0.00), not where the game camera sees every map view from, (0.00, "
       "1.00, -10.00)"},
      {"hint kept to the end",
       [](ContentCopy& c) {
         // The open drawer, which nothing closes again, points at the drawer for good.
         c.replaceLine("CsvFile/EventList.csv", "1,1,",
                       "1,1,0,0,0,0.0,0.0,1,0,True,False,False,0,False,0,0,False,False,False,"
                       "False,False,0,0,1,open\n");
       },
       "CsvFile/EventList.csv:3:hintNo: event 1 state 1 names hint 1 but the event never leaves "
       "this state"},
      {"hint kept to the clearing",
       [](ContentCopy& c) {
         // The study door is tapped once more before it clears the game, and its hint was
         // put in front of the lamps'.
         c.replaceLine("CsvFile/EventList.csv", "203,4,",
                       "203,3,1,0,0,0.0,0.0,1,0,True,False,True,4,False,0,0,False,False,False,"
                       "False,False,3,0,4,door\n"
                       "203,4,1,0,0,0.0,0.0,1,0,True,True,False,0,False,0,0,False,False,False,"
                       "False,True,3,0,0,open\n");
         c.replaceLine("CsvFile/EventList.csv", "68,0,",
                       "68,0,7,0,0,0.0,0.0,0,0,True,False,True,1,True,203-63-64-65,3-4-4-4,False,"
                       "False,True,True,False,4,0,0,lamps\n");
         c.replaceLine("CsvFile/HintList.csv", "4,1,", "4,1,25,開いた扉から外へ出よう。\n");
       },
       "CsvFile/EventList.csv:30:hintNo: event 203 state 3 names hint 4 but the event leaves "
       "this state only on its way to the clearing"},
      {"own animation",
       [](ContentCopy& c) {
         c.editScene("Map1Scene", [](nlohmann::json& doc) {
           ContentCopy::object(doc, 10)["components"][2]["states"].erase(1);
         });
       },
       "CsvFile/EventList.csv:3:actionNo: event 1 state 1: Map1/Drawer (map 1) has no animation "
       "state Act1"},
      {"empty table", [](ContentCopy& c) { c.write("CsvFile/HintList.csv", ""); },
       "CsvFile/HintList.csv: no header line; the table is empty"},
      {"not a file",
       [](ContentCopy& c) {
         std::filesystem::remove(c.dir() + "/CsvFile/SpeakList.csv");
         std::filesystem::create_directory(c.dir() + "/CsvFile/SpeakList.csv");
       },
       "CsvFile/SpeakList.csv: not a regular file; not read"},
  };
  for (const BrokenCase& broken : cases) {
    ContentCopy content;
    broken.breakIt(content);
    authoring::ContentIndex index(content.dir());
    const std::string faults = allFaults(authoring::checkContent(index));
    EXPECT_NE(faults.find(broken.expected), std::string::npos)
        << broken.name << ": expected " << broken.expected << "\nin:\n"
        << faults;
  }
}

TEST(Skeleton, ReportsWhatTheCodeReservesBesideWhatTheContentGives) {
  authoring::ContentIndex index(testcontent::starterDir());
  const nlohmann::json report = authoring::skeletonReport(index);
  ASSERT_EQ(report["maps"].size(), 16u);
  const nlohmann::json& map1 = report["maps"][0];
  EXPECT_EQ(map1["back"], nullptr);
  EXPECT_EQ(report["maps"][9]["ambient"], 0.0f);
  EXPECT_EQ(report["maps"][12]["back"], 15);
  bool deskStaged = false;
  for (const nlohmann::json& e : map1["events"]) {
    if (e["event"] == 8) {
      deskStaged = e["entries"][0]["content"] == "staged" &&
                   e["returns"][0]["content"] == "on the game camera";
    }
  }
  EXPECT_TRUE(deskStaged) << map1.dump(1);
  const std::string gaps = report["gaps"].dump();
  // The starter content stages the study's door with the clearing of map 14 and uses reserved
  // numbers for other things.
  EXPECT_NE(gaps.find("event 203 state 4: camera state M14EAct3 is for map 14, but the event's "
                      "object is on map 2"),
            std::string::npos)
      << gaps;
  EXPECT_NE(gaps.find("event 64 state 0: the event table has its rows without actionEventFlag"),
            std::string::npos);
  const std::string text = authoring::skeletonText(report);
  EXPECT_NE(text.find("Map 10 (no scene; sky skybox10"), std::string::npos);
  EXPECT_NE(text.find("reward of switch puzzle 63 (3 digits)"), std::string::npos);
}

}  // namespace
