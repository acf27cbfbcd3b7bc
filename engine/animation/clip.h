#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/handlers.h"
#include "engine/math.h"
#include "engine/text_position.h"

namespace engine {

class GameObject;

/// What a clip does when its time runs past its duration.
enum class WrapMode {
  Once,  ///< plays to the end, applies the last frame and stops
  Loop,  ///< starts again from the beginning
  Clamp,  ///< stays on the last frame and keeps playing
  PingPong,  ///< plays backwards to the beginning, then forwards again
};

/// The property of an object a curve drives.
enum class CurveProperty {
  Position,  ///< local position, [x, y, z]
  Rotation,  ///< local rotation as Euler angles in degrees, [x, y, z], interpolated per angle
  Scale,  ///< local scale, [x, y, z]
  Active,  ///< the object's own active flag, true or false; always stepped
  Color,  ///< the colour of the object's first `Colored` component, channels 0..1
};

/// How a curve goes from one key to the next.
enum class Interpolation { Linear, Step };

/// One key of a curve: at `t` seconds the property has value `v` (as many floats as the
/// property needs: 3 for vectors, 4 for colours, 1 for the active flag as 0 or 1).
struct ClipKey {
  double t = 0.0;
  float v[4] = {0, 0, 0, 0};
  /// For a rotation key, `v` as a quaternion, worked out once: a clip held on a key (before
  /// its first, after its last, or between step keys) sets it every frame.
  Quat rotation;
};

/// A property of the animated object or one of its descendants over time.
struct ClipCurve {
  /// Names from the animated object down to the target, "" for the object itself.
  std::string path;
  std::vector<std::string> segments;
  CurveProperty property = CurveProperty::Position;
  Interpolation interpolation = Interpolation::Linear;
  /// Sorted by time (equal times allowed: the value jumps there).
  std::vector<ClipKey> keys;

  /// The value at `t` seconds into `out` (before the first key: the first value; after the
  /// last: the last value). The key whose value it is, or none where it lies between two.
  const ClipKey* sample(double t, float out[4]) const;
};

/// A call by name at a time of the clip, on the components of the animated object.
struct ClipEvent {
  double t = 0.0;
  /// Its place in the file's list, from 1 (events are kept sorted by time).
  size_t number = 0;
  std::string handler;
  /// None, an integer or a text; for an object argument an empty handle, resolved when it fires.
  HandlerArg arg;
  /// Whether the argument is an object named by `objectPath` below the animated object.
  bool objectArg = false;
  std::string objectPath;
  std::vector<std::string> objectSegments;
};

/// An animation clip: curves and events over `duration` seconds. Loaded from JSON (see
/// docs/architecture.md, "Animation"); shared by every player of a world through its cache.
struct Clip {
  /// The file it came from ("Anim/Drawer/Act1.json"), for diagnostics.
  std::string file;
  double duration = 0.0;
  WrapMode wrap = WrapMode::Once;
  std::vector<ClipCurve> curves;
  /// Sorted by time; events of equal time keep their order in the file.
  std::vector<ClipEvent> events;

  /// Sets every curve's property on `animated` and its descendants to its value at `t`
  /// seconds. Curves whose target object (or `Colored` component) does not exist are skipped.
  void apply(GameObject& animated, double t) const;
};

/// What is wrong with an animation file: the file, where in it (a curve, key, event, state or
/// transition and its field) and what.
struct AnimationLoadError {
  std::string file;
  std::string where;
  std::string message;

  /// "Anim/X.json: curve #2, field keys: key #1: expected a list of 3 numbers".
  std::string describe() const;
};

/// Reads the clip `text`, the contents of `file`. On success fills `out` and returns none.
std::optional<AnimationLoadError> parseClip(std::string_view file, std::string_view text,
                                            Clip& out);

/// The descendant of `from` reached by following child names (the first live child of each
/// name), `from` itself for no names, or null.
GameObject* findDescendant(GameObject& from, const std::vector<std::string>& segments);

/// Splits "Lid/Knob" into its names. Returns false for empty names ("A//B", "/A", "A/").
bool splitObjectPath(std::string_view path, std::vector<std::string>& segments);

}  // namespace engine
