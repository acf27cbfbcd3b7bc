#include "apps/authoring/solver.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "apps/authoring/content_index.h"
#include "apps/authoring/play_session.h"
#include "apps/authoring/solve_verdict.h"
#include "engine/animation/animation_player.h"
#include "engine/animation/animation_system.h"
#include "engine/collider.h"
#include "engine/file_system.h"
#include "game/app/game_state.h"
#include "game/content/escape_event_data_manager.h"
#include "game/content/escape_hint_data_manager.h"
#include "game/content/escape_item_data_manager.h"
#include "game/content/escape_speak_data_manager.h"
#include "game/content/puzzle_answers.h"
#include "game/content/table_text.h"
#include "game/core/defines_common.h"
#include "game/core/game_save_data.h"
#include "game/core/progress_observer.h"
#include "game/events/event_action_script.h"
#include "game/events/event_sprite_common.h"
#include "game/events/map_common_base.h"
#include "game/game_ui/game_scene_camera_common.h"
#include "game/game_ui/game_ui_common.h"
#include "game/menus/end_common.h"
#include "game/messages/message_scene_common.h"
#include "game/root/my_app_common.h"
#include "game/save/game_save_data_json.h"
#include "game/save/game_save_data_manager.h"
#include "game/save/json_mapper.h"

namespace authoring {

namespace {

using D = game::DefinesCommon;

constexpr const char* kSaveKey = "gameSaveData";
/// The item of the placeholder lists: no item has a number below 1.
constexpr std::int32_t kPlaceholderItem = -1;
/// Frames in a row the game must be at rest before a move counts as done.
constexpr int kRestFrames = 2;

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
    auto [at, added] = ids_.emplace(value, static_cast<std::uint32_t>(values_.size()));
    if (added) {
      values_.push_back(&at->first);
    }
    return at->second;
  }
  const T& operator[](std::uint32_t id) const { return *values_[id]; }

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

/// The events some rule of the code reads the state of: the puzzles' extra conditions and the
/// script steps that test or run another event.
std::set<int> eventsTheCodeReads() {
  std::set<int> read{game::kActWithoutDefault.eventNo, game::kHiddenWithoutTrueFlag.eventNo};
  for (const game::SwitchPuzzle& p : game::kSwitchPuzzles) {
    read.insert(p.conditionEventNo);
  }
  for (const game::SequencePuzzle& p : game::kSequencePuzzles) {
    read.insert(p.conditionEventNo);
  }
  for (const game::ActionEntry& entry : game::actionScript()) {
    for (int i = 0; i < entry.stepCount; ++i) {
      if (entry.steps[i].op == game::ActionOp::EraseItemUnless ||
          entry.steps[i].op == game::ActionOp::RunEventIfCleared) {
        read.insert(entry.steps[i].a);
      }
    }
  }
  return read;
}

/// The events whose row matters to nothing but their own next tap: every row a common tap, a
/// message, a script row or nothing (no item, map, view, switch or key), without a change list,
/// a save point or a clearing, all rows shown alike and naming one hint; no other row, puzzle,
/// view return or script step names the event, and its script entries only move the camera,
/// play its own states, wait and fade. States that differ only in such an event's row have the
/// same future, so the solver keys them alike (a clue a player may look at or not, a lamp that
/// cycles, would otherwise double the states of the whole game each) and plays the event's
/// rows once each to cover them. The event's own clips are assumed not to move its collider
/// over another object's.
std::set<int> findInertEvents(const game::EscapeEventDataManager& table) {
  std::map<int, std::vector<const game::EscapeEventData*>> rowsOf;
  std::set<int> named = eventsTheCodeReads();  // and those some other row or rule names
  for (const auto& row : table.event_list) {
    rowsOf[row->eventNo].push_back(row.get());
    if (!row->changeFlag) {
      continue;
    }
    for (const std::string& text : row->changeEventArray) {
      std::int32_t eventNo = 0;
      if (game::table_text::parseInt32(text, eventNo) == game::table_text::FieldStatus::kOk &&
          eventNo != row->eventNo) {
        named.insert(eventNo);
      }
    }
  }
  for (const game::SwitchPuzzle& p : game::kSwitchPuzzles) {
    named.insert({p.puzzleEventNo, p.rewardEventNo});
  }
  for (const game::SequencePuzzle& p : game::kSequencePuzzles) {
    named.insert(p.rewardEventNo);
  }
  for (const game::CameraReturn& r : game::cameraReturns()) {
    named.insert({r.eventNo, r.nextEventNo});
  }
  for (const game::PersonBack& back : game::personBacks()) {
    named.insert(back.eventNo);
  }
  for (const game::ActionEntry& entry : game::actionScript()) {
    for (int i = 0; i < entry.stepCount; ++i) {
      const game::ActionStep& step = entry.steps[i];
      switch (step.op) {
        case game::ActionOp::Camera:
        case game::ActionOp::Own:
        case game::ActionOp::OwnAfterDefault:
        case game::ActionOp::Wait:
        case game::ActionOp::EndNow:
        case game::ActionOp::FadedCamera:
        case game::ActionOp::SplitEnd:
        case game::ActionOp::Fade:
          break;
        default:
          for (int e = entry.firstEvent; e <= entry.lastEvent; ++e) {
            named.insert(e);
          }
          named.insert(step.a);
          break;
      }
    }
  }
  std::set<int> inert;
  for (const auto& [eventNo, rows] : rowsOf) {
    if (named.count(eventNo) != 0) {
      continue;
    }
    const bool alike =
        std::all_of(rows.begin(), rows.end(), [&rows = rows](const game::EscapeEventData* r) {
          const int kind = r->eventStatus;
          return (kind == D::MAIN_EVENT_NON || kind == D::MAIN_EVENT_COMMON ||
                  kind == D::MAIN_EVENT_SCRIPTEVENT || kind == D::MAIN_EVENT_MESSAGE) &&
                 !r->changeFlag && !r->saveRunFlag && !r->clearEventFlag &&
                 r->dispFlag == rows.front()->dispFlag && r->hintNo == rows.front()->hintNo;
        });
    if (alike) {
      inert.insert(eventNo);
    }
  }
  return inert;
}

/// The row each row of the table is keyed as. Every row of an inert event is keyed as the
/// event's first row, every switch row of a switch as its first switch row. A row that only shows a
/// message and at once answers again in its next row (a look before a step up close) is keyed as
/// that next row: a player who has read the line and one who has not can do the same, and tapping
/// shows the line on the way. Rows of events whose state a rule of the code reads keep their own.
std::vector<std::uint16_t> canonicalRows(const game::EscapeEventDataManager& table,
                                         const std::set<int>& inert) {
  const auto& rows = table.event_list;
  const std::set<int> read = eventsTheCodeReads();
  std::map<std::pair<int, int>, std::uint16_t> indexOf;
  std::map<int, std::uint16_t> firstRow;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    indexOf.emplace(std::pair{rows[i]->eventNo, rows[i]->eventCount},
                    static_cast<std::uint16_t>(i));
    firstRow.emplace(rows[i]->eventNo, static_cast<std::uint16_t>(i));
  }
  // The row a message row hands the tap on to, or the row itself.
  auto next = [&](std::uint16_t i) -> std::uint16_t {
    const game::EscapeEventData& r = *rows[i];
    if (r.eventStatus != D::MAIN_EVENT_MESSAGE || !r.nextEventFlag || !r.afterFlag ||
        r.changeFlag || r.saveRunFlag || r.clearEventFlag || r.actionEventFlag ||
        read.count(r.eventNo) != 0) {
      return i;
    }
    const auto to = indexOf.find({r.eventNo, r.afterCountNo});
    if (to == indexOf.end() || to->second == i || rows[to->second]->dispFlag != r.dispFlag ||
        rows[to->second]->hintNo != r.hintNo) {
      return i;
    }
    return to->second;
  };
  // The first switch row of each event: the dials of an unsolved switch puzzle are set by the
  // answer whatever they show, so their positions do not change what can follow.
  std::map<int, std::uint16_t> firstSwitch;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]->eventStatus == D::MAIN_EVENT_SWITCH && read.count(rows[i]->eventNo) == 0) {
      firstSwitch.emplace(rows[i]->eventNo, static_cast<std::uint16_t>(i));
    }
  }
  std::vector<std::uint16_t> canonical(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (inert.count(rows[i]->eventNo) != 0) {
      canonical[i] = firstRow[rows[i]->eventNo];
      continue;
    }
    if (const auto dial = firstSwitch.find(rows[i]->eventNo);
        dial != firstSwitch.end() && rows[i]->eventStatus == D::MAIN_EVENT_SWITCH &&
        rows[dial->second]->hintNo == rows[i]->hintNo &&
        rows[dial->second]->dispFlag == rows[i]->dispFlag) {
      canonical[i] = dial->second;
      continue;
    }
    std::uint16_t at = static_cast<std::uint16_t>(i);
    for (std::size_t step = 0; step < rows.size(); ++step) {  // a chain ends within the table
      const std::uint16_t to = next(at);
      if (to == at) {
        break;
      }
      at = to;
    }
    canonical[i] = at;
  }
  return canonical;
}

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

std::string describeMove(const Move& move, const std::string& objectPath) {
  switch (move.kind) {
    case MoveKind::Tap:
      return "tap " + objectPath +
             (move.itemId != 0 ? " holding item " + std::to_string(move.itemId) : "");
    case MoveKind::Back:
      return "back";
    case MoveKind::SwitchAnswer:
      return "switch puzzle " + std::to_string(move.puzzle) + ": the answer";
    case MoveKind::SwitchWrong:
      return "switch puzzle " + std::to_string(move.puzzle) + ": a wrong entry";
    case MoveKind::SequenceAnswer:
      return "sequence of map " + std::to_string(move.puzzle) + ": the answer";
    case MoveKind::SequenceWrong:
      return "sequence of map " + std::to_string(move.puzzle) + ": a wrong entry";
  }
  return "?";
}

