#include "engine/scene_builder.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/json_text.h"
#include "engine/world.h"

namespace engine {

using nlohmann::json;

namespace scene_build {

// The placement an object's "transform" gives; a member the file leaves out keeps its default.
struct TransformSpec {
  Vec3 position;
  Vec3 rotation;  // Euler angles in degrees
  Vec3 scale{1, 1, 1};
};

// What the check step read of one object, for the steps that build it.
struct ObjectPlan {
  std::int64_t id = 0;
  std::string name = "GameObject";
  bool active = true;
  std::optional<std::int64_t> parent;
  std::optional<TransformSpec> transform;
  // The transform's rotation as a quaternion, worked out once.
  Quat rotation;
  std::optional<RectTransform> rect;
  const json* components = nullptr;
};

}  // namespace scene_build

// A file checked once: its parsed text and what the check step read of each object.
// nlohmann::json's destructor, which the implicit special members run, is seen to allocate:
// NOLINTNEXTLINE(bugprone-exception-escape)
struct ScenePlan {
  json doc;
  std::vector<scene_build::ObjectPlan> objects;
};

namespace {

using scene_build::ObjectPlan;
using scene_build::TransformSpec;

std::string describeObject(const json& object, size_t index) {
  std::string text = "object";
  if (object.is_object() && object.contains("id")) {
    text += " " + jsonForMessage(object["id"]);
  } else {
    text += " #" + std::to_string(index + 1);
  }
  if (object.is_object() && object.contains("name") && object["name"].is_string()) {
    text += " \"" + object["name"].get<std::string>() + "\"";
  }
  return text;
}

constexpr std::string_view kObjectKeys[] = {"id",        "name", "parent",    "active",
                                            "transform", "rect", "components"};

bool isOneOf(std::string_view key, std::span<const std::string_view> keys) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// A key of a "transform" or "rect" and the member it sets.
template <class Spec, class Vec>
struct SectionMember {
  std::string_view key;
  Vec Spec::*member;
};

constexpr SectionMember<TransformSpec, Vec3> kTransformMembers[] = {
    {"position", &TransformSpec::position},
    {"rotation", &TransformSpec::rotation},
    {"scale", &TransformSpec::scale},
};
// An object's "rect" is read into a rectangle of defaults, whose five members it then sets.
constexpr SectionMember<RectTransform, Vec2> kRectMembers[] = {
    {"anchorMin", &RectTransform::anchorMin},
    {"anchorMax", &RectTransform::anchorMax},
    {"pivot", &RectTransform::pivot},
    {"anchoredPosition", &RectTransform::anchoredPosition},
    {"sizeDelta", &RectTransform::sizeDelta},
};

// One build of one file: check every object, create them all, link parents, then set the
// components' fields, so that references can name any object of the file. Nothing is created
// before everything that can be checked without the objects has been.
class Build {
 public:
  Build(World& world, std::string_view file, int sceneHandle, GameObject* parent)
      : world_(world), sceneHandle_(sceneHandle), parent_(parent) {
    error_.file = std::string(file);
  }

  std::optional<SceneLoadError> run(std::string_view text, std::vector<GameObject*>& created) {
    if (!parseJsonText(text, doc_, error_.message)) {
      return error_;
    }
    return run(doc_, created);
  }

  std::optional<SceneLoadError> run(const json& doc, std::vector<GameObject*>& created) {
    if (!check(doc)) {
      return error_;
    }
    return construct(created);
  }

  // Checks `text` into `plan`, then builds from it.
  std::optional<SceneLoadError> runAndPlan(std::string_view text, ScenePlan& plan,
                                           std::vector<GameObject*>& created) {
    if (!parseJsonText(text, plan.doc, error_.message)) {
      return error_;
    }
    if (!check(plan.doc)) {
      return error_;
    }
    plan.objects = plans_;
    built_ = &plan.objects;
    return construct(created);
  }

  // A file checked before: its objects are built as that check read them.
  std::optional<SceneLoadError> run(const ScenePlan& plan, std::vector<GameObject*>& created) {
    objects_ = &plan.doc["objects"];
    built_ = &plan.objects;
    return construct(created);
  }

 private:
  // Everything of the file that holds whatever world it is built in.
  bool check(const json& doc) { return take(doc) && checkObjects() && checkParents(); }

  // The types are looked up in this world's registry, which a plan does not carry.
  std::optional<SceneLoadError> construct(std::vector<GameObject*>& created) {
    if (!checkComponentTypes()) {
      return error_;
    }
    World::Construction batch(world_, sceneHandle_, built_->size());
    create(batch);
    link(batch.objects());
    if (!setFields(batch.objects())) {
      return error_;  // the batch destroys what it built
    }
    batch.keep();
    created.insert(created.end(), batch.objects().begin(), batch.objects().end());
    return std::nullopt;
  }

  // The object in hand is only described for a fault: most builds have none.
  bool fail(std::string field, std::string message) {
    if (objects_ != nullptr && at_ < objects_->size()) {
      error_.object = describeObject((*objects_)[at_], at_);
    }
    error_.field = std::move(field);
    error_.message = std::move(message);
    return false;
  }

