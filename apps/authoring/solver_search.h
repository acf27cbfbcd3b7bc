#pragma once

// The solver's parts, shared by the files of its roles: the state and its identity
// (solver_state.cpp, solver_reductions.cpp), the moves (solver_moves.cpp), the exploration
// (solver_search.cpp, solver_stores.cpp), the processes that play states beside it
// (solver_workers.cpp), the report (solver_report.cpp) and the play through
// (solver_through.cpp).

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <sys/types.h>

#include <nlohmann/json.hpp>

#include "apps/authoring/play_session.h"
#include "apps/authoring/silent_taps.h"
#include "apps/authoring/solver.h"
#include "engine/diagnostics.h"
#include "engine/math.h"
#include "game/app/game_state.h"
#include "game/content/escape_event_data.h"
#include "game/core/defines_common.h"
#include "game/core/game_save_data.h"
#include "game/core/progress_observer.h"

namespace cereal {
class BinaryInputArchive;
class BinaryOutputArchive;
}  // namespace cereal

namespace game {
class EscapeEventDataManager;
class GameSaveData;
}  // namespace game

namespace authoring::search {

using D = game::DefinesCommon;

constexpr const char* kSaveKey = "gameSaveData";
/// The item of the placeholder lists: no item has a number below 1.
constexpr std::int32_t kPlaceholderItem = -1;

/// What the solver's identity of a state leaves out (see `GameState::key`).
struct Canonical {
  /// A row index for every row of the event table: the row that stands for it.
  std::vector<std::uint16_t> rows;
  /// Whether the carried items count as a set. The bar shows them in the order picked up, and
  /// the player finds an item by its picture; the order decides what happens only when two
  /// different items share a use number, where using one takes the last picked up of them.
  bool itemsAsSet = false;
};

/// Values kept once each and named by their number: the states of a game share most of their
/// rows, objects, items and buffers, which a state holds by number.
template <class T>
class Pool {
 public:
  std::uint32_t id(const T& value) {
    // Most values are met again: looked up before a copy is made.
    if (auto found = ids_.find(value); found != ids_.end()) {
      return found->second;
    }
    auto at = ids_.emplace(value, static_cast<std::uint32_t>(values_.size())).first;
    values_.push_back(&at->first);
    return at->second;
  }
  const T& operator[](std::uint32_t id) const { return *values_[id]; }
  std::size_t size() const { return values_.size(); }
  /// Forgets the values numbered `size` and above.
  void truncate(std::size_t size) {
    while (values_.size() > size) {
      ids_.erase(ids_.find(*values_.back()));
      values_.pop_back();
    }
  }

 private:
  struct Hash {
    std::size_t operator()(const T& value) const {
      return std::hash<std::string_view>{}(
          std::string_view(reinterpret_cast<const char*>(value.data()),
                           value.size() * sizeof(typename T::value_type)));
    }
  };
  std::unordered_map<T, std::uint32_t, Hash> ids_;
  std::vector<const T*> values_;
};

using Rows = std::vector<std::uint16_t>;
using Items = std::vector<int>;
using Objects = std::vector<std::uint8_t>;

/// Lists of values kept once each, as pieces of `kPiece` values that are kept once each too:
/// the states of a game differ in a few rows, and its saved lists in a few pairs, so most of
/// their pieces are the same.
template <class Value>
class PiecedPool {
 public:
  using List = std::vector<Value>;
  static constexpr std::size_t kPiece = 16;

  std::uint32_t id(const List& values) {
    // A list: its length, then its pieces; the last piece filled up with zeros.
    std::vector<std::uint32_t> list{static_cast<std::uint32_t>(values.size())};
    list.reserve(1 + (values.size() + kPiece - 1) / kPiece);
    for (std::size_t at = 0; at < values.size(); at += kPiece) {
      Piece piece{};
      std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(at),
                  std::min(kPiece, values.size() - at), piece.begin());
      list.push_back(pieces_.id(piece));
    }
    return lists_.id(list);
  }
  List operator[](std::uint32_t id) const {
    const std::vector<std::uint32_t>& list = lists_[id];
    List values;
    values.reserve(list.front());
    for (std::size_t k = 1; k < list.size(); ++k) {
      const Piece& piece = pieces_[list[k]];
      const std::size_t take = std::min(kPiece, list.front() - values.size());
      values.insert(values.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(take));
    }
    return values;
  }
  struct Size {
    std::size_t pieces = 0;
    std::size_t lists = 0;
  };
  Size size() const { return {pieces_.size(), lists_.size()}; }
  void truncate(const Size& size) {
    lists_.truncate(size.lists);
    pieces_.truncate(size.pieces);
  }

