/*
 * Checks the order and lifetime rules of the engine's world by stepping it a known number of
 * frames and comparing what its components recorded. Many tests build objects in a TestWorld,
 * attach Probe components through addProbe and read the Log those probes share, which lists their
 * steps in the order they ran. Others cover timed routines, handlers called by name, lookup by
 * path and the version number of the object tree. Where a log is used it is declared before the
 * world, because probes still write to it while the world is torn down.
 */
#include "engine/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "tests/engine/test_world.h"

namespace {

using enginetest::Probe;
using enginetest::TestWorld;
using Log = std::vector<std::string>;

// Name and log are filled in only after addComponent returns. On an active object awake has
// already run by then and leaves no line; on an inactive one it comes later and is logged. The
// probe keeps a plain pointer, so the log must outlive it.
Probe& addProbe(engine::GameObject& object, const std::string& name, Log& log) {
  Probe& probe = object.addComponent<Probe>();
  probe.name = name;
  probe.log = &log;
  return probe;
}

TEST(World, StepsRunInFrameOrder) {
  Log log;
  TestWorld t;
  engine::GameObject& object = t.world.createObject("A");
  addProbe(object, "a", log);  // wakes inside addComponent, before it has a log
  addProbe(t.world.createObject("B"), "b", log);
  t.frames(2);
  // Each phase finishes for all components before the next begins: both updates come before the
  // first lateUpdate. Start runs once, ahead of the first update, so the second frame has no start
  // lines.
  EXPECT_EQ(log, (Log{"a.start", "b.start", "a.update", "b.update", "a.lateUpdate", "b.lateUpdate",
                      "a.update", "b.update", "a.lateUpdate", "b.lateUpdate"}));
}

TEST(World, AConstructionKeepsWhatItBuiltOnlyWhenToldTo) {
  for (bool keep : {false, true}) {
    TestWorld t;
    engine::GameObject& outside = t.world.createObject("Outside");
    {
      // The batch works by scope: its destructor, at the end of this block, destroys what it
      // created unless keep() was called first. The 7 comes back below as the scene handle of the
      // objects.
      engine::World::Construction batch(t.world, 7, 2);
      engine::GameObject& a = batch.create("A", true);
      // B is parented after its creation, which is why it is looked up as "A/B" further down.
      batch.create("B", false).setParent(&a);
      EXPECT_EQ(batch.objects().size(), 2u);
      if (keep) {
        batch.keep();
      }
    }
    EXPECT_EQ(t.world.findObject("Outside"), &outside) << "the rest of the world stays";
    engine::GameObject* a = t.world.findObject("A");
    engine::GameObject* b = t.world.findObject("A/B");
    if (!keep) {
      EXPECT_EQ(a, nullptr) << "a batch closed without keep takes back what it built";
      EXPECT_EQ(t.world.objects().size(), 1u);
      // Without keep there is nothing more to look at, and the checks below would stop on the null
      // pointers.
      continue;
    }
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->sceneHandle(), 7);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf()) << "active or not as the file says";
  }
}

// Components that have nothing to do each frame (no update of their own) sit between ones
// that do; the frame still reaches every one that does, in creation order, through objects
// switched off and on, moved under another parent, added during a frame and destroyed.
class Quiet : public engine::Component {};

class Spawner : public Probe {
 public:
  void update() override {
    Probe::update();
    if (spawn) {
      // Cleared before the object is created, so exactly one "Late" appears however many frames
      // follow. It is made in the middle of the update phase, which is the case the frame loop has
      // to cope with.
      spawn = false;
      addProbe(gameObject().world().createObject("Late"), "late", *log);
    }
  }
  bool spawn = true;
};

