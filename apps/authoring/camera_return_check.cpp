/*
 * Walks the camera return table and compares clip end points taken from the content index,
 * appending a fault wherever two clips that play one after the other do not meet. For each row,
 * the script entries that open a person view are searched for camera states, whose clips give the
 * poses to compare with the return clip's start and end. Only clips that loaded are compared, so
 * the index must be filled beforehand. The table, the script and the index are only read; the
 * fault list is the sole output.
 */
#include "apps/authoring/camera_return_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/events/event_action_script.h"
#include "game/game_ui/game_scene_camera_common.h"

namespace authoring {

namespace {

// Whether two poses are the same, within what a clip's written numbers carry.
bool samePose(engine::Vec3 p, engine::Quat a, engine::Vec3 q, engine::Quat b) {
  // A quaternion and its negation are the same rotation, hence the absolute value. For unit
  // quaternions the dot product is the cosine of half the angle between them, so 1 - 1e-6 allows a
  // half angle of about 0.0014 rad, a turn of roughly 0.16 degrees.
  const float turn = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return engine::length(p - q) <= 1e-3f && turn >= 1.0f - 1e-6f;
}

// The camera state a script entry plays, or null when it plays none.
const char* cameraOf(const game::ActionEntry& entry) {
  for (int i = 0; i < entry.stepCount; ++i) {
    const game::ActionStep& step = entry.steps[i];
    if (step.op == game::ActionOp::Camera || step.op == game::ActionOp::FadedCamera) {
      return step.name;
    }
  }
  return nullptr;
}

// The camera states that open the person view of the pair (`eventNo`, `eventCount`): the one
// of its own script entry first, then those of the entries that open the view for it.
std::vector<const char*> openingsOf(int eventNo, int eventCount) {
  std::vector<const char*> names;
  if (const game::ActionEntry* own = game::findActionEntry(eventNo, eventCount)) {
    if (const char* name = cameraOf(*own)) {
      names.push_back(name);
    }
  }
  // The own entry is not skipped here and an entry may match more than once, so a name can repeat;
  // callers must cope with duplicates.
  for (const game::ActionEntry& entry : game::actionScript()) {
    for (int i = 0; i < entry.stepCount; ++i) {
      const game::ActionStep& step = entry.steps[i];
      if (step.op == game::ActionOp::OpenPersonView && step.a == eventNo && step.b == eventCount) {
        if (const char* name = cameraOf(entry)) {
          names.push_back(name);
        }
      }
    }
  }
  return names;
}

std::string pair(int eventNo, int eventCount) {
  return "event " + std::to_string(eventNo) + " state " + std::to_string(eventCount);
}

}  // namespace

void checkCameraReturns(const ContentIndex& index, std::vector<Fault>& faults) {
  for (const game::CameraReturn& row : game::cameraReturns()) {
    const IndexedState* back = index.cameraState(row.animation);
    if (back == nullptr || !back->loads) {
      continue;  // a missing state or clip is named by the loaders and the skeleton
    }
    const std::string where = back->clip + ".json";
    const std::string named =
        std::string("the return ") + row.animation + " (event " + std::to_string(row.eventNo) + ")";
    // Compared by text and kept per row: a clip that opens several of the row's states is tested
    // once, and its fault names the first of them.
    std::vector<std::string> startsChecked;
    for (int eventCount : row.states) {
      if (eventCount < 0) {
        continue;
      }
      for (const char* name : openingsOf(row.eventNo, eventCount)) {
        const IndexedState* opening = index.cameraState(name);
        if (opening == nullptr || !opening->loads ||
            std::find(startsChecked.begin(), startsChecked.end(), name) != startsChecked.end()) {
          continue;
        }
        startsChecked.push_back(name);
        if (!samePose(back->startPosition, back->startRotation, opening->endPosition,
                      opening->endRotation)) {
          faults.push_back({where, named + " starts at " +
                                       describePose(back->startPosition, back->startRotation) +
                                       ", not where " + name + " opens the view of " +
                                       pair(row.eventNo, eventCount) + ", " +
                                       describePose(opening->endPosition, opening->endRotation) +
                                       ": the camera would jump as the view is left"});
        }
      }
    }
    // A negative next state marks a return to the map view, which has no opening clip to compare
    // with.
    if (row.nextEventCount < 0) {
      continue;
    }
    for (const char* name : openingsOf(row.nextEventNo, row.nextEventCount)) {
      const IndexedState* enclosing = index.cameraState(name);
      if (enclosing == nullptr || !enclosing->loads) {
        // An opening that did not load gives no pose, so the next candidate is tried.
        continue;
      }
      if (!samePose(back->endPosition, back->endRotation, enclosing->endPosition,
                    enclosing->endRotation)) {
        faults.push_back({where, named + " ends at " +
                                     describePose(back->endPosition, back->endRotation) +
                                     ", not where the view it returns to (" +
                                     pair(row.nextEventNo, row.nextEventCount) + ", opened by " +
                                     name + ") is seen from, " +
                                     describePose(enclosing->endPosition, enclosing->endRotation)});
      }
      break;  // the view's own opening is the pose it is seen from
    }
  }
}

std::string describePose(engine::Vec3 position, engine::Quat rotation) {
  const engine::Vec3 e = rotation.toEuler();
  char text[160];
  // Adding 0.0f turns a negative zero angle into plain zero, so it prints as 0.00 rather than
  // -0.00. Overlong text is cut to fit the buffer.
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f) turned (%.2f, %.2f, %.2f)", position.x,
                position.y, position.z, e.x + 0.0f, e.y + 0.0f, e.z + 0.0f);
  return text;
}

}  // namespace authoring