 private:
  using Piece = std::array<Value, kPiece>;
  Pool<Piece> pieces_;
  Pool<std::vector<std::uint32_t>> lists_;
};

/// What decides what can happen next (see `solve`), with the vectors by their numbers in the
/// solver's pools.
struct GameState {
  /// The loaded scenes, by their number in the solver's table of scene lists.
  int scenes = 0;
  int map = 0;
  bool person = false;
  int personNo = 0;
  int cameraEvent = 0;
  int cameraCount = 0;
  /// The camera's pose, exactly: it decides what a tap can reach.
  engine::Vec3 cameraPosition;
  engine::Quat cameraRotation;
  /// The table index of every current row.
  std::uint32_t rows = 0;
  /// The carried items in pick-up order.
  std::uint32_t items = 0;
  /// The sequence buffer, kept on a map with a sequence puzzle only.
  std::uint32_t buffer = 0;
  int bgm = 0;
  int clearFlag = 0;
  int trueFlag = 0;
  /// The saved record's lists as of the last save point, by their number in the solver's table
  /// of lists. Nothing in play reads them: the back button and the clearing write them to the
  /// store as they are, and only a later continue reads them back. So the exploration leaves
  /// them out of a state's identity and follows them along the moves instead (see
  /// `Solver::storesWritten`); there a state holds the lists its last move refreshed, or the
  /// solver's placeholder when the move left them as they were.
  int savedLists = 0;
  /// Per object of the map's event list: 1 when it is active, 2 when a collider takes taps.
  std::uint32_t objects = 0;
};

/// A state's identity (see `Solver::keyOf`), in words: compared and hashed as they stand.
using Key = std::array<std::uint32_t, 17>;

struct KeyWords {
  std::size_t operator()(const Key& key) const {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(key.data()), sizeof key));
  }
};

/// The events some rule of the code reads the state of (see solver_reductions.cpp).
std::set<int> eventsTheCodeReads();
/// The events whose row matters to nothing but their own next tap.
std::set<int> findInertEvents(const game::EscapeEventDataManager& table);
/// The row each row of the table is keyed as.
std::vector<std::uint16_t> canonicalRows(const game::EscapeEventDataManager& table,
                                         const std::set<int>& inert);

enum class MoveKind { Tap, Back, SwitchAnswer, SwitchWrong, SequenceAnswer, SequenceWrong };

struct Move {
  MoveKind kind = MoveKind::Tap;
  /// The object's place in the map root's event list (taps).
  int object = -1;
  /// The item equipped for the tap; 0 for none.
  int itemId = 0;
  /// The puzzle: the event of switch 1, or the map of a sequence.
  int puzzle = 0;
};

/// How a move ended.
enum class Outcome { Rest, NormalEnding, TrueEnding, Stuck, Refused };

constexpr int kNoNode = -1;
/// States expanded at most between two looks at the number of states: the same batches
/// whatever the number of processes, so that an exploration cut short is cut at the same place.
constexpr std::size_t kBatch = 1024;
/// States a process of the solver plays at least, each time it is started.
constexpr std::size_t kStatesPerJob = 16;
/// States a process takes at a time.
constexpr std::size_t kNeighbours = 8;

struct Node {
  GameState state;
  int parent = kNoNode;
  /// The move's name and the script lines it played, kept once in the solver's pools: most
  /// moves are the same taps from many states.
  const std::string* moveText = nullptr;
  const std::vector<std::string>* lines = nullptr;
  /// Successors: node ids, or the virtual ends below.
  std::vector<int> next;
  /// For each successor: the saved lists the move left (the placeholder when it left them as
  /// they were before it).
  std::vector<int> nextLists;
  bool expanded = false;
  /// The node stands for reaching an ending; its moves are the way there.
  bool ending = false;
};

