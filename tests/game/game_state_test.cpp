/*
 * Checks which parts of a running game feed its checksum and which do not. The first test pins
 * down the hash by itself, so a later failure points at the state text or at the game rather than
 * at the hash. The others start a GameWorld on map 1, alter one thing at a time through the game
 * screen, the record or the managers, and compare gameStateChecksum before and after.
 * gameStateText gives the readable form, which is printed when two runs disagree.
 */
#include "game/app/game_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/game_screen_test_support.h"

namespace {

using gamescreen_test::GameWorld;

TEST(GameState, Fnv1aMatchesItsPublishedValues) {
  const struct {
    const char* bytes;
    std::uint64_t hash;
  } cases[] = {
      {"", 0xcbf29ce484222325ull},
      {"a", 0xaf63dc4c8601ec8cull},
      {"foobar", 0x85944171f73967e8ull},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game::fnv1a64(c.bytes), c.hash) << '"' << c.bytes << '"';
  }
}

// The game screen's checksum of a fresh world on map 1, and the text behind it (one world at a
// time: the application root and the game screen are the world's only ones).
std::string freshGameChecksum(std::string& text) {
  // The world ends with this function and only strings leave it, which makes room for the caller's
  // next world.
  GameWorld t;
  t.startGame(1);
  text = game::gameStateText(t.world);
  return game::gameStateChecksum(t.world);
}

TEST(GameState, TwoRunsToTheSameStateHaveTheSameChecksum) {
  std::string firstText;
  std::string secondText;
  const std::string checksum = freshGameChecksum(firstText);
  EXPECT_EQ(checksum.size(), 16u);
  EXPECT_EQ(checksum.find_first_not_of("0123456789abcdef"), std::string::npos) << checksum;
  EXPECT_EQ(freshGameChecksum(secondText), checksum) << firstText << secondText;
  // Character 15 is the last of the sixteen hex digits and holds the lowest four bits, so it ties
  // the checksum to the hash of the text. A hash ending in 8c, for instance, gives c, or 12, on
  // both sides.
  EXPECT_EQ(game::fnv1a64(firstText) & 0xfu, std::stoull(checksum.substr(15), nullptr, 16));

  // Built once both helper worlds are gone. It must match them first, so that the comparison after
  // the changes starts from a known checksum.
  GameWorld t;
  t.startGame(1);
  ASSERT_EQ(game::gameStateChecksum(t.world), checksum);
  t.step(30);
  t.ui().nowPageNo = 2;
  EXPECT_EQ(game::gameStateChecksum(t.world), checksum)
      << "time passing and the bar's page decide nothing that can happen next";
}

// Each change of what decides the next moves changes the checksum, and undoing it restores it.
TEST(GameState, EveryPartOfTheStateChangesTheChecksum) {
  // The cases share this world, so each has to undo its change or the next one would start from an
  // altered game.
  GameWorld t;
  t.startGame(1);
  auto item = [&t](int id) { return t.root().escapeItemDataManager()->getItemData(id); };
  const int firstEvent = t.events().event_list.front()->eventNo;
  // The undo needs the state the event starts from, and the change picks a different one: 0
  // becomes 1, and anything else becomes 0.
  const int firstState = t.state(firstEvent);
  // Undo steps such as the camera's event 0 and map number 1 write literals, so they fit only a
  // fresh game on map 1; another starting value would fail the "undone" check.
  const struct {
    const char* what;
    std::function<void()> change;
    std::function<void()> undo;
  } cases[] = {
      {"game status", [&] { t.ui().setGameStatus(game::GameStatus::STAT_GAME_EVENT); },
       [&] { t.ui().setGameStatus(game::GameStatus::STAT_GAME_PLAY); }},
      {"person view flag", [&] { t.ui().openView().restore(true, t.ui().nowPersonNo()); },
       [&] { t.ui().openView().restore(false, t.ui().nowPersonNo()); }},
      {"person view number", [&] { t.ui().openView().restore(t.ui().nowPersonFlag(), 3); },
       [&] { t.ui().openView().restore(t.ui().nowPersonFlag(), 0); }},
      {"camera's return event", [&] { t.camera().re_eventNo = 7; },
       [&] { t.camera().re_eventNo = 0; }},
      {"camera's return count", [&] { t.camera().re_eventCount = 2; },
       [&] { t.camera().re_eventCount = 0; }},
      {"sequence buffer", [&] { t.map()->countEventStr += "1"; },
       [&] { t.map()->countEventStr.pop_back(); }},
      {"a carried item", [&] { t.ui().getItemList.push_back(item(1)); },
       [&] { t.ui().getItemList.pop_back(); }},
      {"the equipped item", [&] { t.ui().equipItemData = item(2); },
       [&] { t.ui().equipItemData = nullptr; }},
      {"map number", [&] { t.record().startMapNo = 2; }, [&] { t.record().startMapNo = 1; }},
      {"music number", [&] { ++t.record().nowBgmNo; }, [&] { --t.record().nowBgmNo; }},
      {"clear flag", [&] { t.record().clearFlag = 1; }, [&] { t.record().clearFlag = 0; }},
      {"true flag", [&] { t.record().trueFlag = 1; }, [&] { t.record().trueFlag = 0; }},
      {"an event's state", [&] { t.setState(firstEvent, firstState == 0 ? 1 : 0); },
       [&] { t.setState(firstEvent, firstState); }},
  };
  for (const auto& c : cases) {
    const std::string before = game::gameStateChecksum(t.world);
    c.change();
    EXPECT_NE(game::gameStateChecksum(t.world), before) << c.what;
    c.undo();
    EXPECT_EQ(game::gameStateChecksum(t.world), before) << c.what << " undone";
  }

  // The same two items are carried either way, so a checksum over a sorted or unordered list would
  // fail here.
  t.ui().getItemList = {item(1), item(2)};
  const std::string inPickUpOrder = game::gameStateChecksum(t.world);
  t.ui().getItemList = {item(2), item(1)};
  EXPECT_NE(game::gameStateChecksum(t.world), inPickUpOrder) << "the carried order counts";
  t.ui().getItemList.clear();

  const std::string oneScene = game::gameStateChecksum(t.world);
  t.world.loadScene("MessageScene", engine::LoadMode::Additive);
  t.step();
  EXPECT_NE(game::gameStateChecksum(t.world), oneScene) << "an overlay's scene loaded";
}

}  // namespace
