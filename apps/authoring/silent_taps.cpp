#include "apps/authoring/silent_taps.h"

#include <algorithm>
#include <string_view>

#include "apps/authoring/play_session.h"
#include "engine/animation/animation_system.h"
#include "game/game_ui/game_ui_common.h"

namespace authoring {

namespace {

// The name of the objects the game makes for every press (the last part of its prefab's path):
// the mark under a finger answers every tap alike, so it says nothing of what was tapped.
std::string touchMarkName(PlaySession& session) {
  const game::GameUICommon* ui = session.screen();
  const std::string prefab = ui != nullptr ? ui->touchMarkPrefab : std::string();
  const std::size_t slash = prefab.rfind('/');
  return slash == std::string::npos ? prefab : prefab.substr(slash + 1);
}

bool isMark(const std::string& objectPath, const std::string& mark) {
  if (mark.empty() || objectPath.size() < mark.size() ||
      objectPath.compare(objectPath.size() - mark.size(), mark.size(), mark) != 0) {
    return false;
  }
  return objectPath.size() == mark.size() || objectPath[objectPath.size() - mark.size() - 1] == '/';
}

int lastSceneHandle(PlaySession& session) {
  int last = 0;
  for (const engine::LoadedScene& scene : session.world().loadedScenes()) {
    last = std::max(last, scene.handle);
  }
  return last;
}

}  // namespace

void TapWatch::begin(PlaySession& session) {
  plays_ = session.audio().plays();
  firstLine_ = session.lineCount();
  lastScene_ = lastSceneHandle(session);
  // What started before the tap (the state set up, the item chosen) is not the tap's.
  session.world().animation().clearRecord();
  begun_ = true;
}

bool TapWatch::perceived(PlaySession& session, const std::vector<std::string>& lines) const {
  if (!begun_) {
    return true;
  }
  // The tap itself is one press; any other is the solver reading a message away.
  int presses = 0;
  for (std::size_t i = firstLine_; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    presses += line.rfind("tap ", 0) == 0 || line.rfind("click ", 0) == 0 ? 1 : 0;
  }
  if (presses > 1) {
    return true;
  }
  if (session.audio().plays() != plays_ || lastSceneHandle(session) != lastScene_) {
    return true;
  }
  const nlohmann::json record = session.world().animation().takeRecord();
  if (record.contains("omitted") || !record["triggers"].empty()) {
    return true;
  }
  const std::string mark = touchMarkName(session);
  for (const nlohmann::json& started : record["started"]) {
    if (!isMark(started["object"].get<std::string>(), mark)) {
      return true;
    }
  }
  return false;
}

void SilentTaps::note(const SilentTap& tap, int state) {
  auto [at, added] = found_.try_emplace(keyOf(tap), Found{tap, state});
  Found& known = at->second;
  bool changed = added;
  // The earliest state it is met in, and whether it was ever met with items to equip that
  // its row does not read: the same whatever order the notes come in.
  if (state < known.state) {
    known.state = state;
    known.tap.object = tap.object;
    changed = true;
  }
  if (tap.anyItem && !known.tap.anyItem) {
    known.tap.anyItem = true;
    changed = true;
  }
  if (changed) {
    changes_.push_back(known);
  }
}

nlohmann::json SilentTaps::since(std::size_t mark) const {
  nlohmann::json out = nlohmann::json::array();
  for (std::size_t i = mark; i < changes_.size(); ++i) {
    const Found& f = changes_[i];
    out.push_back({f.tap.map, f.tap.view, f.tap.eventNo, f.tap.eventState, f.tap.item,
                   f.tap.anyItem, f.tap.object, f.state});
  }
  return out;
}

void SilentTaps::take(const nlohmann::json& found) {
  for (const nlohmann::json& f : found) {
    SilentTap tap;
    tap.map = f[0].get<int>();
    tap.view = f[1].get<int>();
    tap.eventNo = f[2].get<int>();
    tap.eventState = f[3].get<int>();
    tap.item = f[4].get<int>();
    tap.anyItem = f[5].get<bool>();
    tap.object = f[6].get<std::string>();
    note(tap, f[7].get<int>());
  }
}

nlohmann::json SilentTaps::report(const std::function<std::vector<std::string>(int)>& movesTo,
                                  std::size_t withMoves) const {
  std::vector<const Found*> all;
  all.reserve(found_.size());
  for (const auto& [key, f] : found_) {
    all.push_back(&f);
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const Found* a, const Found* b) { return a->state < b->state; });
  nlohmann::json out = nlohmann::json::array();
  for (const Found* f : all) {
    nlohmann::json entry = {{"map", f->tap.map},       {"view", f->tap.view},
                            {"event", f->tap.eventNo}, {"eventState", f->tap.eventState},
                            {"item", f->tap.item},     {"anyItem", f->tap.anyItem},
                            {"object", f->tap.object}, {"state", f->state}};
    if (out.size() < withMoves) {
      entry["moves"] = movesTo(f->state);
    }
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace authoring