class Solver {
 public:
  explicit Solver(const SolveOptions& options) : options_(options), watcher_(coverage_) {}
  ~Solver() { stopWorkers(); }
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

  SolveResult run();
  /// A play from a new game to an ending (the true one when `wantTrue`), found greedily: from
  /// each save point, breadth first to the nearest state saved anew, then on from there. Empty
  /// (with `why`) when a save point leads to no further one within `limit` states.
  std::string playThrough(bool wantTrue, std::size_t limit, std::size_t& taps, std::string& why);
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
  engine::AnimationPlayer* cameraPlayer() const;

  // States.
  /// The state's identity: the rows of inert events all read as their event's first row (see
  /// `canonicalRows`), the saved lists and the sequence buffer are left out (a sequence is
  /// entered whole, so what the buffer holds before does not change what can follow) and,
  /// where the items' order decides nothing, the items count as a set: states that differ only
  /// there have the same future in play.
  Key keyOf(const GameState& state) const;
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
  Outcome apply(const Move& move, std::string& refusal);
  Outcome rest();
  bool readMessage();
  bool atRest() const;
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
    std::string written;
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
  /// Takes an expansion's states and moves into the graph.
  void takeIn(Expansion expansion);
  /// The expansions of `ids`, in their order: split among `options_.jobs` processes forked
  /// from this one when there are enough of them.
  std::vector<Expansion> simulateAll(const std::vector<int>& ids);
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
  nlohmann::json stateJson(const GameState& state) const;
  GameState stateFrom(const nlohmann::json& json);
  nlohmann::json expansionJson(const Expansion& expansion) const;
  Expansion expansionFrom(const nlohmann::json& json);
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
  };
  Marks marks() const { return {faults_.size(), hintless_.size(), restoreMismatches_}; }
  nlohmann::json findingsSince(const Marks& marks);
  void takeFindings(const nlohmann::json& found);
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
  /// Items 0 to `count - 1` of `kind` ("simulate": an id and a state, or "continue": a store's
  /// text and its number), each made by `item`, played by the workers a few at a time; the
  /// answers in order, none for an item no worker answered (the caller plays those itself).
  std::vector<std::optional<nlohmann::json>> inWorkers(
      const char* kind, std::size_t count, const std::function<nlohmann::json(std::size_t)>& item);
  /// The expansions of `ids` played by the workers, in order.
  std::vector<Expansion> simulateInWorkers(const std::vector<int>& ids);
  /// The states the stores from `saves_[from]` on come to rest in when continued (see
  /// `continueFrom`), in order; in the workers when there are enough of them.
  std::vector<nlohmann::json> continueAll(std::size_t from);
  /// The sounds heard so far, by every session of this process.
  std::set<std::string> heardSoFar() const;
  /// The state a continue from `text` comes to rest in, as `stateJson`; null, with a fault
  /// named after save point `number`, when it does not.
  nlohmann::json continueFrom(const std::string& text, std::size_t number);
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
    /// The record as the game writes it; let go once the store has been continued.
    std::string text;
    int at;
    std::array<int, 4> header;
    int canonicalLists;
  };
  /// Every store the moves found can write, with the lists followed along the moves: a record
  /// written while the placeholder stood for the lists is one store for each lists the state
  /// before can hold.
  std::vector<Store> storesWritten();
  /// Takes in a record a move from `from` to `at` wrote to the store.
  void noteWrite(int from, int at, const std::string& text);
  std::vector<std::int32_t> listsOf(const game::GameSaveData& record, bool canonical) const;
  int canonicalLists(int id);
  void putLists(int id, game::GameSaveData& record) const;
  int listsId(std::vector<std::int32_t> lists);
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
  /// Which events take the most rows (as keyed) across the states explored: the ones that
  /// multiply the states of the game.
  nlohmann::json spreadReport() const;
  std::string playTo(
      int id, const char* title = "The shortest way found by the solver (merivane --solve).") const;

  SolveOptions options_;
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
  bool truncated_ = false;
  std::string restoreDifference_;
  int normalEndNode_ = kNoNode;
  int trueEndNode_ = kNoNode;
  // Working out a key adds the canonical rows and items to the pools.
  mutable Pool<Rows> rowsPool_;
  mutable Pool<Items> itemsPool_;
  Pool<Objects> objectsPool_;
  Pool<std::string> buffersPool_;
  /// The canonical rows and items of each rows and items by number, once worked out (the
  /// largest number for not yet).
  mutable std::vector<std::uint32_t> canonicalRowsOf_;
  mutable std::vector<std::uint32_t> canonicalItemsOf_;
  std::map<std::vector<std::string>, int> sceneListIds_;
  std::vector<const std::vector<std::string>*> sceneLists_;
  std::map<std::vector<std::int32_t>, int> savedListIds_;
  std::vector<const std::vector<std::int32_t>*> savedLists_;
  /// Events whose rows change nothing but themselves (see `findInertEvents`), the canonical
  /// row of every row of the table, and the rows of inert events played so far.
  std::set<int> inertEvents_;
  Canonical canonical_;
  /// The message overlays of the message scenes loaded (by their handles), and the area a tap
  /// goes on at.
  std::vector<int> overlayScenes_;
  std::vector<engine::Ref<game::MessageSceneCommon>> overlays_;
  engine::Ref<engine::GameObject> touchArea_;
  std::set<int> playedInertRows_;
  std::vector<Replay> replays_;
};

void Solver::newSession(const std::optional<std::string>& stored) {
  if (session_) {
    for (const std::string& sound : session_->audio().heard()) {
      sounds_.insert(sound);
    }
    faultsOfSession();
  }
  session_.reset();
  session_ = std::make_unique<PlaySession>(options_.resourcesDir, stored);
  // Nearly every move loads a map: each is read and parsed once.
  session_->world().keepParsedScenes(true);
  if (game::MyAppCommon* root = session_->root()) {
    root->progressObserver = &watcher_;
  }
}

bool Solver::itemOrderDecidesNothing() const {
  game::MyAppCommon* root = session_->root();
  if (root == nullptr || root->escapeItemDataManager() == nullptr) {
    return false;
  }
  std::map<int, int> itemOfUse;
  for (const auto& item : root->escapeItemDataManager()->item_list) {
    if (const auto [at, added] = itemOfUse.emplace(item->useNo, item->itemId);
        !added && at->second != item->itemId) {
      return false;
    }
  }
  return true;
}

game::EscapeEventDataManager* Solver::events() const {
  game::MyAppCommon* root = session_->root();
  return root ? root->escapeEventDataManager() : nullptr;
}

game::GameSaveData* Solver::record() const {
  game::MyAppCommon* root = session_->root();
  game::GameSaveDataManager* saves = root ? root->gameSaveDataManager() : nullptr;
  return saves ? saves->gameSaveData() : nullptr;
}

engine::AnimationPlayer* Solver::cameraPlayer() const {
  game::GameUICommon* ui = session_->screen();
  engine::GameObject* camera = ui ? ui->myCameraObj.get() : nullptr;
  return camera ? camera->getComponent<engine::AnimationPlayer>() : nullptr;
}

engine::GameObject* Solver::eventObject(int index) const {
  game::MapCommonBase* map = session_->mapRoot();
  if (map == nullptr || index < 0 || index >= static_cast<int>(map->eventList.size())) {
    return nullptr;
  }
  return map->eventList[index].get();
}

const game::EscapeEventData* Solver::currentRowOf(int index) const {
  engine::GameObject* object = eventObject(index);
  auto* sprite = object ? object->getComponent<game::EventSpriteCommon>() : nullptr;
  game::EscapeEventDataManager* table = events();
  if (sprite == nullptr || table == nullptr) {
    return nullptr;
  }
  return table->getEventDataSaveFlag(sprite->myEventNo).get();
}

bool takesTaps(const engine::GameObject& object) {
  if (!object.activeInHierarchy()) {
    return false;
  }
  for (const auto& component : object.components()) {
    auto* box = dynamic_cast<engine::BoxCollider*>(component.get());
    if (box != nullptr && box->isActiveAndEnabled()) {
      return true;
    }
  }
  return false;
}

Key Solver::keyOf(const GameState& s) const {
  constexpr std::uint32_t kNotYet = ~std::uint32_t{0};
  if (canonicalRowsOf_.size() <= s.rows) {
    canonicalRowsOf_.resize(s.rows + 1, kNotYet);
  }
  if (canonicalRowsOf_[s.rows] == kNotYet) {
    Rows rows = rowsPool_[s.rows];
    for (std::uint16_t& row : rows) {
      row = row < canonical_.rows.size() ? canonical_.rows[row] : row;
    }
    canonicalRowsOf_[s.rows] = rowsPool_.id(rows);
  }
  if (canonicalItemsOf_.size() <= s.items) {
    canonicalItemsOf_.resize(s.items + 1, kNotYet);
  }
  if (canonicalItemsOf_[s.items] == kNotYet) {
    Items items = itemsPool_[s.items];
    if (canonical_.itemsAsSet) {
      std::sort(items.begin(), items.end());
    }
    canonicalItemsOf_[s.items] = itemsPool_.id(items);
  }
  auto word = [](int value) { return static_cast<std::uint32_t>(value); };
  auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  const engine::Vec3& p = s.cameraPosition;
  const engine::Quat& q = s.cameraRotation;
  return {word(s.map),
          word(s.person ? s.personNo : -1),
          word(s.person ? s.cameraEvent : 0),
          word(s.person ? s.cameraCount : 0),
          bits(p.x),
          bits(p.y),
          bits(p.z),
          bits(q.x),
          bits(q.y),
          bits(q.z),
          bits(q.w),
          canonicalRowsOf_[s.rows],
          canonicalItemsOf_[s.items],
          word(s.bgm),
          word(s.clearFlag),
          word(s.trueFlag),
          s.objects};
}

GameState Solver::capture() {
  return fromCapture(game::captureGameState(session_->world()));
}