TEST(World, EachFrameReachesWhatUpdatesInCreationOrder) {
  Log log;
  TestWorld t;
  engine::GameObject& parent = t.world.createObject("P");
  t.world.createObject("Q1").addComponent<Quiet>();
  addProbe(t.world.createObject("A", &parent), "a", log);
  t.world.createObject("Q2").addComponent<Quiet>();
  Spawner& spawner = t.world.createObject("S").addComponent<Spawner>();
  spawner.name = "s";
  spawner.log = &log;
  engine::GameObject& other = t.world.createObject("O");
  Probe& b = addProbe(other, "b", log);
  t.frames(1);
  // "Late" was created during this frame's updates but has no line here: it starts with the next
  // frame, and its awake ran before it was given the log.
  EXPECT_EQ(log, (Log{"a.start", "s.start", "b.start", "a.update", "s.update", "b.update",
                      "a.lateUpdate", "s.lateUpdate", "b.lateUpdate"}));
  log.clear();
  t.frames(1);
  // The newcomer starts before any update of the frame and then takes its place at the end of the
  // order, since it was created last.
  EXPECT_EQ(log, (Log{"late.start", "a.update", "s.update", "b.update", "late.update",
                      "a.lateUpdate", "s.lateUpdate", "b.lateUpdate", "late.lateUpdate"}));
  log.clear();
  parent.setActive(false);
  t.frames(1);
  EXPECT_EQ(log, (Log{"s.update", "b.update", "late.update", "s.lateUpdate", "b.lateUpdate",
                      "late.lateUpdate"}));
  log.clear();
  parent.setActive(true);
  other.setParent(&parent);
  // O was moved while P was active, so this second switch-off has to reach b through its new
  // parent.
  parent.setActive(false);  // b is now under it too
  // Only the component is destroyed, not the object S. It gets no further update, and its
  // onDestroy line comes after the lateUpdate phase, when the frame clears away what was
  // destroyed.
  t.world.destroy(spawner);
  t.frames(1);
  EXPECT_EQ(log, (Log{"late.update", "late.lateUpdate", "s.onDestroy"}));
  log.clear();
  other.setParent(nullptr);
  t.frames(1);
  // Being moved out from under the inactive parent is enough to make b run again. It has already
  // started, so there is no second b.start, and it keeps its old place ahead of "late".
  EXPECT_EQ(log, (Log{"b.update", "late.update", "b.lateUpdate", "late.lateUpdate"}));
  EXPECT_FALSE(b.isDestroyed());
}

TEST(World, InactiveAndDisabledComponentsDoNotRun) {
  Log log;
  TestWorld t;
  engine::GameObject& parent = t.world.createObject("P");
  engine::GameObject& child = t.world.createObject("C", &parent);
  parent.setActive(false);
  addProbe(child, "c", log);
  Probe& off = addProbe(t.world.createObject("D"), "d", log);
  // Disabled before its first frame, so start is held back as well as update; it shows up only
  // after the component is enabled again.
  off.setEnabled(false);
  t.frames(1);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  log.clear();
  parent.setActive(true);  // the child wakes now, starts with the next frame
  // The only awake line in these logs: c was added under an inactive parent, so its awake waited
  // until now, when the log was already set. D was active, so d woke inside addComponent.
  EXPECT_EQ(log, (Log{"c.awake"}));
  off.setEnabled(true);
  log.clear();
  t.frames(1);
  EXPECT_EQ(log,
            (Log{"c.start", "d.start", "c.update", "d.update", "c.lateUpdate", "d.lateUpdate"}));
}

TEST(World, DestroyIsDeferredAndRefsEmptyAfterwards) {
  Log log;
  TestWorld t;
  engine::GameObject& parent = t.world.createObject("P");
  engine::GameObject& child = t.world.createObject("C", &parent);
  Probe& probe = addProbe(child, "c", log);
  engine::Ref<engine::GameObject> parentRef(&parent);
  engine::Ref<Probe> probeRef(&probe);
  t.frames(1);
  log.clear();

  t.world.destroy(parent);
  EXPECT_TRUE(parentRef) << "the object lives until the end of the frame";
  // Destroying the parent marks the child's component at once, although the memory is released
  // only at the end of the frame. Code that still holds a pointer during the frame can therefore
  // ask isDestroyed().
  EXPECT_TRUE(probe.isDestroyed());
  // Lookup skips a destroyed object straight away, without waiting for the end of the frame.
  EXPECT_EQ(t.world.findObject("P"), nullptr);
  t.frames(1);
  EXPECT_EQ(log, (Log{"c.onDestroy"})) << "no more steps after destroy";
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(probeRef.get(), nullptr);
  EXPECT_TRUE(t.world.objects().empty());
}

