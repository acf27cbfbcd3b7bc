#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

/// Finds the objects of the scene or prefab being built by their id in the file.
class ObjectIds {
 public:
  void add(std::int64_t id, GameObject& object) { ids_[id] = &object; }
  GameObject* find(std::int64_t id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : it->second;
  }

 private:
  std::map<std::int64_t, GameObject*> ids_;
};

/// Reads one field value of a scene file into a member of type `M`. Returns false with
/// `error` set to what is wrong with the value. Specialise it to let scenes set more types.
template <class M, class Enable = void>
struct FieldConverter;

template <>
struct FieldConverter<bool> {
  static bool read(const nlohmann::json& value, const ObjectIds&, bool& out, std::string& error) {
    if (!value.is_boolean()) {
      error = "expected true or false";
      return false;
    }
    out = value.get<bool>();
    return true;
  }
};

template <>
struct FieldConverter<int> {
  static bool read(const nlohmann::json& value, const ObjectIds&, int& out, std::string& error) {
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= INT32_MAX) {
      out = static_cast<int>(value.get<std::uint64_t>());
      return true;
    }
    if (value.is_number_integer() && !value.is_number_unsigned() &&
        value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX) {
      out = static_cast<int>(value.get<std::int64_t>());
      return true;
    }
    error = "expected a 32-bit integer";
    return false;
  }
};

template <class F>
struct FieldConverter<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static bool read(const nlohmann::json& value, const ObjectIds&, F& out, std::string& error) {
    if (!value.is_number()) {
      error = "expected a number";
      return false;
    }
    out = value.get<F>();
    return true;
  }
};

template <>
struct FieldConverter<std::string> {
  static bool read(const nlohmann::json& value, const ObjectIds&, std::string& out,
                   std::string& error) {
    if (!value.is_string()) {
      error = "expected a text";
      return false;
    }
    out = value.get<std::string>();
    return true;
  }
};

namespace detail {
/// Reads a list of exactly `count` numbers (or, with `optionalLast`, one fewer) into `out`.
inline bool readNumbers(const nlohmann::json& value, size_t count, float* out, std::string& error,
                        bool optionalLast = false) {
  bool sized =
      value.is_array() && (value.size() == count || (optionalLast && value.size() == count - 1));
  if (sized) {
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) {
        sized = false;
        break;
      }
      out[i] = value[i].get<float>();
    }
  }
  if (!sized) {
    error = "expected a list of " + std::to_string(optionalLast ? count - 1 : count) +
            (optionalLast ? " or " + std::to_string(count) : std::string()) + " numbers";
  }
  return sized;
}
}  // namespace detail

/// A 2D vector is [x, y].
template <>
struct FieldConverter<Vec2> {
  static bool read(const nlohmann::json& value, const ObjectIds&, Vec2& out, std::string& error) {
    float v[2];
    if (!detail::readNumbers(value, 2, v, error)) {
      return false;
    }
    out = {v[0], v[1]};
    return true;
  }
};

/// A 3D vector is [x, y, z].
template <>
struct FieldConverter<Vec3> {
  static bool read(const nlohmann::json& value, const ObjectIds&, Vec3& out, std::string& error) {
    float v[3];
    if (!detail::readNumbers(value, 3, v, error)) {
      return false;
    }
    out = {v[0], v[1], v[2]};
    return true;
  }
};

/// A rotation is written as Euler angles in degrees, [x, y, z].
template <>
struct FieldConverter<Quat> {
  static bool read(const nlohmann::json& value, const ObjectIds&, Quat& out, std::string& error) {
    float v[3];
    if (!detail::readNumbers(value, 3, v, error)) {
      return false;
    }
    out = Quat::fromEuler({v[0], v[1], v[2]});
    return true;
  }
};

