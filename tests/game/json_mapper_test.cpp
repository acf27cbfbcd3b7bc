/*
 * Checks that described structs turn into JSON text and back without losing a value or quietly
 * changing one. Two sample types are declared first, then described by JsonFields specialisations,
 * and after that ToJson and ToObject are run on them. ToObject returns a result that holds either
 * a value or an error, and the error begins with the path of the member that failed. The tests
 * cover the exact output, number limits, malformed texts, and missing and unknown members.
 */
#include "game/save/json_mapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Every kind of member the facade supports, in a type of the tests' own.
struct Sample {
  float f = 0.0f;
  double d = 0.0;
  std::int64_t big = 0;
  std::int32_t small = 0;
  bool flag = false;
  std::string text;
  std::vector<std::vector<std::int32_t>> grid;
  std::vector<float> floats;
  std::vector<std::string> names;

  // Compares all members, so a test that expects one changed member also proves that the others
  // kept their defaults.
  bool operator==(const Sample&) const = default;
};

struct WithRequired {
  // The default is 7 and not 0, so a default that was kept can be told from a member that was
  // merely zeroed.
  std::int32_t a = 7;
  std::vector<std::int32_t> list;
};

}  // namespace

// The unnamed namespace is closed before this point because a specialisation must be declared in a
// namespace that encloses the template. It also has to come before the first use of the mapper
// with this type.
template <>
struct game::JsonFields<Sample> {
  // The order of this tuple is the order of the members in the written text, so moving an entry
  // changes the output that the tests compare.
  static constexpr auto members() {
    return std::tuple{
        jsonField("f", &Sample::f),         jsonField("d", &Sample::d),
        jsonField("big", &Sample::big),     jsonField("small", &Sample::small),
        jsonField("flag", &Sample::flag),   jsonField("text", &Sample::text),
        jsonField("grid", &Sample::grid),   jsonField("floats", &Sample::floats),
        jsonField("names", &Sample::names),
    };
  }
};

template <>
struct game::JsonFields<WithRequired> {
  static constexpr auto members() {
    // jsonField makes a member optional when reading, while jsonRequiredField turns its absence
    // into an error.
    return std::tuple{jsonField("a", &WithRequired::a),
                      jsonRequiredField("list", &WithRequired::list)};
  }
};

namespace {

using game::JsonMapper;

TEST(JsonMapper, WritesDescribedOrderWithoutWhiteSpace) {
  Sample s;
  // A float is written as the double it widens to, so 0.1f gives 0.10000000149011612, while the
  // double 0.1 below gives just 0.1.
  s.f = 0.1f;
  s.d = 0.1;
  s.big = 9007199254740993;  // 2^53 + 1: not representable as a double
  s.small = -42;
  s.flag = true;
  s.text = "a \"quoted\"\nline";
  s.grid = {{1, 2}, {}, {-3}};
  s.floats = {1.5f, -2.0f};
  // An empty list is still written, as [], and the member isn't left out.
  s.names = {};
  EXPECT_EQ(JsonMapper::ToJson(s),
            R"({"f":0.10000000149011612,"d":0.1,"big":9007199254740993,"small":-42,)"
            R"("flag":true,"text":"a \"quoted\"\nline","grid":[[1,2],[],[-3]],)"
            R"("floats":[1.5,-2.0],"names":[]})");
}

TEST(JsonMapper, FloatsRoundTripExactly) {
  // Covers the ends of the float range, the smallest normal and the smallest subnormal value, and
  // fractions that have no exact binary form.
  const float values[] = {0.1f,
                          1.0f / 3.0f,
                          -123456.789f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          0.0f};
  for (float value : values) {
    Sample s;
    s.f = value;
    s.floats = {value};
    game::JsonReadResult<Sample> back = JsonMapper::ToObject<Sample>(JsonMapper::ToJson(s));
    ASSERT_TRUE(back.ok()) << value << ": " << back.error;
    // Compares the bytes instead of the values, so a zero that came back with the other sign would
    // be caught as well.
    EXPECT_EQ(std::memcmp(&back.value->f, &value, sizeof value), 0) << value;
    EXPECT_EQ(back.value->floats, s.floats) << value;
  }
}

