/*
 * Loads scenes from JSON text held in memory and checks what the world builds, in which order
 * components are called, and what remains after a load that fails. SceneWorld stores the text
 * under Scenes/; loadSceneNow builds it at once, while loadScene waits for the end of a frame run
 * through frames(). Probes made by the loader pick up the log from gLog as they wake, so a test
 * reads their calls back as strings such as "root.awake". As gLog is one global pointer, only one
 * SceneWorld may be alive at a time.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/component_registry.h"
#include "engine/world.h"
#include "tests/engine/test_world.h"

namespace {

using enginetest::Probe;
using Log = std::vector<std::string>;

// A probe that logs into a log every test can reach, since scene files cannot pass pointers.
Log* gLog = nullptr;
// Registered under the type name "Probe" in place of its base class. Its fields come from the
// base's describeFields, and getComponent<Probe>() still finds it.
class ScenedProbe : public Probe {
 public:
  void awake() override {
    // Must come before the base call, which writes the "awake" entry: with a null log that entry
    // would be dropped.
    log = gLog;
    Probe::awake();
  }
};

// The log outlives the world, whose teardown still writes to it.
struct LogHolder {
  Log log;
};

// LogHolder has to stay the first base: bases are built in order and destroyed in reverse, so the
// log is still there while TestWorld's world goes down.
struct SceneWorld : LogHolder, enginetest::TestWorld {
  SceneWorld() {
    gLog = &log;
    world.registry().add<ScenedProbe>("Probe");
  }
  // Runs before the bases are destroyed. Probes that are already awake hold their own copy of the
  // pointer and go on logging during the teardown.
  ~SceneWorld() { gLog = nullptr; }
  // Takes the bare scene name, as loadScene does; "Home" is stored as "Scenes/Home.json". The text
  // is not parsed until a load asks for it, so broken text can be stored too.
  void scene(const std::string& name, const std::string& text) {
    files.add("Scenes/" + name + ".json", text);
  }
  std::vector<std::string> sceneNames() const {
    std::vector<std::string> names;
    for (const auto& s : world.loadedScenes()) {
      names.push_back(s.name);
    }
    return names;
  }
};

// References are written as object ids and may point forward: Root's peer names object 2 before
// that object appears, and Child's target points back to object 1.
const char* kHome = R"({"objects": [
  {"id": 1, "name": "Root", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
   "components": [{"type": "Probe", "name": "root", "peer": 2}]},
  {"id": 2, "name": "Child", "parent": 1,
   "components": [{"type": "Probe", "name": "child", "value": 5, "target": 1}]},
  {"id": 3, "name": "Hidden", "active": false, "components": [{"type": "Probe", "name": "hidden"}]}
]})";

const char* kOther = R"({"objects": [
  {"id": 1, "name": "Other", "components": [{"type": "Probe", "name": "other"}]}
]})";

TEST(Scene, LoadWakesInFileOrderThenStartsAndResolvesReferences) {
  SceneWorld t;
  t.scene("Home", kHome);
  // The message looks at the first diagnostic only if there is one, since indexing an empty list
  // would be undefined.
  ASSERT_TRUE(t.world.loadSceneNow("Home"))
      << (t.world.diagnostics().entries().empty() ? ""
                                                  : t.world.diagnostics().entries()[0].where + " " +
                                                        t.world.diagnostics().entries()[0].what);
  // Both probes wake before either starts. "hidden" is missing because its object is inactive.
  EXPECT_EQ(t.log, (Log{"root.awake", "child.awake", "root.start", "child.start"}));
  engine::GameObject* child = t.world.findObject("Root/Child");
  ASSERT_NE(child, nullptr);
  auto* childProbe = child->getComponent<Probe>();
  EXPECT_EQ(childProbe->value, 5);
  EXPECT_EQ(childProbe->target.get(), t.world.findObject("Root"));
  // The file gives an object id, but the field is a Ref<Probe>, so it resolves to the Probe
  // component on object 2.
  EXPECT_EQ(t.world.findObject("Root")->getComponent<Probe>()->peer.get(), childProbe);
  EXPECT_FALSE(t.world.findObject("Hidden")->activeSelf());
  // Child has no transform of its own, so it sits at Root's position (1, 2, 3), and Root's 90°
  // turn about y points its forward axis, +z, along +x.
  engine::Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  EXPECT_NEAR(p.z, 3, 1e-5);
  EXPECT_NEAR(child->transform().forward().x, 1, 1e-5);
  EXPECT_EQ(t.sceneNames(), (std::vector<std::string>{"Home"}));
}

TEST(Scene, LoadsAreDeferredToTheEndOfTheFrame) {
  SceneWorld t;
  t.scene("Home", kHome);
  t.scene("Other", kOther);
  t.world.loadSceneNow("Home");
  // Drops the entries of the first load, so that the log below holds one frame and nothing else.
  t.log.clear();
  t.world.loadScene("Other");
  EXPECT_NE(t.world.findObject("Root"), nullptr) << "nothing changes before the frame ends";
  t.frames(1);
  // The old scene still gets its full update and lateUpdate. Only then is it destroyed and the new
  // one woken and started, all within the same step; "other" has no update yet.
  EXPECT_EQ(t.log, (Log{"root.update", "child.update", "root.lateUpdate", "child.lateUpdate",
                        "root.onDestroy", "child.onDestroy", "other.awake", "other.start"}));
  EXPECT_EQ(t.world.findObject("Root"), nullptr);
  EXPECT_EQ(t.sceneNames(), (std::vector<std::string>{"Other"}));
}

TEST(Scene, AdditiveLoadKeepsTheLoadedScenes) {
  SceneWorld t;
  t.scene("Home", kHome);
  t.scene("Other", kOther);
  t.world.loadSceneNow("Home");
  t.world.loadSceneNow("Other", engine::LoadMode::Additive);
  EXPECT_NE(t.world.findObject("Root"), nullptr);
  EXPECT_NE(t.world.findObject("Other"), nullptr);
  EXPECT_EQ(t.sceneNames(), (std::vector<std::string>{"Home", "Other"}));
  // An added scene whose objects are all gone is no longer listed.
  t.world.destroy(*t.world.findObject("Other"));
  t.frames(1);
  EXPECT_EQ(t.sceneNames(), (std::vector<std::string>{"Home"}));
}

TEST(Scene, MarkedObjectsSurviveSingleLoads) {
  SceneWorld t;
  t.scene("Home", kHome);
  t.scene("Other", kOther);
  t.world.loadSceneNow("Home");
  engine::GameObject* child = t.world.findObject("Root/Child");
  t.world.markSurviveSceneLoads(*child);  // marks the whole tree
  // Taken before the load, so the checks below are about this very object and not about one found
  // by name afterwards.
  engine::Ref<engine::GameObject> root(t.world.findObject("Root"));
  t.world.loadSceneNow("Other");
  EXPECT_TRUE(root);
  EXPECT_TRUE(t.world.survivesSceneLoads(*root));
  EXPECT_EQ(t.world.findObject("Hidden"), nullptr);
  // Survivors are listed under a scene name of their own, ahead of the scene just loaded; "Home"
  // itself is gone from the list.
  EXPECT_EQ(t.sceneNames(), (std::vector<std::string>{"SurviveSceneLoads", "Other"}));
  t.world.loadSceneNow("Home");  // a second copy arrives beside the survivor
  std::vector<Probe*> probes;
  t.world.findComponents(probes);
  // Two probes from the surviving tree (root, child) and three from the new copy (root, child,
  // hidden). The one in "Other" went with its scene, and the inactive object's probe is counted.
  EXPECT_EQ(probes.size(), 5u);
}

// Two like values kept in one list, each set by a scene field of its own.
class Pair : public engine::Component {
 public:
  std::array<int, 2> values{};
  static void describeFields(engine::FieldBinder<Pair>& fields) {
    // Each call ties one scene field name to one index of the array, so a file can set either
    // value without giving the other.
    fields.element("first", &Pair::values, 0).element("second", &Pair::values, 1);
  }
};

TEST(Scene, ListElementsAreSetByFieldsOfTheirOwn) {
  SceneWorld t;
  t.world.registry().add<Pair>("Pair");
  t.scene("Pairs", R"({"objects": [{"id": 1, "name": "P", "components": [
    {"type": "Pair", "second": 4}]}]})");
  ASSERT_TRUE(t.world.loadSceneNow("Pairs"));
  // The file sets only "second", so index 0 keeps the zero from the member's initializer.
  EXPECT_EQ(t.world.findObject("P")->getComponent<Pair>()->values, (std::array<int, 2>{0, 4}));

  t.scene("Bad", R"({"objects": [{"id": 1, "components": [{"type": "Pair", "first": "x"}]}]})");
  EXPECT_FALSE(t.world.loadSceneNow("Bad"));
  ASSERT_FALSE(t.world.diagnostics().entries().empty());
  // The place is given by the field's name in the scene file, "first", not by the member `values`
  // that it writes to.
  const std::string where = t.world.diagnostics().entries().back().where;
  EXPECT_NE(where.find("component Pair, field first"), std::string::npos) << where;
}

// A world that loads `text` as scene "Bad" over its home scene reports one fault that names
// each of `mentions`, and keeps its home scene as it was.
void expectBadSceneReported(const char* what, const char* text,
                            const std::vector<std::string>& mentions,
                            const std::shared_ptr<engine::ContentCache>& cache) {
  SceneWorld t;
  t.world.shareParsedContent(cache);
  t.scene("Home", kHome);
  t.scene("Bad", text);
  t.world.loadSceneNow("Home");
  // Counted after the home scene is built, so an object left behind by the failed load would show
  // as a difference.
  size_t objectsBefore = t.world.objects().size();
  // Cleared so that a "root.onDestroy" found below can only come from the failed load.
  t.log.clear();
  t.world.loadScene("Bad");
  // loadScene only asks for the load; the text is read, and the fault reported, within this frame.
  t.frames(1);
  ASSERT_EQ(t.world.diagnostics().entries().size(), 1u) << what;
  const engine::Diagnostic& d = t.world.diagnostics().entries()[0];
  // Place and message are joined, so a mention may appear in either of them.
  for (const std::string& mention : mentions) {
    EXPECT_NE((d.where + " " + d.what).find(mention), std::string::npos)
        << what << ": " << d.where << " / " << d.what << " lacks " << mention;
  }
  EXPECT_EQ(t.world.objects().size(), objectsBefore) << what;
  EXPECT_EQ(t.sceneNames(), (std::vector<std::string>{"Home"})) << what;
  // An equal object count could also come from tearing the home scene down and building it again;
  // this entry would give that away.
  EXPECT_EQ(std::count(t.log.begin(), t.log.end(), "root.onDestroy"), 0) << what;
}

TEST(Scene, BadContentIsReportedAndChangesNothing) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<std::string> mentions;
  };
  // Brackets nested 200000 deep, far past the limit of 32 that the message names. The string must
  // live as long as `cases`, which keeps only its c_str() pointer.
  const std::string deepValue =
      R"({"objects": [{"id": 1, "components": [{"type": "Probe", "value": )" +
      std::string(200000, '[') + std::string(200000, ']') + "}]}]}";
  const Case cases[] = {
      {"unknown type",
       R"({"objects": [{"id": 4, "name": "Door", "components": [{"type": "Nope"}]}]})",
       {"Scenes/Bad.json", "object 4 \"Door\"", "component Nope", "unknown component type"}},
      {"unknown field",
       R"({"objects": [{"id": 4, "name": "Door", "components": [{"type": "Probe", "colour": 1}]}]})",
       {"object 4 \"Door\"", "component Probe, field colour", "unknown field"}},
      {"wrong value type",
       R"({"objects": [{"id": 4, "name": "Door", "components": [{"type": "Probe", "value": "x"}]}]})",
       {"field value", "expected a 32-bit integer", "\"x\""}},
      {"integer out of range",
       R"({"objects": [{"id": 4, "components": [{"type": "Probe", "value": 3000000000}]}]})",
       {"object 4", "field value", "32-bit"}},
      {"reference to a missing object",
       R"({"objects": [{"id": 4, "name": "Door", "components": [{"type": "Probe", "target": 9}]}]})",
       {"field target", "no object with id 9"}},
      {"reference to an object without the component",
       R"({"objects": [{"id": 4, "name": "Door", "components": [{"type": "Probe", "peer": 5}]},
                       {"id": 5, "name": "Plain"}]})",
       {"field peer", "\"Plain\"", "has no such component"}},
      {"not JSON", "{\"objects\": [\n  {\"id\": 1,,}\n]}", {"Scenes/Bad.json", "line 2 column"}},
      {"number beyond a double",
       "{\"objects\": [\n  {\"id\": 1, \"transform\": {\"scale\": [1e999, 1, 1]}}]}",
       {"Scenes/Bad.json", "line 2 column 37", "1e999", "out of range"}},
      {"duplicate id",
       R"({"objects": [{"id": 1}, {"id": 1, "name": "Twin"}]})",
       {"object 1 \"Twin\"", "field id", "used by another object"}},
      {"missing id", R"({"objects": [{"name": "Nameless"}]})", {"\"Nameless\"", "field id"}},
      {"parent cycle",
       R"({"objects": [{"id": 1, "parent": 2}, {"id": 2, "parent": 1}]})",
       {"field parent", "cycle"}},
      {"unknown parent", R"({"objects": [{"id": 1, "parent": 8}]})", {"field parent"}},
      {"unknown parent above another object's parent",
       R"({"objects": [{"id": 1}, {"id": 2, "parent": 3}, {"id": 3, "name": "Lost", "parent": 8}]})",
       {"object 3 \"Lost\"", "field parent", "expected the id of an object"}},
      {"unknown object key",
       R"({"objects": [{"id": 1, "colour": 8}]})",
       {"field colour", "unknown field of an object"}},
      {"bad transform value",
       R"({"objects": [{"id": 1, "transform": {"position": [1, 2]}}]})",
       {"object 1", "field transform.position", "3 numbers"}},
      {"unknown transform key",
       R"({"objects": [{"id": 1, "transform": {"size": [1, 2, 3]}}]})",
       {"field transform.size", "unknown field of a transform"}},
      {"no object list", R"({"things": []})", {"Scenes/Bad.json", "\"objects\""}},
      {"value nested deeply",
       deepValue.c_str(),
       {"component Probe, field value", "a list nested more than 32 deep"}},
  };
  // Alone, then twice with a cache shared between the two worlds (the second one given what
  // the first one kept): each world reports the fault.
  for (const Case& c : cases) {
    expectBadSceneReported(c.what, c.text, c.mentions, nullptr);
    // A new cache for each case, because the cases reuse the name "Bad" with different text and a
    // kept scene would be used in place of the next one.
    auto cache = std::make_shared<engine::ContentCache>();
    expectBadSceneReported(c.what, c.text, c.mentions, cache);
    expectBadSceneReported(c.what, c.text, c.mentions, cache);
  }
}

TEST(Scene, ScenesSharedBetweenWorldsBuildAlike) {
  auto cache = std::make_shared<engine::ContentCache>();
  std::vector<Log> logs;
  // Each world is destroyed at the end of its turn, so what the cache keeps has to stay usable
  // without the world that filled it.
  for (int world = 0; world < 2; ++world) {
    SceneWorld t;
    t.world.shareParsedContent(cache);
    // The second world's text cannot be parsed, so its load can succeed only by using the scene
    // the first world left in the cache.
    t.scene("Home", world == 0 ? kHome : "not even JSON: the second world reads nothing");
    ASSERT_TRUE(t.world.loadSceneNow("Home"));
    EXPECT_TRUE(t.world.diagnostics().entries().empty());
    engine::GameObject* child = t.world.findObject("Root/Child");
    ASSERT_NE(child, nullptr) << world;
    EXPECT_EQ(child->getComponent<Probe>()->target.get(), t.world.findObject("Root"));
    EXPECT_NEAR(child->transform().position().z, 3, 1e-5);
    EXPECT_NEAR(child->transform().forward().x, 1, 1e-5);
    // Copied before the world is torn down, so the logs hold the awake and start entries but no
    // onDestroy.
    logs.push_back(t.log);
  }
  EXPECT_EQ(cache->scenes.size(), 1u);
  // Both entries exist here: a failed ASSERT in the loop would already have left the test.
  EXPECT_EQ(logs[0], logs[1]);
}

TEST(Scene, MissingOrUnsafeSceneNamesLoadNothing) {
  // The second name would lead back to the stored Home scene if ".." were followed. It is refused
  // with the same "not found" report as a missing one.
  for (const char* name : {"Nowhere", "../Scenes/Home", ""}) {
    SceneWorld t;
    t.scene("Home", kHome);
    t.world.loadSceneNow("Home");
    EXPECT_FALSE(t.world.loadSceneNow(name)) << name;
    EXPECT_TRUE(t.world.diagnostics().contains("not found")) << name;
    EXPECT_NE(t.world.findObject("Root"), nullptr);
  }
}

}  // namespace