  bool take(const json& doc) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
      return fail({}, "expected an object with a list \"objects\"");
    }
    objects_ = &doc["objects"];
    return true;
  }

  // The members of a transform or a rect: each a known key holding a vector.
  template <class Spec, class Vec, std::size_t N>
  bool readSection(const json& section, std::string_view name, std::string_view unknown,
                   const SectionMember<Spec, Vec> (&members)[N], Spec& out) {
    for (const auto& [key, value] : section.items()) {
      const std::string& text = key;  // a lambda may not name a structured binding
      const auto* member = std::find_if(std::begin(members), std::end(members),
                                        [&text](const auto& m) { return m.key == text; });
      const std::string field = "field " + std::string(name) + "." + key;
      if (member == std::end(members)) {
        return fail(field, std::string(unknown));
      }
      Vec read;
      std::string why;
      if (!FieldConverter<Vec>::read(value, ObjectIds{}, read, why)) {
        return fail(field, why + ", got " + jsonForMessage(value));
      }
      out.*(member->member) = read;
    }
    return true;
  }

  bool checkObject(const json& spec, size_t index, ObjectPlan& plan) {
    if (!spec.is_object()) {
      return fail({}, "expected an object");
    }
    for (const auto& [key, value] : spec.items()) {
      if (!isOneOf(key, kObjectKeys)) {
        return fail("field " + key, "unknown field of an object");
      }
    }
    if (!spec.contains("id") || !spec["id"].is_number_integer()) {
      return fail("field id", "expected an integer id");
    }
    plan.id = spec["id"].get<std::int64_t>();
    if (!indexById_.emplace(plan.id, index).second) {
      return fail("field id", "the id is used by another object of this file");
    }
    if (spec.contains("name") && !spec["name"].is_string()) {
      return fail("field name", "expected a text");
    }
    plan.name = spec.value("name", plan.name);
    if (spec.contains("active") && !spec["active"].is_boolean()) {
      return fail("field active", "expected true or false");
    }
    plan.active = spec.value("active", true);
    if (spec.contains("transform")) {
      if (!spec["transform"].is_object()) {
        return fail("field transform", "expected an object with position, rotation and scale");
      }
      if (!readSection(spec["transform"], "transform", "unknown field of a transform",
                       kTransformMembers, plan.transform.emplace())) {
        return false;
      }
      plan.rotation = Quat::fromEuler(plan.transform->rotation);
    }
    if (spec.contains("rect")) {
      if (!spec["rect"].is_object()) {
        return fail("field rect", "expected an object with anchors, pivot, position and size");
      }
      if (!readSection(spec["rect"], "rect", "unknown field of a rect", kRectMembers,
                       plan.rect.emplace())) {
        return false;
      }
    }
    if (spec.contains("components")) {
      if (!spec["components"].is_array()) {
        return fail("field components", "expected a list");
      }
      plan.components = &spec["components"];
    }
    return true;
  }

  bool checkObjects() {
    plans_.resize(objects_->size());
    for (size_t i = 0; i < objects_->size(); ++i) {
      const json& spec = (*objects_)[i];
      at_ = i;
      if (!checkObject(spec, i, plans_[i])) {
        return false;
      }
    }
    return true;
  }

  // The id of the object `spec` names as its parent, when that is an object of the file.
  std::optional<size_t> parentIndex(const json& spec) const {
    if (!spec.contains("parent") || !spec["parent"].is_number_integer()) {
      return std::nullopt;
    }
    auto up = indexById_.find(spec["parent"].get<std::int64_t>());
    return up == indexById_.end() ? std::nullopt : std::optional<size_t>(up->second);
  }

  bool checkParents() {
    for (size_t i = 0; i < objects_->size(); ++i) {
      const json& spec = (*objects_)[i];
      if (!spec.contains("parent") || spec["parent"].is_null()) {
        continue;
      }
      at_ = i;
      if (!parentIndex(spec)) {
        return fail("field parent", "expected the id of an object of this file or null");
      }
      plans_[i].parent = spec["parent"].get<std::int64_t>();
      // Walk up: a cycle would come back to this object within as many steps as there are
      // objects. An unknown parent further up ends the walk; that object is reported in its
      // turn.
      size_t at = i;
      for (size_t steps = 0; steps <= objects_->size(); ++steps) {
        const std::optional<size_t> up = parentIndex((*objects_)[at]);
        if (!up) {
          break;
        }
        at = *up;
        if (at == i) {
          return fail("field parent", "the parents form a cycle");
        }
      }
    }
    error_.field.clear();
    return true;
  }