/// A colour is [r, g, b] or [r, g, b, a] with channels 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldConverter<Color> {
  static bool read(const nlohmann::json& value, const ObjectIds&, Color& out, std::string& error) {
    if (value.is_string()) {
      const std::string text = value.get<std::string>();
      auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
          return c - '0';
        if (c >= 'a' && c <= 'f')
          return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
          return c - 'A' + 10;
        return -1;
      };
      bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#';
      float channels[4] = {1, 1, 1, 1};
      for (size_t i = 1; ok && i < text.size(); i += 2) {
        int hi = hex(text[i]);
        int lo = hex(text[i + 1]);
        ok = hi >= 0 && lo >= 0;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (!ok) {
        error = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
        return false;
      }
      out = {channels[0], channels[1], channels[2], channels[3]};
      return true;
    }
    float v[4] = {1, 1, 1, 1};
    if (!detail::readNumbers(value, 4, v, error, true)) {
      error = "expected a colour [r, g, b] or [r, g, b, a] (0..1) or \"#RRGGBB\"";
      return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
};

/// An object reference is the id of an object of the same file, or null for none.
template <>
struct FieldConverter<Ref<GameObject>> {
  static bool read(const nlohmann::json& value, const ObjectIds& ids, Ref<GameObject>& out,
                   std::string& error) {
    if (value.is_null()) {
      out.reset();
      return true;
    }
    if (!value.is_number_integer()) {
      error = "expected the id of an object or null";
      return false;
    }
    GameObject* target = ids.find(value.get<std::int64_t>());
    if (target == nullptr) {
      error = "no object with id " + value.dump() + " in this file";
      return false;
    }
    out = Ref<GameObject>(target);
    return true;
  }
};

/// A component reference is the id of the object carrying it (its first component of the
/// type), or null for none.
template <class C>
struct FieldConverter<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static bool read(const nlohmann::json& value, const ObjectIds& ids, Ref<C>& out,
                   std::string& error) {
    Ref<GameObject> object;
    if (!FieldConverter<Ref<GameObject>>::read(value, ids, object, error)) {
      return false;
    }
    if (!object) {
      out.reset();
      return true;
    }
    C* component = object->getComponent<C>();
    if (component == nullptr) {
      error = "object " + value.dump() + " (\"" + object->name() + "\") has no such component";
      return false;
    }
    out = Ref<C>(component);
    return true;
  }
};

template <class E>
struct FieldConverter<std::vector<E>> {
  static bool read(const nlohmann::json& value, const ObjectIds& ids, std::vector<E>& out,
                   std::string& error) {
    if (!value.is_array()) {
      error = "expected a list";
      return false;
    }
    std::vector<E> items(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      if (!FieldConverter<E>::read(value[i], ids, items[i], error)) {
        error = "element " + std::to_string(i) + ": " + error;
        return false;
      }
    }
    out = std::move(items);
    return true;
  }
};

/// One field of a component type that scene files may set.
struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const nlohmann::json&, const ObjectIds&, std::string&)> set;
};

/// Collects the fields of component type `T`: `fields.field("name", &T::member)`.
template <class T>
class FieldBinder {
 public:
  explicit FieldBinder(std::vector<FieldInfo>& fields) : fields_(fields) {}

  /// Binds `member` of `T` or of one of its bases.
  template <class M, class B>
  requires std::is_base_of_v<B, T> FieldBinder& field(std::string name, M B::*member) {
    fields_.push_back(FieldInfo{
        std::move(name), [member](Component& component, const nlohmann::json& value,
                                  const ObjectIds& ids, std::string& error) {
          return FieldConverter<M>::read(value, ids, static_cast<T&>(component).*member, error);
        }});
    return *this;
  }

  /// Binds element `index` of the array `member` of `T` (or of one of its bases), so that a
  /// list of like values can keep one scene field per element.
  template <class M, std::size_t N, class B>
  requires std::is_base_of_v<B, T> FieldBinder& element(std::string name,
                                                        std::array<M, N> B::*member,
                                                        std::size_t index) {
    fields_.push_back(FieldInfo{
        std::move(name), [member, index](Component& component, const nlohmann::json& value,
                                         const ObjectIds& ids, std::string& error) {
          return FieldConverter<M>::read(value, ids, (static_cast<T&>(component).*member).at(index),
                                         error);
        }});
    return *this;
  }

 private:
  std::vector<FieldInfo>& fields_;
};

/// A component type that scene files can name.
struct ComponentType {
  std::string name;
  std::type_index type;
  Component& (*create)(GameObject& owner);
  std::vector<FieldInfo> fields;

  const FieldInfo* findField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields) {
      if (field.name == fieldName) {
        return &field;
      }
    }
    return nullptr;
  }
};

namespace detail {
template <class F>
struct DescribedType;
template <class B>
struct DescribedType<void (*)(FieldBinder<B>&)> {
  using type = B;
};
}  // namespace detail

/// Maps the type names scene files use to component types and their fields.
class ComponentRegistry {
 public:
  /// Registers `T` under `name`. Its settable fields come from a static
  /// `describeFields(FieldBinder<T>&)` when the type has one.
  template <class T>
  void add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType type{std::move(name),
                       std::type_index(typeid(T)),
                       [](GameObject& owner) -> Component& { return owner.addComponent<T>(); },
                       {}};
    // A type may inherit its fields from the base that describes them.
    if constexpr (requires { &T::describeFields; }) {
      using Described = typename detail::DescribedType<decltype(&T::describeFields)>::type;
      static_assert(std::is_base_of_v<Described, T>);
      FieldBinder<Described> binder(type.fields);
      T::describeFields(binder);
    }
    types_.push_back(std::move(type));
  }

  const ComponentType* find(std::string_view name) const;
  const ComponentType* find(std::type_index type) const;

 private:
  std::vector<ComponentType> types_;
};

}  // namespace engine