constexpr int kNormalEnd = -10;
constexpr int kTrueEnd = -11;
constexpr int kStuckEnd = -12;

struct Coverage {
  std::set<std::pair<int, int>> actions;
  std::set<std::pair<int, int>> returns;
  std::set<int> backMaps;
  std::set<int> puzzles;
  std::set<std::pair<int, int>> messages;
  std::set<int> hints;
  std::set<int> items;
};

class Watcher final : public game::ProgressObserver {
 public:
  explicit Watcher(Coverage& coverage) : coverage_(coverage) {}
  void actionStarted(int eventNo, int eventCount, bool scripted) override {
    if (scripted) {
      coverage_.actions.insert({eventNo, eventCount});
    }
  }
  void puzzleSolved(int rewardEventNo) override { coverage_.puzzles.insert(rewardEventNo); }

 private:
  Coverage& coverage_;
};

/// A record a move wrote to the store, as read back where the move was played: its map, music
/// and flags, and its lists (see `Solver::listsOf`), or why it cannot be read.
struct Written {
  std::string error;
  std::array<int, 4> header{};
  /// The record holds the solver's placeholder lists: the move left them as they were.
  bool placeholder = false;
  std::vector<std::int32_t> lists;

  template <class Archive>
  void serialize(Archive& archive) {
    archive(error, header, placeholder, lists);
  }
};

/// What a move is called in reports and plays.
std::string describeMove(const Move& move, const std::string& objectPath);

class Solver {
 public:
  explicit Solver(const SolveOptions& options) : options_(options), watcher_(coverage_) {}
  ~Solver() { stopWorkers(); }
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

  SolveResult run();
  /// From the home screen into a new game, the solver's tables set up for it: empty, or why
  /// not.
  std::string startNewGame();
  /// Continues every store the moves found can write, and explores from each, until no new
  /// one is found: the node each store's continue came to, by the store's place in `saves_`.
  std::map<std::size_t, int> continueStores();
  /// Which states can still reach each ending, and which were never expanded.
  struct Reach {
    std::vector<char> toNormal;
    std::vector<char> toTrue;
    std::vector<int> open;
    std::vector<char> toOpen;
  };
  Reach reach() const;
  void reportDeadEnds(const Reach& reach, nlohmann::json& report) const;
  void reportSavePoints(const Reach& reach, const std::map<std::size_t, int>& continued,
                        nlohmann::json& report) const;
  /// The report of the exploration from node `start`.
  SolveResult verdict(int start, const std::map<std::size_t, int>& continued);
  /// A play from a new game to an ending (the true one when `wantTrue`), found greedily: from
  /// each save point, breadth first to the nearest state saved anew, then on from there. Empty
  /// (with `why`) when a save point leads to no further one within `limit` states.
  std::string playThrough(bool wantTrue, std::size_t limit, std::size_t& taps, std::string& why);
  /// A stretch of `playThrough` from one save point: the lists saved at the save points so far,
  /// the states met and the states still to play.
  struct Stretch {
    std::set<int> savedBefore;
    std::unordered_set<Key, KeyWords> seen;
    std::deque<int> queue;
  };
  /// What the moves of a state in a stretch came to: a state saved anew or an ending (its
  /// node), or neither.
  struct Step {
    int node = kNoNode;
    bool ending = false;
  };
  Step throughMoves(int id, bool wantTrue, Stretch& stretch);
  int placeThrough(GameState state, int parent, std::string text, std::vector<std::string> lines);
  /// The states, faults and coverage of what `playThrough` played.
  nlohmann::json throughReport() {
    return {{"states", nodes_.size()},
            {"faults", faults_},
            {"hintlessCount", hintless_.size()},
            {"coverage", coverageReport()}};
  }

