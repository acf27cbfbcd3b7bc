#include "apps/authoring/solver_search.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include "game/save/game_save_data_json.h"
#include "game/save/json_mapper.h"

namespace authoring::search {

void Solver::putLists(int id, game::GameSaveData& record) const {
  record.eventSaveList.clear();
  record.itemSaveList.clear();
  std::vector<std::int32_t> pair;
  bool itemsNow = false;
  for (std::int32_t value : listsPool_[static_cast<std::uint32_t>(id)]) {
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

std::vector<std::pair<int, int>> Solver::growHeldLists() {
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
  // The lists each state came to hold in this round, where the state wrote a record with the
  // placeholder in an earlier one: only those make stores not made before.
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
    if (placeholderWritesFrom_.count(at) != 0) {
      grown.push_back({at, lists});
    }
    const Node& node = nodes_[at];
    for (std::uint32_t k = 0; k < edgesSeen_[at]; ++k) {
      if (node.next[k] >= 0 && node.nextLists[k] == placeholderLists_) {
        work.push_back({node.next[k], lists});
      }
    }
  }
  return grown;
}

std::vector<Solver::Store> Solver::storesWritten() {
  const std::vector<std::pair<int, int>> grown = growHeldLists();
  // The stores not made before: each write new since the last round with every lists its
  // state can hold, and each earlier write with the placeholder with the lists its state came
  // to hold since. A record written with the placeholder is one store for each lists the state
  // before held. They are made in the order of the writes, each write's in the order of the
  // lists' numbers: the same stores in the same order however the rounds fell.
  std::vector<std::pair<std::size_t, int>> candidates;
  for (const auto& [at, lists] : grown) {
    for (std::size_t w : placeholderWritesFrom_.at(at)) {
      candidates.push_back({w, lists});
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
      stores.push_back({lists, write.at, write.header, canonicalLists(lists)});
    }
  }
  return stores;
}

std::string Solver::storeText(const Store& store) const {
  game::GameSaveData record;
  std::tie(record.startMapNo, record.nowBgmNo, record.clearFlag, record.trueFlag) =
      std::tuple{store.header[0], store.header[1], store.header[2], store.header[3]};
  putLists(store.lists, record);
  return game::JsonMapper::ToJson(record);
}

Written Solver::readWritten(const std::string& text) const {
  Written written;
  game::JsonReadResult<game::GameSaveData> read =
      game::JsonMapper::ToObject<game::GameSaveData>(text);
  if (!read.ok()) {
    written.error = read.error;
    return written;
  }
  const game::GameSaveData& record = *read.value;
  written.header = {record.startMapNo, record.nowBgmNo, record.clearFlag, record.trueFlag};
  written.placeholder = record.eventSaveList.empty() && record.itemSaveList.size() == 1 &&
                        record.itemSaveList.front() == kPlaceholderItem;
  if (!written.placeholder) {
    written.lists = listsOf(record, false);
  }
  return written;
}

void Solver::noteWrite(int from, int at, const Written& written) {
  if (!written.error.empty()) {
    fault("a move wrote a record the game cannot read back: " + written.error);
    return;
  }
  const int lists = written.placeholder ? placeholderLists_ : listsId(written.lists);
  // A record of real lists is the same store whichever state wrote it.
  if (writeKeys_.insert({written.placeholder ? from : kNoNode, written.header, lists}).second) {
    writes_.push_back({from, at, written.header, lists});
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

}  // namespace authoring::search
