/*
 * Checks the one object that carries the game's managers from scene to scene. A RootWorld holds a
 * small content folder in memory; loading its home scene creates the root, which reads the item,
 * speak and hint tables and sets the frame pacing. Further loads then show that the first root,
 * its managers and its save record stay while later roots are removed. Tests that need other
 * content change the files between building the world and loading the scene. The shared static
 * instance has to empty when a world ends, so that the next world can make its own root.
 */
#include "game/root/my_app_common.h"

#include <gtest/gtest.h>

#include "engine/world.h"
#include "game/app/game_components.h"
#include "tests/game/content_test_support.h"

namespace {

using game::MyAppCommon;

// A world with a small content folder: a home scene holding the root, and the four tables.
struct RootWorld {
  // The world is built on references to these three, so they are declared before it and destroyed
  // after it.
  engine::MemoryFileSystem files;
  engine::MemoryKeyValueStore store;
  engine::RecordingSystemServices services;
  engine::World world{files, store, services};

  // Fills the folder and registers the components but loads no scene, which leaves a test free to
  // replace files first.
  explicit RootWorld(const std::string& home = R"({"objects": [
      {"id": 1, "name": "MyAppCommon", "components": [{"type": "MyAppCommon"}]}]})") {
    files.add("Scenes/HomeScene.json", home);
    // Holds no root of its own, so a root found after loading it must have been carried over.
    files.add("Scenes/GameScene.json", R"({"objects": [{"id": 1, "name": "GameUI"}]})");
    files.add("CsvFile/EventList.csv",
              std::string(content_test::kEventHeader) + content_test::eventLine(1, 0, true));
    files.add("CsvFile/ItemList.csv", "itemId,imgNo,useNo,name\n1,1,1,key\n2,2,2,coin\n");
    files.add("CsvFile/SpeakList.csv",
              "event_no,id_no,count_no,color_no,back_img_no,sentence\n4,1,1,0,0,hello\n");
    files.add("CsvFile/HintList.csv", "id_no,count_no,disp_no,sentence\n1,1,1,look\n");
    // Scene files name components by type, so the types have to be registered before a scene is
    // loaded.
    game::registerGameComponents(world.registry());
  }

  std::vector<MyAppCommon*> roots() {
    std::vector<MyAppCommon*> found;
    world.findComponents(found);
    return found;
  }
};

TEST(AppRoot, CreatesItsManagersAndPacing) {
  RootWorld t;
  ASSERT_TRUE(t.world.loadSceneNow("HomeScene"));
  MyAppCommon* root = MyAppCommon::m_instance.get();
  ASSERT_NE(root, nullptr);
  // Empty although the event table has a row: the root makes this manager without reading the
  // table.
  EXPECT_TRUE(root->escapeEventDataManager()->event_list.empty()) << "loaded by the home screen";
  EXPECT_EQ(root->escapeItemDataManager()->item_list.size(), 2u);
  EXPECT_EQ(root->escapeSpeakDataManager()->speak_list.size(), 1u);
  EXPECT_EQ(root->escapeHintDataManager()->hint_list.size(), 1u);
  EXPECT_EQ(root->gameSaveDataManager()->prefKey, "gameSaveData");
  EXPECT_EQ(root->gameSaveDataManager()->gameSaveData(), nullptr) << "no record yet";
  EXPECT_EQ(t.services.vSyncCount(), 0);
  EXPECT_EQ(t.services.targetFrameRate(), 60);
  EXPECT_TRUE(t.world.survivesSceneLoads(root->gameObject()));
  EXPECT_TRUE(t.world.diagnostics().entries().empty());
}

