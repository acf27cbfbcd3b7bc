// The message and hint overlays over the game screen, played through taps.

#include <gtest/gtest.h>

#include "engine/ui.h"
#include "game/core/defines_common.h"
#include "game/messages/hint_common.h"
#include "game/messages/message_scene_common.h"
#include "tests/game/game_screen_test_support.h"

namespace {

using game::MessageSceneCommon;
using gamescreen_test::GameWorld;

// Rows handed to MessageWorld follow this column order: "18,0,2,2,1,second" is event 18, message
// id 0, second line, colour 2, background 1.
constexpr const char* kSpeakHeader = "event_no,id_no,count_no,color_no,back_img_no,sentence\n";

// The game on map 2, whose note (event 18, state 1) is a story message (id 0) that goes on to
// state 2 after its message.
struct MessageWorld : GameWorld {
  // The base class has already built the root by now, so a replaced table has to be read again
  // with initList, and before the game starts. With no rows given, the file and the loaded list
  // stay as GameWorld left them.
  explicit MessageWorld(const std::string& speakRows = "") {
    if (!speakRows.empty()) {
      files.add("CsvFile/SpeakList.csv", std::string(kSpeakHeader) + speakRows);
      root().escapeSpeakDataManager()->initList();
    }
    startGame(2);
  }
  // Null means that no overlay is open, which is how the tests see that one has closed. shown()
  // dereferences the result, so it may be called only while an overlay exists.
  MessageSceneCommon* overlay() {
    std::vector<MessageSceneCommon*> found;
    world.findComponents(found);
    return found.empty() ? nullptr : found.front();
  }
  // The part typed so far; dispMessage holds the whole line from its first frame.
  std::string shown() { return overlay()->mesBox->text; }
  bool visible(const char* path) { return world.findObject(path)->activeSelf(); }
};

// count_no decides the order, not the place in the table. Colour 1 gives (0, 230, 255), 2 gives
// (0, 255, 0) and 0 gives white; background 0 shows MesBack1 and 1 shows MesBack2.
TEST(MessageOverlay, TypesThreeLinesInOrderWithTheirColoursAndBackgrounds) {
  // Stored as lines 2, 1, 3.
  MessageWorld t(
      "18,0,2,2,1,second\n"
      "18,0,1,1,0,あいうえおかきくけこ\n"
      "18,0,3,0,0,third\n");
  t.tap("Map2/Note");
  ASSERT_NE(t.overlay(), nullptr);
  EXPECT_EQ(t.world.loadedScenes().back().name, "MessageStoryScene");
  EXPECT_EQ(t.status(), 1);
  // The tap's release frame was the first typing frame; ten characters take 22 in all.
  t.step(20);
  EXPECT_FALSE(t.overlay()->mesDispFlag);
  EXPECT_EQ(t.shown(), "あいうえおかきくけこ");
  t.step(1);
  EXPECT_TRUE(t.overlay()->mesDispFlag) << "complete after 2n + 2 frames";
  EXPECT_EQ(t.overlay()->mesBox->color(), MessageSceneCommon::rgb(0, 230, 255));
  EXPECT_TRUE(t.visible("MessageCanvas/MesBack1"));
  EXPECT_FALSE(t.visible("MessageCanvas/MesBack2"));

  t.click("MessageCanvas/TapArea");
  EXPECT_EQ(t.overlay()->mesIndex, 1);
  EXPECT_EQ(t.overlay()->dispMessage, "second");
  EXPECT_EQ(t.overlay()->mesBox->color(), MessageSceneCommon::rgb(0, 255, 0));
  EXPECT_FALSE(t.visible("MessageCanvas/MesBack1")) << "line 2 shows the second background";
  EXPECT_TRUE(t.visible("MessageCanvas/MesBack2"));
  t.click("MessageCanvas/TapArea");
  EXPECT_EQ(t.overlay()->mesIndex, 1) << "still typing line 2";
  // Six characters need 2 x 6 + 2 = 14 frames; "third" below needs 12.
  t.step(14);
  t.click("MessageCanvas/TapArea");
  EXPECT_EQ(t.overlay()->dispMessage, "third");
  EXPECT_EQ(t.overlay()->mesBox->color(), MessageSceneCommon::rgb(255, 255, 255));
  EXPECT_TRUE(t.visible("MessageCanvas/MesBack1"));
  t.step(12);
  EXPECT_EQ(t.state(18), 1) << "the event waits for the message";
  t.click("MessageCanvas/TapArea");
  EXPECT_EQ(t.overlay(), nullptr);
  EXPECT_EQ(t.status(), 0);
  EXPECT_EQ(t.state(18), 2) << "a message event goes on after its message";
}

TEST(MessageOverlay, AMessageOrUseEventOnlySpeaksAndAMissingMessageHasItsOwnLine) {
  MessageWorld t;
  // A reference into the live event data, so these edits change what the next tap on the note
  // does.
  game::EscapeEventData& row = *t.events().getEventDataSaveFlag(18);
  row.eventStatus = game::DefinesCommon::MAIN_EVENT_MES_USEITEM;
  row.idNo = 77;  // no carried item has this use
  row.id2No = 5;  // and message 5 has no lines
  t.tap("Map2/Note");
  ASSERT_NE(t.overlay(), nullptr);
  EXPECT_EQ(t.world.loadedScenes().back().name, "MessageScene");
  EXPECT_EQ(t.overlay()->dispMessage, MessageSceneCommon::kNoTextLine.japanese);
  EXPECT_EQ(t.overlay()->mesBox->color(), MessageSceneCommon::rgb(255, 255, 255));
  // Enough for a line of up to 14 characters (2 x 14 + 2), so one tap closes the overlay.
  t.step(30);
  t.click("MessageCanvas/TapArea");
  EXPECT_EQ(t.overlay(), nullptr);
  EXPECT_EQ(t.status(), 0);
  EXPECT_EQ(t.state(18), 1) << "the event does not go on";
}

// Typing counts UTF-16 units, and this character takes two. Unit k is added on frame 2k: the first
// character on frame 2, half of the pair on frame 4, the whole pair on frame 6. The half must not
// reach the text box as broken text.
TEST(MessageOverlay, ACharacterOutsideTheBasicPlaneAppearsWhole) {
  MessageWorld t("18,0,1,0,0,鍵\xF0\x9F\x94\x91\n");
  t.tap("Map2/Note");  // one typing frame: nothing yet
  t.step(1);
  EXPECT_EQ(t.shown(), "鍵");
  t.step(2);
  EXPECT_EQ(t.shown(), "鍵") << "the first unit of the pair shows nothing";
  t.step(2);
  EXPECT_EQ(t.shown(), "鍵\xF0\x9F\x94\x91");
}

struct HintWorld : GameWorld {
  // Unlike MessageWorld, this replaces the table even for empty rows, which leaves a header alone
  // and so no hints.
  explicit HintWorld(const std::string& hintRows) {
    files.add("CsvFile/HintList.csv", "id_no,count_no,disp_no,sentence\n" + hintRows);
    root().escapeHintDataManager()->initList();
    startGame(2);
  }
  game::HintCommon* overlay() {
    std::vector<game::HintCommon*> found;
    world.findComponents(found);
    return found.empty() ? nullptr : found.front();
  }
};

TEST(HintOverlay, TypesTheChosenHintAndClosesBackToPlay) {
  HintWorld t("7,2,1,二行目\n7,1,1,一行目\n");
  // The hint is chosen through the event's hintNo, so this has to be set before the hint scene
  // loads and picks its lines.
  t.events().getEventDataSaveFlag(18)->hintNo = 7;
  // Additive keeps the map underneath, and the load takes effect in the step that follows.
  t.world.loadScene("HintScene", engine::LoadMode::Additive);
  t.step();
  ASSERT_NE(t.overlay(), nullptr);
  EXPECT_EQ(t.status(), 1);
  EXPECT_EQ(t.overlay()->dispMessage, "一行目");
  t.click("HintCanvas/TapArea");
  EXPECT_EQ(t.overlay()->mesIndex, 0) << "ignored while typing";
  t.step(10);
  t.click("HintCanvas/TapArea");
  EXPECT_EQ(t.overlay()->dispMessage, "二行目");
  t.step(10);
  t.click("HintCanvas/TapArea");
  EXPECT_EQ(t.overlay(), nullptr);
  EXPECT_EQ(t.status(), 0);
  EXPECT_EQ(t.state(18), 1) << "a hint changes no progress";
}

TEST(HintOverlay, NoFittingHintShowsItsOwnLine) {
  // The table has a hint 7, but no event is given that number here, so the overlay's list holds
  // the fallback line alone.
  HintWorld t("7,1,1,一行目\n");
  t.world.loadScene("HintScene", engine::LoadMode::Additive);
  t.step();
  ASSERT_NE(t.overlay(), nullptr);
  EXPECT_EQ(t.overlay()->dispMessage, game::HintCommon::kNoHintLine.japanese);
  EXPECT_EQ(t.overlay()->hint_text_list.size(), 1u);
}

TEST(HintAlert, NoAndYesWithoutAnAdvertisementGoBackToPlay) {
  for (const char* button : {"HintAlertCanvas/Panel/NoBtn", "HintAlertCanvas/Panel/YesBtn"}) {
    // A fresh world for each button, so that the second pass does not start from what the first
    // one left.
    HintWorld t("");
    t.ui().onHintBtn();
    t.step();
    EXPECT_EQ(t.world.loadedScenes().back().name, "HintAlertScene") << button;
    EXPECT_EQ(t.status(), 1);
    t.click(button);
    t.step();
    EXPECT_EQ(t.status(), 0) << button;
    // The latest scene comes last in the list, so a hint scene opened on top of the map would show
    // up here.
    EXPECT_EQ(t.world.loadedScenes().back().name, "Map2Scene") << button << ": no hint follows";
  }
}

}  // namespace