TEST(World, ComponentDestroyedAloneLeavesItsObject) {
  Log log;
  TestWorld t;
  engine::GameObject& object = t.world.createObject("O");
  Probe& first = addProbe(object, "first", log);
  addProbe(object, "second", log);
  t.world.destroy(first);
  t.frames(1);
  EXPECT_EQ(object.components().size(), 1u);
  // With the first probe gone, lookup by type has to find the one that remains.
  EXPECT_EQ(object.getComponent<Probe>()->name, "second");
  EXPECT_NE(std::find(log.begin(), log.end(), "first.onDestroy"), log.end());
}

TEST(World, RefsEmptyWhenTheWorldIsTornDown) {
  // Declared outside the block so that it is still there after the world has gone; it must notice
  // that its target died with the world instead of keeping a dangling pointer.
  engine::Ref<Probe> survivor;
  Log log;
  {
    TestWorld t;
    survivor = engine::Ref<Probe>(&addProbe(t.world.createObject("O"), "o", log));
    ASSERT_TRUE(survivor);
  }
  EXPECT_FALSE(survivor);
  EXPECT_EQ(log.back(), "o.onDestroy");
}

TEST(World, RefCastKeepsTheTargetOrEmpties) {
  Log log;
  TestWorld t;
  engine::Ref<engine::Component> base(&addProbe(t.world.createObject("O"), "o", log));
  EXPECT_TRUE(engine::refCast<Probe>(base));
  // A component type that the object does not have, so the cast has to give an empty reference.
  struct Other : engine::Component {};
  EXPECT_FALSE(engine::refCast<Other>(base));
}

TEST(World, RoutinesRunOnceWhenDueInStartOrder) {
  Log log;
  TestWorld t;
  Probe& probe = addProbe(t.world.createObject("O"), "o", log);
  std::vector<std::string> order;
  probe.startRoutine(0.5, [&] { order.push_back("late"); });
  probe.startRoutine(0.1, [&] { order.push_back("first"); });
  probe.startRoutine(0.1, [&] { order.push_back("second"); });
  // A zero delay means the next time routines run. The inner routine is started while that run is
  // under way and must wait for the following frame; otherwise a routine that restarts itself
  // would never let the frame end.
  probe.startRoutine(0.0, [&] {
    order.push_back("now");
    probe.startRoutine(0.0, [&] { order.push_back("next frame"); });
  });
  t.frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"now"}));
  t.frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"now", "next frame"}));
  t.frames(4);  // 6 frames = 0.1 s
  EXPECT_EQ(order, (std::vector<std::string>{"now", "next frame", "first", "second"}));
  // That makes 1 + 1 + 4 + 23 = 29 frames, one short of half a second, so "late" must still be
  // waiting.
  t.frames(23);
  EXPECT_EQ(order.size(), 4u);
  t.frames(1);  // 30 frames = 0.5 s
  EXPECT_EQ(order.back(), "late");
  // Another second of frames shows that no routine runs a second time.
  t.frames(60);
  EXPECT_EQ(order.size(), 5u);
}

TEST(World, AWaitOfWholeFramesEndsOnItsFrameAfterDaysOfPlay) {
  // About twelve days of game time: there a plain sum of 1/60 s steps has drifted by more than
  // the routines' tolerance before a 1.5 s wait is over, and the wait ended a frame late.
  Log log;
  TestWorld t;
  Probe& probe = addProbe(t.world.createObject("O"), "o", log);
  // One huge step takes the clock to a time where floating-point error matters, without running
  // millions of frames.
  t.world.step(1049000.0);
  bool done = false;
  probe.startRoutine(1.5, [&] { done = true; });
  int endedAt = 0;
  // The loop stops at the first frame that finds the routine done. 1.5 s at 60 frames a second is
  // 90 frames; the two spare ones let a late end be reported as 91 or 92 and not as 0.
  for (int frame = 1; frame <= 92 && endedAt == 0; ++frame) {
    t.world.step(1.0 / 60.0);
    endedAt = done ? frame : 0;
  }
  EXPECT_EQ(endedAt, 90);
}

