// The game's capture of its state: restored into a fresh world it captures the same, and two
// worlds that capture the same answer the same moves alike.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "apps/authoring/play_session.h"
#include "apps/authoring/solver.h"
#include "game/app/game_state.h"
#include "game/events/map_common_base.h"
#include "game/game_ui/game_ui_common.h"
#include "tests/support/content_copy.h"

namespace game {

// A capture in a failure message: its text.
void PrintTo(const GameStateCapture& state, std::ostream* out) {
  *out << gameStateText(state);
}

}  // namespace game

namespace {

using authoring::PlaySession;

/// Frames a move may take to come to rest.
constexpr long kRestFrames = 60 * 60;

/// How a move ended: at rest, at an ending, stuck, or refused by the game (an object that
/// takes taps but cannot be tapped, an item that cannot be equipped) with nothing done.
enum class End { AtRest, NormalEnding, TrueEnding, Stuck, Refused };

End endOf(PlaySession::Rest rest) {
  switch (rest) {
    case PlaySession::Rest::AtRest:
      return End::AtRest;
    case PlaySession::Rest::NormalEnding:
      return End::NormalEnding;
    case PlaySession::Rest::TrueEnding:
      return End::TrueEnding;
    case PlaySession::Rest::Stuck:
      return End::Stuck;
  }
  return End::Stuck;
}

/// A player's move: a tap on an event object of the open view (holding a carried item, or
/// none), or the back button.
struct Move {
  int object = -1;  ///< place in the map root's event list; -1 for the back button
  int item = 0;
  bool operator==(const Move&) const = default;
};

/// One game, played the way a player plays it.
class Player {
 public:
  explicit Player(const std::string& resources) : session_(resources, std::nullopt) {}

  engine::World& world() { return session_.world(); }
  game::GameStateCapture capture() { return game::captureGameState(session_.world()); }
  /// A frame (a scene loaded just now comes up in it), then on to rest.
  bool untilRest() {
    session_.frame();
    return session_.rest(kRestFrames) == PlaySession::Rest::AtRest;
  }

  /// From the home screen into a new game, at rest.
  bool newGame() {
    session_.frame();
    session_.frame();
    engine::GameObject* button = authoring::buttonBoundTo(session_.world(), "onBtn1");
    std::string why;
    return button != nullptr && session_.click(*button, why) && untilRest();
  }

  /// What can be done now: taps on the objects that take them, with each carried item
  /// equipped and with none, then the back button when it shows.
  std::vector<Move> moves() {
    const game::GameStateCapture state = capture();
    std::vector<Move> out;
    if (!state.screen) {
      return out;
    }
    for (std::size_t k = 0; k < state.screen->objects.size(); ++k) {
      if ((state.screen->objects[k] & 2) == 0) {
        continue;
      }
      out.push_back({static_cast<int>(k), 0});
      for (const int item : state.screen->items) {
        out.push_back({static_cast<int>(k), item});
      }
    }
    game::GameUICommon* ui = session_.screen();
    if (ui != nullptr && ui->moveBackBtn && ui->moveBackBtn->activeInHierarchy()) {
      out.push_back({-1, 0});
    }
    return out;
  }

  /// Makes the move and lets the game come to rest: how it ended.
  End play(const Move& move) {
    std::string why;
    game::GameUICommon* ui = session_.screen();
    game::MapCommonBase* map = session_.mapRoot();
    if (ui == nullptr || map == nullptr) {
      return End::Refused;
    }
    if (move.object < 0) {
      return session_.click(*ui->moveBackBtn, why) ? endOf(session_.rest(kRestFrames))
                                                   : End::Refused;
    }
    if (!equip(*ui, move.item)) {
      return End::Refused;
    }
    engine::GameObject* object = map->eventList[static_cast<std::size_t>(move.object)].get();
    if (object == nullptr || !session_.tap(*object, why)) {
      return End::Refused;
    }
    return endOf(session_.rest(kRestFrames));
  }

 private:
  // Equips `itemId` (0: takes off what is equipped) by the item bar's buttons.
  bool equip(game::GameUICommon& ui, int itemId) {
    std::string why;
    if (itemId == 0) {
      if (ui.equipItemData) {
        ui.barDispChange();
      }
      return true;
    }
    int index = -1;
    for (std::size_t i = 0; i < ui.getItemList.size(); ++i) {
      index = ui.getItemList[i]->itemId == itemId && index < 0 ? static_cast<int>(i) : index;
    }
    const int page = index / game::GameUICommon::itemWakuCount + 1;
    for (int guard = 0; index >= 0 && ui.nowPageNo != page && guard < 64; ++guard) {
      session_.click(*ui.r_arrow, why);
    }
    engine::GameObject* slots[] = {ui.item1.get(), ui.item2.get(), ui.item3.get(), ui.item4.get()};
    if (index < 0 || !session_.click(*slots[index % game::GameUICommon::itemWakuCount], why)) {
      return false;
    }
    return ui.equipItemData && ui.equipItemData->itemId == itemId;
  }

