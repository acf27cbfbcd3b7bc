/*
 * Parses JSON with errors that name their place, and quotes parsed values in messages whatever
 * their nesting. `parseJsonText` parses normally first and walks the text again with
 * `ErrorLocator` only after that threw, so valid text is read once. `jsonForMessage` asks
 * `nestsDeeperThan` before it lets the recursive `dump` run.
 */
#include "engine/json_text.h"

#include <cstddef>

#include "engine/text_position.h"

namespace engine {

namespace {

using nlohmann::json;

// Walks a text without building anything, to learn where and why it is not JSON: the parser
// reports a syntax error with its place, but a number too large for a double only as an
// exception without one.
class ErrorLocator final : public json::json_sax_t {
 public:
  bool failed = false;
  std::size_t position = 0;
  std::string token;
  int id = 0;

  // The value callbacks return true to keep the walk going until `parse_error` stops it.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t at, const std::string& lastToken,
                   const json::exception& error) override {
    failed = true;
    position = at;
    token = lastToken;
    id = error.id;
    return false;
  }
};

// The id nlohmann::json gives a number that does not fit a double.
constexpr int kNumberOutOfRange = 406;

}  // namespace

bool parseJsonText(std::string_view text, json& out, std::string& error) {
  std::string reason;
  try {
    out = json::parse(text);
    return true;
  } catch (const json::exception& e) {
    reason = e.what();
  }
  ErrorLocator locator;
  json::sax_parse(text, &locator);
  // The second walk found no syntax error, so the exception's own text is all there is to report.
  if (!locator.failed) {
    error = "not valid JSON: " + reason;
    return false;
  }
  if (locator.id == kNumberOutOfRange) {
    // The position counts characters read up to the token's end. In `[1e999]` that is 6, less the
    // token's 5, so the number starts at offset 1. The comparison keeps the unsigned subtraction
    // from wrapping.
    const std::size_t start =
        locator.position >= locator.token.size() ? locator.position - locator.token.size() : 0;
    error = "not valid JSON at " + textPosition(text, start) + ": the number " + locator.token +
            " is out of range";
    return false;
  }
  error =
      "not valid JSON at " + textPosition(text, locator.position == 0 ? 0 : locator.position - 1);
  return false;
}

bool nestsDeeperThan(const json& value, std::size_t limit) {
  // An explicit stack in place of recursion; each entry pairs a value with the number of levels
  // around it.
  std::vector<std::pair<const json*, std::size_t>> pending{{&value, 0}};
  while (!pending.empty()) {
    auto [at, depth] = pending.back();
    pending.pop_back();
    if (!at->is_structured()) {
      continue;
    }
    // With a limit of 1, `[1]` passes because its child is no list or object, while the inner list
    // of `[[]]` arrives at depth 1 and gives true.
    if (depth >= limit) {
      return true;
    }
    for (const json& child : *at) {
      pending.emplace_back(&child, depth + 1);
    }
  }
  return false;
}

std::string jsonForMessage(const json& value) {
  if (nestsDeeperThan(value, kMaxShownDepth)) {
    // Only lists and objects can nest too deep, so whatever is not a list here is an object.
    return std::string(value.is_array() ? "a list" : "an object") + " nested more than " +
           std::to_string(kMaxShownDepth) + " deep";
  }
  // With the `replace` handler, invalid UTF-8 in a string becomes replacement characters; the
  // default handler would throw.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace engine
