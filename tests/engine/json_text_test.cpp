/*
 * Parses JSON texts and checks how a message shows their values: compactly up to a nesting limit,
 * and as a short description beyond it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/json_text.h"

namespace {

// Depth counts the innermost empty list too, so 2 gives [[]].
std::string nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(JsonText, MessagesQuoteValuesAsWrittenUnlessNestedTooDeep) {
  struct Case {
    std::string text;
    std::string shown;
  };
  // An object around 32 lists makes 33 levels, one too many, and the description names the
  // outermost kind.
  const Case cases[] = {
      {"12", "12"},
      {R"("door")", R"("door")"},
      {"[1, 2.5, null]", "[1,2.5,null]"},
      {R"({"object": [true]})", R"({"object":[true]})"},
      {nested(engine::kMaxShownDepth), nested(engine::kMaxShownDepth)},
      {nested(engine::kMaxShownDepth + 1), "a list nested more than 32 deep"},
      {"{\"a\": " + nested(engine::kMaxShownDepth) + "}", "an object nested more than 32 deep"},
      // Far deeper than a call per level could go.
      {nested(300000), "a list nested more than 32 deep"},
  };
  for (const Case& c : cases) {
    nlohmann::json value;
    std::string error;
    ASSERT_TRUE(engine::parseJsonText(c.text, value, error)) << error;
    EXPECT_EQ(engine::jsonForMessage(value), c.shown) << c.text.substr(0, 40);
  }
}

}  // namespace