TEST(AppRoot, ReloadingTheHomeSceneKeepsTheFirstRoot) {
  RootWorld t;
  t.world.loadSceneNow("HomeScene");
  MyAppCommon* first = MyAppCommon::m_instance.get();
  game::EscapeItemDataManager* items = first->escapeItemDataManager();
  first->gameSaveDataManager()->newData();
  game::GameSaveData* record = first->gameSaveDataManager()->gameSaveData();
  // Neither this flag nor the unsaved record above is in the scene file, so both would be lost if
  // a later root replaced the first.
  first->interstitialFlag = true;

  // Reload, leave and come back. Both home loads bring another root, and the frames after the load
  // give it time to go.
  for (const char* scene : {"HomeScene", "GameScene", "HomeScene"}) {
    t.world.loadScene(scene);
    t.world.step(1.0 / 60.0);
    t.world.step(1.0 / 60.0);
    ASSERT_EQ(t.roots().size(), 1u) << scene;
    EXPECT_EQ(MyAppCommon::m_instance.get(), first) << scene;
  }
  EXPECT_EQ(first->escapeItemDataManager(), items);
  EXPECT_EQ(first->gameSaveDataManager()->gameSaveData(), record);
  EXPECT_TRUE(first->interstitialFlag) << "the first root keeps its flags";
}

TEST(AppRoot, InterstitialFlagStartsFalseWhateverTheSceneSays) {
  // Both flags are true in the scene; creation resets interstitialFlag alone.
  RootWorld t(R"({"objects": [{"id": 1, "name": "MyAppCommon",
      "components": [{"type": "MyAppCommon", "interstitialFlag": true, "loadGameFlag": true}]}]})");
  t.world.loadSceneNow("HomeScene");
  ASSERT_NE(MyAppCommon::m_instance.get(), nullptr);
  EXPECT_FALSE(MyAppCommon::m_instance->interstitialFlag);
  EXPECT_TRUE(MyAppCommon::m_instance->loadGameFlag) << "left as it was set";
}

TEST(AppRoot, TwoRootsInOneSceneLeaveOne) {
  RootWorld t(R"({"objects": [
      {"id": 1, "name": "First", "components": [{"type": "MyAppCommon"}]},
      {"id": 2, "name": "Second", "components": [{"type": "MyAppCommon"}]}]})");
  t.world.loadSceneNow("HomeScene");
  t.world.step(1.0 / 60.0);
  // The root listed first in the scene wins. The count is taken after a frame, once the second is
  // gone.
  ASSERT_EQ(t.roots().size(), 1u);
  EXPECT_EQ(MyAppCommon::m_instance->gameObject().name(), "First");
}

TEST(AppRoot, ABadTableLineIsReportedAndTheOtherManagersAreStillMade) {
  RootWorld t;
  t.files.add("CsvFile/ItemList.csv", "itemId,imgNo,useNo,name\n1,1,1,key\nx,2,2,coin\n3,3,3,c\n");
  t.files.remove("CsvFile/HintList.csv");
  t.world.loadSceneNow("HomeScene");
  MyAppCommon* root = MyAppCommon::m_instance.get();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->escapeItemDataManager()->item_list.size(), 1u);
  EXPECT_TRUE(t.world.diagnostics().contains("CsvFile/ItemList.csv line 3"));
  // The removed table is reported too, and neither fault keeps the speak list or the save manager
  // from being made.
  EXPECT_TRUE(t.world.diagnostics().contains("CsvFile/HintList"));
  EXPECT_EQ(root->escapeSpeakDataManager()->speak_list.size(), 1u);
  EXPECT_NE(root->gameSaveDataManager(), nullptr);
}

TEST(AppRoot, TheInstanceDoesNotOutliveItsWorld) {
  {
    RootWorld t;
    t.world.loadSceneNow("HomeScene");
    ASSERT_TRUE(MyAppCommon::m_instance);
  }
  // An instance left over from the old world would make the next world's root look like a second
  // one.
  EXPECT_FALSE(MyAppCommon::m_instance);
  RootWorld next;
  next.world.loadSceneNow("HomeScene");
  EXPECT_EQ(next.roots().size(), 1u) << "a new world makes its own root";
}

}  // namespace
