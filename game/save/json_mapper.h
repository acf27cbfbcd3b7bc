#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

/// One member of a type as the JSON facade sees it: its JSON name and the member it maps to.
/// A required member must be present when reading; any other member keeps the value it has in
/// a value-initialised object (`T{}`) when the text lacks it.
template <class Owner, class Value>
struct JsonField {
  const char* name;
  Value Owner::*member;
  bool required;
};

/// A member read and written under `name`; kept at its default when the text lacks it.
template <class Owner, class Value>
constexpr JsonField<Owner, Value> jsonField(const char* name, Value Owner::*member) {
  return {name, member, false};
}

/// A member read and written under `name`; a text without it is not a valid object.
template <class Owner, class Value>
constexpr JsonField<Owner, Value> jsonRequiredField(const char* name, Value Owner::*member) {
  return {name, member, true};
}

/// Describes a type to the JSON facade. Specialise it with
/// `static constexpr auto members() { return std::tuple{jsonField(...), ...}; }`:
/// the writer writes the members in this order, the reader matches them by name.
/// Member types: std::int32_t, std::int64_t, float, double, bool, std::string, and
/// std::vector of any of these (nested vectors too).
template <class T>
struct JsonFields;

/// What `JsonMapper::ToObject` gives back: the object, or none and why.
template <class T>
struct JsonReadResult {
  std::optional<T> value;
  /// Empty when `value` is set; otherwise "<member path>: <what is wrong>", e.g.
  /// "eventSaveList[2][0]: expected a 32-bit integer, got 1.5".
  std::string error;

  bool ok() const { return value.has_value(); }
};

namespace json_detail {

using WriteValue = nlohmann::ordered_json;
using ReadValue = nlohmann::json;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// Scalar readers: true when `in` fits `out`; otherwise false with `what` set.
bool readScalar(const ReadValue& in, std::int32_t& out, std::string& what);
bool readScalar(const ReadValue& in, std::int64_t& out, std::string& what);
bool readScalar(const ReadValue& in, float& out, std::string& what);
bool readScalar(const ReadValue& in, double& out, std::string& what);
bool readScalar(const ReadValue& in, bool& out, std::string& what);
bool readScalar(const ReadValue& in, std::string& out, std::string& what);

/// "expected <expected>, got <a short description of in>".
std::string wrongType(const char* expected, const ReadValue& in);

/// The compact text of a written value; invalid UTF-8 in strings is replaced, never thrown.
std::string dump(const WriteValue& value);

/// Parses `text`; none with `what` set when it is not JSON.
std::optional<ReadValue> parse(std::string_view text, std::string& what);

template <class T>
WriteValue write(const T& value);

template <class T>
WriteValue writeObject(const T& obj) {
  WriteValue out = WriteValue::object();
  std::apply([&](const auto&... field) { ((out[field.name] = write(obj.*(field.member))), ...); },
             JsonFields<T>::members());
  return out;
}

template <class T>
WriteValue write(const T& value) {
  if constexpr (IsVector<T>::value) {
    WriteValue out = WriteValue::array();
    for (const auto& element : value) {
      out.push_back(write(element));
    }
    return out;
  } else if constexpr (std::is_same_v<T, float>) {
    // Widened on purpose: the text carries the exact value the float holds, so reading it back
    // gives the same float.
    return WriteValue(static_cast<double>(value));
  } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> ||
                       std::is_same_v<T, double> || std::is_same_v<T, bool> ||
                       std::is_same_v<T, std::string>) {
    return WriteValue(value);
  } else {
    return writeObject(value);
  }
}

// Readers: true on success; otherwise false with `path` holding where below `in` the fault is
// (built up as the recursion unwinds) and `what` what is wrong.
template <class T>
bool read(const ReadValue& in, T& out, std::string& path, std::string& what);

template <class T>
bool readObject(const ReadValue& in, T& out, std::string& path, std::string& what) {
  if (!in.is_object()) {
    what = wrongType("an object", in);
    return false;
  }
  bool ok = true;
  std::apply(
      [&](const auto&... field) {
        // Stops at the first bad member so the error names that one.
        ((ok = ok &&
               [&] {
                 auto it = in.find(field.name);
                 if (it == in.end()) {
                   if (field.required) {
                     path = field.name;
                     what = "missing";
                     return false;
                   }
                   return true;
                 }
                 if (!read(*it, out.*(field.member), path, what)) {
                   path.insert(0, field.name);
                   return false;
                 }
                 return true;
               }()),
         ...);
      },
      JsonFields<T>::members());
  return ok;
}

template <class T>
bool read(const ReadValue& in, T& out, std::string& path, std::string& what) {
  if constexpr (IsVector<T>::value) {
    if (!in.is_array()) {
      what = wrongType("an array", in);
      return false;
    }
    out.clear();
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      out.emplace_back();
      if (!read(in[i], out.back(), path, what)) {
        // Appended piecewise: g++ 12 at -O3 warns falsely (-Wrestrict) on "[" + to_string(i).
        std::string index(1, '[');
        index += std::to_string(i);
        index += ']';
        path.insert(0, index);
        return false;
      }
    }
    return true;
  } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> ||
                       std::is_same_v<T, float> || std::is_same_v<T, double> ||
                       std::is_same_v<T, bool> || std::is_same_v<T, std::string>) {
    return readScalar(in, out, what);
  } else {
    if (!readObject(in, out, path, what)) {
      if (!path.empty() && path.front() != '[') {
        path.insert(0, ".");
      }
      return false;
    }
    return true;
  }
}

}  // namespace json_detail

/// The game's JSON reader and writer. Types take part through a `JsonFields` specialisation.
///
/// Number rules: a float member is written as the double of the same value; a float member
/// reads any JSON number (converted; one beyond the float range is an error); a double member
/// reads any JSON number; an int64 member reads any JSON integer that fits; an int32 member
/// reads only JSON integers written without fraction or exponent that fit 32 bits (1.0, 1e2 or
/// 3000000000 are wrong-type errors). A double or float that is not finite is written as null,
/// which no member reads back.
///
/// No exception leaves these operations: a text that is not a valid object comes back as an
/// error in the result.
class JsonMapper {
 public:
  /// The JSON text of `obj`: members in the order of its description, no white space.
  template <class T>
  static std::string ToJson(const T& obj) {
    return json_detail::dump(json_detail::writeObject(obj));
  }

  /// An object of type `T` built from `json`. Starts from `T{}`; members are matched by name in
  /// any order and unknown members are skipped.
  template <class T>
  static JsonReadResult<T> ToObject(std::string_view json) {
    JsonReadResult<T> result;
    std::optional<json_detail::ReadValue> parsed = json_detail::parse(json, result.error);
    if (!parsed) {
      return result;
    }
    T obj{};
    std::string path;
    std::string what;
    if (!json_detail::readObject(*parsed, obj, path, what)) {
      result.error = path.empty() ? what : path + ": " + what;
      return result;
    }
    result.value = std::move(obj);
    return result;
  }
};

}  // namespace game
