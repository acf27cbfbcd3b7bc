/*
 * Reads animation clips from JSON and applies them to an object tree at a given time. `parseClip`
 * checks the duration first, since the times of keys and events are measured against it, then
 * hands each entry to `parseCurve` or `parseEvent`. Those checks set up what playback relies on:
 * `ClipCurve::sample` needs at least one key, in time order. `Clip::apply` finds each curve's
 * target by its path, samples the curve and writes the result to the transform, the active flag or
 * a colored component.
 */
#include "engine/animation/clip.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/colored.h"
#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/json_text.h"

namespace engine {

namespace {

using nlohmann::json;

// Looping needs a cycle long enough for the playhead to make progress in every frame.
constexpr double kMinLoopDuration = 0.001;

// Pairs the name used in files with its enumerator. The error texts in `parseCurve` spell these
// names out again, so a new property has to be added there, in `readValue` and in `Clip::apply`.
struct PropertyName {
  std::string_view name;
  CurveProperty property;
};
constexpr PropertyName kProperties[] = {
    {"position", CurveProperty::Position}, {"rotation", CurveProperty::Rotation},
    {"scale", CurveProperty::Scale},       {"active", CurveProperty::Active},
    {"color", CurveProperty::Color},
};

struct WrapName {
  std::string_view name;
  WrapMode wrap;
};
constexpr WrapName kWraps[] = {
    {"once", WrapMode::Once},
    {"loop", WrapMode::Loop},
    {"clamp", WrapMode::Clamp},
    {"pingpong", WrapMode::PingPong},
};

// The members each kind of object may have; any other name fails the parse.
constexpr std::string_view kClipKeys[] = {"duration", "wrap", "curves", "events"};
constexpr std::string_view kCurveKeys[] = {"path", "property", "interpolation", "keys"};
constexpr std::string_view kKeyKeys[] = {"t", "v"};
constexpr std::string_view kEventKeys[] = {"t", "handler", "arg"};

template <size_t N>
bool known(const std::string_view (&keys)[N], std::string_view key) {
  return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// Fails with the first member of `object` that is not one of `keys`.
template <size_t N>
bool onlyKnownKeys(const json& object, const std::string_view (&keys)[N], std::string& field) {
  for (const auto& [key, value] : object.items()) {
    if (!known(keys, key)) {
      field = key;
      return false;
    }
  }
  return true;
}

// Packs any kind of value into the four floats of a key, so that one sampling routine serves every
// property: vectors use the first three, colors all four, and a flag is 1 or 0 in the first.
bool readValue(CurveProperty property, const json& value, ClipKey& key, std::string& error) {
  const ObjectIds noIds;
  switch (property) {
    case CurveProperty::Position:
    case CurveProperty::Rotation:
    case CurveProperty::Scale: {
      Vec3 v;
      if (!FieldConverter<Vec3>::read(value, noIds, v, error)) {
        return false;
      }
      key.v[0] = v.x;
      key.v[1] = v.y;
      key.v[2] = v.z;
      return true;
    }
    case CurveProperty::Active:
      if (!value.is_boolean()) {
        error = "expected true or false";
        return false;
      }
      key.v[0] = value.get<bool>() ? 1.0f : 0.0f;
      return true;
    case CurveProperty::Color: {
      Color c;
      if (!FieldConverter<Color>::read(value, noIds, c, error)) {
        return false;
      }
      key.v[0] = c.r;
      key.v[1] = c.g;
      key.v[2] = c.b;
      key.v[3] = c.a;
      return true;
    }
  }
  return false;
}

// The field `t` of a key or an event: a time of the clip, a number from 0 to the duration.
bool readTime(const json& entry, double duration, double& out, std::string& error) {
  if (!entry.contains("t") || !entry["t"].is_number()) {
    error = "expected a time in seconds";
    return false;
  }
  out = entry["t"].get<double>();
  // Both ends are allowed: with a duration of 2, the times 0 and 2 pass and 2.1 fails. Written as
  // a negated range so that a NaN would fail too.
  if (!(out >= 0.0 && out <= duration)) {
    error = "the time " + entry["t"].dump() + " is outside 0 to the duration";
    return false;
  }
  return true;
}

// A path to an object below the animated one, as names separated by '/'.
bool readObjectPath(const json& value, std::string& path, std::vector<std::string>& segments,
                    std::string& error) {
  // `get` throws when the value is not a text, so callers test `is_string` first.
  path = value.get<std::string>();
  if (!splitObjectPath(path, segments)) {
    error = "expected names separated by '/', got \"" + path + "\"";
    return false;
  }
  return true;
}

// Errors inside one curve or event: each names its field after the entry's place.
struct EntryErrors {
  // Refers to the caller's string, which each failure extends in place: "curve #2" becomes "curve
  // #2, field property". One error should therefore be built per entry, and returned at once.
  std::string& where;
  AnimationLoadError operator()(const std::string& field, std::string message) const {
    where += ", field " + field;
    // The file is left empty because entries do not know it; `parseClip` fills it in.
    return AnimationLoadError{{}, where, std::move(message)};
  }
};

// What every curve and event starts with: an object with no field the format does not have.
template <size_t N>
std::optional<AnimationLoadError> checkEntry(const json& entry, const std::string_view (&keys)[N],
                                             const char* kind, const EntryErrors& fail) {
  if (!entry.is_object()) {
    return AnimationLoadError{{}, fail.where, "expected an object"};
  }
  std::string field;
  if (!onlyKnownKeys(entry, keys, field)) {
    return fail(field, std::string("unknown field of ") + kind);
  }
  return std::nullopt;
}

std::optional<AnimationLoadError> parseCurve(const json& entry, double duration, ClipCurve& curve,
                                             std::string& where) {
  const EntryErrors fail{where};
  if (auto bad = checkEntry(entry, kCurveKeys, "a curve", fail)) {
    return bad;
  }
  std::string error;
  // Without a path the segments stay empty, and the curve then animates the object the clip plays
  // on.
  if (entry.contains("path")) {
    if (!entry["path"].is_string()) {
      return fail("path", "expected a text");
    }
    if (!readObjectPath(entry["path"], curve.path, curve.segments, error)) {
      return fail("path", error);
    }
  }
  if (!entry.contains("property") || !entry["property"].is_string()) {
    return fail("property", "expected one of position, rotation, scale, active, color");
  }
  std::string property = entry["property"].get<std::string>();
  auto found = std::find_if(std::begin(kProperties), std::end(kProperties),
                            [&property](const PropertyName& p) { return p.name == property; });
  if (found == std::end(kProperties)) {
    return fail("property", "unknown property \"" + property +
                                "\"; expected position, rotation, scale, active or color");
  }
  curve.property = found->property;
  // A flag has no values between true and false, so active curves default to step, and asking for
  // "linear" on one is refused below.
  curve.interpolation =
      curve.property == CurveProperty::Active ? Interpolation::Step : Interpolation::Linear;
  if (entry.contains("interpolation")) {
    const json& value = entry["interpolation"];
    if (value == "step") {
      curve.interpolation = Interpolation::Step;
    } else if (value == "linear" && curve.property != CurveProperty::Active) {
      curve.interpolation = Interpolation::Linear;
    } else {
      return fail("interpolation", curve.property == CurveProperty::Active
                                       ? "an active curve is always \"step\""
                                       : "expected \"linear\" or \"step\"");
    }
  }
  if (!entry.contains("keys") || !entry["keys"].is_array() || entry["keys"].empty()) {
    return fail("keys", "expected a list of at least one key {\"t\": seconds, \"v\": value}");
  }
  const json& keys = entry["keys"];
  curve.keys.resize(keys.size());
  for (size_t k = 0; k < keys.size(); ++k) {
    const json& key = keys[k];
    // Becomes part of the field name, so a bad time in the third key of the first curve reads
    // "curve #1, field keys: key #3, field t".
    std::string at = "keys: key #" + std::to_string(k + 1);
    if (!key.is_object()) {
      return fail(at, "expected {\"t\": seconds, \"v\": value}");
    }
    std::string field;
    if (!onlyKnownKeys(key, kKeyKeys, field)) {
      return fail(at + ", field " + field, "unknown field of a key");
    }
    if (!readTime(key, duration, curve.keys[k].t, error)) {
      return fail(at + ", field t", error);
    }
    // Equal times are allowed and make a jump. With keys of 0 and 5 both at t = 1, a linear curve
    // approaches 0 before that time and takes 5 from t = 1 on.
    if (k > 0 && curve.keys[k].t < curve.keys[k - 1].t) {
      return fail(at + ", field t", "keys must be in time order");
    }
    if (!key.contains("v")) {
      return fail(at + ", field v", "expected a value");
    }
    if (!readValue(curve.property, key["v"], curve.keys[k], error)) {
      return fail(at + ", field v", error + ", got " + jsonForMessage(key["v"]));
    }
    // The quaternion is computed once at load for times when a key's value is used as it stands;
    // the angles stay in `v` for blending between keys.
    if (curve.property == CurveProperty::Rotation) {
      const float* v = curve.keys[k].v;
      curve.keys[k].rotation = Quat::fromEuler({v[0], v[1], v[2]});
    }
  }
  return std::nullopt;
}

std::optional<AnimationLoadError> parseEvent(const json& entry, double duration, ClipEvent& event,
                                             std::string& where) {
  const EntryErrors fail{where};
  if (auto bad = checkEntry(entry, kEventKeys, "an event", fail)) {
    return bad;
  }
  std::string error;
  if (!readTime(entry, duration, event.t, error)) {
    return fail("t", error);
  }
  if (!entry.contains("handler") || !entry["handler"].is_string() ||
      entry["handler"].get<std::string>().empty()) {
    return fail("handler", "expected the name of a handler");
  }
  event.handler = entry["handler"].get<std::string>();
  // A missing argument and an explicit null mean the same: the handler gets no argument from the
  // file.
  if (!entry.contains("arg") || entry["arg"].is_null()) {
    return std::nullopt;
  }
  const json& arg = entry["arg"];
  if (arg.is_string()) {
    event.arg = arg.get<std::string>();
    return std::nullopt;
  }
  // Only numbers written as integers come in here. 3.0 is a float to the JSON library and ends at
  // the fault at the bottom.
  if (arg.is_number_integer()) {
    int value = 0;
    if (!FieldConverter<int>::read(arg, ObjectIds{}, value, error)) {
      return fail("arg", error + ", got " + arg.dump());
    }
    event.arg = value;
    return std::nullopt;
  }
  if (arg.is_object() && arg.size() == 1 && arg.contains("object") && arg["object"].is_string()) {
    // A clip is shared and knows no particular object, so only the path is kept; the empty
    // reference is a placeholder with the right type. An empty path is accepted and leaves no
    // segments.
    event.objectArg = true;
    event.arg = Ref<GameObject>();
    if (!readObjectPath(arg["object"], event.objectPath, event.objectSegments, error)) {
      return fail("arg", error);
    }
    return std::nullopt;
  }
  return fail("arg", "expected none, an integer, a text or {\"object\": \"<path>\"}, got " +
                         jsonForMessage(arg));
}

}  // namespace

// Gives "Box/Lid" as two names and an empty path as none, both successes. A leading, trailing or
// doubled '/' yields an empty name, which fails and leaves `segments` empty rather than half
// filled.
bool splitObjectPath(std::string_view path, std::vector<std::string>& segments) {
  segments.clear();
  if (path.empty()) {
    return true;
  }
  size_t start = 0;
  while (true) {
    size_t end = path.find('/', start);
    std::string_view name =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (name.empty()) {
      segments.clear();
      return false;
    }
    segments.emplace_back(name);
    if (end == std::string_view::npos) {
      return true;
    }
    start = end + 1;
  }
}

// Walks down one level per name, taking the first child with that name that is not destroyed. It
// does not go back: if two children are called "A" and only the second has a "B", then "A/B" finds
// nothing. No names gives `from` itself.
GameObject* findDescendant(GameObject& from, const std::vector<std::string>& segments) {
  GameObject* at = &from;
  for (const std::string& name : segments) {
    GameObject* found = nullptr;
    for (GameObject* child : at->children()) {
      if (!child->isDestroyed() && child->name() == name) {
        found = child;
        break;
      }
    }
    if (found == nullptr) {
      return nullptr;
    }
    at = found;
  }
  return at;
}

// Joins the parts with colons, as in "A.json: field wrap: expected ..."; the place is left out
// when the fault concerns the whole text.
std::string AnimationLoadError::describe() const {
  std::string text = file;
  if (!where.empty()) {
    text += ": " + where;
  }
  return text + ": " + message;
}

// Returns the key whose value was used unchanged, or null when the value was blended from two
// keys, which tells `Clip::apply` whether a ready rotation exists. Before the first key and after
// the last one, the nearest key's value holds.
const ClipKey* ClipCurve::sample(double t, float out[4]) const {
  // The first key later than t; the value comes from the key before it.
  auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                [](double time, const ClipKey& key) { return time < key.t; });
  if (after == keys.begin()) {
    std::copy(std::begin(keys.front().v), std::end(keys.front().v), out);
    return &keys.front();
  }
  const ClipKey& from = *(after - 1);
  if (after == keys.end() || interpolation == Interpolation::Step) {
    std::copy(std::begin(from.v), std::end(from.v), out);
    return &from;
  }
  const ClipKey& to = *after;
  // The divisor cannot be 0, since `from.t` <= t < `to.t` here. With keys 10 at t = 0 and 20 at t
  // = 2, t = 0.5 gives s = 0.25 and the value 12.5.
  float s = static_cast<float>((t - from.t) / (to.t - from.t));
  for (int i = 0; i < 4; ++i) {
    out[i] = from.v[i] + (to.v[i] - from.v[i]) * s;
  }
  return nullptr;
}

void Clip::apply(GameObject& animated, double t) const {
  for (const ClipCurve& curve : curves) {
    GameObject* target = findDescendant(animated, curve.segments);
    // A clip may be played on an object that lacks some of its targets; those curves are skipped
    // and the others still apply.
    if (target == nullptr) {
      continue;
    }
    float v[4];
    const ClipKey* key = curve.sample(t, v);
    Transform& transform = target->transform();
    switch (curve.property) {
      case CurveProperty::Position:
        transform.setLocalPosition({v[0], v[1], v[2]});
        break;
      case CurveProperty::Rotation:
        // Between keys the angles are blended one by one and then converted, so a turn from 0 to
        // 360 degrees makes a full circle, where a blend of the two quaternions would stand still.
        transform.setLocalRotation(key != nullptr ? key->rotation
                                                  : Quat::fromEuler({v[0], v[1], v[2]}));
        break;
      case CurveProperty::Scale:
        transform.setLocalScale({v[0], v[1], v[2]});
        break;
      case CurveProperty::Active:
        target->setActive(v[0] >= 0.5f);
        break;
      case CurveProperty::Color:
        // Only the first colored component that is not destroyed receives the color.
        for (const auto& component : target->components()) {
          if (component->isDestroyed()) {
            continue;
          }
          if (auto* colored = dynamic_cast<Colored*>(component.get())) {
            colored->setColor({v[0], v[1], v[2], v[3]});
            break;
          }
        }
        break;
    }
  }
}

std::optional<AnimationLoadError> parseClip(std::string_view file, std::string_view text,
                                            Clip& out) {
  AnimationLoadError error{std::string(file), {}, {}};
  json doc;
  if (!parseJsonText(text, doc, error.message)) {
    return error;
  }
  if (!doc.is_object()) {
    error.message = "expected an object with duration, wrap, curves and events";
    return error;
  }
  Clip clip;
  clip.file = std::string(file);
  std::string field;
  if (!onlyKnownKeys(doc, kClipKeys, field)) {
    error.where = "field " + field;
    error.message = "unknown field of a clip";
    return error;
  }
  if (!doc.contains("duration") || !doc["duration"].is_number() ||
      !(doc["duration"].get<double>() >= 0.0)) {
    error.where = "field duration";
    error.message = "expected a duration in seconds, 0 or more";
    return error;
  }
  clip.duration = doc["duration"].get<double>();
  if (doc.contains("wrap")) {
    const json& wrap = doc["wrap"];
    // A `wrap` that is not a text equals none of the names, so it ends in the same error as an
    // unknown word.
    auto found = std::find_if(std::begin(kWraps), std::end(kWraps),
                              [&wrap](const WrapName& w) { return wrap == w.name; });
    if (found == std::end(kWraps)) {
      error.where = "field wrap";
      error.message =
          "expected \"once\", \"loop\", \"clamp\" or \"pingpong\", got " + jsonForMessage(wrap);
      return error;
    }
    clip.wrap = found->wrap;
  }
  // Only the repeating modes need a minimum length; once and clamp clips may have a duration of 0,
  // which allows a single pose at t = 0.
  if ((clip.wrap == WrapMode::Loop || clip.wrap == WrapMode::PingPong) &&
      clip.duration < kMinLoopDuration) {
    error.where = "field duration";
    error.message = "a looping clip needs a duration of at least 0.001 seconds";
    return error;
  }
  if (doc.contains("curves")) {
    const json& curves = doc["curves"];
    if (!curves.is_array()) {
      error.where = "field curves";
      error.message = "expected a list";
      return error;
    }
    clip.curves.resize(curves.size());
    for (size_t i = 0; i < curves.size(); ++i) {
      std::string where = "curve #" + std::to_string(i + 1);
      if (auto failure = parseCurve(curves[i], clip.duration, clip.curves[i], where)) {
        failure->file = error.file;
        return failure;
      }
    }
  }
  if (doc.contains("events")) {
    const json& events = doc["events"];
    if (!events.is_array()) {
      error.where = "field events";
      error.message = "expected a list";
      return error;
    }
    clip.events.resize(events.size());
    for (size_t i = 0; i < events.size(); ++i) {
      std::string where = "event #" + std::to_string(i + 1);
      // Numbered before the sort below, so `number` keeps the event's place in the file, counted
      // from 1 as in the error texts.
      clip.events[i].number = i + 1;
      if (auto failure = parseEvent(events[i], clip.duration, clip.events[i], where)) {
        failure->file = error.file;
        return failure;
      }
    }
    // Unlike keys, events may be listed in any order. The stable sort keeps events of equal time
    // in file order: times 1, 0, 1 end up as events 2, 1, 3.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.t < b.t; });
  }
  // Reached only when everything parsed, so on an error `out` keeps its former contents.
  out = std::move(clip);
  return std::nullopt;
}

}  // namespace engine
