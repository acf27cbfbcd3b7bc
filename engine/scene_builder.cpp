#include "engine/scene_builder.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/json_text.h"
#include "engine/world.h"

namespace engine {

namespace {

using nlohmann::json;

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
constexpr std::string_view kRectKeys[] = {"anchorMin", "anchorMax", "pivot", "anchoredPosition",
                                          "sizeDelta"};
constexpr std::string_view kTransformKeys[] = {"position", "rotation", "scale"};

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
  SceneLoadError error{std::string(file), {}, {}, {}};
  json doc;
  if (!parseJsonText(text, doc, error.message)) {
    return error;
  }
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    error.message = "expected an object with a list \"objects\"";
    return error;
  }
  const json& objects = doc["objects"];

  // Check the shape of every object before creating any of them.
  std::map<std::int64_t, size_t> indexById;
  for (size_t i = 0; i < objects.size(); ++i) {
    const json& spec = objects[i];
    error.object = describeObject(spec, i);
    if (!spec.is_object()) {
      error.message = "expected an object";
      return error;
    }
    for (const auto& [key, value] : spec.items()) {
      if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys)) {
        error.field = "field " + key;
        error.message = "unknown field of an object";
        return error;
      }
    }
    if (!spec.contains("id") || !spec["id"].is_number_integer()) {
      error.field = "field id";
      error.message = "expected an integer id";
      return error;
    }
    if (!indexById.emplace(spec["id"].get<std::int64_t>(), i).second) {
      error.field = "field id";
      error.message = "the id is used by another object of this file";
      return error;
    }
    if (spec.contains("name") && !spec["name"].is_string()) {
      error.field = "field name";
      error.message = "expected a text";
      return error;
    }
    if (spec.contains("active") && !spec["active"].is_boolean()) {
      error.field = "field active";
      error.message = "expected true or false";
      return error;
    }
    if (spec.contains("transform")) {
      const json& transform = spec["transform"];
      if (!transform.is_object()) {
        error.field = "field transform";
        error.message = "expected an object with position, rotation and scale";
        return error;
      }
      for (const auto& [key, value] : transform.items()) {
        error.field = "field transform." + key;
        if (std::find(std::begin(kTransformKeys), std::end(kTransformKeys), key) ==
            std::end(kTransformKeys)) {
          error.message = "unknown field of a transform";
          return error;
        }
        Vec3 unused;
        std::string why;
        if (!FieldConverter<Vec3>::read(value, ObjectIds{}, unused, why)) {
          error.message = why + ", got " + jsonForMessage(value);
          return error;
        }
      }
      error.field.clear();
    }
    if (spec.contains("rect")) {
      const json& rect = spec["rect"];
      if (!rect.is_object()) {
        error.field = "field rect";
        error.message = "expected an object with anchors, pivot, position and size";
        return error;
      }
      for (const auto& [key, value] : rect.items()) {
        error.field = "field rect." + key;
        if (std::find(std::begin(kRectKeys), std::end(kRectKeys), key) == std::end(kRectKeys)) {
          error.message = "unknown field of a rect";
          return error;
        }
        Vec2 unused;
        std::string why;
        if (!FieldConverter<Vec2>::read(value, ObjectIds{}, unused, why)) {
          error.message = why + ", got " + jsonForMessage(value);
          return error;
        }
      }
      error.field.clear();
    }
    if (spec.contains("components") && !spec["components"].is_array()) {
      error.field = "field components";
      error.message = "expected a list";
      return error;
    }
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    const json& spec = objects[i];
    if (!spec.contains("parent") || spec["parent"].is_null()) {
      continue;
    }
    error.object = describeObject(spec, i);
    error.field = "field parent";
    if (!spec["parent"].is_number_integer() ||
        !indexById.contains(spec["parent"].get<std::int64_t>())) {
      error.message = "expected the id of an object of this file or null";
      return error;
    }
    // Walk up: a cycle would come back to this object within as many steps as there are
    // objects. An unknown parent further up ends the walk; that object is reported in its turn.
    size_t at = i;
    for (size_t steps = 0; steps <= objects.size(); ++steps) {
      const json& above = objects[at];
      if (!above.contains("parent") || !above["parent"].is_number_integer()) {
        break;
      }
      auto up = indexById.find(above["parent"].get<std::int64_t>());
      if (up == indexById.end()) {
        break;
      }
      at = up->second;
      if (at == i) {
        error.message = "the parents form a cycle";
        return error;
      }
    }
  }
  error.field.clear();

  // Create, then link, then set fields, so that references can name any object.
  ObjectIds ids;
  std::vector<GameObject*> built;
  built.reserve(objects.size());
  ++world.buildingDepth_;
  auto rollback = [&]() {
    world.destroyNow(built);
    --world.buildingDepth_;
  };
  std::optional<SceneLoadError> failure;
  for (size_t i = 0; i < objects.size() && !failure; ++i) {
    const json& spec = objects[i];
    std::string name = spec.value("name", std::string("GameObject"));
    GameObject& object = world.createObject(std::move(name), nullptr);
    object.sceneHandle_ = sceneHandle;
    object.activeSelf_ = spec.value("active", true);
    built.push_back(&object);
    ids.add(spec["id"].get<std::int64_t>(), object);
    if (spec.contains("transform")) {
      // Checked above: each member is a list of three numbers.
      const json& transform = spec["transform"];
      auto vec = [&transform](const char* key, Vec3 fallback) {
        if (!transform.contains(key)) {
          return fallback;
        }
        const json& v = transform[key];
        return Vec3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
      };
      object.transform().setLocalPosition(vec("position", {}));
      object.transform().setLocalRotation(Quat::fromEuler(vec("rotation", {})));
      object.transform().setLocalScale(vec("scale", {1, 1, 1}));
    }
    if (spec.contains("rect")) {
      const json& rectSpec = spec["rect"];
      RectTransform& rect = object.transform().makeRect();
      auto vec2 = [&rectSpec](const char* key, Vec2 fallback) {
        if (!rectSpec.contains(key)) {
          return fallback;
        }
        const json& v = rectSpec[key];
        return Vec2{v[0].get<float>(), v[1].get<float>()};
      };
      rect.anchorMin = vec2("anchorMin", rect.anchorMin);
      rect.anchorMax = vec2("anchorMax", rect.anchorMax);
      rect.pivot = vec2("pivot", rect.pivot);
      rect.anchoredPosition = vec2("anchoredPosition", rect.anchoredPosition);
      rect.sizeDelta = vec2("sizeDelta", rect.sizeDelta);
    }
    if (!spec.contains("components")) {
      continue;
    }
    const json& components = spec["components"];
    for (size_t c = 0; c < components.size(); ++c) {
      const json& component = components[c];
      error.object = describeObject(spec, i);
      error.field = "component #" + std::to_string(c + 1);
      if (!component.is_object() || !component.contains("type") || !component["type"].is_string()) {
        error.message = "expected an object with a text \"type\"";
        failure = error;
        break;
      }
      std::string typeName = component["type"].get<std::string>();
      const ComponentType* type = world.registry().find(typeName);
      if (type == nullptr) {
        error.field = "component " + typeName;
        error.message = "unknown component type";
        failure = error;
        break;
      }
      type->create(object);
    }
  }
  for (size_t i = 0; i < objects.size() && !failure; ++i) {
    const json& spec = objects[i];
    if (spec.contains("parent") && !spec["parent"].is_null()) {
      built[i]->setParent(ids.find(spec["parent"].get<std::int64_t>()));
    } else if (parent != nullptr) {
      built[i]->setParent(parent);
    }
  }
  for (size_t i = 0; i < objects.size() && !failure; ++i) {
    const json& spec = objects[i];
    if (!spec.contains("components")) {
      continue;
    }
    const json& components = spec["components"];
    auto owned = built[i]->components();
    for (size_t c = 0; c < components.size() && !failure; ++c) {
      const json& component = components[c];
      std::string typeName = component["type"].get<std::string>();
      const ComponentType* type = world.registry().find(typeName);
      Component& target = *owned[c];
      error.object = describeObject(spec, i);
      for (const auto& [key, value] : component.items()) {
        if (key == "type") {
          continue;
        }
        error.field = "component " + typeName + ", field " + key;
        if (key == "enabled") {
          if (!value.is_boolean()) {
            error.message = "expected true or false";
            failure = error;
            break;
          }
          target.setEnabled(value.get<bool>());
          continue;
        }
        const FieldInfo* field = type->findField(key);
        if (field == nullptr) {
          error.message = "unknown field of " + typeName;
          failure = error;
          break;
        }
        std::string why;
        if (!field->set(target, value, ids, why)) {
          error.message = why + ", got " + jsonForMessage(value);
          failure = error;
          break;
        }
      }
    }
  }
  if (failure) {
    rollback();
    return failure;
  }
  --world.buildingDepth_;
  created.insert(created.end(), built.begin(), built.end());
  return std::nullopt;
}

}  // namespace engine
