/*
 * Cuts comma-separated text into lines and fields, turns fields into typed values and reports the
 * first line that fails. `readTable` drives the work: a `LineCursor` gives lines, `splitFields`
 * cuts them, and a `TableRow` over the pieces goes to the caller's callback. The parsers answer
 * with a `FieldStatus`, which `TableRow` turns into a `RowError` that ends the reading. Lines and
 * fields are views into the loaded text, and the field vector is refilled for each line, so a
 * callback must copy what it keeps.
 */
#include "game/content/table_text.h"
#include "engine/number_text.h"

#include <charconv>
#include <exception>
#include <system_error>

namespace game::table_text {

namespace {

std::string_view trimSpace(std::string_view s) {
  while (!s.empty() && isTableSpace(s.front())) {
    s.remove_prefix(1);
  }
  while (!s.empty() && isTableSpace(s.back())) {
    s.remove_suffix(1);
  }
  return s;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Only `text` is folded, so `lowerWord` must already be lower case. The folding covers ASCII
// letters alone and does not depend on the locale.
bool equalsIgnoringCase(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) {
    return false;
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
    if (c != lowerWord[i]) {
      return false;
    }
  }
  return true;
}

std::string quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('\'');
  out.append(text);
  out.push_back('\'');
  return out;
}

}  // namespace

bool LineCursor::next(std::string_view& line) {
  // A text that ends in a line end leaves `pos_` at its size, which is why no empty last line
  // follows.
  if (pos_ >= text_.size()) {
    return false;
  }
  std::size_t end = text_.find_first_of("\r\n", pos_);
  if (end == std::string_view::npos) {
    line = text_.substr(pos_);
    pos_ = text_.size();
  } else {
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    // Takes "\r\n" as one end: in "a\r\nb" the '\r' is at 1, `pos_` becomes 2, finds '\n' and
    // moves to 3. Without this step an empty line would appear between the two and the line
    // numbers would drift.
    if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') {
      ++pos_;
    }
  }
  ++lineNumber_;
  return true;
}

void splitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  while (true) {
    std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      // The rest is pushed even when empty, so "a," gives "a" and "", and there is always at least
      // one field.
      fields.push_back(line.substr(start));
      return;
    }
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
}

bool isTableSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

FieldStatus parseInt32(std::string_view field, std::int32_t& value) {
  std::string_view s = trimSpace(field);
  // from_chars takes a '-' but no '+'; one sign at most, right before the digits.
  std::size_t firstDigit = 0;
  // The '+' is cut off but a '-' stays for from_chars. The digit check below then refuses a second
  // sign: "+-5" becomes "-5" with `firstDigit` 0, and '-' is no digit.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
  } else if (!s.empty() && s.front() == '-') {
    firstDigit = 1;
  }
  if (s.size() <= firstDigit || !isDigit(s[firstDigit])) {
    return FieldStatus::kMalformed;
  }
  std::int32_t parsed = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
  // An overlong number is consumed whole before the range error, so check the end first.
  if (ptr != s.data() + s.size()) {
    return FieldStatus::kMalformed;
  }
  if (ec == std::errc::result_out_of_range) {
    return FieldStatus::kOutOfRange;
  }
  if (ec != std::errc()) {
    return FieldStatus::kMalformed;
  }
  // `value` is written only on success; after any other status the caller still has its old value.
  value = parsed;
  return FieldStatus::kOk;
}

