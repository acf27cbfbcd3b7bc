/*
 * Checks the way back out of close-up views and the field of view on narrow screens. The camera
 * holds an event number and state in re_eventNo and re_eventCount; a press on the back button
 * looks that pair up, plays the matching animation and either shows another person view or returns
 * to the map view. The colliders that answer taps follow the view, and the game status can refuse
 * input for a while. The tests drive this through taps, clicks and simulated time, and partly by
 * setting the pair directly.
 */
#include "game/game_ui/game_scene_camera_common.h"

#include "game/game_ui/camera_aspect_3d_common.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/game_screen_test_support.h"

namespace {

using gamescreen_test::GameWorld;

// Every name here is one that a CameraReturn test below expects as the camera's state.
constexpr std::initializer_list<const char*> kReturnStates = {"M14GAct4", "M14RAct3", "M14RAct4",
                                                              "M14RAct6", "M11RAct7", "M3RAct1",
                                                              "M2RAct3",  "M15RAct2", "M7RAct4"};

TEST(CameraReturn, NestedViewsLeadBackOneLevelAtATime) {
  GameWorld t;
  t.startGame(14);
  t.cameraStates(kReturnStates);
  // Opens person view 1. Only that view's own collider may respond now: Inner1 is on, while Inner2
  // and the map's Window are off.
  t.tap("Map14/Window");
  EXPECT_EQ(t.cameraState(), "M14GAct4");
  EXPECT_TRUE(t.ui().nowPersonFlag());
  EXPECT_EQ(t.ui().nowPersonNo(), 1);
  EXPECT_TRUE(t.enabledCollider("Map14/Inner1"));
  EXPECT_FALSE(t.enabledCollider("Map14/Inner2"));
  EXPECT_FALSE(t.enabledCollider("Map14/Window"));

  t.click("Canvas/BackButton");
  EXPECT_EQ(t.cameraState(), "M14RAct4");
  EXPECT_TRUE(t.ui().nowPersonFlag()) << "174 in state 0 leads to person view 1";
  EXPECT_EQ(t.ui().nowPersonNo(), 1);
  // The first press replaces the pair with 173 and 0, and this is what the second press looks up.
  // Without the change, the second press would repeat the first animation instead of leaving the
  // view.
  EXPECT_EQ(t.camera().re_eventNo, 173);
  EXPECT_EQ(t.camera().re_eventCount, 0);
  EXPECT_EQ(t.status(), 0);

  t.click("Canvas/BackButton");
  EXPECT_EQ(t.cameraState(), "M14RAct3");
  EXPECT_FALSE(t.ui().nowPersonFlag());
  EXPECT_EQ(t.ui().nowPersonNo(), 1) << "left as it was";
  EXPECT_TRUE(t.enabledCollider("Map14/Window"));
  EXPECT_FALSE(t.enabledCollider("Map14/Inner1"));
  EXPECT_TRUE(t.ui().moveBackBtn->activeSelf()) << "map 14's map view has one";
  EXPECT_EQ(t.record().startMapNo, 14) << "leaving a view is not a map move";
}

// The first two fields are the pair set before the press; the others are what must hold after it.
struct BackCase {
  int eventNo;
  int eventCount;
  const char* animation;  // null: nothing plays
  bool personView;
  int personNo;
  int nextEventNo;
  int nextEventCount;
};

TEST(CameraReturn, TheBackPressInAPersonViewFollowsTheTables) {
  // Two outcomes are covered. A pair such as 183/1 leads on to another view and is replaced, here
  // by view 1 and 173/0. A pair such as 16/0 leaves the person view and stays as it is. 183/2 and
  // 999/0 match nothing, so no animation plays, yet the view still closes.
  const BackCase cases[] = {
      {183, 1, "M14RAct6", true, 1, 173, 0}, {183, 3, "M14RAct6", true, 1, 173, 0},
      {144, 1, "M11RAct7", true, 2, 101, 0}, {16, 0, "M3RAct1", false, 3, 16, 0},
      {16, 1, "M3RAct1", false, 3, 16, 1},   {38, 2, "M2RAct3", false, 3, 38, 2},
      {157, 3, "M7RAct4", false, 3, 157, 3}, {999, 0, nullptr, false, 3, 999, 0},
      {183, 2, nullptr, false, 3, 183, 2},
  };
  for (const BackCase& c : cases) {
    GameWorld t;
    t.startGame(14);
    t.cameraStates(kReturnStates);
    t.camera().re_eventNo = c.eventNo;
    t.camera().re_eventCount = c.eventCount;
    // Starts from view 3, a number no pair leads to, so a 3 afterwards shows that personNo was
    // left untouched.
    t.ui().openView().openPerson(3);
    t.ui().setColliderToPerson();
    EXPECT_TRUE(t.enabledCollider("Map14/Inner3"));
    t.click("Canvas/BackButton");
    EXPECT_EQ(t.cameraState(), c.animation ? c.animation : "") << c.eventNo << "/" << c.eventCount;
    EXPECT_EQ(t.ui().nowPersonFlag(), c.personView) << c.eventNo << "/" << c.eventCount;
    EXPECT_EQ(t.ui().nowPersonNo(), c.personNo) << c.eventNo << "/" << c.eventCount;
    EXPECT_EQ(t.camera().re_eventNo, c.nextEventNo) << c.eventNo << "/" << c.eventCount;
    EXPECT_EQ(t.camera().re_eventCount, c.nextEventCount) << c.eventNo << "/" << c.eventCount;
    EXPECT_EQ(t.status(), 0) << "never left blocked";
    EXPECT_FALSE(t.enabledCollider("Map14/Inner3"));
    // Holds for the 144/1 case only, the one that leads to view 2.
    if (c.personNo == 2 && c.personView) {
      EXPECT_TRUE(t.enabledCollider("Map14/Inner2")) << "person view 2's own objects";
      EXPECT_FALSE(t.enabledCollider("Map14/Window")) << "no map objects";
    }
  }
}

TEST(CameraReturn, Event217HoldsTheStatusForTwoSeconds) {
  GameWorld t;
  t.startGame(14);
  t.cameraStates(kReturnStates);
  t.tap("Map14/Gate");
  EXPECT_EQ(t.camera().re_eventNo, 217);
  t.click("Canvas/BackButton");
  EXPECT_EQ(t.cameraState(), "M15RAct2");
  // Unlike the returns above, which leave the status at 0 straight away, this one keeps it at 1
  // and so refuses the tap on the window.
  EXPECT_EQ(t.status(), 1);
  t.tap("Map14/Window");
  EXPECT_FALSE(t.ui().nowPersonFlag()) << "the tap was refused";
  // Checks both sides of the limit: still held at 1.9 seconds, released once the total is 2.0.
  t.seconds(1.9);
  EXPECT_EQ(t.status(), 1);
  t.seconds(0.1);
  EXPECT_EQ(t.status(), 0);
}

TEST(CameraReturn, TheBackButtonOfMapOneShowsOnlyInAPersonView) {
  GameWorld t;
  t.startGame(1);
  EXPECT_FALSE(t.ui().moveBackBtn->activeSelf());
  t.ui().openView().openPerson(t.ui().nowPersonNo());
  t.ui().dispMoveBackBtn();
  EXPECT_TRUE(t.ui().moveBackBtn->activeSelf());
  // The handler is called directly here, so the refusal has to come from its own status check and
  // not from a hidden or disabled button.
  t.ui().setGameStatus(game::GameStatus::STAT_GAME_EVENT);
  t.ui().onMoveBackBtn();
  EXPECT_TRUE(t.ui().nowPersonFlag()) << "refused while an event runs";
}

TEST(CameraAspect, WidensTheFieldOfViewOnNarrowScreensOnly) {
  struct Case {
    float width;
    float height;
    float k;
  };
  // The factor is the reference aspect divided by the screen's, and not less than 1. For 1080 x
  // 2400 that is 0.5625 / 0.45 = 1.25. A wider screen such as 1536 x 2048, with aspect 0.75, stays
  // at 1.
  const Case cases[] = {
      {1080, 2400, 1.25f}, {720, 1280, 1.0f}, {1536, 2048, 1.0f}, {1080, 1920, 1.0f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(game::CameraAspect3dCommon::widening(c.width, c.height, 9, 16), c.k)
        << c.width << " x " << c.height;
  }
  GameWorld t;
  t.world.setScreenSize({1080, 2400});
  t.startGame(1);
  // The factor applies to the tangent of the half angle, not to the angle: tan 30° is about 0.577,
  // times 1.25 about 0.722, which gives a field of view near 71.6° and not 75°. The two constants
  // convert degrees to radians and back.
  const float expected =
      2.0f * std::atan(1.25f * std::tan(60.0f * 0.5f * 0.017453292f)) * 57.29578f;
  EXPECT_FLOAT_EQ(t.ui().myCameraObj->getComponent<engine::Camera>()->fieldOfView, expected);
  t.step(3);
  EXPECT_FLOAT_EQ(t.ui().myCameraObj->getComponent<engine::Camera>()->fieldOfView, expected)
      << "applied once for a screen that keeps its size";
  // A window resized while playing: the correction is made again from the unwidened field of
  // view, never on top of the last one.
  t.world.setScreenSize({1080, 1920});
  t.step();
  // At 9 to 16 the factor is 1, so the exact original 60 must return.
  EXPECT_FLOAT_EQ(t.ui().myCameraObj->getComponent<engine::Camera>()->fieldOfView, 60.0f);
  t.world.setScreenSize({1080, 2400});
  t.step();
  // A second step at the same size, to show that the widening is not applied again on the next
  // frame.
  t.step();
  EXPECT_FLOAT_EQ(t.ui().myCameraObj->getComponent<engine::Camera>()->fieldOfView, expected);
}

}  // namespace
