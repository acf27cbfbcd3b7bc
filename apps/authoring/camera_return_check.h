#pragma once

#include <string>
#include <vector>

#include "apps/authoring/content_index.h"

namespace authoring {

/// The camera's way out of every person view of the return table: each return clip starts at
/// the pose where the clip that opened the view ends (its opening event's camera state, or
/// that of a script entry that opens the same view), and a return to an enclosing person view
/// ends where that view's opening clip ends. A return to the map view must end at the game
/// camera's own pose, which `checkContent` checks beside this. Appends one fault per clip
/// that breaks a rule, named by the return clip's file.
void checkCameraReturns(const ContentIndex& index, std::vector<Fault>& faults);

/// A camera pose as the faults name it: "(x, y, z) turned (x, y, z)", the Euler angles in
/// degrees, to two decimals.
std::string describePose(engine::Vec3 position, engine::Quat rotation);

}  // namespace authoring