TEST(World, RoutinesAreDroppedWithTheirOwner) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*act)(engine::World&, engine::GameObject&);
  };
  const Case cases[] = {
      {"destroyed", [](engine::World& w, engine::GameObject& o) { w.destroy(o); }},
      {"deactivated", [](engine::World&, engine::GameObject& o) { o.setActive(false); }},
      {"parent deactivated",
       [](engine::World&, engine::GameObject& o) { o.parent()->setActive(false); }},
      {"deactivated and reactivated",
       [](engine::World&, engine::GameObject& o) {
         o.setActive(false);
         // Deactivation drops the routine for good, so switching the object back on at once must
         // not revive it.
         o.setActive(true);
       }},
  };
  for (const Case& c : cases) {
    Log log;
    TestWorld t;
    engine::GameObject& parent = t.world.createObject("P");
    engine::GameObject& object = t.world.createObject("O", &parent);
    Probe& probe = addProbe(object, "o", log);
    int ran = 0;
    // Due after three frames. One passes before the owner is changed and ten after it, so a
    // routine that survived would certainly have run.
    probe.startRoutine(0.05, [&] { ++ran; });
    t.frames(1);
    c.act(t.world, object);
    t.frames(10);
    EXPECT_EQ(ran, 0) << c.what;
  }
}

TEST(World, RoutinesOfADisabledComponentStillRun) {
  Log log;
  TestWorld t;
  Probe& probe = addProbe(t.world.createObject("O"), "o", log);
  int ran = 0;
  probe.startRoutine(0.0, [&] { ++ran; });
  // Disabling a component stops its updates but keeps its routines, unlike deactivating its
  // object, which drops them.
  probe.setEnabled(false);
  t.frames(1);
  EXPECT_EQ(ran, 1);
}

TEST(World, AStepThatThrowsIsReportedAndTheFrameGoesOn) {
  struct Thrower : engine::Component {
    void update() override { throw std::runtime_error("boom"); }
  };
  Log log;
  TestWorld t;
  // Created before "Good", so the exception is thrown while the other component's update is still
  // to come in the same phase.
  t.world.createObject("Bad").addComponent<Thrower>();
  addProbe(t.world.createObject("Good"), "good", log);
  t.frames(1);
  EXPECT_TRUE(t.world.diagnostics().contains("boom"));
  // The report quotes the name of the object, so that the failing component can be found.
  EXPECT_TRUE(t.world.diagnostics().contains("\"Bad\""));
  EXPECT_NE(std::find(log.begin(), log.end(), "good.lateUpdate"), log.end());
}

TEST(World, NamedHandlers) {
  Log log;
  TestWorld t;
  Probe& probe = addProbe(t.world.createObject("O"), "o", log);
  EXPECT_EQ(probe.invoke("ping"), engine::InvokeResult::Called);
  EXPECT_EQ(probe.invoke("ping", 5), engine::InvokeResult::Called) << "extra argument ignored";
  EXPECT_EQ(probe.invoke("setValue", 7), engine::InvokeResult::Called);
  EXPECT_EQ(probe.value, 7);
  EXPECT_EQ(probe.invoke("say", std::string("hi")), engine::InvokeResult::Called);
  // A wrong type and a missing argument give the same result, and neither reaches the handler: the
  // value stays 7 and the log gains no line.
  EXPECT_EQ(probe.invoke("setValue", std::string("x")), engine::InvokeResult::WrongArgument);
  EXPECT_EQ(probe.invoke("setValue"), engine::InvokeResult::WrongArgument);
  EXPECT_EQ(probe.invoke("nothing"), engine::InvokeResult::UnknownHandler);
  EXPECT_EQ(log, (Log{"o.ping", "o.ping", "o.say hi"}));
}

