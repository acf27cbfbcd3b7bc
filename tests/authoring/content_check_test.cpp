/*
 * Runs the full content check over intact content, which must give no fault, and over copies
 * broken in one way each, which must give a fault with the expected words. The broken cases are
 * tables of edits: a loop makes a fresh copy for each, applies the edit, builds the index over the
 * result and searches the faults. One table expects a fragment anywhere in the joined text, the
 * other wants the file and the complaint in the same fault. A last test reads the skeleton report
 * of the starter content, both as JSON and as the text made from it.
 */
#include "apps/authoring/content_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "apps/authoring/skeleton.h"
#include "tests/support/content_copy.h"

namespace {

using testcontent::ContentCopy;

// Puts each fault on a line of its own, for searching and for failure messages; without faults the
// result is an empty string.
std::string allFaults(const std::vector<authoring::Fault>& faults) {
  std::string text;
  for (const authoring::Fault& fault : faults) {
    text += fault.text() + "\n";
  }
  return text;
}

// The shipped game, and the starter game the faults below are made in.
TEST(ContentCheck, TheShippedAndTheStarterContentPass) {
  // The starter content has to pass for the broken cases to mean anything: a fault already present
  // there could satisfy an expectation without the edit.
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
  // A fragment of the message, in most cases opening with file, line and field. It may stop early
  // where the rest of the wording is of no interest, as after e_se99.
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
         // The row raises its chain flag but moves event 16 to no other state, so the row to
         // follow would be this one again.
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
         // A sound number becomes part of a file name: 99 in onSe asks for
         // MusicFile/EventSe/e_se99.
         c.replaceLine("CsvFile/EventList.csv", "1,0,",
                       "1,0,1,0,0,0.0,0.0,0,0,True,False,True,1,True,2,1,False,False,True,False,"
                       "False,99,0,1,drawer\n");
       },
       "CsvFile/EventList.csv:2:onSe: event 1 state 0: the sound MusicFile/EventSe/e_se99"},
      {"refusal sound of a row that refuses nothing",
       [](ContentCopy& c) {
         // The third field makes this a kind-1 row, so the 5 in noSe is a fault whether or not
         // that sound exists.
         c.replaceLine("CsvFile/EventList.csv", "1,0,",
                       "1,0,1,0,0,0.0,0.0,0,0,True,False,True,1,True,2,1,False,False,True,False,"
                       "False,1,5,1,drawer\n");
       },
       "CsvFile/EventList.csv:2:noSe: event 1 state 0: a refusal sound is played only by a "
       "kind-11 row"},
      {"refusal sound",
       [](ContentCopy& c) {
         // Here the row is of kind 11, which may have a refusal sound, so the check gets as far as
         // the file for number 98 and reports that instead.
         c.replaceLine("CsvFile/EventList.csv", "3,0,",
                       "3,0,11,1,1,0.0,0.0,0,0,True,False,True,1,False,0,0,False,False,True,True,"
                       "False,2,98,2,door\n");
       },
       "CsvFile/EventList.csv:7:noSe: event 3 state 0: the sound MusicFile/EventSe/e_se98"},
      {"change list",
       [](ContentCopy& c) {
         // The two lists are split at the dashes and belong together by place. Both have two
         // entries, so the 'x' is what is wrong and not a difference in length.
         c.replaceLine("CsvFile/EventList.csv", "1,0,",
                       "1,0,1,0,0,0.0,0.0,0,0,True,False,True,1,True,2-x,1-1,False,False,True,"
                       "False,False,1,0,1,drawer\n");
       },
       "CsvFile/EventList.csv:2:changeEventArray: event 1 state 0: 'x' is not a number"},
      {"dialogue",
       [](ContentCopy& c) {
         // Both lines of dialogue 69/1 have to go: with one left, the dialogue would still be in
         // the table and the event's idNo would find it.
         c.replaceLine("CsvFile/SpeakList.csv", "69,1,1,", "");
         c.replaceLine("CsvFile/SpeakList.csv", "69,1,2,", "");
       },
       "CsvFile/EventList.csv:33:idNo: event 69 state 0: dialogue 69/1 is not in the dialogue"},
      {"english line",
       [](ContentCopy& c) { c.replaceLine("CsvFile/en/SpeakList.csv", "69,1,2,", ""); },
       "CsvFile/SpeakList.csv:9:sentence: no English line for event_no 69, id_no 1, count_no 2"},
      {"missing camera state",
       [](ContentCopy& c) {
         // The scene edit takes out the first state of the component, M1GAct1. The fault is worded
         // from the side of event 8, which needs that state to open its view.
         c.editScene("GameScene", [](nlohmann::json& doc) {
           nlohmann::json& states = ContentCopy::object(doc, 2)["components"][1]["states"];
           states.erase(states.begin());
         });
       },
       "event 8 state 1: missing camera state M1GAct1"},
      {"camera return ending beside the map view's pose",
       [](ContentCopy& c) {
         // The clip has no rotation curve, and the message gives its turn as (0.00, 0.00, 0.00).
         // That leaves the position as the difference: (0, 1.4, -8.5) against the map view's (0,
         // 1, -10).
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
         // Paired by place, the lists send event 203 to state 3 and events 63, 64 and 65 to state
         // 4. This is what brings the door into the inserted state 3, whose row then leads on to
         // the clearing row, state 4.
         c.replaceLine("CsvFile/EventList.csv", "68,0,",
                       "68,0,7,0,0,0.0,0.0,0,0,True,False,True,1,True,203-63-64-65,3-4-4-4,False,"
                       "False,True,True,False,4,0,0,lamps\n");
         c.replaceLine("CsvFile/HintList.csv", "4,1,", "4,1,25,開いた扉から外へ出よう。\n");
       },
       "CsvFile/EventList.csv:30:hintNo: event 203 state 3 names hint 4 but the event leaves "
       "this state only on its way to the clearing"},
      {"own animation",
       [](ContentCopy& c) {
         // Erasing by index takes out the second state, Act1. The fault is placed at the event row
         // whose actionNo asks for the animation, not in the scene file that lost it.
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
         // The file must be removed first, since a directory cannot be created where a file of
         // that name exists. The path then exists but cannot be read as a table.
         std::filesystem::remove(c.dir() + "/CsvFile/SpeakList.csv");
         std::filesystem::create_directory(c.dir() + "/CsvFile/SpeakList.csv");
       },
       "CsvFile/SpeakList.csv: not a regular file; not read"},
  };
  for (const BrokenCase& broken : cases) {
    // A new copy for each case keeps an earlier edit from causing, or hiding, the fault looked for
    // now.
    ContentCopy content;
    broken.breakIt(content);
    authoring::ContentIndex index(content.dir());
    const std::string faults = allFaults(authoring::checkContent(index));
    EXPECT_NE(faults.find(broken.expected), std::string::npos)
        << broken.name << ": expected " << broken.expected << "\nin:\n"
        << faults;
  }
}