// Each case is one member in a text; the expected value, or the start of the error.
struct NumberCase {
  const char* json;
  // Looked at only when error is null; the failing cases leave it at its defaults.
  Sample expected;
  const char* error;  // null when the text reads
};

// Builds a default Sample with one change. The lambdas passed in capture nothing, which is what
// lets them convert to a plain function pointer.
Sample with(void (*set)(Sample&)) {
  Sample s;
  set(s);
  return s;
}

// Integer members take only integer literals in range: 1.0 and 1e2 are refused although they are
// whole numbers, and 2147483648 is one too many for 32 bits. Floating members also take integers,
// so 2 reads as 2.0f, but 1e39 is beyond the largest float, about 3.4e38, and is refused instead
// of becoming infinity. Nothing is converted between strings, booleans and numbers. Errors inside
// arrays give the indexes from 0, such as grid[1][1].
TEST(JsonMapper, NumberRules) {
  const NumberCase cases[] = {
      {R"({"f":1.5})", with([](Sample& s) { s.f = 1.5f; }), nullptr},
      {R"({"f":0.10000000149011612})", with([](Sample& s) { s.f = 0.1f; }), nullptr},
      {R"({"f":0.1})", with([](Sample& s) { s.f = 0.1f; }), nullptr},
      {R"({"f":2})", with([](Sample& s) { s.f = 2.0f; }), nullptr},
      {R"({"f":-1e-3})", with([](Sample& s) { s.f = -1e-3f; }), nullptr},
      {R"({"f":1e39})", {}, "f: the number"},
      {R"({"f":"1.5"})", {}, "f: expected a number"},
      {R"({"d":0.1})", with([](Sample& s) { s.d = 0.1; }), nullptr},
      {R"({"d":-7})", with([](Sample& s) { s.d = -7.0; }), nullptr},
      {R"({"d":1e300})", with([](Sample& s) { s.d = 1e300; }), nullptr},
      {R"({"d":null})", {}, "d: expected a number, got null"},
      {R"({"big":9223372036854775807})",
       with([](Sample& s) { s.big = std::numeric_limits<std::int64_t>::max(); }), nullptr},
      {R"({"big":-9223372036854775808})",
       with([](Sample& s) { s.big = std::numeric_limits<std::int64_t>::min(); }), nullptr},
      {R"({"big":3000000000})", with([](Sample& s) { s.big = 3000000000; }), nullptr},
      {R"({"big":9223372036854775808})", {}, "big: expected a 64-bit integer"},
      {R"({"big":1.0})", {}, "big: expected a 64-bit integer"},
      {R"({"small":2147483647})", with([](Sample& s) { s.small = 2147483647; }), nullptr},
      {R"({"small":-2147483648})",
       with([](Sample& s) { s.small = std::numeric_limits<std::int32_t>::min(); }), nullptr},
      {R"({"small":-0})", with([](Sample& s) { s.small = 0; }), nullptr},
      {R"({"small":2147483648})", {}, "small: expected a 32-bit integer, got 2147483648"},
      {R"({"small":-2147483649})", {}, "small: expected a 32-bit integer"},
      {R"({"small":3000000000})", {}, "small: expected a 32-bit integer"},
      {R"({"small":1.0})", {}, "small: expected a 32-bit integer, got 1.0"},
      {R"({"small":1e2})", {}, "small: expected a 32-bit integer"},
      {R"({"small":"1"})", {}, "small: expected a 32-bit integer, got the string \"1\""},
      {R"({"small":true})", {}, "small: expected a 32-bit integer, got true"},
      {R"({"flag":1})", {}, "flag: expected a boolean"},
      {R"({"text":5})", {}, "text: expected a string"},
      {R"({"grid":[[1,2],[3,"x"]]})", {}, "grid[1][1]: expected a 32-bit integer"},
      {R"({"grid":[1]})", {}, "grid[0]: expected an array, got 1"},
      {R"({"grid":{}})", {}, "grid: expected an array, got an object"},
      {R"({"floats":[1,2.5,1e40]})", {}, "floats[2]: the number"},
  };
  for (const NumberCase& c : cases) {
    game::JsonReadResult<Sample> r = JsonMapper::ToObject<Sample>(c.json);
    if (c.error == nullptr) {
      ASSERT_TRUE(r.ok()) << c.json << ": " << r.error;
      EXPECT_EQ(*r.value, c.expected) << c.json;
      EXPECT_EQ(r.error, "") << c.json;
    } else {
      EXPECT_FALSE(r.ok()) << c.json;
      // rfind with position 0 can match only at the start, so this is a prefix test; the wording
      // after the prefix is left free.
      EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.json << " gave: " << r.error;
    }
  }
}

