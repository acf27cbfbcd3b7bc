/*
 * Turns the running game into a compact GameState and back again. Capturing swaps the scenes,
 * rows, items, buffer, objects and saved lists for ids; toCapture looks those ids up to build a
 * full capture, and restore plays that capture back into the session. An id means something only
 * together with the solver's own pools, so states from elsewhere must be numbered here first.
 */
#include "apps/authoring/solver_search.h"

#include <vector>

#include "game/content/escape_event_data_manager.h"
#include "game/content/puzzle_answers.h"
#include "game/game_ui/game_ui_common.h"
#include "game/root/my_app_common.h"
#include "game/save/game_save_data_manager.h"

namespace authoring::search {

game::EscapeEventDataManager* Solver::events() const {
  game::MyAppCommon* root = session_->root();
  return root ? root->escapeEventDataManager() : nullptr;
}

// Null while the session has no root, no save manager or no save data; reachGameScreen tests for
// this before it loads the scene.
game::GameSaveData* Solver::record() const {
  game::MyAppCommon* root = session_->root();
  game::GameSaveDataManager* saves = root ? root->gameSaveDataManager() : nullptr;
  return saves ? saves->gameSaveData() : nullptr;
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
    // Without a screen these fields still get the ids of empty values, so toCapture can look them
    // up like any others.
    s.items = itemsPool_.id({});
    s.buffer = buffersPool_.id({});
    s.objects = objectsPool_.id({});
  }
  s.rows = rowsPool_.id(Rows(c.rows.begin(), c.rows.end()));
  if (c.record) {
    s.bgm = c.record->nowBgmNo;
    s.clearFlag = c.record->clearFlag;
    s.trueFlag = c.record->trueFlag;
    // With false the event pairs all stay in, inert ones too, so the id stands for the lists just
    // as the record holds them.
    s.savedLists = listsId(listsOf(*c.record, false));
  }
  return s;
}

// The lists come as an id of their own because restore may put the placeholder in place of the
// state's own. The result has both a record and a screen, even for a state captured without them.
game::GameStateCapture Solver::toCapture(const GameState& s, int lists) const {
  game::GameStateCapture c;
  c.scenes = *sceneLists_[s.scenes];
  game::GameSaveData record;
  // fromCapture does not keep the record's start map, so the state's current map goes in here.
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
  const Rows rows = rowsPool_[s.rows];
  c.rows.assign(rows.begin(), rows.end());
  return c;
}

// The size is read before anything is added, so a new list gets the next free index: with two
// lists known, the third gets 2 and lands in sceneLists_[2]. sceneLists_ points at the map's own
// keys, so an entry must not be erased while its id is in use.
int Solver::scenesId(const std::vector<std::string>& scenes) {
  auto [at, added] = sceneListIds_.emplace(scenes, static_cast<int>(sceneLists_.size()));
  if (added) {
    sceneLists_.push_back(&at->first);
  }
  return at->second;
}

int Solver::listsId(const std::vector<std::int32_t>& lists) {
  return static_cast<int>(listsPool_.id(lists));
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

// True only if restoreGameState reports no difference. The text stays in restoreDifference_ until
// the next call, for the caller's fault message. The callback runs one frame and tells whether the
// game came to rest.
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

}  // namespace authoring::search
