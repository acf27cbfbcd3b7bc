/*
 * Holds the non-template part of the JSON facade: the leaf readers, the wording of type errors,
 * and the two calls into nlohmann::json that turn text into a value tree and back. The templates
 * in the header walk objects and vectors and end in one `readScalar` overload per leaf. A reader
 * assigns `out` only on success and otherwise fills `what`; the path to the fault is added by the
 * callers as they unwind.
 */
#include "game/save/json_mapper.h"

#include <cmath>
#include <limits>

namespace game::json_detail {

namespace {

// Short enough for a diagnostic, whole enough to recognise the value.
constexpr std::size_t kShownChars = 40;

std::string describe(const ReadValue& in) {
  if (in.is_number() || in.is_boolean() || in.is_null()) {
    return in.dump();
  }
  if (in.is_string()) {
    // The library's default error handler throws on invalid UTF-8; `replace` keeps the building of
    // an error message from failing itself.
    std::string shown = in.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (shown.size() > kShownChars) {
      shown.resize(kShownChars);
      shown += "...";
    }
    return "the string " + shown;
  }
  return in.is_array() ? "an array" : "an object";
}

}  // namespace

std::string wrongType(const char* expected, const ReadValue& in) {
  return std::string("expected ") + expected + ", got " + describe(in);
}

bool readScalar(const ReadValue& in, std::int32_t& out, std::string& what) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // The parser keeps a number written with a fraction or exponent as a float, so only
  // plain integer texts reach the integer branches.
  if (in.is_number_unsigned()) {
    // Compared as 64-bit unsigned before narrowing, so 3000000000 falls through to the error
    // instead of wrapping to a negative number.
    if (in.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)) {
      out = static_cast<std::int32_t>(in.get<std::uint64_t>());
      return true;
    }
  } else if (in.is_number_integer()) {
    // Parsed non-negative integers are stored as unsigned, so this branch gets the negative ones:
    // -2147483648 is accepted, -2147483649 is not.
    std::int64_t v = in.get<std::int64_t>();
    if (v >= kMin && v <= kMax) {
      out = static_cast<std::int32_t>(v);
      return true;
    }
  }
  what = wrongType("a 32-bit integer", in);
  return false;
}

bool readScalar(const ReadValue& in, std::int64_t& out, std::string& what) {
  // Must be tested first: `is_number_integer` is also true for unsigned values, and one above the
  // int64 maximum would wrap in the signed branch.
  if (in.is_number_unsigned()) {
    if (in.get<std::uint64_t>() <=
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      out = static_cast<std::int64_t>(in.get<std::uint64_t>());
      return true;
    }
  } else if (in.is_number_integer()) {
    out = in.get<std::int64_t>();
    return true;
  }
  what = wrongType("a 64-bit integer", in);
  return false;
}

bool readScalar(const ReadValue& in, double& out, std::string& what) {
  if (!in.is_number()) {
    what = wrongType("a number", in);
    return false;
  }
  out = in.get<double>();
  return true;
}

bool readScalar(const ReadValue& in, float& out, std::string& what) {
  // Read as a double first, so that the range can be checked before narrowing.
  double wide = 0.0;
  if (!readScalar(in, wide, what)) {
    return false;
  }
  // Converting a finite double beyond the float range is undefined behaviour, and the
  // infinity it usually gives is not the value the text holds.
  if (std::fabs(wide) > static_cast<double>(std::numeric_limits<float>::max())) {
    what = "the number " + in.dump() + " is out of the float range";
    return false;
  }
  out = static_cast<float>(wide);
  return true;
}

bool readScalar(const ReadValue& in, bool& out, std::string& what) {
  if (!in.is_boolean()) {
    what = wrongType("a boolean", in);
    return false;
  }
  out = in.get<bool>();
  return true;
}

bool readScalar(const ReadValue& in, std::string& out, std::string& what) {
  if (!in.is_string()) {
    what = wrongType("a string", in);
    return false;
  }
  out = in.get<std::string>();
  return true;
}

std::string dump(const WriteValue& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<ReadValue> parse(std::string_view text, std::string& what) {
  // `ReadValue::parse` throws on malformed text; the exception becomes `what` and an empty
  // optional.
  try {
    return ReadValue::parse(text);
  } catch (const nlohmann::json::exception& e) {
    what = std::string("not JSON: ") + e.what();
    return std::nullopt;
  }
}

}  // namespace game::json_detail