// Every scene the code loads by name, the tap mark's prefab and clip, the ending's atlas, every
// sound file and the sounds the code plays by name: each broken the ways a file breaks, each
// named by the loader the game uses, as the game would name it on loading it.
TEST(ContentCheck, LoadsEverythingTheGameLoadsAndNamesEachFault) {
  using Edit = std::function<void(nlohmann::json&)>;
  // Pairs a fragment of the expected message with the edit that provokes it; every scene in the
  // list further down gets each of these edits.
  const std::pair<const char*, Edit> sceneFaults[] = {
      {"the parents form a cycle",
       [](nlohmann::json& doc) {
         // Objects 0 and 1 become each other's parent, so following the parents from either one
         // never reaches a root.
         doc["objects"][0]["parent"] = doc["objects"][1]["id"];
         doc["objects"][1]["parent"] = doc["objects"][0]["id"];
       }},
      {"the id is used by another object of this file",
       [](nlohmann::json& doc) { doc["objects"][1]["id"] = doc["objects"][0]["id"]; }},
      {"unknown component type",
       [](nlohmann::json& doc) {
         doc["objects"][0]["components"].push_back({{"type", "NoSuchComponent"}});
       }},
      {"expected",  // a field of the wrong type: the first number or flag of a component
       [](nlohmann::json& doc) {
         // Changes a single field and then returns out of all three loops. The "type" key is left
         // alone because altering it would give the unknown component fault instead.
         for (nlohmann::json& object : doc["objects"]) {
           for (nlohmann::json& component : object["components"]) {
             for (auto& [key, value] : component.items()) {
               if (key != "type" && (value.is_number() || value.is_boolean())) {
                 value = "not the right type";
                 return;
               }
             }
           }
         }
       }},
  };
  // Each named on one line: the file, then what is wrong with it.
  struct Case {
    std::string name;
    std::function<void(ContentCopy&)> breakIt;
    std::string file;
    // May be empty where the exact complaint doesn't matter: any fault that starts with the file
    // then counts.
    std::string what;
  };
  std::vector<Case> cases;
  // Nine scenes with two file faults and four edits each make 54 cases; the 11 single files added
  // below bring the total to 65.
  for (const char* scene : {"MessageScene", "MessageStoryScene", "AlertScene", "HintScene",
                            "HintAlertScene", "EndScene", "InfoScene", "HomeScene", "GameScene"}) {
    const std::string file = std::string("Scenes/") + scene + ".json";
    // The lambda holds its own copy of the file name, because it runs long after this loop's
    // string is gone.
    cases.push_back({file + " missing",
                     [file](ContentCopy& c) { std::filesystem::remove(c.dir() + "/" + file); },
                     file, "scene \"" + std::string(scene) + "\" not found"});
    cases.push_back({file + " not JSON",
                     [file](ContentCopy& c) { c.write(file, "{\"objects\": ["); }, file,
                     "not valid JSON"});
    for (const auto& [what, edit] : sceneFaults) {
      // The init-capture copies the edit out of the structured binding, so the stored case does
      // not depend on the loop's variables. The scene name is a pointer to a string literal and
      // stays valid.
      cases.push_back({file + ": " + what,
                       [scene, edit = edit](ContentCopy& c) { c.editScene(scene, edit); }, file,
                       what});
    }
  }
  const Case files[] = {
      {"tap mark prefab missing",
       [](ContentCopy& c) { std::filesystem::remove(c.dir() + "/Prefabs/TouchMark.json"); },
       "Prefabs/TouchMark", "not found"},
      {"tap mark prefab not JSON", [](ContentCopy& c) { c.write("Prefabs/TouchMark.json", "{"); },
       "Prefabs/TouchMark.json", "not valid JSON"},
      {"tap mark clip", [](ContentCopy& c) { c.write("Anim/TouchMark/Touch.json", "{\"x\": "); },
       "Anim/TouchMark/Touch.json", ""},
      {"ending atlas picture",
       [](ContentCopy& c) { c.write("Sprite/EndSpriteAtlas.png", "garbage"); },
       "Sprite/EndSpriteAtlas.png", ""},
      {"ending atlas missing",
       [](ContentCopy& c) { std::filesystem::remove(c.dir() + "/Sprite/EndSpriteAtlas.png"); },
       "Sprite/EndSpriteAtlas.png", ""},
      {"effect sound garbage",
       [](ContentCopy& c) { c.write("MusicFile/EventSe/e_se1.wav", "garbage garbage garbage"); },
       "MusicFile/EventSe/e_se1.wav", "not a RIFF WAVE file"},
      {"effect sound cut off",
       [](ContentCopy& c) {
         // The first 2000 bytes keep the RIFF header, so the file still counts as a WAVE file and
         // the fault is the data chunk that declares more than is left.
         c.write("MusicFile/EventSe/e_se2.wav",
                 c.read("MusicFile/EventSe/e_se2.wav").substr(0, 2000));
       },
       "MusicFile/EventSe/e_se2.wav", "the 'data' chunk declares"},
      {"menu sound a folder",
       [](ContentCopy& c) {
         // The folder takes the sound's exact name, yet must count as no sound at all. The
         // expected path has no extension, unlike that of a sound file that is found but damaged.
         std::filesystem::remove(c.dir() + "/MusicFile/MenuSe/menu2.wav");
         std::filesystem::create_directory(c.dir() + "/MusicFile/MenuSe/menu2.wav");
       },
       "MusicFile/MenuSe/menu2", "no sound file"},
      {"menu sound missing",
       [](ContentCopy& c) { std::filesystem::remove(c.dir() + "/MusicFile/MenuSe/menu4.wav"); },
       "MusicFile/MenuSe/menu4", "no sound file"},
      {"music cut off",
       [](ContentCopy& c) {
         c.write("MusicFile/Bgm/ha_bgm2.ogg", c.read("MusicFile/Bgm/ha_bgm2.ogg").substr(0, 5000));
       },
       "MusicFile/Bgm/ha_bgm2.ogg", "truncated page"},
      {"a text's font",
       [](ContentCopy& c) {
         c.editScene("AlertScene", [](nlohmann::json& doc) {
           ContentCopy::object(doc, 4)["components"][0]["font"] = "NoSuchFont";
         });
       },
       "Scenes/AlertScene.json:AlertCanvas/Panel/AlertText:Text.font", "font \"NoSuchFont\""},
  };
  cases.insert(cases.end(), std::begin(files), std::end(files));
  for (const Case& broken : cases) {
    ContentCopy content;
    broken.breakIt(content);
    authoring::ContentIndex index(content.dir());
    bool named = false;
    for (const authoring::Fault& fault : authoring::checkContent(index)) {
      const std::string text = fault.text();
      // Both parts must be in one fault; in joined text the file could come from one and the
      // complaint from another. The rfind at 0 tests for a prefix, and the second search starts
      // behind it, so that words in the path cannot match: for Scenes/AlertScene.json it starts at
      // character 22. An empty complaint is found right there, which leaves the prefix to decide.
      named = named || (text.rfind(broken.file, 0) == 0 &&
                        text.find(broken.what, broken.file.size()) != std::string::npos);
    }
    // The loop above keeps no fault text, so a failed case is broken and checked a second time,
    // just to list what was found.
    if (!named) {
      ContentCopy again;
      broken.breakIt(again);
      authoring::ContentIndex shown(again.dir());
      ADD_FAILURE() << broken.name << ": no fault of " << broken.file << " saying '" << broken.what
                    << "' in:\n"
                    << allFaults(authoring::checkContent(shown));
    }
  }
}