GameState Solver::fromCapture(const game::GameStateCapture& c) {
  GameState s;
  s.scenes = scenesId(c.scenes);
  if (c.screen) {
    const game::GameStateCapture::Screen& screen = *c.screen;
    s.map = screen.mapNo;
    s.person = screen.person;
    s.personNo = screen.personNo;
    s.cameraEvent = screen.cameraEvent;
    s.cameraCount = screen.cameraCount;
    s.cameraPosition = screen.cameraPosition;
    s.cameraRotation = screen.cameraRotation;
    s.items = itemsPool_.id(Items(screen.items.begin(), screen.items.end()));
    // No rule reads the buffer on a map without a sequence puzzle.
    s.buffer =
        buffersPool_.id(game::findSequencePuzzle(s.map) != nullptr ? screen.buffer : std::string());
    s.objects = objectsPool_.id(screen.objects);
  } else {
    s.items = itemsPool_.id({});
    s.buffer = buffersPool_.id({});
    s.objects = objectsPool_.id({});
  }
  s.rows = rowsPool_.id(Rows(c.rows.begin(), c.rows.end()));
  if (c.record) {
    s.bgm = c.record->nowBgmNo;
    s.clearFlag = c.record->clearFlag;
    s.trueFlag = c.record->trueFlag;
    s.savedLists = listsId(listsOf(*c.record, false));
  }
  return s;
}

game::GameStateCapture Solver::toCapture(const GameState& s, int lists) const {
  game::GameStateCapture c;
  c.scenes = *sceneLists_[s.scenes];
  game::GameSaveData record;
  record.startMapNo = s.map;
  record.nowBgmNo = s.bgm;
  record.clearFlag = s.clearFlag;
  record.trueFlag = s.trueFlag;
  putLists(lists, record);
  c.record = std::move(record);
  game::GameStateCapture::Screen screen;
  screen.gameStatus = static_cast<int>(game::GameStatus::STAT_GAME_PLAY);
  screen.mapNo = s.map;
  screen.person = s.person;
  screen.personNo = s.personNo;
  screen.camera = true;
  screen.cameraEvent = s.cameraEvent;
  screen.cameraCount = s.cameraCount;
  screen.cameraPosition = s.cameraPosition;
  screen.cameraRotation = s.cameraRotation;
  screen.map = true;
  screen.buffer = buffersPool_[s.buffer];
  screen.objects = objectsPool_[s.objects];
  screen.items.assign(itemsPool_[s.items].begin(), itemsPool_[s.items].end());
  c.screen = std::move(screen);
  c.rows.assign(rowsPool_[s.rows].begin(), rowsPool_[s.rows].end());
  return c;
}

int Solver::scenesId(const std::vector<std::string>& scenes) {
  auto [at, added] = sceneListIds_.emplace(scenes, static_cast<int>(sceneLists_.size()));
  if (added) {
    sceneLists_.push_back(&at->first);
  }
  return at->second;
}

int Solver::listsId(std::vector<std::int32_t> lists) {
  auto [at, added] = savedListIds_.emplace(std::move(lists), static_cast<int>(savedLists_.size()));
  if (added) {
    savedLists_.push_back(&at->first);
  }
  return at->second;
}

bool Solver::atRest() const {
  game::GameUICommon* ui = session_->screen();
  game::MapCommonBase* map = session_->mapRoot();
  if (ui == nullptr || ui->gameStatus() != D::STAT_GAME_PLAY || map == nullptr) {
    return false;
  }
  if (session_->sceneLoaded(game::scene_names::kMessage) ||
      session_->sceneLoaded(game::scene_names::kMessageStory)) {
    return false;
  }
  // Actions run on the map's event objects, and their clips (with the camera's) decide where
  // things show: wait for the last frames of the clips that end.
  auto settling = [this](const engine::AnimationPlayer* player) {
    if (player == nullptr || !player->enabled() || !player->isPlaying() ||
        !player->gameObject().activeInHierarchy()) {
      return false;
    }
    for (const engine::AnimationState& state : player->states()) {
      if (state.name == player->currentStateName()) {
        auto clip = session_->world().animation().clip(state.clip);
        return clip && clip->wrap != engine::WrapMode::Loop &&
               clip->wrap != engine::WrapMode::PingPong;
      }
    }
    return false;
  };
  for (const auto& ref : map->eventList) {
    engine::GameObject* object = ref.get();
    if (object == nullptr) {
      continue;
    }
    auto* sprite = object->getComponent<game::EventSpriteCommon>();
    if ((sprite != nullptr && sprite->actionRunning()) ||
        settling(object->getComponent<engine::AnimationPlayer>())) {
      return false;
    }
  }
  return !settling(cameraPlayer());
}

bool Solver::readMessage() {
  // The overlays are looked for once each time a message scene loads, not in every frame a
  // message is read.
  std::vector<int> loaded;
  for (const engine::LoadedScene& scene : session_->world().loadedScenes()) {
    if (scene.name == game::scene_names::kMessage ||
        scene.name == game::scene_names::kMessageStory) {
      loaded.push_back(scene.handle);
    }
  }
  if (loaded.empty()) {
    return false;
  }
  if (loaded != overlayScenes_) {
    overlayScenes_ = loaded;
    std::vector<game::MessageSceneCommon*> found;
    session_->world().findComponents(found);
    overlays_.assign(found.begin(), found.end());
    touchArea_ = engine::Ref<engine::GameObject>();
  }
  for (const engine::Ref<game::MessageSceneCommon>& ref : overlays_) {
    game::MessageSceneCommon* overlay = ref.get();
    if (overlay == nullptr || overlay->isDestroyed() || !overlay->mesDispFlag) {
      continue;
    }
    if (overlay->mesIndex == 0 && !overlay->speak_text_list.empty()) {
      const auto& line = overlay->speak_text_list.front();
      coverage_.messages.insert({line->event_no, line->id_no});
    }
    engine::GameObject* area = touchArea_.get();
    if (area == nullptr || area->isDestroyed() || !area->activeInHierarchy()) {
      area = buttonBoundTo(session_->world(), "onTouchBack");
      touchArea_ = engine::Ref<engine::GameObject>(area);
    }
    std::string why;
    if (area == nullptr || !session_->click(*area, why)) {
      fault("message overlay: cannot tap to go on" + (why.empty() ? "" : ": " + why));
      overlay->onTouchBack();
    }
    return true;
  }
  return false;
}

Outcome Solver::rest() {
  const long limit = static_cast<long>(options_.restLimitSeconds * 60.0);
  int quiet = 0;
  for (long frame = 0; frame < limit; ++frame) {
    if (session_->sceneLoaded(game::scene_names::kEnd)) {
      // One more frame lets the ending screen start and choose its arrangement.
      session_->frame();
      std::vector<game::EndCommon*> ends;
      session_->world().findComponents(ends);
      return !ends.empty() && ends.front()->trueEnding() ? Outcome::TrueEnding
                                                         : Outcome::NormalEnding;
    }
    if (readMessage()) {
      quiet = 0;
      continue;
    }
    if (atRest()) {
      if (++quiet >= kRestFrames) {
        return Outcome::Rest;
      }
    } else {
      quiet = 0;
    }
    session_->frame();
  }
  return Outcome::Stuck;
}

bool Solver::reachGameScreen() {
  if (session_->screen() != nullptr && session_->mapRoot() != nullptr) {
    return true;
  }
  game::MyAppCommon* root = session_->root();
  if (root == nullptr || record() == nullptr) {
    return false;
  }
  root->loadGameFlag = false;
  session_->world().loadScene(game::scene_names::kGame);
  session_->frame();
  return rest() == Outcome::Rest;
}

bool Solver::restore(const GameState& state) {
  // While the lists are followed along the moves, the record holds the placeholder: a move
  // that refreshes them shows, and a store written with them shows where they go.
  const int lists = followLists_ ? placeholderLists_ : state.savedLists;
  restoreDifference_ = game::restoreGameState(session_->world(), toCapture(state, lists), [this] {
    session_->frame();
    return rest() == Outcome::Rest;
  });
  return restoreDifference_.empty();
}

bool Solver::equip(int itemId, std::string& why) {
  game::GameUICommon* ui = session_->screen();
  if (itemId == 0 || ui == nullptr) {
    if (ui != nullptr && ui->equipItemData) {
      // Tapping the equipped slot again takes the item off; the bar redraw does it as well.
      ui->barDispChange();
    }
    return true;
  }
  int index = -1;
  for (std::size_t i = 0; i < ui->getItemList.size(); ++i) {
    if (ui->getItemList[i]->itemId == itemId) {
      index = static_cast<int>(i);
      break;
    }
  }
  if (index < 0) {
    why = "item " + std::to_string(itemId) + " is not carried";
    return false;
  }
  const int page = index / game::GameUICommon::itemWakuCount + 1;
  for (int guard = 0; ui->nowPageNo != page && guard < 64; ++guard) {
    if (!ui->r_arrow || !session_->click(*ui->r_arrow, why)) {
      return false;
    }
  }
  engine::GameObject* slots[] = {ui->item1.get(), ui->item2.get(), ui->item3.get(),
                                 ui->item4.get()};
  engine::GameObject* slot = slots[index % game::GameUICommon::itemWakuCount];
  if (slot == nullptr || !session_->click(*slot, why)) {
    return false;
  }
  return ui->equipItemData && ui->equipItemData->itemId == itemId;
}

bool Solver::tapObject(int index, std::string& why) {
  engine::GameObject* object = eventObject(index);
  if (object == nullptr) {
    why = "no such event object";
    return false;
  }
  return session_->tap(*object, why);
}