 private:
  // The session and its parts.
  void newSession(const std::optional<std::string>& stored);
  game::EscapeEventDataManager* events() const;
  /// Whether no two different items share a use number (see `Canonical::itemsAsSet`).
  bool itemOrderDecidesNothing() const;
  game::GameSaveData* record() const;

  // States.
  /// The state's identity: the rows of inert events all read as their event's first row (see
  /// `canonicalRows`), the saved lists and the sequence buffer are left out (a sequence is
  /// entered whole, so what the buffer holds before does not change what can follow) and,
  /// where the items' order decides nothing, the items count as a set: states that differ only
  /// there have the same future in play.
  Key keyOf(const GameState& state) const;
  /// The number in the pool of rows `id` as keyed (see `canonicalRows`).
  std::uint32_t keyedRows(std::uint32_t id) const;
  GameState capture();
  /// The solver's form of a capture: the lists and scenes by their numbers in its tables.
  GameState fromCapture(const game::GameStateCapture& capture);
  /// The capture a state stands for, with the saved lists `lists`.
  game::GameStateCapture toCapture(const GameState& state, int lists) const;
  int scenesId(const std::vector<std::string>& scenes);
  bool restore(const GameState& state);
  bool reachGameScreen();

  // Moves.
  std::vector<Move> movesOf(const GameState& state);
  /// The moves of a sequence puzzle whose answer is known: the answer and a wrong entry, once
  /// its keys are out.
  void addSequenceMoves(const GameState& state, const Objects& objects, std::vector<Move>& moves);
  Outcome apply(const Move& move, std::string& refusal);
  Outcome rest();
  bool equip(int itemId, std::string& why);
  bool tapObject(int index, std::string& why);
  Outcome enterSwitches(int puzzle, bool wrong, std::string& why);
  Outcome enterSequence(int mapNo, bool wrong, std::string& why);
  engine::GameObject* eventObject(int index) const;
  const game::EscapeEventData* currentRowOf(int index) const;