  bool checkComponentTypes() {
    const std::vector<ObjectPlan>& plans = *built_;
    for (size_t i = 0; i < plans.size(); ++i) {
      if (plans[i].components == nullptr) {
        continue;
      }
      const json& components = *plans[i].components;
      at_ = i;
      for (size_t c = 0; c < components.size(); ++c) {
        const json& component = components[c];
        if (!component.is_object() || !component.contains("type") ||
            !component["type"].is_string()) {
          return fail("component #" + std::to_string(c + 1),
                      "expected an object with a text \"type\"");
        }
        const std::string typeName = component["type"].get<std::string>();
        if (world_.registry().find(typeName) == nullptr) {
          return fail("component " + typeName, "unknown component type");
        }
      }
    }
    return true;
  }

  void place(GameObject& object, const ObjectPlan& plan) {
    if (plan.transform) {
      object.transform().setLocalPosition(plan.transform->position);
      object.transform().setLocalRotation(plan.rotation);
      object.transform().setLocalScale(plan.transform->scale);
    }
    if (plan.rect) {
      RectTransform& rect = object.transform().makeRect();
      for (const auto& member : kRectMembers) {
        rect.*(member.member) = (*plan.rect).*(member.member);
      }
    }
  }

  void create(World::Construction& batch) {
    for (const ObjectPlan& plan : *built_) {
      GameObject& object = batch.create(plan.name, plan.active);
      ids_.add(plan.id, object);
      place(object, plan);
      if (plan.components != nullptr) {
        for (const json& component : *plan.components) {
          world_.registry().find(component["type"].get<std::string>())->create(object);
        }
      }
    }
  }

  void link(std::span<GameObject* const> built) {
    const std::vector<ObjectPlan>& plans = *built_;
    for (size_t i = 0; i < plans.size(); ++i) {
      if (plans[i].parent) {
        built[i]->setParent(ids_.find(*plans[i].parent));
      } else if (parent_ != nullptr) {
        built[i]->setParent(parent_);
      }
    }
  }

  bool setField(Component& target, const ComponentType& type, const std::string& typeName,
                const std::string& key, const json& value) {
    const std::string field = "component " + typeName + ", field " + key;
    if (key == "enabled") {
      if (!value.is_boolean()) {
        return fail(field, "expected true or false");
      }
      target.setEnabled(value.get<bool>());
      return true;
    }
    const FieldInfo* info = type.findField(key);
    if (info == nullptr) {
      return fail(field, "unknown field of " + typeName);
    }
    std::string why;
    if (!info->set(target, value, ids_, why)) {
      return fail(field, why + ", got " + jsonForMessage(value));
    }
    return true;
  }

  bool setFields(std::span<GameObject* const> built) {
    const std::vector<ObjectPlan>& plans = *built_;
    for (size_t i = 0; i < plans.size(); ++i) {
      if (plans[i].components == nullptr) {
        continue;
      }
      const json& components = *plans[i].components;
      auto owned = built[i]->components();
      at_ = i;
      for (size_t c = 0; c < components.size(); ++c) {
        const std::string typeName = components[c]["type"].get<std::string>();
        const ComponentType& type = *world_.registry().find(typeName);
        for (const auto& [key, value] : components[c].items()) {
          if (key != "type" && !setField(*owned[c], type, typeName, key, value)) {
            return false;
          }
        }
      }
    }
    return true;
  }

  World& world_;
  int sceneHandle_;
  GameObject* parent_;
  SceneLoadError error_;
  json doc_;
  const json* objects_ = nullptr;
  // The object the build is at, for a fault's description (none yet: past the end).
  size_t at_ = static_cast<size_t>(-1);
  std::vector<ObjectPlan> plans_;
  // The plans the build steps read: this build's own, or a plan's.
  const std::vector<ObjectPlan>* built_ = &plans_;
  std::map<std::int64_t, size_t> indexById_;
  ObjectIds ids_;
};

}  // namespace

std::string SceneLoadError::describe() const {
  std::string text = file;
  if (!object.empty()) {
    text += ": " + object;
  }
  if (!field.empty()) {
    text += ", " + field;
  }
  text += ": " + message;
  return text;
}

std::optional<SceneLoadError> SceneBuilder::build(World& world, std::string_view file,
                                                  std::string_view text, int sceneHandle,
                                                  GameObject* parent,
                                                  std::vector<GameObject*>& created) {
  return Build(world, file, sceneHandle, parent).run(text, created);
}

std::optional<SceneLoadError> SceneBuilder::buildAndPlan(World& world, std::string_view file,
                                                         std::string_view text, int sceneHandle,
                                                         GameObject* parent,
                                                         std::vector<GameObject*>& created,
                                                         std::shared_ptr<const ScenePlan>& plan) {
  auto made = std::make_shared<ScenePlan>();
  std::optional<SceneLoadError> error =
      Build(world, file, sceneHandle, parent).runAndPlan(text, *made, created);
  if (!error) {
    plan = std::move(made);
  }
  return error;
}

std::optional<SceneLoadError> SceneBuilder::buildPlanned(World& world, std::string_view file,
                                                         const ScenePlan& plan, int sceneHandle,
                                                         GameObject* parent,
                                                         std::vector<GameObject*>& created) {
  return Build(world, file, sceneHandle, parent).run(plan, created);
}

}  // namespace engine