Outcome Solver::enterSwitches(int puzzle, bool wrong, std::string& why) {
  std::optional<std::string_view> answer = session_->screen()->puzzleAnswers.switchAnswer(puzzle);
  if (!answer) {
    why = "no answer";
    return Outcome::Refused;
  }
  // The game checks the answer when a switch is tapped: when every switch shows its digit
  // already, the last one is turned round once to its digit again.
  int taps = 0;
  for (std::size_t place = 1; place <= answer->size(); ++place) {
    const int digit = (*answer)[place - 1] - '0';
    const bool last = place == answer->size();
    bool matched = false;
    for (int guard = 0; guard < 32; ++guard) {
      int found = -1;
      game::MapCommonBase* map = session_->mapRoot();
      for (std::size_t k = 0; map != nullptr && k < map->eventList.size(); ++k) {
        // The switches of the open view: a map may hold another puzzle's in another view.
        const game::EscapeEventData* row = currentRowOf(static_cast<int>(k));
        engine::GameObject* object = eventObject(static_cast<int>(k));
        if (row != nullptr && row->eventStatus == D::MAIN_EVENT_SWITCH &&
            row->id2No == static_cast<int>(place) && object != nullptr && takesTaps(*object)) {
          found = static_cast<int>(k);
          break;
        }
      }
      if (found < 0) {
        // The puzzle may have been solved on the way, its switches stopped.
        return place > 1 ? Outcome::Rest : Outcome::Refused;
      }
      const game::EscapeEventData* row = currentRowOf(found);
      if (row->idNo == digit && !matched && !(last && !wrong && taps == 0)) {
        matched = true;
        if (!(wrong && last)) {
          break;
        }
      } else if (matched) {
        break;
      }
      if (!tapObject(found, why)) {
        return Outcome::Refused;
      }
      ++taps;
      Outcome outcome = rest();
      if (outcome != Outcome::Rest) {
        return outcome;
      }
    }
    if (!matched) {
      why = "switch place " + std::to_string(place) + " never shows " + std::to_string(digit);
      return Outcome::Refused;
    }
  }
  return Outcome::Rest;
}

Outcome Solver::enterSequence(int mapNo, bool wrong, std::string& why) {
  std::optional<std::string_view> answer = session_->screen()->puzzleAnswers.sequenceAnswer(mapNo);
  if (!answer) {
    why = "no answer";
    return Outcome::Refused;
  }
  std::map<int, int> keys;  // digit -> object
  game::MapCommonBase* map = session_->mapRoot();
  for (std::size_t k = 0; map != nullptr && k < map->eventList.size(); ++k) {
    const game::EscapeEventData* row = currentRowOf(static_cast<int>(k));
    engine::GameObject* object = eventObject(static_cast<int>(k));
    if (row != nullptr && row->eventStatus == D::MAIN_EVENT_COUNT && object != nullptr &&
        takesTaps(*object)) {
      keys.emplace(row->idNo, static_cast<int>(k));
    }
  }
  std::string entry(*answer);
  if (wrong) {
    for (const auto& [digit, object] : keys) {
      if (digit >= 0 && digit <= 9 && '0' + digit != entry.back()) {
        entry.back() = static_cast<char>('0' + digit);
        break;
      }
    }
    if (entry == *answer) {
      why = "only one key";
      return Outcome::Refused;
    }
  }
  for (char c : entry) {
    auto key = keys.find(c - '0');
    if (key == keys.end()) {
      why = std::string("no key for the digit ") + c;
      return Outcome::Refused;
    }
    if (!tapObject(key->second, why)) {
      return Outcome::Refused;
    }
    Outcome outcome = rest();
    if (outcome != Outcome::Rest) {
      return outcome;
    }
  }
  return Outcome::Rest;
}

std::vector<Move> Solver::movesOf(const GameState& state) {
  std::vector<Move> moves;
  game::GameUICommon* ui = session_->screen();
  game::MapCommonBase* map = session_->mapRoot();
  if (ui == nullptr || map == nullptr) {
    return moves;
  }
  const game::SequencePuzzle* sequence = game::findSequencePuzzle(state.map);
  const bool sequenceKnown =
      sequence != nullptr && ui->puzzleAnswers.sequenceAnswer(state.map).has_value();
  std::set<int> switchPuzzles;
  const Items& carriedItems = itemsPool_[state.items];
  std::set<int> carried(carriedItems.begin(), carriedItems.end());
  const Objects& objects = objectsPool_[state.objects];
  for (std::size_t k = 0; k < map->eventList.size(); ++k) {
    const game::EscapeEventData* row = currentRowOf(static_cast<int>(k));
    if (row == nullptr || (objects[k] & 2) == 0) {
      continue;
    }
    if (row->eventStatus == D::MAIN_EVENT_SWITCH && row->id2No == 1 &&
        game::findSwitchPuzzle(row->eventNo) != nullptr &&
        ui->puzzleAnswers.switchAnswer(row->eventNo)) {
      switchPuzzles.insert(row->eventNo);
    }
  }
  for (std::size_t k = 0; k < map->eventList.size(); ++k) {
    const game::EscapeEventData* row = currentRowOf(static_cast<int>(k));
    if (row == nullptr || (objects[k] & 2) == 0) {
      continue;
    }
    if (row->eventStatus == D::MAIN_EVENT_SWITCH && !switchPuzzles.empty()) {
      continue;
    }
    if (row->eventStatus == D::MAIN_EVENT_COUNT && sequenceKnown) {
      continue;
    }
    moves.push_back({MoveKind::Tap, static_cast<int>(k), 0, 0});
    bool testsItem =
        row->eventStatus == D::MAIN_EVENT_USEITEM || row->eventStatus == D::MAIN_EVENT_MES_USEITEM;
    if (const game::ActionEntry* entry = game::findActionEntry(row->eventNo, row->eventCount);
        entry != nullptr && row->actionEventFlag) {
      for (int i = 0; i < entry->stepCount; ++i) {
        testsItem = testsItem || entry->steps[i].op == game::ActionOp::ItemTest110;
      }
    }
    if (testsItem) {
      for (int item : carried) {
        moves.push_back({MoveKind::Tap, static_cast<int>(k), item, 0});
      }
    }
  }
  if (ui->moveBackBtn && ui->moveBackBtn->activeInHierarchy()) {
    moves.push_back({MoveKind::Back});
  }
  for (int puzzle : switchPuzzles) {
    moves.push_back({MoveKind::SwitchAnswer, -1, 0, puzzle});
    moves.push_back({MoveKind::SwitchWrong, -1, 0, puzzle});
  }
  if (sequenceKnown) {
    // The sequence is entered when its keys are out: every digit of the answer needs one.
    std::set<int> keys;
    for (std::size_t k = 0; k < map->eventList.size(); ++k) {
      const game::EscapeEventData* row = currentRowOf(static_cast<int>(k));
      if (row != nullptr && (objects[k] & 2) != 0 && row->eventStatus == D::MAIN_EVENT_COUNT) {
        keys.insert(row->idNo);
      }
    }
    if (!keys.empty()) {
      const std::string answer(*ui->puzzleAnswers.sequenceAnswer(state.map));
      std::string missing;
      for (char c : answer) {
        if (!keys.count(c - '0') && missing.find(c) == std::string::npos) {
          missing += c;
        }
      }
      if (missing.empty()) {
        moves.push_back({MoveKind::SequenceAnswer, -1, 0, state.map});
        if (keys.size() > 1) {
          moves.push_back({MoveKind::SequenceWrong, -1, 0, state.map});
        }
      } else {
        fault("sequence of map " + std::to_string(state.map) + ": its keys are out but none adds " +
              missing + ", so its answer " + answer + " cannot be entered");
      }
    }
  }
  return moves;
}