TEST(World, FindObjectByPath) {
  TestWorld t;
  engine::GameObject& root = t.world.createObject("Root");
  engine::GameObject& child = t.world.createObject("Child", &root);
  engine::GameObject& leaf = t.world.createObject("Leaf", &child);
  EXPECT_EQ(t.world.findObject("Root"), &root);
  EXPECT_EQ(t.world.findObject("Root/Child/Leaf"), &leaf);
  // A path begins at an object without a parent, so the bare name of a nested object finds
  // nothing.
  EXPECT_EQ(t.world.findObject("Child"), nullptr);
  EXPECT_EQ(t.world.findObject("Root/Nope"), nullptr);
  EXPECT_FALSE(leaf.setParent(&leaf));
  // A refused move is reported through the return value. Accepting it would put Root beneath its
  // own grandchild, and a walk up the parents would never end.
  EXPECT_FALSE(root.setParent(&leaf)) << "no cycles";
}

}  // namespace

TEST(World, TheTreeVersionMovesWithEveryChangeToTheTree) {
  struct Change {
    const char* what;
    std::function<void(TestWorld&, engine::GameObject&, engine::GameObject&)> change;
  };
  // The auto parameters make these lambdas templates, which is why addComponent needs the word
  // template in front of it here.
  const Change changes[] = {
      {"object created", [](TestWorld& t, auto&, auto&) { t.world.createObject("C"); }},
      {"component added", [](TestWorld&, auto& a, auto&) { a.template addComponent<Probe>(); }},
      {"parent set", [](TestWorld&, auto& a, auto& b) { b.setParent(&a); }},
      {"object destroyed", [](TestWorld& t, auto&, auto& b) { t.world.destroy(b); }},
      {"component destroyed",
       [](TestWorld& t, auto& a, auto&) { t.world.destroy(*a.components().front()); }},
  };
  for (const Change& c : changes) {
    TestWorld t;
    engine::GameObject& a = t.world.createObject("A");
    engine::GameObject& b = t.world.createObject("B");
    a.addComponent<Probe>();
    // One frame lets the new component start before the version is read, so that only the change
    // under test can move it.
    t.frames(1);
    const std::uint64_t before = t.world.treeVersion();
    c.change(t, a, b);
    const std::uint64_t changed = t.world.treeVersion();
    EXPECT_NE(changed, before) << c.what;
    // Taking what was destroyed out of the tree at the end of the frame moves it again.
    t.frames(1);
    // The rows are told apart by the end of their text, so a new row for a destruction must also
    // end in "destroyed".
    if (std::string_view(c.what).ends_with("destroyed")) {
      EXPECT_NE(t.world.treeVersion(), changed) << c.what;
    } else {
      EXPECT_EQ(t.world.treeVersion(), changed) << c.what;
    }
  }
  // What leaves the tree as it is leaves the version too.
  TestWorld t;
  engine::GameObject& a = t.world.createObject("A");
  a.addComponent<Probe>();
  t.frames(1);
  const std::uint64_t still = t.world.treeVersion();
  a.setActive(false);
  a.setActive(true);
  a.transform().setLocalPosition({1, 2, 3});
  a.components().front()->setEnabled(false);
  t.frames(3);
  EXPECT_EQ(t.world.treeVersion(), still);
}

TEST(World, NoTwoWorldsShareATreeVersion) {
  TestWorld first;
  TestWorld second;
  // Both worlds have the same history, yet their versions differ, so a version remembered from one
  // world cannot be mistaken for the state of another.
  EXPECT_NE(first.world.treeVersion(), second.world.treeVersion());
  first.world.createObject("A");
  second.world.createObject("A");
  EXPECT_NE(first.world.treeVersion(), second.world.treeVersion());
}