// Two kinds of failure are kept apart: text that doesn't parse, which includes the byte 0xFF
// because it isn't valid UTF-8, and valid JSON whose top level isn't an object.
TEST(JsonMapper, TextsThatAreNotObjects) {
  struct Case {
    std::string json;
    const char* error;
  };
  const Case cases[] = {
      {"", "not JSON"},
      {"nul", "not JSON"},
      {R"({"f":})", "not JSON"},
      {R"({"f":1} trailing)", "not JSON"},
      {std::string("{\"text\":\"\xff\"}"), "not JSON"},
      {"[]", "expected an object, got an array"},
      {R"("text")", "expected an object, got the string"},
      {"12", "expected an object, got 12"},
      {"null", "expected an object, got null"},
  };
  for (const Case& c : cases) {
    game::JsonReadResult<Sample> r = JsonMapper::ToObject<Sample>(c.json);
    EXPECT_FALSE(r.ok()) << c.json;
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.json << " gave: " << r.error;
  }
}

TEST(JsonMapper, ReaderMatchesByNameSkipsUnknownAndKeepsDefaults) {
  // The f inside the unknown member is a string and would be an error if it were read. Skipping
  // the whole unknown value keeps it away from the top-level f, which becomes 2.5.
  game::JsonReadResult<Sample> r = JsonMapper::ToObject<Sample>(
      R"({ "names" : ["x"], "unknown": {"deep": [1, {"f": "no"}]}, "small": 5, "f": 2.5 })");
  ASSERT_TRUE(r.ok()) << r.error;
  Sample expected;
  expected.names = {"x"};
  expected.small = 5;
  expected.f = 2.5f;
  EXPECT_EQ(*r.value, expected);
}

TEST(JsonMapper, RequiredMemberMustBePresent) {
  // The valid a doesn't save the result: one missing required member fails the whole read.
  game::JsonReadResult<WithRequired> missing = JsonMapper::ToObject<WithRequired>(R"({"a":1})");
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.error, "list: missing");

  game::JsonReadResult<WithRequired> present =
      JsonMapper::ToObject<WithRequired>(R"({"list":[3]})");
  ASSERT_TRUE(present.ok()) << present.error;
  EXPECT_EQ(present.value->a, 7);  // a missing optional member keeps its default
  EXPECT_EQ(present.value->list, std::vector<std::int32_t>{3});
}

// JSON has no infinity, so it is written as null, and the invalid byte 0xFF becomes the
// replacement character U+FFFD, the bytes EF BF BD. Writing therefore never fails here, but
// reading the text back does, since d accepts only a number.
TEST(JsonMapper, WritesWithoutThrowingOnBadTextOrNonFiniteNumbers) {
  Sample s;
  s.text = "\xff";
  s.d = std::numeric_limits<double>::infinity();
  std::string json;
  ASSERT_NO_THROW(json = JsonMapper::ToJson(s));
  EXPECT_NE(json.find(R"("d":null)"), std::string::npos) << json;
  EXPECT_NE(json.find("\"text\":\"\xEF\xBF\xBD\""), std::string::npos) << json;
  // What cannot be read back is refused, not taken as some other value.
  EXPECT_FALSE(JsonMapper::ToObject<Sample>(json).ok());
}

}  // namespace