FieldStatus parseFloat(std::string_view field, float& value) {
  std::string_view s = trimSpace(field);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    // The '-' stays in `s` so that the conversion yields the sign itself; the scan below therefore
    // starts at 1 for a negative number.
    if (!negative) {
      s.remove_prefix(1);
    }
  }
  // Check the form ourselves: from_chars would also take "inf", "nan" and hexadecimal forms.
  std::size_t i = negative ? 1 : 0;
  std::size_t digits = 0;
  // The decimal order of the first significant digit, for telling underflow from overflow.
  long long order = 0;
  bool seenSignificant = false;
  std::size_t intDigits = 0;
  while (i < s.size() && isDigit(s[i])) {
    // Leading zeros count as digits but not towards the order: "0012.5" has `intDigits` 2 and so
    // order 1.
    if (seenSignificant || s[i] != '0') {
      seenSignificant = true;
      ++intDigits;
    }
    ++i;
    ++digits;
  }
  if (seenSignificant) {
    order = static_cast<long long>(intDigits) - 1;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    long long position = 0;
    while (i < s.size() && isDigit(s[i])) {
      ++position;
      // With no significant digit before the point, the place of the first one after it gives the
      // order: "0.00123" finds '1' at position 3, so order is -3.
      if (!seenSignificant && s[i] != '0') {
        seenSignificant = true;
        order = -position;
      }
      ++i;
      ++digits;
    }
  }
  if (digits == 0) {
    return FieldStatus::kMalformed;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      negativeExponent = s[i] == '-';
      ++i;
    }
    if (i >= s.size() || !isDigit(s[i])) {
      return FieldStatus::kMalformed;
    }
    long long exponent = 0;
    while (i < s.size() && isDigit(s[i])) {
      // Stops the exponent growing once it reaches a million, so it is at most 9,999,999 and
      // cannot overflow however many digits follow. The remaining digits are still consumed, as
      // the whole field must match.
      if (exponent < 1'000'000) {
        exponent = exponent * 10 + (s[i] - '0');
      }
      ++i;
    }
    order += negativeExponent ? -exponent : exponent;
  }
  if (i != s.size()) {
    return FieldStatus::kMalformed;
  }
  float parsed = 0.0f;
  auto [ptr, ec] = engine::floatFromChars(s, parsed);
  if (ec == std::errc::result_out_of_range && ptr == s.data() + s.size()) {
    // The range error alone does not tell too small from too large. A negative order means a
    // magnitude below 1, which cannot be an overflow: "1e-50" has order -50 and becomes 0, "1e50"
    // has order 50 and is out of range.
    if (order < 0) {
      value = negative ? -0.0f : 0.0f;
      return FieldStatus::kOk;
    }
    return FieldStatus::kOutOfRange;
  }
  if (ec != std::errc() || ptr != s.data() + s.size()) {
    return FieldStatus::kMalformed;
  }
  value = parsed;
  return FieldStatus::kOk;
}

FieldStatus parseBool(std::string_view field, bool& value) {
  std::string_view s = trimSpace(field);
  if (equalsIgnoringCase(s, "true")) {
    value = true;
    return FieldStatus::kOk;
  }
  if (equalsIgnoringCase(s, "false")) {
    value = false;
    return FieldStatus::kOk;
  }
  return FieldStatus::kMalformed;
}

std::vector<std::string> splitList(std::string_view field) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    std::size_t dash = field.find('-', start);
    if (dash == std::string_view::npos) {
      items.emplace_back(field.substr(start));
      return items;
    }
    items.emplace_back(field.substr(start, dash - start));
    start = dash + 1;
  }
}

void TableRow::fail(std::size_t column, std::string_view problem) const {
  std::string message = "field ";
  // Both lookups are bounded here so that building the message cannot itself read past the end.
  message.append(column < columns_.size() ? columns_[column] : std::string_view("?"));
  message.append(" (column ");
  message.append(std::to_string(column));
  message.append("): ");
  message.append(quoted(column < fields_.size() ? fields_[column] : std::string_view()));
  message.push_back(' ');
  message.append(problem);
  throw RowError(message);
}

