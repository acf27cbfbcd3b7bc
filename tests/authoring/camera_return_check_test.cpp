/*
 * Breaks camera returns in a copy of the game content and looks for the check's messages about
 * them. Each case gives the content to copy, an edit and the message fragments it must lead to.
 * One loop copies, edits, indexes and checks, in that order, so the index is made over content
 * that is already broken. The fragments are looked for in the text of all the faults joined
 * together, so neither their order nor further faults matter.
 */
#include "apps/authoring/camera_return_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "apps/authoring/content_check.h"
#include "tests/support/content_copy.h"

namespace {

using testcontent::ContentCopy;

std::string camera(const char* name) {
  return std::string("Anim/Camera/") + name + ".json";
}

// Every camera return starts where its view's opening clip ends and ends where the view it
// goes back to is seen from. The shipped and the starter content pass (ContentCheck's test of
// both); each case here breaks one return and expects the check to name it.
TEST(CameraReturns, AReturnThatStartsOrEndsAwayFromItsViewsIsNamed) {
  struct Case {
    const char* name;
    std::string content;
    std::function<void(ContentCopy&)> breakIt;
    std::vector<std::string> expected;
  };
  const std::string shipped = MERIVANE_SOURCE_RESOURCES;
  const Case cases[] = {
      {"a return starting beside the view",
       testcontent::starterDir(),
       [](ContentCopy& c) {
         // Only the start is off: y is 2 where the view opens at 2.30, while x, z and the turn of
         // 42 agree with it.
         c.write(
             camera("M1RAct1"),
             R"({"duration":0.8,"curves":[{"property":"position","keys":[{"t":0,"v":[-1.5,2,-2.7]},)"
             R"({"t":0.8,"v":[0,1,-10]}]},{"property":"rotation","keys":[{"t":0,"v":[42,0,0]},)"
             R"({"t":0.8,"v":[0,0,0]}]}]})");
       },
       {"Anim/Camera/M1RAct1.json: the return M1RAct1 (event 8) starts at (-1.50, 2.00, -2.70) "
        "turned (42.00, 0.00, 0.00), not where M1GAct1 opens the view of event 8 state 1, (-1.50, "
        "2.30, -2.70) turned (42.00, 0.00, 0.00)"}},
      {"the returns of two views swapped (both end at the map view's pose)",
       shipped,
       [](ContentCopy& c) {
         // The first clip is held in memory because the next line overwrites its file; without
         // that, both returns would end up with M6RAct2's curves.
         const std::string first = c.read(camera("M6RAct1"));
         c.write(camera("M6RAct1"), c.read(camera("M6RAct2")));
         c.write(camera("M6RAct2"), first);
       },
       {"Anim/Camera/M6RAct1.json: the return M6RAct1 (event 64) starts at (0.80, 0.25, -5.50)",
        "not where M6GAct1 opens the view of event 64 state 0, (-1.45, 0.85, -4.25)",
        "Anim/Camera/M6RAct2.json: the return M6RAct2 (event 65) starts at (-1.45, 0.85, -4.25)"}},
      {"a return to an enclosing view ending beside it",
       shipped,
       [](ContentCopy& c) {
         // The end at (0, 1, -10) would suit a return to the map view, but this one goes back to
         // the view of event 152 state 3, seen from (-2.30, 0.46, -4.13).
         c.write(
             camera("M13RAct4"),
             R"({"duration":0.7,"curves":[{"property":"position","keys":[{"t":0,"v":[-2.3,0.4476,-1.9713]},)"
             R"({"t":0.7,"v":[0,1,-10]}]},{"property":"rotation","keys":[{"t":0,"v":[1,0,0]},)"
             R"({"t":0.7,"v":[0,0,0]}]}]})");
       },
       {"Anim/Camera/M13RAct4.json: the return M13RAct4 (event 154) ends at (0.00, 1.00, -10.00) "
        "turned (0.00, 0.00, 0.00), not where the view it returns to (event 152 state 3, opened by "
        "M13GAct3) is seen from, (-2.30, 0.46, -4.13)"}},
  };
  for (const Case& c : cases) {
    ContentCopy content(c.content);
    c.breakIt(content);
    authoring::ContentIndex index(content.dir());
    std::vector<authoring::Fault> faults;
    authoring::checkCameraReturns(index, faults);
    std::string text;
    for (const authoring::Fault& fault : faults) {
      text += fault.text() + "\n";
    }
    for (const std::string& expected : c.expected) {
      EXPECT_NE(text.find(expected), std::string::npos)
          << c.name << ": expected " << expected << "\nin:\n"
          << text;
    }
    // The same copy must fail the full check too; here just the presence of a fault counts, not
    // its wording.
    EXPECT_NE(authoring::checkContent(index).size(), 0u) << c.name << ": --check passes it";
  }
}

}  // namespace
