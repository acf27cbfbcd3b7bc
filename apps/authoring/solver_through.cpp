/*
 * Looks for one play from a new game to the wanted ending, going from save point to save point
 * rather than through all states at once. playThrough searches each stretch breadth first, and
 * throughMoves plays the moves of one state, queueing what it reaches until a move gives a new
 * save point or the ending. Nodes of all stretches stay in nodes_, linked by parent, so the final
 * node leads back to the new game.
 */
#include "apps/authoring/solver_search.h"

#include <deque>
#include <optional>
#include <set>
#include <unordered_set>
#include <vector>

namespace authoring::search {

namespace {

// The taps and clicks a play script makes.
std::size_t tapsIn(const std::string& play) {
  std::size_t taps = 0;
  // The newline and the space around each word let it count only as a command that opens a line:
  // "\ntap a\nclick b" gives 2.
  for (const char* command : {"\ntap ", "\nclick "}) {
    for (std::size_t at = play.find(command); at != std::string::npos;
         at = play.find(command, at + 1)) {
      ++taps;
    }
  }
  return taps;
}

}  // namespace

// Adds a node without looking for an equal one: the caller keeps repeats out through the stretch's
// seen keys, and a later stretch may place the same state again.
int Solver::placeThrough(GameState state, int parent, std::string text,
                         std::vector<std::string> lines) {
  for (int item : itemsPool_[state.items]) {
    coverage_.items.insert(item);
  }
  Node node;
  node.state = state;
  node.parent = parent;
  node.moveText = intern(std::move(text));
  node.lines = intern(std::move(lines));
  nodes_.push_back(std::move(node));
  return static_cast<int>(nodes_.size()) - 1;
}

Solver::Step Solver::throughMoves(int id, bool wantTrue, Stretch& stretch) {
  // A copy, so that it holds while placeThrough adds to nodes_.
  const GameState here = nodes_[id].state;
  if (!restore(here)) {
    fault("restore: state " + std::to_string(id) + ": " + restoreDifference_);
    return {};
  }
  const std::vector<Move> moves = movesOf(here);
  if (!moves.empty()) {
    noteHint(id, here.clearFlag);
  }
  bool first = true;
  for (const Move& move : moves) {
    // The move before has changed the game, so each further move needs the state put back; the
    // first uses the restore above.
    if (!first && !restore(here)) {
      fault("restore: state " + std::to_string(id) + ": " + restoreDifference_);
      break;
    }
    first = false;
    session_->takeLines();
    const std::string text = moveText(move);
    std::string refusal;
    std::vector<std::string> lines;
    const Outcome outcome = playMove(move, text, lines, refusal);
    if (outcome == Outcome::NormalEnding || outcome == Outcome::TrueEnding) {
      // The other ending is passed over and the search goes on: with wantTrue false, a TrueEnding
      // gives true != false and is skipped.
      if ((outcome == Outcome::TrueEnding) != wantTrue) {
        continue;
      }
      Node ending;
      ending.parent = id;
      ending.moveText = intern(text);
      ending.lines = intern(std::move(lines));
      ending.ending = true;
      nodes_.push_back(std::move(ending));
      return {static_cast<int>(nodes_.size()) - 1, true};
    }
    if (outcome != Outcome::Rest) {
      continue;
    }
    GameState after = capture();
    // The way to the normal ending keeps clear of the true ending's flag.
    if ((!wantTrue && after.trueFlag != 0) || !stretch.seen.insert(keyOf(after)).second) {
      // The insert both tests and marks the key, and a state ruled out by its flag is never
      // marked.
      continue;
    }
    const int to = placeThrough(after, id, text, std::move(lines));
    // A save point is a state whose saved lists differ from those at the start of every stretch so
    // far. Going back to older lists does not count, so the stretches cannot run in a circle.
    if (stretch.savedBefore.count(nodes_[to].state.savedLists) == 0) {
      return {to, false};
    }
    stretch.queue.push_back(to);
  }
  return {};
}

std::string Solver::playThrough(bool wantTrue, std::size_t limit, std::size_t& taps,
                                std::string& why) {
  if (std::string failed = startNewGame(); !failed.empty()) {
    why = "a new game does not start: " + failed;
    return {};
  }
  // Each stretch from one save point to the next is searched afresh: the way on may cross
  // places the stretch before passed through.
  Stretch stretch;
  int from = placeThrough(capture(), kNoNode, "new game", {});
  for (;;) {
    stretch.savedBefore.insert(nodes_[from].state.savedLists);
    stretch.seen = {keyOf(nodes_[from].state)};
    stretch.queue = {from};
    Step next;
    for (std::size_t explored = 0; !stretch.queue.empty() && next.node == kNoNode;) {
      const int id = stretch.queue.front();
      stretch.queue.pop_front();
      // The limit holds for each stretch by itself: with a limit of 2, the third state taken from
      // the queue ends the search unplayed.
      if (++explored > limit) {
        break;
      }
      next = throughMoves(id, wantTrue, stretch);
    }
    if (next.ending) {
      std::string play = playTo(
          next.node, "A way found from save point to save point (merivane --solve --through).");
      taps = tapsIn(play);
      return play;
    }
    if (next.node == kNoNode) {
      why = "no later save point or ending within " + std::to_string(limit) +
            " states of the save point after: " + *nodes_[from].moveText +
            (faults_.empty() ? std::string() : "; first fault: " + faults_.front());
      return {};
    }
    // The first save point found is final: the rest of the queue is dropped and no earlier choice
    // is tried again.
    from = next.node;
  }
}

}  // namespace authoring::search