  // The exploration.
  int addNode(GameState state, int parent, std::string moveText, std::vector<std::string> lines,
              bool& added);
  /// Breadth first from the states of `level`.
  void explore(std::vector<int> level);
  /// What a move from a state came to.
  struct MoveResult {
    std::string text;
    Outcome outcome = Outcome::Refused;
    /// The state at rest after it.
    GameState state;
    std::vector<std::string> lines;
    /// The record the move wrote to the store, if it wrote one.
    std::optional<Written> written;
    /// Why the game refused the move, when it did.
    std::string refusal;
    /// A tap on an inert event that left the state as it was: the event and the tap, to be
    /// played again (see `playInertRows`).
    int inertEvent = 0;
    Move move;
  };
  /// Every move of a state, played through the game.
  struct Expansion {
    int id = kNoNode;
    std::vector<MoveResult> results;
  };
  /// Plays every move of state `id` through the game; coverage, faults and hints go to the
  /// solver's own records, the states reached to the expansion.
  Expansion simulate(int id, const GameState& state);
  MoveResult simulateMove(const Move& move, const std::string& text, int from);
  /// Notes a tap of state `id` (whose moves are `moves`) that answered nothing a player
  /// perceives: `tapWatch_` saw nothing, and every row, item, view and the camera are as
  /// they were.
  void noteIfSilent(int id, const GameState& here, const Move& move, const std::vector<Move>& moves,
                    const MoveResult& result);
  /// Takes an expansion's states and moves into the graph.
  void takeIn(Expansion expansion);
  /// The expansions of `ids`, each given to `takeInOrder` in the order of `ids`: split among
  /// `options_.jobs` processes forked from this one when there are enough of them.
  void simulateAll(const std::vector<int>& ids, const std::function<void(Expansion)>& takeInOrder);
  /// After a tap on an inert event left the state's key as it was: taps it on while it shows
  /// rows not yet played (their messages, script entries and faults are met once).
  /// The row of event `eventNo` current in `state`, or -1.
  int rowIn(const GameState& state, int eventNo) const;
  /// A tap on an inert event that left state `id`'s key as it was.
  struct Replay {
    int id;
    int eventNo;
    /// The row the tap left the event showing.
    int row;
    Move move;
    std::string text;
  };
  /// Taps the event on from the state while it shows rows not yet played (their messages,
  /// script entries and faults are met once). The solver does it itself, between batches of
  /// expansions, in the order the taps were taken in: the rows played so far decide it.
  void playInertRows(const Replay& replay);
  /// A state as another process of the solver reads it back: the lists by their contents.
  void putState(cereal::BinaryOutputArchive& out, const GameState& state) const;
  GameState takeState(cereal::BinaryInputArchive& in);
  void putExpansion(cereal::BinaryOutputArchive& out, const Expansion& expansion) const;
  Expansion takeExpansion(cereal::BinaryInputArchive& in);
  /// The processes of the solver that play `count` items: none below a few items each.
  std::size_t jobsFor(std::size_t count) const {
    return std::min(options_.jobs, count / kStatesPerJob);
  }
  /// Where the findings of a process stood, and what it found since: coverage, faults, states
  /// without a hint, restore mismatches and sounds heard.
  struct Marks {
    std::size_t faults = 0;
    std::size_t hintless = 0;
    std::size_t restores = 0;
    std::size_t silentTaps = 0;
  };
  Marks marks() const {
    return {faults_.size(), hintless_.size(), restoreMismatches_, silentTaps_.size()};
  }
  void putFindingsSince(cereal::BinaryOutputArchive& out, const Marks& marks);
  void takeFindings(cereal::BinaryInputArchive& in);
  /// Processes forked once the exploration starts, each with the game as it was then, that
  /// play the states sent to them a few at a time (see `simulateAll`). A process that fails
  /// has its states played here.
  struct Worker {
    pid_t pid = -1;
    int socket = -1;
    /// The items of the batch it is playing.
    std::size_t begin = 0;
    std::size_t end = 0;
  };
  std::vector<Worker> workers_;
  bool workersStarted_ = false;
  void startWorkers();
  void stopWorkers();
  [[noreturn]] void serve(int socket);
  /// How many values each pool held: a worker goes back to what it was forked with after each
  /// answer, so that it holds no more than the states of one request.
  struct PoolSizes {
    PiecedPool<std::uint16_t>::Size rows;
    std::size_t items = 0;
    std::size_t objects = 0;
    std::size_t buffers = 0;
    PiecedPool<std::int32_t>::Size lists;
  };
  PoolSizes poolSizes() const {
    return {rowsPool_.size(), itemsPool_.size(), objectsPool_.size(), buffersPool_.size(),
            listsPool_.size()};
  }
  void truncatePools(const PoolSizes& sizes);
  /// What the workers are asked to play: states (an id and a state each) or stores to continue
  /// (a store's text and its number each).
  enum class Job : std::uint8_t { Simulate, Continue };
  /// Items 0 to `count - 1` of `job`, each written by `put`, played by the workers a few at a
  /// time; each answer read by `take` (the item's number and the answer), in the items' order,
  /// while the workers play on. An item no worker answered is given to `local` in its turn.
  void inWorkers(Job job, std::size_t count,
                 const std::function<void(std::size_t, cereal::BinaryOutputArchive&)>& put,
                 const std::function<void(std::size_t, cereal::BinaryInputArchive&)>& take,
                 const std::function<void(std::size_t)>& local);
  /// The expansions of `ids` played by the workers, each given to `takeInOrder` in the order of
  /// `ids`.
  void simulateInWorkers(const std::vector<int>& ids,
                         const std::function<void(Expansion)>& takeInOrder);
  /// The states the stores from `saves_[from]` on come to rest in when continued (see
  /// `continueFrom`), in order; in the workers when there are enough of them.
  std::vector<std::optional<GameState>> continueAll(std::size_t from);
  /// The sounds heard so far, by every session of this process.
  std::set<std::string> heardSoFar() const;
  /// The state a continue from `text` comes to rest in; none, with a fault named after save
  /// point `number`, when it does not.
  std::optional<GameState> continueFrom(const std::string& text, std::size_t number);
  int currentRowOfEvent(int eventNo) const;
  void noteHint(int id, int clearFlag);
  /// What a move is called in reports and plays.
  std::string moveText(const Move& move);
  /// Makes the move and lets the game come to rest; `lines` gets the script lines it played,
  /// and every diagnostic it raised is a fault named after `context`.
  Outcome playMove(const Move& move, const std::string& context, std::vector<std::string>& lines,
                   std::string& refusal);
  void link(int from, int to, int lists);
  /// A record the game wrote to the store during a move from `from` that led to `at`.
  struct Write {
    int from;
    int at;
    /// The record's map, music and flags.
    std::array<int, 4> header;
    /// Its lists, or the placeholder when the move left them as they were before it.
    int lists;
  };
  /// A store the game can hold, the state after the move that wrote it, and what tells stores
  /// apart for continuing them (the lists without the saved rows of inert events).
  struct Store {
    /// The record's lists (its text is made from them and the header when it is continued:
    /// a few kilobytes each, for hundreds of thousands of stores).
    int lists;
    int at;
    std::array<int, 4> header;
    int canonicalLists;
  };
  /// Every store the moves found can write, with the lists followed along the moves: a record
  /// written while the placeholder stood for the lists is one store for each lists the state
  /// before can hold.
  std::vector<Store> storesWritten();
  /// The record of a store, as the game writes it.
  std::string storeText(const Store& store) const;
  /// Carries the lists each state can hold on over the starts and moves added since the last
  /// round: the states that came to hold lists and wrote a record with the placeholder in an
  /// earlier round, with those lists.
  std::vector<std::pair<int, int>> growHeldLists();
  /// Takes in a record a move from `from` to `at` wrote to the store.
  void noteWrite(int from, int at, const Written& written);
  /// The record `text` a move wrote, read back.
  Written readWritten(const std::string& text) const;
  std::vector<std::int32_t> listsOf(const game::GameSaveData& record, bool canonical) const;
  int canonicalLists(int id);
  void putLists(int id, game::GameSaveData& record) const;
  int listsId(const std::vector<std::int32_t>& lists);
  void fault(std::string text) {
    if (faults_.size() < 200 && faultSeen_.insert(text).second) {
      faults_.push_back(std::move(text));
    }
  }
  /// What the loaders reported in the current session so far, as faults (a table that does
  /// not parse leaves the game with nothing to play: the report names why).
  void faultsOfSession() {
    for (const engine::Diagnostic& d : session_->world().diagnostics().entries()) {
      fault("diagnostic: " + d.where + ": " + d.what);
    }
  }
  std::vector<std::string> movesTo(int id) const;
  /// Which script pairs, returns, back targets, puzzles, messages, hints, items and sounds the
  /// exploration reached, against all there are.
  nlohmann::json coverageReport();
  // Its parts: each the coverage of one table.
  nlohmann::json scriptPairsCoverage();
  nlohmann::json returnsCoverage();
  nlohmann::json backTargetsCoverage();
  nlohmann::json puzzlesCoverage();
  nlohmann::json messagesCoverage(game::MyAppCommon* root);
  nlohmann::json hintsCoverage(game::MyAppCommon* root);
  nlohmann::json itemsCoverage(game::MyAppCommon* root);
  nlohmann::json soundsCoverage();
  /// Which events take the most rows (as keyed) across the states explored: the ones that
  /// multiply the states of the game.
  nlohmann::json spreadReport() const;
  std::string playTo(
      int id, const char* title = "The shortest way found by the solver (merivane --solve).") const;

