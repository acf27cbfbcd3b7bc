#include "apps/authoring/solver_search.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "game/content/escape_event_data_manager.h"
#include "game/content/escape_item_data_manager.h"
#include "game/content/puzzle_answers.h"
#include "game/content/table_text.h"
#include "game/events/event_action_script.h"
#include "game/events/event_sprite_common.h"
#include "game/game_ui/game_scene_camera_common.h"
#include "game/game_ui/game_ui_common.h"
#include "game/root/my_app_common.h"

namespace authoring::search {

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
      if (game::actionOpReach(entry.steps[i].op).readsEventA) {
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
      if (!game::actionOpReach(step.op).presentsOnly) {
        for (int e = entry.firstEvent; e <= entry.lastEvent; ++e) {
          named.insert(e);
        }
        named.insert(step.a);
      }
    }
  }
  std::set<int> inert;
  for (const auto& entry : rowsOf) {
    // Named, not a structured binding: clang 14 refuses a lambda that captures one.
    const int eventNo = entry.first;
    const auto& rows = entry.second;
    if (named.count(eventNo) != 0) {
      continue;
    }
    const bool alike = std::all_of(rows.begin(), rows.end(), [&](const game::EscapeEventData* r) {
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

std::uint32_t Solver::keyedRows(std::uint32_t id) const {
  constexpr std::uint32_t kNotYet = ~std::uint32_t{0};
  if (canonicalRowsOf_.size() <= id) {
    canonicalRowsOf_.resize(id + 1, kNotYet);
  }
  if (canonicalRowsOf_[id] == kNotYet) {
    Rows rows = rowsPool_[id];
    for (std::uint16_t& row : rows) {
      row = row < canonical_.rows.size() ? canonical_.rows[row] : row;
    }
    canonicalRowsOf_[id] = rowsPool_.id(rows);
  }
  return canonicalRowsOf_[id];
}

Key Solver::keyOf(const GameState& s) const {
  constexpr std::uint32_t kNotYet = ~std::uint32_t{0};
  const std::uint32_t keyed = keyedRows(s.rows);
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
  // memcpy, not std::bit_cast: the WebAssembly toolchain's libc++ has no bit_cast.
  auto bits = [](float value) {
    std::uint32_t out = 0;
    std::memcpy(&out, &value, sizeof out);
    return out;
  };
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
          keyed,
          canonicalItemsOf_[s.items],
          word(s.bgm),
          word(s.clearFlag),
          word(s.trueFlag),
          s.objects};
}

}  // namespace authoring::search
