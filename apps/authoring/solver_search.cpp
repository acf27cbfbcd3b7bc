#include "apps/authoring/solver_search.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <numeric>
#include <optional>
#include <unordered_set>
#include <vector>

#include "apps/authoring/content_index.h"
#include "game/content/escape_event_data_manager.h"
#include "game/content/escape_hint_data_manager.h"
#include "game/events/event_sprite_common.h"
#include "game/root/my_app_common.h"

namespace authoring::search {

void Solver::newSession(const std::optional<std::string>& stored) {
  if (session_) {
    for (const std::string& sound : session_->audio().heard()) {
      sounds_.insert(sound);
    }
    faultsOfSession();
  }
  session_.reset();
  // Nearly every move loads a map, and every continue starts a session: each scene, clip and
  // sound is read and parsed once.
  session_ = std::make_unique<PlaySession>(options_.resourcesDir, stored, parsed_);
  session_->onMessage = [this](int eventNo, int idNo) {
    coverage_.messages.insert({eventNo, idNo});
  };
  session_->onFault = [this](const std::string& text) { fault(text); };
  if (game::MyAppCommon* root = session_->root()) {
    root->progressObserver = &watcher_;
  }
}

int Solver::addNode(GameState state, int parent, std::string moveText,
                    std::vector<std::string> lines, bool& added) {
  // The state goes in as a node of its own, and out again when the index has its key already.
  const std::size_t hash = KeyWords{}(keyOf(state));
  const int id = static_cast<int>(nodes_.size());
  Node node;
  node.state = state;
  node.parent = parent;
  nodes_.push_back(std::move(node));
  keyHashes_.resize(nodes_.size());
  keyHashes_[id] = hash;
  auto [at, inserted] = index_.insert(id);
  if (!inserted) {
    nodes_.pop_back();
    added = false;
    return *at;
  }
  added = true;
  nodes_[id].moveText = intern(std::move(moveText));
  nodes_[id].lines = intern(std::move(lines));
  for (int item : itemsPool_[nodes_[id].state.items]) {
    coverage_.items.insert(item);
  }
  return id;
}

void Solver::link(int from, int to, int lists) {
  // The state's first move since `storesWritten` last took its moves in.
  const std::size_t seen =
      static_cast<std::size_t>(from) < edgesSeen_.size() ? edgesSeen_[from] : 0;
  if (nodes_[from].next.size() == seen) {
    linkedSince_.push_back(from);
  }
  nodes_[from].next.push_back(to);
  nodes_[from].nextLists.push_back(lists);
}

void Solver::noteHint(int id, int clearFlag) {
  game::MyAppCommon* root = session_->root();
  game::EscapeEventDataManager* table = events();
  game::EscapeHintDataManager* hints = root ? root->escapeHintDataManager() : nullptr;
  if (table == nullptr || hints == nullptr) {
    return;
  }
  auto candidates = table->getEventDataHintList();
  const int chosen = hints->getHintNo(candidates, clearFlag);
  bool usable = chosen != 0 && !hints->getHintList(chosen).empty();
  if (usable) {
    coverage_.hints.insert(chosen);
    // The hint must point at something the player can do: an event naming it whose row takes
    // taps.
    bool actionable = false;
    for (const auto& row : candidates) {
      const bool names = row->hintNo == chosen || (chosen == 46 && row->hintNo == 39);
      if (names && row->eventStatus != D::MAIN_EVENT_NON &&
          row->eventStatus != D::MAIN_EVENT_SCRIPTEVENT &&
          row->eventStatus != D::MAIN_EVENT_START) {
        actionable = true;
      }
    }
    usable = actionable;
  }
  if (!usable) {
    hintless_.push_back(id);
  }
}

Solver::Expansion Solver::simulate(int id, const GameState& state) {
  Expansion expansion;
  expansion.id = id;
  if (!restore(state)) {
    ++restoreMismatches_;
    fault("restore: state " + std::to_string(id) +
          " could not be set up directly: " + restoreDifference_);
    return expansion;
  }
  if (options_.stateSetUp && !workersStarted_) {
    options_.stateSetUp(game::captureGameState(session_->world()));
  }
  session_->takeLines();
  const GameState here = state;
  const Key hereKey = keyOf(here);
  std::vector<Move> moves = movesOf(here);
  if (!moves.empty()) {
    noteHint(id, here.clearFlag);
  }
  bool first = true;
  for (const Move& move : moves) {
    if (!first && !restore(here)) {
      ++restoreMismatches_;
      fault("restore: state " + std::to_string(id) +
            " could not be set up again: " + restoreDifference_);
      break;
    }
    first = false;
    session_->takeLines();
    MoveResult result = simulateMove(move, moveText(move), id);
    noteIfSilent(id, here, move, moves, result);
    if (move.kind == MoveKind::Tap && result.outcome == Outcome::Rest &&
        keyOf(result.state) == hereKey) {
      engine::GameObject* object = eventObject(move.object);
      auto* sprite = object ? object->getComponent<game::EventSpriteCommon>() : nullptr;
      if (sprite != nullptr && inertEvents_.count(sprite->myEventNo) != 0) {
        result.inertEvent = sprite->myEventNo;
        result.move = move;
      }
    }
    expansion.results.push_back(std::move(result));
  }
  return expansion;
}

void Solver::noteIfSilent(int id, const GameState& here, const Move& move,
                          const std::vector<Move>& moves, const MoveResult& result) {
  const GameState& after = result.state;
  if (move.kind != MoveKind::Tap || result.outcome != Outcome::Rest ||
      std::tie(after.scenes, after.map, after.person, after.personNo, after.cameraEvent,
               after.cameraCount, after.rows, after.items, after.buffer, after.bgm, after.clearFlag,
               after.trueFlag, after.objects) !=
          std::tie(here.scenes, here.map, here.person, here.personNo, here.cameraEvent,
                   here.cameraCount, here.rows, here.items, here.buffer, here.bgm, here.clearFlag,
                   here.trueFlag, here.objects) ||
      after.cameraPosition != here.cameraPosition || after.cameraRotation != here.cameraRotation ||
      tapWatch_.perceived(*session_, result.lines)) {
    return;
  }
  const engine::GameObject* object = eventObject(move.object);
  const game::EscapeEventData* row = currentRowOf(move.object);
  if (object == nullptr || row == nullptr) {
    return;
  }
  SilentTap tap;
  tap.map = here.map;
  tap.view = here.person ? here.personNo : 0;
  tap.eventNo = row->eventNo;
  tap.eventState = row->eventCount;
  tap.item = move.itemId;
  // Where the row does not read the equipped item, the tap with none stands for every item.
  tap.anyItem = move.itemId == 0 && !itemsPool_[here.items].empty() &&
                std::none_of(moves.begin(), moves.end(), [&](const Move& m) {
                  return m.kind == MoveKind::Tap && m.object == move.object && m.itemId != 0;
                });
  tap.object = engine::World::pathOf(*object);
  silentTaps_.note(tap, id);
}

Solver::MoveResult Solver::simulateMove(const Move& move, const std::string& text, int from) {
  MoveResult result;
  result.text = text;
  // A blank record in the store before the move shows every write it makes, even one of the
  // text a sibling move wrote: the lists the text stands for depend on the state before.
  session_->store().setString(kSaveKey, std::string());
  std::string refusal;
  result.outcome =
      playMove(move, text + " (from state " + std::to_string(from) + ")", result.lines, refusal);
  if (result.outcome == Outcome::Refused) {
    fault("move refused: " + text + ": " + refusal);
    result.refusal = std::move(refusal);
    return result;
  }
  // The record is read back here, where the move was played: in a worker, beside the others.
  if (const std::optional<std::string> text = session_->store().getString(kSaveKey);
      text && !text->empty()) {
    result.written = readWritten(*text);
  }
  if (result.outcome == Outcome::Rest) {
    result.state = capture();
  }
  return result;
}

int Solver::rowIn(const GameState& state, int eventNo) const {
  if (game::EscapeEventDataManager* table = events()) {
    for (const std::uint16_t row : rowsPool_[state.rows]) {
      if (row < table->event_list.size() && table->event_list[row]->eventNo == eventNo) {
        return row;
      }
    }
  }
  return -1;
}

void Solver::takeIn(Expansion expansion) {
  const int id = expansion.id;
  nodes_[id].expanded = true;
  for (MoveResult& result : expansion.results) {
    ++moves_;
    if (result.inertEvent != 0) {
      // The tap played the row the state keeps; the row it shows now is played later, once.
      if (const int kept = rowIn(nodes_[id].state, result.inertEvent); kept >= 0) {
        playedInertRows_.insert(kept);
      }
      const int shown = rowIn(result.state, result.inertEvent);
      if (shown >= 0 && playedInertRows_.count(shown) == 0) {
        replays_.push_back({id, result.inertEvent, shown, result.move, result.text});
      }
    }
    if (result.outcome == Outcome::Refused) {
      // The first state each refusal is met in, with the way there, for the report.
      if (refused_.size() < 20 && refusedSeen_.insert(result.text + result.refusal).second) {
        refused_.push_back({{"move", result.text}, {"why", result.refusal}, {"from", movesTo(id)}});
      }
      continue;
    }
    if (result.outcome == Outcome::NormalEnding || result.outcome == Outcome::TrueEnding) {
      const int end = result.outcome == Outcome::TrueEnding ? kTrueEnd : kNormalEnd;
      link(id, end, placeholderLists_);
      Node ending;
      ending.parent = id;
      ending.moveText = intern(result.text);
      ending.lines = intern(std::move(result.lines));
      const int endId = static_cast<int>(nodes_.size());
      nodes_.push_back(std::move(ending));
      nodes_[endId].expanded = true;
      nodes_[endId].ending = true;
      // The first way found to an ending is the shortest: states are met in breadth order.
      int& first = end == kTrueEnd ? trueEndNode_ : normalEndNode_;
      if (first == kNoNode) {
        first = endId;
      }
      if (result.written) {
        noteWrite(id, id, *result.written);
      }
      continue;
    }
    if (result.outcome == Outcome::Stuck) {
      link(id, kStuckEnd, placeholderLists_);
      stuck_.push_back({{"move", result.text}, {"from", movesTo(id)}});
      continue;
    }
    bool added = false;
    const int lists = result.state.savedLists;
    const int to = addNode(result.state, id, result.text, std::move(result.lines), added);
    link(id, to, lists);
    if (result.written) {
      noteWrite(id, to, *result.written);
    }
  }
}

int Solver::currentRowOfEvent(int eventNo) const {
  if (game::EscapeEventDataManager* table = events()) {
    for (std::size_t i = 0; i < table->event_list.size(); ++i) {
      const auto& row = table->event_list[i];
      if (row->eventNo == eventNo && row->saveFlag) {
        return static_cast<int>(i);
      }
    }
  }
  return -1;
}

void Solver::playInertRows(const Replay& replay) {
  if (playedInertRows_.count(replay.row) != 0) {
    return;  // an earlier replay played it
  }
  const GameState here = nodes_[replay.id].state;
  const Key hereKey = keyOf(here);
  if (!restore(here)) {
    ++restoreMismatches_;
    fault("restore: state " + std::to_string(replay.id) +
          " could not be set up again: " + restoreDifference_);
    return;
  }
  session_->takeLines();
  // The tap that left the state as it was, once more, then on while the event shows rows not
  // yet played: any state keyed alike stands for all of its rows.
  MoveResult tap = simulateMove(replay.move, replay.text, replay.id);
  if (tap.outcome != Outcome::Rest || keyOf(tap.state) != hereKey) {
    fault("a tap on inert event " + std::to_string(replay.eventNo) +
          " no longer leaves the state as it was: " + replay.text);
    return;
  }
  Expansion expansion;
  expansion.id = replay.id;
  for (;;) {
    const int row = currentRowOfEvent(replay.eventNo);
    if (row < 0 || !playedInertRows_.insert(row).second) {
      break;
    }
    MoveResult result = simulateMove(replay.move, replay.text + " again", replay.id);
    const bool stays = result.outcome == Outcome::Rest && keyOf(result.state) == hereKey;
    if (stays) {
      ++moves_;
      continue;
    }
    // Where the rows lead elsewhere, the graph takes the move in (an ending reached this way
    // is met by the tap from the state the event's rows lead to).
    if (result.outcome != Outcome::NormalEnding && result.outcome != Outcome::TrueEnding) {
      expansion.results.push_back(std::move(result));
    }
    break;
  }
  takeIn(std::move(expansion));
}

void Solver::simulateAll(const std::vector<int>& ids,
                         const std::function<void(Expansion)>& takeInOrder) {
  if (jobsFor(ids.size()) <= 1) {
    for (int id : ids) {
      takeInOrder(simulate(id, nodes_[id].state));
    }
    return;
  }
  if (!workersStarted_) {
    startWorkers();
  }
  simulateInWorkers(ids, takeInOrder);
}

std::optional<GameState> Solver::continueFrom(const std::string& text, std::size_t number) {
  newSession(text);
  session_->frame();
  session_->frame();
  std::string why;
  engine::GameObject* resume = buttonBoundTo(session_->world(), "onBtn2");
  if (resume == nullptr || !session_->click(*resume, why) || rest() != Outcome::Rest) {
    fault("save point " + std::to_string(number) + ": continuing does not come to rest");
    return std::nullopt;
  }
  session_->takeLines();
  return capture();
}

void Solver::explore(std::vector<int> level) {
  // Breadth first, level by level, so the first way found to anything is a shortest one; within
  // a level the states of one map go together, which spares loading maps back and forth. The
  // order depends on nothing but the states, so any number of processes finds the same graph.
  while (!level.empty()) {
    std::stable_sort(level.begin(), level.end(),
                     [&](int a, int b) { return nodes_[a].state.map < nodes_[b].state.map; });
    // Each state once, in the order met: a state met again in its own level is expanded there.
    std::vector<int> open;
    std::unordered_set<int> listed;
    for (int id : level) {
      if (!nodes_[id].expanded && listed.insert(id).second) {
        open.push_back(id);
      }
    }
    std::vector<int> next;
    for (std::size_t at = 0, batch = 0; at < open.size(); at += batch) {
      if (nodes_.size() >= options_.maxStates ||
          (options_.stop != nullptr && options_.stop->load())) {
        truncated_ = true;
        return;
      }
      // No more states than the limit leaves room for, so a run cut short stops near it.
      batch = std::min(kBatch, options_.maxStates - nodes_.size());
      const std::vector<int> part(
          open.begin() + static_cast<std::ptrdiff_t>(at),
          open.begin() + static_cast<std::ptrdiff_t>(std::min(open.size(), at + batch)));
      simulateAll(part, [&](Expansion expansion) {
        const int id = expansion.id;
        takeIn(std::move(expansion));
        for (int to : nodes_[id].next) {
          if (to >= 0 && !nodes_[to].expanded) {
            next.push_back(to);
          }
        }
      });
      std::vector<Replay> replays;
      replays.swap(replays_);
      for (const Replay& replay : replays) {
        playInertRows(replay);
      }
      for (const Replay& replay : replays) {
        for (int to : nodes_[replay.id].next) {
          if (to >= 0 && !nodes_[to].expanded) {
            next.push_back(to);
          }
        }
      }
      const std::size_t before = expanded_;
      expanded_ += part.size();
      if (options_.progress && before / 1000 != expanded_ / 1000) {
        options_.progress(nodes_.size(), moves_);
      }
    }
    level.swap(next);
  }
}

std::string Solver::startNewGame() {
  newSession(std::nullopt);
  // The home screen, then a new game, the way a player starts one.
  session_->frame();
  session_->frame();
  engine::GameObject* newGame = buttonBoundTo(session_->world(), "onBtn1");
  std::string why;
  if (newGame == nullptr || !session_->click(*newGame, why)) {
    faultsOfSession();
    return "the home screen has no new game button to press: " + why;
  }
  if (rest() != Outcome::Rest) {
    faultsOfSession();
    return "a new game does not come to rest on a map";
  }
  prefix_ = session_->takeLines();
  faultsOfSession();
  if (game::EscapeEventDataManager* table = events(); table != nullptr && options_.reduce) {
    inertEvents_ = findInertEvents(*table);
    canonical_ = {canonicalRows(*table, inertEvents_), itemOrderDecidesNothing()};
  } else if (table != nullptr) {
    canonical_.rows.resize(table->event_list.size());
    std::iota(canonical_.rows.begin(), canonical_.rows.end(), std::uint16_t{0});
  }
  return {};
}

SolveResult Solver::run() {
  if (std::string why = startNewGame(); !why.empty()) {
    SolveResult result;
    result.report = {{"error", why}, {"faults", faults_}};
    return result;
  }
  followLists_ = true;
  placeholderLists_ = listsId({-2, kPlaceholderItem});
  bool added = false;
  GameState first = capture();
  const int firstLists = first.savedLists;
  const int start = addNode(first, kNoNode, "new game", {}, added);
  starts_.push_back({start, firstLists});
  explore({start});
  return verdict(start, continueStores());
}

std::map<std::size_t, int> Solver::continueStores() {
  // Every store the game can write, continued through the home screen's continue button; the
  // states explored from there may write further ones.
  std::map<std::size_t, int> continued;
  for (std::size_t done = 0; !truncated_;) {
    if (options_.stop != nullptr && options_.stop->load()) {
      truncated_ = true;
      break;
    }
    for (const Store& store : storesWritten()) {
      if (saveIdentities_.insert({store.header, store.canonicalLists}).second) {
        saves_.push_back(store);
      }
    }
    if (done == saves_.size()) {
      break;
    }
    // The new stores continued at once, then explored together.
    const std::size_t from = done;
    const std::vector<std::optional<GameState>> resumed = continueAll(from);
    std::vector<int> level;
    for (std::size_t i = 0; i < resumed.size(); ++i, ++done) {
      if (!resumed[i]) {
        continue;
      }
      const GameState& state = *resumed[i];
      const int lists = state.savedLists;
      bool added = false;
      const int at = addNode(state, saves_[done].at, "continue from the save point", {}, added);
      starts_.push_back({at, lists});
      continued[done] = at;
      level.push_back(at);
    }
    // The session is on the home screen of the last store continued here: back to the game.
    if (!reachGameScreen()) {
      fault("the game screen does not come back after continuing the save points");
      break;
    }
    explore(level);
    if (options_.progress) {
      options_.progress(nodes_.size(), moves_);
    }
  }
  return continued;
}
}  // namespace authoring::search