Outcome Solver::apply(const Move& move, std::string& refusal) {
  game::GameUICommon* ui = session_->screen();
  switch (move.kind) {
    case MoveKind::Tap: {
      if (!equip(move.itemId, refusal) || !tapObject(move.object, refusal)) {
        return Outcome::Refused;
      }
      return rest();
    }
    case MoveKind::Back: {
      if (ui->nowPersonFlag()) {
        if (auto* camera = ui->myCameraObj
                               ? ui->myCameraObj->getComponent<game::GameSceneCameraCommon>()
                               : nullptr) {
          if (game::findCameraReturn(camera->re_eventNo, camera->re_eventCount) != nullptr) {
            coverage_.returns.insert({camera->re_eventNo, camera->re_eventCount});
          }
        }
      } else {
        coverage_.backMaps.insert(session_->loadedMapNo());
      }
      if (!session_->click(*ui->moveBackBtn, refusal)) {
        return Outcome::Refused;
      }
      return rest();
    }
    case MoveKind::SwitchAnswer:
    case MoveKind::SwitchWrong:
      return enterSwitches(move.puzzle, move.kind == MoveKind::SwitchWrong, refusal);
    case MoveKind::SequenceAnswer:
    case MoveKind::SequenceWrong:
      return enterSequence(move.puzzle, move.kind == MoveKind::SequenceWrong, refusal);
  }
  return Outcome::Refused;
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

void Solver::putLists(int id, game::GameSaveData& record) const {
  record.eventSaveList.clear();
  record.itemSaveList.clear();
  std::vector<std::int32_t> pair;
  bool itemsNow = false;
  for (std::int32_t value : *savedLists_[id]) {
    if (itemsNow) {
      record.itemSaveList.push_back(value);
    } else if (value == -2) {
      itemsNow = true;
    } else if (value == -1) {
      record.eventSaveList.push_back(pair);
      pair.clear();
    } else {
      pair.push_back(value);
    }
  }
}

std::vector<Solver::Store> Solver::storesWritten() {
  // Which lists each state can hold: from each start, along every move, the lists a move
  // refreshed or else the ones the state before held. What was found in earlier rounds stands
  // (the sets only grow), so a round carries on from the starts and moves added since.
  held_.resize(nodes_.size());
  edgesSeen_.resize(nodes_.size(), 0);
  std::vector<std::pair<int, int>> work;
  for (; startsTaken_ < starts_.size(); ++startsTaken_) {
    work.push_back(starts_[startsTaken_]);
  }
  for (const int from : linkedSince_) {
    const Node& node = nodes_[from];
    for (std::uint32_t k = edgesSeen_[from]; k < node.next.size(); ++k) {
      if (node.next[k] < 0) {
        continue;
      }
      if (node.nextLists[k] != placeholderLists_) {
        work.push_back({node.next[k], node.nextLists[k]});
      } else {
        for (int lists : held_[from]) {
          work.push_back({node.next[k], lists});
        }
      }
    }
    edgesSeen_[from] = static_cast<std::uint32_t>(node.next.size());
  }
  linkedSince_.clear();
  // The lists each state came to hold in this round.
  std::vector<std::pair<int, int>> grown;
  while (!work.empty()) {
    const auto [at, lists] = work.back();
    work.pop_back();
    std::vector<int>& mine = held_[at];
    const auto place = std::lower_bound(mine.begin(), mine.end(), lists);
    if (place != mine.end() && *place == lists) {
      continue;
    }
    mine.insert(place, lists);
    grown.push_back({at, lists});
    const Node& node = nodes_[at];
    for (std::uint32_t k = 0; k < edgesSeen_[at]; ++k) {
      if (node.next[k] >= 0 && node.nextLists[k] == placeholderLists_) {
        work.push_back({node.next[k], lists});
      }
    }
  }
  // The stores not made before: each write new since the last round with every lists its
  // state can hold, and each earlier write with the placeholder with the lists its state came
  // to hold since. A record written with the placeholder is one store for each lists the state
  // before held. They are made in the order of the writes, each write's in the order of the
  // lists' numbers: the same stores in the same order however the rounds fell.
  std::vector<std::pair<std::size_t, int>> candidates;
  for (const auto& [at, lists] : grown) {
    if (auto it = placeholderWritesFrom_.find(at); it != placeholderWritesFrom_.end()) {
      for (std::size_t w : it->second) {
        candidates.push_back({w, lists});
      }
    }
  }
  for (; writesTaken_ < writes_.size(); ++writesTaken_) {
    const Write& write = writes_[writesTaken_];
    if (write.lists != placeholderLists_) {
      candidates.push_back({writesTaken_, write.lists});
      continue;
    }
    placeholderWritesFrom_[write.from].push_back(writesTaken_);
    for (int lists : held_[write.from]) {
      candidates.push_back({writesTaken_, lists});
    }
  }
  std::sort(candidates.begin(), candidates.end());
  std::vector<Store> stores;
  for (const auto& [w, lists] : candidates) {
    const Write& write = writes_[w];
    if (storeKeys_.insert({write.header, lists}).second) {
      game::GameSaveData record;
      std::tie(record.startMapNo, record.nowBgmNo, record.clearFlag, record.trueFlag) =
          std::tuple{write.header[0], write.header[1], write.header[2], write.header[3]};
      putLists(lists, record);
      stores.push_back(
          {game::JsonMapper::ToJson(record), write.at, write.header, canonicalLists(lists)});
    }
  }
  return stores;
}

void Solver::noteWrite(int from, int at, const std::string& text) {
  game::JsonReadResult<game::GameSaveData> read =
      game::JsonMapper::ToObject<game::GameSaveData>(text);
  if (!read.ok()) {
    fault("a move wrote a record the game cannot read back: " + read.error);
    return;
  }
  const game::GameSaveData& record = *read.value;
  const std::array<int, 4> header{record.startMapNo, record.nowBgmNo, record.clearFlag,
                                  record.trueFlag};
  const bool placeholder = record.eventSaveList.empty() && record.itemSaveList.size() == 1 &&
                           record.itemSaveList.front() == kPlaceholderItem;
  const int lists = placeholder ? placeholderLists_ : listsId(listsOf(record, false));
  // A record of real lists is the same store whichever state wrote it.
  if (writeKeys_.insert({placeholder ? from : kNoNode, header, lists}).second) {
    writes_.push_back({from, at, header, lists});
  }
}

std::vector<std::int32_t> Solver::listsOf(const game::GameSaveData& record, bool canonical) const {
  // The pairs, each closed by -1, then -2 and the items.
  std::vector<std::int32_t> lists;
  for (const std::vector<std::int32_t>& pair : record.eventSaveList) {
    if (!canonical || pair.empty() || inertEvents_.count(pair[0]) == 0) {
      lists.insert(lists.end(), pair.begin(), pair.end());
      lists.push_back(-1);
    }
  }
  lists.push_back(-2);
  lists.insert(lists.end(), record.itemSaveList.begin(), record.itemSaveList.end());
  return lists;
}

int Solver::canonicalLists(int id) {
  if (canonicalOf_.size() <= static_cast<std::size_t>(id)) {
    canonicalOf_.resize(static_cast<std::size_t>(id) + 1, -1);
  }
  if (canonicalOf_[id] < 0) {
    game::GameSaveData record;
    putLists(id, record);
    canonicalOf_[id] = listsId(listsOf(record, true));
  }
  return canonicalOf_[id];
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

std::string Solver::moveText(const Move& move) {
  std::string objectPath;
  if (engine::GameObject* object = eventObject(move.object)) {
    objectPath = engine::World::pathOf(*object);
  }
  return describeMove(move, objectPath);
}

Outcome Solver::playMove(const Move& move, const std::string& context,
                         std::vector<std::string>& lines, std::string& refusal) {
  const std::size_t diagnosticsBefore = session_->world().diagnostics().entries().size();
  const Outcome outcome = apply(move, refusal);
  lines = session_->takeLines();
  const auto& entries = session_->world().diagnostics().entries();
  for (std::size_t i = diagnosticsBefore; i < entries.size(); ++i) {
    fault("diagnostic after " + context + ": " + entries[i].where + ": " + entries[i].what);
  }
  return outcome;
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
  result.written = session_->store().getString(kSaveKey).value_or(std::string());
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
      if (!result.written.empty()) {
        noteWrite(id, id, result.written);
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
    if (!result.written.empty()) {
      noteWrite(id, to, result.written);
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

namespace {

nlohmann::json pairsJson(const std::set<std::pair<int, int>>& pairs) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& [a, b] : pairs) {
    out.push_back({a, b});
  }
  return out;
}

void addPairs(const nlohmann::json& from, std::set<std::pair<int, int>>& to) {
  for (const nlohmann::json& pair : from) {
    to.insert({pair[0].get<int>(), pair[1].get<int>()});
  }
}

template <class Set>
void addAll(const nlohmann::json& from, Set& to) {
  for (const nlohmann::json& value : from) {
    to.insert(value.get<typename Set::value_type>());
  }
}

}  // namespace

nlohmann::json Solver::stateJson(const GameState& s) const {
  const engine::Vec3& p = s.cameraPosition;
  const engine::Quat& q = s.cameraRotation;
  return {{"scenes", *sceneLists_[s.scenes]},
          {"map", s.map},
          {"person", s.person},
          {"personNo", s.personNo},
          {"camera", {s.cameraEvent, s.cameraCount}},
          {"pose", {p.x, p.y, p.z, q.x, q.y, q.z, q.w}},
          {"rows", rowsPool_[s.rows]},
          {"items", itemsPool_[s.items]},
          {"buffer", buffersPool_[s.buffer]},
          {"record", {s.bgm, s.clearFlag, s.trueFlag}},
          {"lists", *savedLists_[s.savedLists]},
          {"objects", objectsPool_[s.objects]}};
}

GameState Solver::stateFrom(const nlohmann::json& j) {
  GameState s;
  s.scenes = scenesId(j["scenes"].get<std::vector<std::string>>());
  s.map = j["map"];
  s.person = j["person"];
  s.personNo = j["personNo"];
  s.cameraEvent = j["camera"][0];
  s.cameraCount = j["camera"][1];
  const nlohmann::json& pose = j["pose"];
  s.cameraPosition = {pose[0].get<float>(), pose[1].get<float>(), pose[2].get<float>()};
  s.cameraRotation = {pose[3].get<float>(), pose[4].get<float>(), pose[5].get<float>(),
                      pose[6].get<float>()};
  s.rows = rowsPool_.id(j["rows"].get<Rows>());
  s.items = itemsPool_.id(j["items"].get<Items>());
  s.buffer = buffersPool_.id(j["buffer"].get<std::string>());
  s.bgm = j["record"][0];
  s.clearFlag = j["record"][1];
  s.trueFlag = j["record"][2];
  s.savedLists = listsId(j["lists"].get<std::vector<std::int32_t>>());
  s.objects = objectsPool_.id(j["objects"].get<Objects>());
  return s;
}

nlohmann::json Solver::expansionJson(const Expansion& expansion) const {
  nlohmann::json results = nlohmann::json::array();
  for (const MoveResult& r : expansion.results) {
    results.push_back(
        {{"text", r.text},
         {"outcome", static_cast<int>(r.outcome)},
         {"state", r.outcome == Outcome::Rest ? stateJson(r.state) : nlohmann::json()},
         {"lines", r.lines},
         {"written", r.written},
         {"refusal", r.refusal},
         {"inertEvent", r.inertEvent},
         {"move", {static_cast<int>(r.move.kind), r.move.object, r.move.itemId, r.move.puzzle}}});
  }
  return {{"id", expansion.id}, {"results", std::move(results)}};
}

Solver::Expansion Solver::expansionFrom(const nlohmann::json& e) {
  Expansion expansion;
  expansion.id = e["id"];
  for (const nlohmann::json& r : e["results"]) {
    MoveResult result;
    result.text = r["text"];
    result.outcome = static_cast<Outcome>(r["outcome"].get<int>());
    if (result.outcome == Outcome::Rest) {
      result.state = stateFrom(r["state"]);
    }
    result.lines = r["lines"].get<std::vector<std::string>>();
    result.written = r["written"];
    result.refusal = r["refusal"];
    result.inertEvent = r["inertEvent"];
    const nlohmann::json& m = r["move"];
    result.move = {static_cast<MoveKind>(m[0].get<int>()), m[1].get<int>(), m[2].get<int>(),
                   m[3].get<int>()};
    expansion.results.push_back(std::move(result));
  }
  return expansion;
}

nlohmann::json Solver::findingsSince(const Marks& marks) {
  nlohmann::json found;
  found["coverage"] = {{"actions", pairsJson(coverage_.actions)},
                       {"returns", pairsJson(coverage_.returns)},
                       {"backMaps", coverage_.backMaps},
                       {"puzzles", coverage_.puzzles},
                       {"messages", pairsJson(coverage_.messages)},
                       {"hints", coverage_.hints}};
  found["faults"] = std::vector<std::string>(
      faults_.begin() + static_cast<std::ptrdiff_t>(marks.faults), faults_.end());
  found["hintless"] = std::vector<int>(
      hintless_.begin() + static_cast<std::ptrdiff_t>(marks.hintless), hintless_.end());
  found["restoreMismatches"] = restoreMismatches_ - marks.restores;
  return found;
}

void Solver::takeFindings(const nlohmann::json& found) {
  const nlohmann::json& c = found["coverage"];
  addPairs(c["actions"], coverage_.actions);
  addPairs(c["returns"], coverage_.returns);
  addAll(c["backMaps"], coverage_.backMaps);
  addAll(c["puzzles"], coverage_.puzzles);
  addPairs(c["messages"], coverage_.messages);
  addAll(c["hints"], coverage_.hints);
  for (const nlohmann::json& text : found["faults"]) {
    fault(text.get<std::string>());
  }
  for (const nlohmann::json& id : found["hintless"]) {
    hintless_.push_back(id.get<int>());
  }
  addAll(found["sounds"], sounds_);
  restoreMismatches_ += found["restoreMismatches"].get<std::size_t>();
}

namespace {

// Carries all `size` bytes from `at` on with `step` (one send or read at a time), going on
// after an interrupted call; false once one fails or the other end has gone.
template <class Byte, class Step>
bool allBytes(Byte* at, std::size_t size, Step step) {
  while (size > 0) {
    const ssize_t n = step(at, size);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return false;
    }
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// A message between the solver and a worker: its length, then its CBOR bytes.
bool writeAll(int socket, const void* data, std::size_t size) {
  // A worker that has gone is a failed send, not a signal that ends the solver.
  return allBytes(static_cast<const char*>(data), size, [socket](const char* at, std::size_t n) {
    return ::send(socket, at, n, MSG_NOSIGNAL);
  });
}

bool readAll(int socket, void* data, std::size_t size) {
  return allBytes(static_cast<char*>(data), size,
                  [socket](char* at, std::size_t n) { return ::read(socket, at, n); });
}

bool sendMessage(int socket, const nlohmann::json& message) {
  const std::vector<std::uint8_t> bytes = nlohmann::json::to_cbor(message);
  const std::uint64_t size = bytes.size();
  return writeAll(socket, &size, sizeof size) && writeAll(socket, bytes.data(), bytes.size());
}

std::optional<nlohmann::json> receiveMessage(int socket) {
  std::uint64_t size = 0;
  if (!readAll(socket, &size, sizeof size) || size > (std::uint64_t{1} << 34)) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!readAll(socket, bytes.data(), bytes.size())) {
    return std::nullopt;
  }
  nlohmann::json message = nlohmann::json::from_cbor(bytes, true, false);
  if (message.is_discarded()) {
    return std::nullopt;
  }
  return message;
}

}  // namespace

void Solver::startWorkers() {
  workersStarted_ = true;
  std::fflush(nullptr);
  for (std::size_t k = 0; k < options_.jobs; ++k) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
      break;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(ends[0]);
      // Workers started before this one hold their ends of the solver's sockets: let go.
      for (const Worker& other : workers_) {
        ::close(other.socket);
      }
      serve(ends[1]);
    }
    ::close(ends[1]);
    if (pid < 0) {
      ::close(ends[0]);
      break;
    }
    workers_.push_back({pid, ends[0]});
  }
}

void Solver::stopWorkers() {
  for (Worker& worker : workers_) {
    if (worker.socket < 0) {
      continue;
    }
    ::close(worker.socket);
    int status = 0;
    ::waitpid(worker.pid, &status, 0);
  }
  workers_.clear();
}

std::set<std::string> Solver::heardSoFar() const {
  std::set<std::string> heard = sounds_;
  for (const std::string& sound : session_->audio().heard()) {
    heard.insert(sound);
  }
  return heard;
}

void Solver::serve(int socket) {
  // A stop asked from the terminal reaches every process: the solver ends the exploration and
  // closes the sockets, which ends this one.
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGTERM, SIG_IGN);
  std::set<std::string> soundsSent;
  for (;;) {
    const std::optional<nlohmann::json> request = receiveMessage(socket);
    if (!request || !request->contains("kind") || !request->contains("items")) {
      std::_Exit(0);
    }
    const bool continues = (*request)["kind"] == "continue";
    const Marks before = marks();
    nlohmann::json results = nlohmann::json::array();
    for (const nlohmann::json& item : (*request)["items"]) {
      if (continues) {
        results.push_back(continueFrom(item[0].get<std::string>(), item[1].get<std::size_t>()));
      } else {
        results.push_back(expansionJson(simulate(item[0].get<int>(), stateFrom(item[1]))));
      }
    }
    nlohmann::json found = findingsSince(before);
    // Coverage and sounds go as what is new since the last answer.
    coverage_ = Coverage{};
    nlohmann::json sounds = nlohmann::json::array();
    for (const std::string& sound : heardSoFar()) {
      if (soundsSent.insert(sound).second) {
        sounds.push_back(sound);
      }
    }
    found["sounds"] = std::move(sounds);
    found["results"] = std::move(results);
    if (!sendMessage(socket, found)) {
      std::_Exit(1);
    }
  }
}