std::int32_t TableRow::integer(std::size_t column) const {
  std::int32_t value = 0;
  // The field is indexed without a check: `column` must be below the number of fields. `readTable`
  // ensures that for the columns it was given, not for extra ones after them.
  switch (parseInt32(fields_[column], value)) {
    case FieldStatus::kOk:
      return value;
    case FieldStatus::kOutOfRange:
      // No break is needed, as `fail` always throws; for the same reason the function may end
      // without a return.
      fail(column, "is out of the 32-bit integer range");
    case FieldStatus::kMalformed:
      break;
  }
  fail(column, "is not an integer");
}

float TableRow::decimal(std::size_t column) const {
  float value = 0.0f;
  switch (parseFloat(fields_[column], value)) {
    case FieldStatus::kOk:
      return value;
    case FieldStatus::kOutOfRange:
      fail(column, "is out of the single-precision range");
    case FieldStatus::kMalformed:
      break;
  }
  fail(column, "is not a decimal number");
}

bool TableRow::boolean(std::size_t column) const {
  bool value = false;
  if (parseBool(fields_[column], value) != FieldStatus::kOk) {
    fail(column, "is not True or False");
  }
  return value;
}

std::vector<std::string> TableRow::list(std::size_t column) const {
  return splitList(fields_[column]);
}

std::string TableRow::text(std::size_t column) const {
  return std::string(fields_[column]);
}

std::size_t readTable(const engine::Resources& resources, engine::Diagnostics& diagnostics,
                      std::string_view path, std::span<const std::string_view> columns,
                      const std::function<void(const TableRow&)>& makeRow) {
  std::string fileName(path);
  fileName.append(".csv");
  std::size_t rows = 0;
  // Stays 0 until a header line has been found, which lets the last handler name the resource
  // alone when there is no line to blame.
  int lineNumber = 0;
  try {
    std::optional<std::string> text = resources.loadText(path);
    if (!text) {
      diagnostics.report(std::string(path), "not found; the table is empty");
      return 0;
    }
    LineCursor lines(*text);
    std::string_view line;
    if (!lines.next(line)) {
      diagnostics.report(fileName, "no header line; the table is empty");
      return 0;
    }
    std::vector<std::string_view> fields;
    fields.reserve(columns.size() + 4);
    // The header names the columns the rows are read by: a table whose columns are swapped or
    // missing would load as wrong data, so it loads nothing. Columns after the last one read
    // may be anything.
    lineNumber = 1;
    splitFields(line, fields);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (c >= fields.size()) {
        throw RowError("the header has no column " + std::to_string(c) + " (" +
                       std::string(columns[c]) + ")");
      }
      // Names are compared exactly, without trimming or case folding, so a space after a comma in
      // the header is enough to refuse the table.
      if (fields[c] != columns[c]) {
        throw RowError("column " + std::to_string(c) + " of the header is '" +
                       std::string(fields[c]) + "', not " + std::string(columns[c]));
      }
    }
    while (lines.next(line)) {
      // Set before the line is cut or handed on, so that a throw from either step is reported at
      // this line.
      lineNumber = lines.lineNumber();
      splitFields(line, fields);
      // An empty line counts as one empty field, so in a table of two or more columns it stops the
      // reading here.
      if (fields.size() < columns.size()) {
        throw RowError("has " + std::to_string(fields.size()) + " fields, needs " +
                       std::to_string(columns.size()));
      }
      makeRow(TableRow(fields, columns, lineNumber));
      // Reached only when `makeRow` returned, so a row that threw is not counted; after a fault
      // the function returns the count of the rows before it.
      ++rows;
    }
  } catch (const RowError& e) {
    diagnostics.report(fileName + " line " + std::to_string(lineNumber),
                       std::string(e.what()) + "; loading stopped at this line");
  } catch (const std::exception& e) {
    // Not a content fault (memory, most likely); still the game keeps what it has.
    std::string where =
        lineNumber > 0 ? fileName + " line " + std::to_string(lineNumber) : std::string(path);
    diagnostics.report(where, std::string("loading stopped: ") + e.what());
  }
  return rows;
}

}  // namespace game::table_text