TEST(Skeleton, ReportsWhatTheCodeReservesBesideWhatTheContentGives) {
  authoring::ContentIndex index(testcontent::starterDir());
  const nlohmann::json report = authoring::skeletonReport(index);
  // An assertion rather than an expectation, because places 0, 9 and 12 are read next and indexing
  // a const JSON array does not check the range.
  ASSERT_EQ(report["maps"].size(), 16u);
  const nlohmann::json& map1 = report["maps"][0];
  EXPECT_EQ(map1["back"], nullptr);
  EXPECT_EQ(report["maps"][9]["ambient"], 0.0f);
  EXPECT_EQ(report["maps"][12]["back"], 15);
  // Stays false when event 8 is not listed at all, so a missing event fails the test just as a
  // wrong entry does.
  bool deskStaged = false;
  for (const nlohmann::json& e : map1["events"]) {
    if (e["event"] == 8) {
      deskStaged = e["entries"][0]["content"] == "staged" &&
                   e["returns"][0]["content"] == "on the game camera";
    }
  }
  EXPECT_TRUE(deskStaged) << map1.dump(1);
  // The gaps are searched as one dumped string, so their order and number are free. Dumping
  // escapes double quotes, which the phrases looked for do not contain.
  const std::string gaps = report["gaps"].dump();
  // The starter content stages the study's door with the clearing of map 14 and uses reserved
  // numbers for other things.
  EXPECT_NE(gaps.find("event 203 state 4: camera state M14EAct3 is for map 14, but the event's "
                      "object is on map 2"),
            std::string::npos)
      << gaps;
  EXPECT_NE(gaps.find("event 64 state 0: the event table has its rows without actionEventFlag"),
            std::string::npos);
  // The text is made from the report already checked above, so these searches test the wording and
  // not the gathering of the data.
  const std::string text = authoring::skeletonText(report);
  EXPECT_NE(text.find("Map 10 (no scene; sky skybox10"), std::string::npos);
  EXPECT_NE(text.find("reward of switch puzzle 63 (3 digits)"), std::string::npos);
}

}  // namespace