std::vector<std::optional<nlohmann::json>> Solver::inWorkers(
    const char* kind, std::size_t count, const std::function<nlohmann::json(std::size_t)>& item) {
  std::vector<std::optional<nlohmann::json>> out(count);
  std::size_t next = 0;
  auto lose = [](Worker& worker) {
    ::close(worker.socket);
    worker.socket = -1;
    int status = 0;
    ::waitpid(worker.pid, &status, 0);
  };
  auto give = [&](Worker& worker) {
    if (next >= count || worker.socket < 0) {
      return false;
    }
    worker.begin = next;
    worker.end = std::min(count, next + kNeighbours);
    nlohmann::json items = nlohmann::json::array();
    for (std::size_t i = worker.begin; i < worker.end; ++i) {
      items.push_back(item(i));
    }
    if (!sendMessage(worker.socket, {{"kind", kind}, {"items", std::move(items)}})) {
      lose(worker);
      return false;
    }
    next = worker.end;
    return true;
  };
  std::vector<Worker*> busy;
  for (Worker& worker : workers_) {
    if (give(worker)) {
      busy.push_back(&worker);
    }
  }
  std::vector<pollfd> waiting;
  while (!busy.empty()) {
    waiting.clear();
    for (const Worker* worker : busy) {
      waiting.push_back({worker->socket, POLLIN, 0});
    }
    if (::poll(waiting.data(), waiting.size(), -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    std::vector<Worker*> still;
    for (std::size_t k = 0; k < busy.size(); ++k) {
      Worker& worker = *busy[k];
      if (waiting[k].revents == 0) {
        still.push_back(&worker);
        continue;
      }
      std::optional<nlohmann::json> found = receiveMessage(worker.socket);
      if (!found || !found->contains("results") ||
          (*found)["results"].size() != worker.end - worker.begin) {
        lose(worker);
        continue;  // its items are played by the caller
      }
      std::size_t at = worker.begin;
      for (nlohmann::json& result : (*found)["results"]) {
        out[at++] = std::move(result);
      }
      takeFindings(*found);
      if (give(worker)) {
        still.push_back(&worker);
      }
    }
    busy.swap(still);
  }
  return out;
}

std::vector<Solver::Expansion> Solver::simulateInWorkers(const std::vector<int>& ids) {
  std::vector<std::optional<nlohmann::json>> answers =
      inWorkers("simulate", ids.size(), [&](std::size_t i) {
        return nlohmann::json::array({ids[i], stateJson(nodes_[ids[i]].state)});
      });
  // What a failed worker had, and what no worker took, is played here; a failed worker stops.
  std::vector<Expansion> out(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    out[i] = answers[i] ? expansionFrom(*answers[i]) : simulate(ids[i], nodes_[ids[i]].state);
  }
  return out;
}

std::vector<nlohmann::json> Solver::continueAll(std::size_t from) {
  const std::size_t count = saves_.size() - from;
  std::vector<std::optional<nlohmann::json>> answers;
  // A continue starts a session of its own, slower than any state's moves: the workers take
  // even a few.
  if (options_.jobs > 1 && count > 1) {
    if (!workersStarted_) {
      startWorkers();
    }
    answers = inWorkers("continue", count, [&](std::size_t i) {
      return nlohmann::json::array({saves_[from + i].text, from + i + 1});
    });
  }
  std::vector<nlohmann::json> out(count);
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = i < answers.size() && answers[i] ? std::move(*answers[i])
                                              : continueFrom(saves_[from + i].text, from + i + 1);
  }
  return out;
}

std::vector<Solver::Expansion> Solver::simulateAll(const std::vector<int>& ids) {
  // Alone, the expansions need not go through their JSON form.
  if (jobsFor(ids.size()) <= 1) {
    std::vector<Expansion> out;
    out.reserve(ids.size());
    for (int id : ids) {
      out.push_back(simulate(id, nodes_[id].state));
    }
    return out;
  }
  if (!workersStarted_) {
    startWorkers();
  }
  return simulateInWorkers(ids);
}

nlohmann::json Solver::continueFrom(const std::string& text, std::size_t number) {
  newSession(text);
  session_->frame();
  session_->frame();
  std::string why;
  engine::GameObject* resume = buttonBoundTo(session_->world(), "onBtn2");
  if (resume == nullptr || !session_->click(*resume, why) || rest() != Outcome::Rest) {
    fault("save point " + std::to_string(number) + ": continuing does not come to rest");
    return nullptr;
  }
  session_->takeLines();
  return stateJson(capture());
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
      for (Expansion& expansion : simulateAll(part)) {
        const int id = expansion.id;
        takeIn(std::move(expansion));
        for (int to : nodes_[id].next) {
          if (to >= 0 && !nodes_[to].expanded) {
            next.push_back(to);
          }
        }
      }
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

nlohmann::json Solver::spreadReport() const {
  game::EscapeEventDataManager* table = events();
  nlohmann::json out = nlohmann::json::object();
  if (table == nullptr) {
    return out;
  }
  std::map<int, std::set<std::uint16_t>> rowsOf;
  for (const Node& node : nodes_) {
    for (std::uint16_t row : rowsPool_[node.state.rows]) {
      const std::uint16_t keyed = row < canonical_.rows.size() ? canonical_.rows[row] : row;
      if (keyed < table->event_list.size()) {
        rowsOf[table->event_list[keyed]->eventNo].insert(keyed);
      }
    }
  }
  std::vector<std::pair<std::size_t, int>> counts;
  for (const auto& [eventNo, rows] : rowsOf) {
    if (rows.size() > 1) {
      counts.push_back({rows.size(), eventNo});
    }
  }
  std::sort(counts.rbegin(), counts.rend());
  // How many states each place (map and view) has, and how many camera poses and sets of rows
  // they show there.
  std::map<std::pair<int, int>, std::set<std::string>> poses;
  std::map<std::pair<int, int>, std::size_t> statesAt;
  std::map<std::pair<int, int>, std::set<std::string>> rowSets;
  for (const Node& node : nodes_) {
    if (node.ending) {
      continue;
    }
    const std::pair<int, int> place{node.state.map, node.state.person ? node.state.personNo : 0};
    ++statesAt[place];
    std::string pose(reinterpret_cast<const char*>(&node.state.cameraPosition),
                     sizeof node.state.cameraPosition);
    pose.append(reinterpret_cast<const char*>(&node.state.cameraRotation),
                sizeof node.state.cameraRotation);
    poses[place].insert(pose);
    std::string rows;
    for (std::uint16_t row : rowsPool_[node.state.rows]) {
      const std::uint16_t keyed = row < canonical_.rows.size() ? canonical_.rows[row] : row;
      rows.append(reinterpret_cast<const char*>(&keyed), sizeof keyed);
    }
    rowSets[place].insert(rows);
  }
  nlohmann::json places = nlohmann::json::array();
  for (const auto& [place, count] : statesAt) {
    places.push_back({{"map", place.first},
                      {"view", place.second},
                      {"states", count},
                      {"poses", poses[place].size()},
                      {"rowSets", rowSets[place].size()}});
  }
  nlohmann::json events = nlohmann::json::array();
  for (std::size_t i = 0; i < counts.size() && i < 30; ++i) {
    events.push_back({{"event", counts[i].second}, {"rows", counts[i].first}});
  }
  out = {{"events", events}, {"places", places}};
  return out;
}

std::vector<std::string> Solver::movesTo(int id) const {
  std::vector<std::string> moves;
  for (int at = id; at != kNoNode && nodes_[at].parent != kNoNode; at = nodes_[at].parent) {
    moves.push_back(*nodes_[at].moveText);
  }
  std::reverse(moves.begin(), moves.end());
  return moves;
}

std::string Solver::playTo(int id, const char* title) const {
  std::vector<int> chain;
  for (int at = id; at != kNoNode; at = nodes_[at].parent) {
    chain.push_back(at);
  }
  std::string text = std::string("# ") + title + "\n";
  for (const std::string& line : prefix_) {
    text += line + "\n";
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (nodes_[*it].parent == kNoNode) {
      continue;
    }
    text += "# " + *nodes_[*it].moveText + "\n";
    for (const std::string& line : *nodes_[*it].lines) {
      text += line + "\n";
    }
  }
  text += "frames 60\ndump\n";
  return text;
}

nlohmann::json coverageOf(const std::vector<std::string>& all, const std::set<std::string>& hit) {
  nlohmann::json missing = nlohmann::json::array();
  std::size_t reached = 0;
  for (const std::string& name : all) {
    if (hit.count(name)) {
      ++reached;
    } else {
      missing.push_back(name);
    }
  }
  return {{"reached", reached}, {"total", all.size()}, {"missing", std::move(missing)}};
}

std::string pairName(int event, int state) {
  return std::to_string(event) + "/" + std::to_string(state);
}

nlohmann::json Solver::coverageReport() {
  // Against the content's and the code's tables, in a fresh session.
  newSession(std::nullopt);
  session_->frame();
  game::MyAppCommon* root = session_->root();
  std::vector<std::string> pairs;
  std::set<std::string> pairsHit;
  std::set<std::pair<int, int>> listed;
  for (const game::ActionEntry& entry : game::actionScript()) {
    for (int e = entry.firstEvent; e <= entry.lastEvent; ++e) {
      if (entry.lastState == game::kEveryState) {
        bool any = false;
        for (const auto& row : events()->event_list) {
          if (row->eventNo == e && row->eventCount >= entry.firstState &&
              !listed.count({e, row->eventCount})) {
            listed.insert({e, row->eventCount});
            pairs.push_back(pairName(e, row->eventCount));
            any = true;
          }
        }
        if (!any && !listed.count({e, -1})) {
          listed.insert({e, -1});
          pairs.push_back(std::to_string(e) + "/every state");
        }
        continue;
      }
      for (int s = entry.firstState; s <= entry.lastState; ++s) {
        if (listed.insert({e, s}).second) {
          pairs.push_back(pairName(e, s));
        }
      }
    }
  }
  for (const auto& [e, s] : coverage_.actions) {
    pairsHit.insert(pairName(e, s));
  }
  std::vector<std::string> returns;
  std::set<std::string> returnsHit;
  for (const game::CameraReturn& row : game::cameraReturns()) {
    returns.push_back(row.animation);
    for (const auto& [e, s] : coverage_.returns) {
      const game::CameraReturn* hit = game::findCameraReturn(e, s);
      if (hit == &row) {
        returnsHit.insert(row.animation);
      }
    }
  }
  std::vector<std::string> backs;
  std::set<std::string> backsHit;
  for (const game::BackTarget& row : game::backTargets()) {
    backs.push_back(std::to_string(row.mapNo) + "->" + std::to_string(row.backMapNo));
    if (coverage_.backMaps.count(row.mapNo)) {
      backsHit.insert(backs.back());
    }
  }
  std::vector<std::string> puzzles;
  std::set<std::string> puzzlesHit;
  for (const game::SwitchPuzzle& p : game::kSwitchPuzzles) {
    puzzles.push_back("switch" + std::to_string(p.puzzleEventNo));
    if (coverage_.puzzles.count(p.rewardEventNo)) {
      puzzlesHit.insert(puzzles.back());
    }
  }
  for (const game::SequencePuzzle& p : game::kSequencePuzzles) {
    puzzles.push_back("map" + std::to_string(p.mapNo));
    if (coverage_.puzzles.count(p.rewardEventNo)) {
      puzzlesHit.insert(puzzles.back());
    }
  }
  std::vector<std::string> messages;
  std::set<std::string> messagesHit;
  if (root != nullptr && root->escapeSpeakDataManager() != nullptr) {
    std::set<std::pair<int, int>> groups;
    for (const auto& line : root->escapeSpeakDataManager()->speak_list) {
      if (groups.insert({line->event_no, line->id_no}).second) {
        messages.push_back(pairName(line->event_no, line->id_no));
      }
    }
  }
  for (const auto& [e, i] : coverage_.messages) {
    messagesHit.insert(pairName(e, i));
  }
  std::vector<std::string> hintIds;
  std::set<std::string> hintsHit;
  if (root != nullptr && root->escapeHintDataManager() != nullptr) {
    std::set<int> ids;
    for (const auto& line : root->escapeHintDataManager()->hint_list) {
      if (ids.insert(line->id_no).second) {
        hintIds.push_back(std::to_string(line->id_no));
      }
    }
  }
  for (int id : coverage_.hints) {
    hintsHit.insert(std::to_string(id));
  }
  std::vector<std::string> itemIds;
  std::set<std::string> itemsHit;
  if (root != nullptr && root->escapeItemDataManager() != nullptr) {
    for (const auto& item : root->escapeItemDataManager()->item_list) {
      itemIds.push_back(std::to_string(item->itemId));
    }
  }
  for (int id : coverage_.items) {
    itemsHit.insert(std::to_string(id));
  }
  newSession(std::nullopt);  // gathers the last session's sounds and diagnostics
  std::vector<std::string> soundFiles;
  {
    std::set<std::string> paths;
    std::error_code error;
    const std::filesystem::path base(options_.resourcesDir);
    for (auto it = std::filesystem::recursive_directory_iterator(base / "MusicFile", error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      const std::filesystem::path& file = it->path();
      if (it->is_regular_file() && (file.extension() == ".ogg" || file.extension() == ".wav")) {
        paths.insert(std::filesystem::relative(file, base).replace_extension().generic_string());
      }
    }
    soundFiles.assign(paths.begin(), paths.end());
  }

  return {{"scriptPairs", coverageOf(pairs, pairsHit)},
          {"cameraReturns", coverageOf(returns, returnsHit)},
          {"backTargets", coverageOf(backs, backsHit)},
          {"puzzles", coverageOf(puzzles, puzzlesHit)},
          {"messages", coverageOf(messages, messagesHit)},
          {"hints", coverageOf(hintIds, hintsHit)},
          {"items", coverageOf(itemIds, itemsHit)},
          {"sounds", coverageOf(soundFiles, sounds_)}};
}

std::string Solver::playThrough(bool wantTrue, std::size_t limit, std::size_t& taps,
                                std::string& why) {
  newSession(std::nullopt);
  session_->frame();
  session_->frame();
  engine::GameObject* newGame = buttonBoundTo(session_->world(), "onBtn1");
  if (newGame == nullptr || !session_->click(*newGame, why) || rest() != Outcome::Rest) {
    why = "a new game does not start: " + why;
    return {};
  }
  prefix_ = session_->takeLines();
  if (game::EscapeEventDataManager* table = events()) {
    inertEvents_ = findInertEvents(*table);
    canonical_ = {canonicalRows(*table, inertEvents_), itemOrderDecidesNothing()};
  }
  // Each stretch from one save point to the next is searched afresh: the way on may cross
  // places the stretch before passed through.
  auto place = [this](GameState state, int parent, std::string text,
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
  };
  std::set<int> savedBefore;
  int from = place(capture(), kNoNode, "new game", {});
  for (;;) {
    savedBefore.insert(nodes_[from].state.savedLists);
    std::unordered_set<Key, KeyWords> seen{keyOf(nodes_[from].state)};
    std::deque<int> queue{from};
    int next = kNoNode;
    std::size_t explored = 0;
    while (!queue.empty() && next == kNoNode) {
      const int id = queue.front();
      queue.pop_front();
      if (++explored > limit) {
        break;
      }
      const GameState here = nodes_[id].state;
      if (!restore(here)) {
        fault("restore: state " + std::to_string(id) + ": " + restoreDifference_);
        continue;
      }
      const std::vector<Move> moves = movesOf(here);
      if (!moves.empty()) {
        noteHint(id, here.clearFlag);
      }
      bool first = true;
      for (const Move& move : moves) {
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
          if ((outcome == Outcome::TrueEnding) != wantTrue) {
            continue;
          }
          Node ending;
          ending.parent = id;
          ending.moveText = intern(text);
          ending.lines = intern(std::move(lines));
          ending.ending = true;
          nodes_.push_back(std::move(ending));
          std::string play =
              playTo(static_cast<int>(nodes_.size()) - 1,
                     "A way found from save point to save point (merivane --solve --through).");
          taps = 0;
          for (const char* command : {"\ntap ", "\nclick "}) {
            for (std::size_t at = play.find(command); at != std::string::npos;
                 at = play.find(command, at + 1)) {
              ++taps;
            }
          }
          return play;
        }
        if (outcome != Outcome::Rest) {
          continue;
        }
        GameState after = capture();
        // The way to the normal ending keeps clear of the true ending's flag.
        if (!wantTrue && after.trueFlag != 0) {
          continue;
        }
        if (!seen.insert(keyOf(after)).second) {
          continue;
        }
        const int to = place(after, id, text, std::move(lines));
        if (savedBefore.count(nodes_[to].state.savedLists) == 0) {
          next = to;
          break;
        }
        queue.push_back(to);
      }
    }
    if (next == kNoNode) {
      why = "no later save point or ending within " + std::to_string(limit) +
            " states of the save point after: " + *nodes_[from].moveText +
            (faults_.empty() ? std::string() : "; first fault: " + faults_.front());
      return {};
    }
    from = next;
  }
}

SolveResult Solver::run() {
  SolveResult result;
  newSession(std::nullopt);
  // The home screen, then a new game, the way a player starts one.
  session_->frame();
  session_->frame();
  engine::GameObject* newGame = buttonBoundTo(session_->world(), "onBtn1");
  std::string why;
  if (newGame == nullptr || !session_->click(*newGame, why)) {
    faultsOfSession();
    result.report = {{"error", "the home screen has no new game button to press: " + why},
                     {"faults", faults_}};
    return result;
  }
  if (rest() != Outcome::Rest) {
    faultsOfSession();
    result.report = {{"error", "a new game does not come to rest on a map"}, {"faults", faults_}};
    return result;
  }
  prefix_ = session_->takeLines();
  faultsOfSession();
  if (game::EscapeEventDataManager* table = events()) {
    inertEvents_ = findInertEvents(*table);
    canonical_ = {canonicalRows(*table, inertEvents_), itemOrderDecidesNothing()};
  }
  followLists_ = true;
  placeholderLists_ = listsId({-2, kPlaceholderItem});
  bool added = false;
  GameState first = capture();
  const int firstLists = first.savedLists;
  const int start = addNode(first, kNoNode, "new game", {}, added);
  starts_.push_back({start, firstLists});
  explore({start});

  // Every store the game can write, continued through the home screen's continue button; the
  // states explored from there may write further ones.
  std::map<std::size_t, int> continued;
  for (std::size_t done = 0; !truncated_;) {
    if (options_.stop != nullptr && options_.stop->load()) {
      truncated_ = true;
      break;
    }
    for (Store& store : storesWritten()) {
      if (saveIdentities_.insert({store.header, store.canonicalLists}).second) {
        saves_.push_back(std::move(store));
      }
    }
    if (done == saves_.size()) {
      break;
    }
    // The new stores continued at once, then explored together.
    const std::size_t from = done;
    const std::vector<nlohmann::json> resumed = continueAll(from);
    // A store continued is not read again: its text goes.
    for (std::size_t i = from; i < saves_.size(); ++i) {
      std::string().swap(saves_[i].text);
    }
    std::vector<int> level;
    for (std::size_t i = 0; i < resumed.size(); ++i, ++done) {
      if (resumed[i].is_null()) {
        continue;
      }
      GameState state = stateFrom(resumed[i]);
      const int lists = state.savedLists;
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

  // Which endings each state can still reach: backwards over the moves found.
  const int count = static_cast<int>(nodes_.size());
  std::vector<std::vector<int>> before(count);
  std::vector<int> normalEnds;
  std::vector<int> trueEnds;
  for (int id = 0; id < count; ++id) {
    for (int to : nodes_[id].next) {
      if (to >= 0) {
        before[to].push_back(id);
      } else if (to == kNormalEnd) {
        normalEnds.push_back(id);
      } else if (to == kTrueEnd) {
        trueEnds.push_back(id);
      }
    }
  }
  auto reaching = [&](const std::vector<int>& seeds) {
    std::vector<char> can(count, 0);
    std::deque<int> queue(seeds.begin(), seeds.end());
    for (int seed : seeds) {
      can[seed] = 1;
    }
    while (!queue.empty()) {
      const int at = queue.front();
      queue.pop_front();
      for (int from : before[at]) {
        if (!can[from]) {
          can[from] = 1;
          queue.push_back(from);
        }
      }
    }
    return can;
  };
  const std::vector<char> toNormal = reaching(normalEnds);
  const std::vector<char> toTrue = reaching(trueEnds);
  // An exploration cut short leaves states it never expanded: what they lead to is not known,
  // so only a state that reaches neither an ending nor one of them is known to be a dead end.
  std::vector<int> open;
  for (int id = 0; id < count; ++id) {
    if (!nodes_[id].expanded && !nodes_[id].ending) {
      open.push_back(id);
    }
  }
  const std::vector<char> toOpen = reaching(open);

  nlohmann::json deadEnds = nlohmann::json::array();
  std::size_t states = 0;
  std::size_t deadCount = 0;
  for (int id = 0; id < count; ++id) {
    if (nodes_[id].ending) {
      continue;
    }
    ++states;
    if (!toNormal[id] && !toTrue[id] && !toOpen[id]) {
      ++deadCount;
      if (deadEnds.size() < 20) {
        deadEnds.push_back({{"state", id}, {"moves", movesTo(id)}});
      }
    }
  }
  // Every store counted; in full only the first that fall short (not continued, or leading to
  // neither ending): the whole game writes hundreds of thousands, each with its way there.
  nlohmann::json savePoints = nlohmann::json::array();
  std::size_t savesContinued = 0;
  std::size_t savesToNormal = 0;
  std::size_t savesToTrue = 0;
  for (std::size_t i = 0; i < saves_.size(); ++i) {
    auto at = continued.find(i);
    const bool known = at != continued.end();
    const bool toN = known && toNormal[at->second] != 0;
    const bool toT = known && toTrue[at->second] != 0;
    savesContinued += known ? 1 : 0;
    savesToNormal += toN ? 1 : 0;
    savesToTrue += toT ? 1 : 0;
    if ((!known || (!toN && !toT)) && savePoints.size() < 20) {
      savePoints.push_back({{"number", i + 1},
                            {"savedAfter", movesTo(saves_[i].at)},
                            {"continued", known},
                            {"normal", toN},
                            {"true", toT}});
    }
  }
  nlohmann::json hintless = nlohmann::json::array();
  for (int id : hintless_) {
    if (hintless.size() >= 20) {
      break;
    }
    hintless.push_back({{"state", id}, {"moves", movesTo(id)}});
  }

  const bool normal = toNormal[start] != 0;
  const bool reachedTrue = toTrue[start] != 0;
  nlohmann::json report;
  report["maps"] = mapsWithScenes(options_.resourcesDir);
  report["states"] = states;
  report["moves"] = moves_;
  report["endings"] = {{"normal", normal}, {"true", reachedTrue}};
  report["savePointCount"] = saves_.size();
  report["savePointsContinued"] = savesContinued;
  report["savePointsToNormal"] = savesToNormal;
  report["savePointsToTrue"] = savesToTrue;
  report["savePoints"] = std::move(savePoints);
  report["deadEnds"] = std::move(deadEnds);
  report["deadEndCount"] = deadCount;
  report["unexplored"] = open.size();
  report["stuck"] = stuck_;
  report["refused"] = refused_;
  report["hintless"] = std::move(hintless);
  report["hintlessCount"] = hintless_.size();
  report["faults"] = faults_;
  report["truncated"] = truncated_;
  report["restoreMismatches"] = restoreMismatches_;
  report["coverage"] = coverageReport();
  report["spread"] = spreadReport();
  result.normalPlay = normalEndNode_ == kNoNode ? std::string() : playTo(normalEndNode_);
  result.truePlay = trueEndNode_ == kNoNode ? std::string() : playTo(trueEndNode_);
  result.passed = solveVerdict(report).exitCode == 0;
  result.report = std::move(report);
  return result;
}

}  // namespace

SolveResult solve(const SolveOptions& options) {
  Solver solver(options);
  return solver.run();
}

PlayThrough playThrough(const SolveOptions& options, bool wantTrue) {
  Solver solver(options);
  PlayThrough result;
  result.play = solver.playThrough(wantTrue, options.maxStates, result.taps, result.why);
  result.report = solver.throughReport();
  return result;
}

}  // namespace authoring
