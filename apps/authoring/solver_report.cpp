/*
 * Turns the graph of states left by the exploration into a SolveResult: a JSON report, a pass flag
 * and play texts for the endings found. verdict() drives it: reach() walks the recorded moves
 * backwards, the dead-end and save-point reports read that result, and coverage and spread are
 * added before solveVerdict() judges the whole. The ways to states come from the parent links in
 * nodes_, while reachability comes from the next links. The coverage half compares what the run
 * recorded in coverage_ and sounds_ with the game's tables. It replaces session_ as it goes, so
 * pointers taken from an earlier session must not outlive that step.
 */
#include "apps/authoring/solver_search.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "apps/authoring/content_index.h"
#include "apps/authoring/solve_verdict.h"
#include "game/content/escape_event_data_manager.h"
#include "game/content/escape_hint_data_manager.h"
#include "game/content/escape_item_data_manager.h"
#include "game/content/escape_speak_data_manager.h"
#include "game/content/puzzle_answers.h"
#include "game/events/event_action_script.h"
#include "game/game_ui/game_scene_camera_common.h"
#include "game/game_ui/game_ui_common.h"
#include "game/root/my_app_common.h"

namespace authoring::search {

// Shows what multiplies the states: events seen with more than one row, and for each place its
// states, camera poses and sets of rows. An event met with rows 12 and 15 is listed with 2; one
// that keeps a single row throughout is left out.
nlohmann::json Solver::spreadReport() const {
  game::EscapeEventDataManager* table = events();
  nlohmann::json out = nlohmann::json::object();
  if (table == nullptr) {
    return out;
  }
  // Each set of rows once, by its number in the pool, and as keyed.
  std::vector<char> seen;
  std::map<int, std::set<std::uint16_t>> rowsOf;
  for (const Node& node : nodes_) {
    // The pool number is used as an index, so the flags grow to number + 1 on demand; number 7
    // needs 8 entries.
    if (seen.size() <= node.state.rows) {
      seen.resize(node.state.rows + 1, 0);
    }
    if (seen[node.state.rows] != 0) {
      continue;
    }
    seen[node.state.rows] = 1;
    for (std::uint16_t row : rowsPool_[node.state.rows]) {
      // Rows with the same canonical row count as one here. A row beyond the end of the canonical
      // table stands for itself.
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
  // Sorting through reverse iterators puts the largest row counts first, and the higher event
  // number first among equals, so the cut to 30 below keeps the most varied events.
  std::sort(counts.rbegin(), counts.rend());
  // How many states each place (map and view) has, and how many camera poses and sets of rows
  // they show there.
  std::map<std::pair<int, int>, std::set<std::string>> poses;
  std::map<std::pair<int, int>, std::size_t> statesAt;
  std::map<std::pair<int, int>, std::set<std::uint32_t>> rowSets;
  for (const Node& node : nodes_) {
    // takeIn() gives an ending node no state of its own, so counting it would add a default state
    // to some place.
    if (node.ending) {
      continue;
    }
    // personNo counts only while person is set; otherwise the view is 0, whatever number the state
    // still carries.
    const std::pair<int, int> place{node.state.map, node.state.person ? node.state.personNo : 0};
    ++statesAt[place];
    // The raw bytes of position and rotation form the key, so poses are compared bit for bit: the
    // smallest difference in one coordinate makes a second pose.
    std::string pose(reinterpret_cast<const char*>(&node.state.cameraPosition),
                     sizeof node.state.cameraPosition);
    pose.append(reinterpret_cast<const char*>(&node.state.cameraRotation),
                sizeof node.state.cameraRotation);
    poses[place].insert(pose);
    rowSets[place].insert(keyedRows(node.state.rows));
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

// Climbs the parent links and reverses what it gathered. The root's own text is left out because
// it has no parent, so the root itself gives an empty list. A parent is stored before its child,
// so the climb ends.
std::vector<std::string> Solver::movesTo(int id) const {
  std::vector<std::string> moves;
  for (int at = id; at != kNoNode && nodes_[at].parent != kNoNode; at = nodes_[at].parent) {
    moves.push_back(*nodes_[at].moveText);
  }
  std::reverse(moves.begin(), moves.end());
  return moves;
}

// Writes the way to a state as a play text: the lines that started the game, then each move's
// recorded lines under a "# " line with its text. The chain is gathered from the end back to the
// root, hence the reverse loop.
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
    // The root stands for the new game, whose lines are already in the text through prefix_.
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

// Counts over `all`, so a hit that is not listed there changes nothing. With all = a, b, c and hit
// = a, z the result is reached 1, total 3, missing b and c.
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

// Listed and hit pairs are matched as text, so both sides must be built here: event 12 in state 3
// is "12/3".
std::string pairName(int event, int state) {
  return std::to_string(event) + "/" + std::to_string(state);
}

// Expands each script entry into its event and state pairs: events 5 to 6 with states 1 to 2 give
// 5/1, 5/2, 6/1 and 6/2. `listed` keeps a pair covered by overlapping entries from being counted
// twice in the total.
nlohmann::json Solver::scriptPairsCoverage() {
  std::vector<std::string> pairs;
  std::set<std::string> pairsHit;
  std::set<std::pair<int, int>> listed;
  for (const game::ActionEntry& entry : game::actionScript()) {
    for (int e = entry.firstEvent; e <= entry.lastEvent; ++e) {
      // An entry with no upper state has no range to walk, so its states are taken from the
      // event's own rows, from firstState upwards.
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
  return coverageOf(pairs, pairsHit);
}

// Each recorded event and state is looked up again to learn which row serves it. Hits are kept by
// animation name, so rows sharing a name are reached together.
nlohmann::json Solver::returnsCoverage() {
  std::vector<std::string> returns;
  std::set<std::string> returnsHit;
  for (const game::CameraReturn& row : game::cameraReturns()) {
    returns.push_back(row.animation);
    for (const auto& [e, s] : coverage_.returns) {
      const game::CameraReturn* hit = game::findCameraReturn(e, s);
      // Compares addresses, not contents: the lookup must return a pointer into the same table
      // this loop walks.
      if (hit == &row) {
        returnsHit.insert(row.animation);
      }
    }
  }
  return coverageOf(returns, returnsHit);
}

nlohmann::json Solver::backTargetsCoverage() {
  std::vector<std::string> backs;
  std::set<std::string> backsHit;
  for (const game::BackTarget& row : game::backTargets()) {
    backs.push_back(std::to_string(row.mapNo) + "->" + std::to_string(row.backMapNo));
    // Only the map left is recorded, so a row 4->2 counts as reached once map 4 is in backMaps;
    // the destination is not checked.
    if (coverage_.backMaps.count(row.mapNo)) {
      backsHit.insert(backs.back());
    }
  }
  return coverageOf(backs, backsHit);
}

// A puzzle is listed under its own event or map number but counts as reached through its reward
// event, which is the number coverage_.puzzles is searched for.
nlohmann::json Solver::puzzlesCoverage() {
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
  return coverageOf(puzzles, puzzlesHit);
}

nlohmann::json Solver::messagesCoverage(game::MyAppCommon* root) {
  std::vector<std::string> messages;
  std::set<std::string> messagesHit;
  if (root != nullptr && root->escapeSpeakDataManager() != nullptr) {
    std::set<std::pair<int, int>> groups;
    for (const auto& line : root->escapeSpeakDataManager()->speak_list) {
      // Several lines can share one event and id; together they are one message and enter the
      // total once.
      if (groups.insert({line->event_no, line->id_no}).second) {
        messages.push_back(pairName(line->event_no, line->id_no));
      }
    }
  }
  for (const auto& [e, i] : coverage_.messages) {
    messagesHit.insert(pairName(e, i));
  }
  return coverageOf(messages, messagesHit);
}

nlohmann::json Solver::hintsCoverage(game::MyAppCommon* root) {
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
  // noteHint() records an id once it is chosen and has a non-empty hint list, even if it then
  // finds no event the player could tap for it.
  for (int id : coverage_.hints) {
    hintsHit.insert(std::to_string(id));
  }
  return coverageOf(hintIds, hintsHit);
}

nlohmann::json Solver::itemsCoverage(game::MyAppCommon* root) {
  std::vector<std::string> itemIds;
  std::set<std::string> itemsHit;
  if (root != nullptr && root->escapeItemDataManager() != nullptr) {
    for (const auto& item : root->escapeItemDataManager()->item_list) {
      itemIds.push_back(std::to_string(item->itemId));
    }
  }
  // addNode() records the items of each new state, so an item counts once some stored state holds
  // it.
  for (int id : coverage_.items) {
    itemsHit.insert(std::to_string(id));
  }
  return coverageOf(itemIds, itemsHit);
}

nlohmann::json Solver::soundsCoverage() {
  newSession(std::nullopt);  // gathers the last session's sounds and diagnostics
  std::vector<std::string> soundFiles;
  {
    // The set puts the paths in sorted order whatever order the directory is read in, and joins an
    // .ogg and a .wav of the same name into one entry.
    std::set<std::string> paths;
    std::error_code error;
    const std::filesystem::path base(options_.resourcesDir);
    // With the error code, a missing folder or a failed step ends the walk and keeps what was
    // gathered so far, instead of throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(base / "MusicFile", error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      const std::filesystem::path& file = it->path();
      if (it->is_regular_file() && (file.extension() == ".ogg" || file.extension() == ".wav")) {
        // Names are relative to the resources folder, with forward slashes and no extension:
        // MusicFile/a/b.ogg becomes "MusicFile/a/b". Entries of sounds_ match only in exactly this
        // form.
        paths.insert(std::filesystem::relative(file, base).replace_extension().generic_string());
      }
    }
    soundFiles.assign(paths.begin(), paths.end());
  }

  return coverageOf(soundFiles, sounds_);
}

nlohmann::json Solver::coverageReport() {
  // Against the content's and the code's tables, in a fresh session.
  newSession(std::nullopt);
  session_->frame();
  game::MyAppCommon* root = session_->root();
  // A braced list is evaluated from left to right, and sounds must stay last: soundsCoverage()
  // replaces the session, after which `root` no longer points to a live object.
  return {{"scriptPairs", scriptPairsCoverage()}, {"cameraReturns", returnsCoverage()},
          {"backTargets", backTargetsCoverage()}, {"puzzles", puzzlesCoverage()},
          {"messages", messagesCoverage(root)},   {"hints", hintsCoverage(root)},
          {"items", itemsCoverage(root)},         {"sounds", soundsCoverage()}};
}

namespace {

// The states from which some state of `seeds` can be reached, backwards over `before`.
std::vector<char> reaching(const std::vector<std::vector<int>>& before,
                           const std::vector<int>& seeds) {
  // before[s] lists the states with a move to s. With moves 0->1, 1->2 and 0->3 and seed 2, the
  // states 2, 1 and 0 are marked and 3 is not. A seed counts as reaching itself, and a seed given
  // twice does no harm.
  std::vector<char> can(before.size(), 0);
  std::deque<int> queue(seeds.begin(), seeds.end());
  for (int seed : seeds) {
    can[seed] = 1;
  }
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    for (int from : before[at]) {
      // Marking a state when it is queued, not when it is taken out, lets it in only once, so the
      // walk ends even where moves form a cycle.
      if (!can[from]) {
        can[from] = 1;
        queue.push_back(from);
      }
    }
  }
  return can;
}

}  // namespace

Solver::Reach Solver::reach() const {
  // Which endings each state can still reach: backwards over the moves found.
  const int count = static_cast<int>(nodes_.size());
  std::vector<std::vector<int>> before(count);
  std::vector<int> normalEnds;
  std::vector<int> trueEnds;
  for (int id = 0; id < count; ++id) {
    // Targets from 0 up are nodes; negative ones mark how a move ended. The seeds are therefore
    // the states one move before an ending, as ending nodes have no links into them. A stuck move
    // adds nothing.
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
  Reach reach;
  reach.toNormal = reaching(before, normalEnds);
  reach.toTrue = reaching(before, trueEnds);
  // An exploration cut short leaves states it never expanded: what they lead to is not known,
  // so only a state that reaches neither an ending nor one of them is known to be a dead end.
  for (int id = 0; id < count; ++id) {
    if (!nodes_[id].expanded && !nodes_[id].ending) {
      reach.open.push_back(id);
    }
  }
  reach.toOpen = reaching(before, reach.open);
  return reach;
}

// Ending nodes are left out of the state count. At most 20 dead ends are listed with their moves,
// while deadEndCount covers them all.
void Solver::reportDeadEnds(const Reach& reach, nlohmann::json& report) const {
  nlohmann::json deadEnds = nlohmann::json::array();
  std::size_t states = 0;
  std::size_t deadCount = 0;
  for (int id = 0; id < static_cast<int>(nodes_.size()); ++id) {
    if (nodes_[id].ending) {
      continue;
    }
    ++states;
    if (!reach.toNormal[id] && !reach.toTrue[id] && !reach.toOpen[id]) {
      ++deadCount;
      if (deadEnds.size() < 20) {
        deadEnds.push_back({{"state", id}, {"moves", movesTo(id)}});
      }
    }
  }
  report["states"] = states;
  report["deadEnds"] = std::move(deadEnds);
  report["deadEndCount"] = deadCount;
}

void Solver::reportSavePoints(const Reach& reach, const std::map<std::size_t, int>& continued,
                              nlohmann::json& report) const {
  // Every store counted; in full only the first that fall short (not continued, or leading to
  // neither ending): the whole game writes hundreds of thousands, each with its way there.
  nlohmann::json savePoints = nlohmann::json::array();
  std::size_t savesContinued = 0;
  std::size_t savesToNormal = 0;
  std::size_t savesToTrue = 0;
  for (std::size_t i = 0; i < saves_.size(); ++i) {
    // `continued` is keyed by the index in saves_; an index without an entry is a store for which
    // no resumed state was recorded.
    auto at = continued.find(i);
    const bool known = at != continued.end();
    // `known` has to be tested first, since at->second may not be read from the end iterator.
    const bool toN = known && reach.toNormal[at->second] != 0;
    const bool toT = known && reach.toTrue[at->second] != 0;
    savesContinued += known ? 1 : 0;
    savesToNormal += toN ? 1 : 0;
    savesToTrue += toT ? 1 : 0;
    // With two stores, the first resuming at a state that reaches only the normal ending and the
    // second not resumed, the totals are 2 stores, 1 continued, 1 normal and 0 true, and only
    // number 2 is listed.
    if ((!known || (!toN && !toT)) && savePoints.size() < 20) {
      savePoints.push_back({{"number", i + 1},
                            {"savedAfter", movesTo(saves_[i].at)},
                            {"continued", known},
                            {"normal", toN},
                            {"true", toT}});
    }
  }
  report["savePointCount"] = saves_.size();
  report["savePointsContinued"] = savesContinued;
  report["savePointsToNormal"] = savesToNormal;
  report["savePointsToTrue"] = savesToTrue;
  report["savePoints"] = std::move(savePoints);
}

SolveResult Solver::verdict(int start, const std::map<std::size_t, int>& continued) {
  const Reach found = reach();
  nlohmann::json hintless = nlohmann::json::array();
  for (int id : hintless_) {
    if (hintless.size() >= 20) {
      break;
    }
    hintless.push_back({{"state", id}, {"moves", movesTo(id)}});
  }
  // Both endings are judged from the start state along recorded moves. continueStores() gives a
  // resumed state a parent but no link from it, so a continue does not count as a move here.
  const bool normal = found.toNormal[start] != 0;
  const bool reachedTrue = found.toTrue[start] != 0;
  nlohmann::json report;
  report["maps"] = mapsWithScenes(options_.resourcesDir);
  reportDeadEnds(found, report);
  report["moves"] = moves_;
  report["endings"] = {{"normal", normal}, {"true", reachedTrue}};
  reportSavePoints(found, continued, report);
  report["unexplored"] = found.open.size();
  report["stuck"] = stuck_;
  report["refused"] = refused_;
  report["hintless"] = std::move(hintless);
  report["hintlessCount"] = hintless_.size();
  report["faults"] = faults_;
  report["silentTaps"] = silentTaps_.report([this](int id) { return movesTo(id); });
  report["silentTapCount"] = silentTaps_.count();
  report["truncated"] = truncated_;
  report["restoreMismatches"] = restoreMismatches_;
  report["workersLost"] = workersLost_;
  report["coverage"] = coverageReport();
  report["spread"] = spreadReport();
  SolveResult result;
  result.normalPlay = normalEndNode_ == kNoNode ? std::string() : playTo(normalEndNode_);
  result.truePlay = trueEndNode_ == kNoNode ? std::string() : playTo(trueEndNode_);
  // solveVerdict() reads the finished report, so every field must be set before this call, and the
  // report may be moved into the result only after it.
  result.passed = solveVerdict(report).exitCode == 0;
  result.report = std::move(report);
  return result;
}

}  // namespace authoring::search