  SolveOptions options_;
  std::shared_ptr<engine::ContentCache> parsed_ = std::make_shared<engine::ContentCache>();
  std::unique_ptr<PlaySession> session_;
  Coverage coverage_;
  Watcher watcher_;
  std::vector<Node> nodes_;
  /// The nodes by their key: a set of node ids hashed by the key of their state, which is made
  /// again for a comparison instead of being kept.
  struct KeyHash {
    const Solver* solver;
    std::size_t operator()(int id) const { return solver->keyHashes_[id]; }
  };
  struct KeyEqual {
    const Solver* solver;
    bool operator()(int a, int b) const {
      return solver->keyHashes_[a] == solver->keyHashes_[b] &&
             solver->keyOf(solver->nodes_[a].state) == solver->keyOf(solver->nodes_[b].state);
    }
  };
  std::vector<std::size_t> keyHashes_;
  std::unordered_set<int, KeyHash, KeyEqual> index_{0, KeyHash{this}, KeyEqual{this}};
  std::unordered_set<std::string> texts_;
  std::set<std::vector<std::string>> lineSets_;
  const std::string* intern(std::string text) { return &*texts_.insert(std::move(text)).first; }
  const std::vector<std::string>* intern(std::vector<std::string> lines) {
    return &*lineSets_.insert(std::move(lines)).first;
  }
  std::vector<std::string> prefix_;
  std::set<std::string> sounds_;
  std::vector<std::string> faults_;
  std::set<std::string> faultSeen_;
  std::vector<nlohmann::json> stuck_;
  /// Moves the game refused (an object that takes taps but cannot be tapped): the first 20, each
  /// with the moves to the first state it was refused in.
  std::vector<nlohmann::json> refused_;
  std::set<std::string> refusedSeen_;
  std::vector<int> hintless_;
  /// Where the exploration started (a new game, each continued store) and the lists it held.
  std::vector<std::pair<int, int>> starts_;
  std::vector<Write> writes_;
  std::set<std::tuple<int, std::array<int, 4>, int>> writeKeys_;
  /// The stores made so far from the writes (see `storesWritten`), and the canonical lists of
  /// each lists.
  std::set<std::pair<std::array<int, 4>, int>> storeKeys_;
  std::vector<int> canonicalOf_;
  /// What `storesWritten` found in earlier rounds: the lists each state can hold (ascending),
  /// how many of each state's moves, starts and writes it has taken in, the states given moves
  /// since, and the writes with the placeholder by the state they were written from.
  std::vector<std::vector<int>> held_;
  std::vector<std::uint32_t> edgesSeen_;
  std::size_t startsTaken_ = 0;
  std::size_t writesTaken_ = 0;
  std::vector<int> linkedSince_;
  std::unordered_map<int, std::vector<std::size_t>> placeholderWritesFrom_;
  /// The stores to continue, told apart by their header and canonical lists, in the order found.
  std::vector<Store> saves_;
  std::set<std::pair<std::array<int, 4>, int>> saveIdentities_;
  /// While exploring, a restored state's record holds the placeholder lists.
  bool followLists_ = false;
  int placeholderLists_ = -1;
  std::size_t moves_ = 0;
  std::size_t expanded_ = 0;
  std::size_t restoreMismatches_ = 0;
  /// Worker processes that failed or answered what does not read (their states were played
  /// by the solver's own).
  std::size_t workersLost_ = 0;
  bool truncated_ = false;
  std::string restoreDifference_;
  int normalEndNode_ = kNoNode;
  int trueEndNode_ = kNoNode;
  // Working out a key adds the canonical rows and items to the pools.
  mutable PiecedPool<std::uint16_t> rowsPool_;
  mutable Pool<Items> itemsPool_;
  Pool<Objects> objectsPool_;
  Pool<std::string> buffersPool_;
  /// The canonical rows and items of each rows and items by number, once worked out (the
  /// largest number for not yet).
  mutable std::vector<std::uint32_t> canonicalRowsOf_;
  mutable std::vector<std::uint32_t> canonicalItemsOf_;
  std::map<std::vector<std::string>, int> sceneListIds_;
  std::vector<const std::vector<std::string>*> sceneLists_;
  PiecedPool<std::int32_t> listsPool_;
  /// Events whose rows change nothing but themselves (see `findInertEvents`), the canonical
  /// row of every row of the table, and the rows of inert events played so far.
  std::set<int> inertEvents_;
  Canonical canonical_;
  std::set<int> playedInertRows_;
  std::vector<Replay> replays_;
  TapWatch tapWatch_;
  SilentTaps silentTaps_;
};

}  // namespace authoring::search