  PlaySession session_;
};

/// Random moves played from a state, and how each ended.
struct Answers {
  std::vector<Move> moves;
  std::vector<End> ends;
  std::vector<game::GameStateCapture> states;
};

/// Up to `length` moves chosen at random from what `player` offers, played one after another.
Answers playRandom(Player& player, std::mt19937& random, int length) {
  Answers answers;
  for (int step = 0; step < length; ++step) {
    const std::vector<Move> moves = player.moves();
    if (moves.empty()) {
      break;
    }
    answers.moves.push_back(moves[random() % moves.size()]);
    answers.ends.push_back(player.play(answers.moves.back()));
    answers.states.push_back(player.capture());
    if (answers.ends.back() != End::AtRest && answers.ends.back() != End::Refused) {
      break;
    }
  }
  return answers;
}

/// A fresh world (one that has started a new game) with `state` restored into it captures
/// `state`, and answers the moves of `answers` as the world `state` was met in did. The
/// application root and the game screen are one per process: no other world may be alive.
void expectFreshWorldAgrees(const std::string& resources, const game::GameStateCapture& state,
                            const Answers& answers, const std::string& where) {
  Player fresh(resources);
  ASSERT_TRUE(fresh.newGame()) << where;
  ASSERT_EQ(game::restoreGameState(fresh.world(), state, [&] { return fresh.untilRest(); }), "")
      << where;
  const game::GameStateCapture restored = fresh.capture();
  ASSERT_EQ(restored, state) << where << ": " << game::gameStateDifferences(restored, state);
  for (std::size_t i = 0; i < answers.moves.size(); ++i) {
    ASSERT_EQ(fresh.play(answers.moves[i]), answers.ends[i]) << where << ", move " << i;
    const game::GameStateCapture now = fresh.capture();
    ASSERT_EQ(now, answers.states[i])
        << where << ", move " << i << ": " << game::gameStateDifferences(now, answers.states[i]);
  }
}

// Every state of the starter game, as the solver set each up to play its moves: restored into
// a fresh world, it captures the same there; and two fresh worlds with it restored answer the
// same random moves alike.
TEST(GameStateCapture, EveryStateOfTheStarterGameRestoresIntoAFreshWorld) {
  const std::string resources = testcontent::starterDir();
  std::vector<game::GameStateCapture> states;
  authoring::SolveOptions options;
  options.resourcesDir = resources;
  options.stateSetUp = [&](const game::GameStateCapture& state) { states.push_back(state); };
  ASSERT_TRUE(authoring::solve(options).passed);
  ASSERT_GT(states.size(), 50u);
  std::mt19937 random(23);
  for (std::size_t i = 0; i < states.size(); ++i) {
    Answers answers;
    {
      Player first(resources);
      ASSERT_TRUE(first.newGame());
      ASSERT_EQ(game::restoreGameState(first.world(), states[i], [&] { return first.untilRest(); }),
                "");
      answers = playRandom(first, random, 6);
    }
    expectFreshWorldAgrees(resources, states[i], answers, "state " + std::to_string(i));
  }
}

// States of the shipped game met by seeded random play from a new game: each restored into a
// fresh world captures the same there, and answers the same random moves as the world it was
// met in.
TEST(GameStateCapture, RandomStatesOfTheShippedGameRestoreIntoAFreshWorld) {
  const std::string resources = MERIVANE_SOURCE_RESOURCES;
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    std::mt19937 random(seed);
    std::vector<std::pair<game::GameStateCapture, Answers>> met;
    {
      Player walker(resources);
      ASSERT_TRUE(walker.newGame());
      for (int stop = 0; stop < 6; ++stop) {
        const Answers walk = playRandom(walker, random, 30);
        ASSERT_EQ(walk.ends.size(), 30u) << "seed " << seed;
        met.push_back({walker.capture(), playRandom(walker, random, 8)});
      }
    }
    for (std::size_t i = 0; i < met.size(); ++i) {
      expectFreshWorldAgrees(resources, met[i].first, met[i].second,
                             "seed " + std::to_string(seed) + ", stop " + std::to_string(i));
    }
  }
}

}  // namespace
