#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/diagnostics.h"
#include "engine/resources.h"

/// The text format shared by the four content tables: comma-separated lines, a header line,
/// no quoting, no trimming of text fields. The pieces are exposed one by one so that each
/// rule can be tested on its own; the managers use `readTable`.
namespace game::table_text {

/// Walks the lines of a table text without copying it. A line ends at "\n", "\r" or "\r\n";
/// a line end after the last line does not make a further line, any other empty line is a
/// line. Does not own the text; it must outlive the cursor.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  /// Moves to the next line and stores it, without its line end, in `line`. False (and
  /// `line` untouched) after the last line.
  bool next(std::string_view& line);

  /// The number of the line last returned by `next`, counting from 1; 0 before the first.
  int lineNumber() const { return lineNumber_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int lineNumber_ = 0;
};

/// Cuts `line` at every ',' into `fields` (cleared first; its capacity is reused). Empty
/// fields count: "a,,b" gives three fields, "" gives one empty field. The views point into
/// `line`.
void splitFields(std::string_view line, std::vector<std::string_view>& fields);

/// The outcome of reading one field as a number or a boolean.
enum class FieldStatus {
  kOk,
  kMalformed,  ///< the text does not have the form of the asked type
  kOutOfRange,  ///< a well-formed number that the type cannot hold
};

/// White space allowed around numbers and booleans: space, \t, \n, \v, \f, \r.
bool isTableSpace(char c);

/// A 32-bit signed decimal integer: white space, an optional '+' or '-', one or more digits,
/// white space. Nothing else (no fraction, no thousands separator, no hexadecimal).
FieldStatus parseInt32(std::string_view field, std::int32_t& value);

/// A single-precision decimal number with '.' as the decimal point: white space, an optional
/// sign, digits with an optional fraction (at least one digit in all: "5", "5.", ".5", "5.25"),
/// an optional exponent ('e' or 'E', optional sign, digits), white space. A value too large
/// for a float is out of range; one too small for it becomes 0 with its sign.
FieldStatus parseFloat(std::string_view field, float& value);

/// "True" or "False" in any letter case, with white space allowed around it. Nothing else: not
/// "1", "0", "yes" or an empty field.
FieldStatus parseBool(std::string_view field, bool& value);

/// Cuts a list field at every '-' into texts: "5-12-30" gives "5", "12", "30"; an empty field
/// gives one empty text.
std::vector<std::string> splitList(std::string_view field);

/// Thrown while a row line is turned into a row: `what()` says which field is wrong and
/// quotes its text. `readTable` catches it and reports the line.
class RowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One row line cut into fields, with the table's column names for the messages. The reads
/// throw `RowError` naming the column ("field afterCountNo (column 12): 'x1' is not an
/// integer"). Only valid during the `readTable` callback it is handed to.
class TableRow {
 public:
  /// `line`: the row's line number in its resource (the header is line 1); 0 when unknown.
  TableRow(std::span<const std::string_view> fields, std::span<const std::string_view> columns,
           int line = 0)
      : fields_(fields), columns_(columns), line_(line) {}

  /// The row's line number in its resource (the header is line 1); 0 when unknown.
  int line() const { return line_; }

  std::int32_t integer(std::size_t column) const;
  float decimal(std::size_t column) const;
  bool boolean(std::size_t column) const;
  /// The field cut at '-' (see `splitList`).
  std::vector<std::string> list(std::size_t column) const;
  /// The field unchanged.
  std::string text(std::size_t column) const;

 private:
  [[noreturn]] void fail(std::size_t column, std::string_view problem) const;

  std::span<const std::string_view> fields_;
  std::span<const std::string_view> columns_;
  int line_ = 0;
};

/// Reads the text resource `path` ("CsvFile/EventList") and hands every line after the header,
/// in line order, to `makeRow`. The header's first fields must be the names of `columns`, in
/// their order (later ones may be anything): a header that differs reads nothing and is
/// reported at line 1, naming the first column that differs (a table with two columns swapped
/// would otherwise load as wrong data). A line with fewer fields than `columns` names, or one for
/// which `makeRow` throws, stops the reading there: rows made before it stay, that line and the
/// rest are not read, and exactly one diagnostic is reported, at "<path>.csv line <N>" (the header
/// is line 1). A missing resource is reported and reads nothing. No exception leaves this
/// function. Returns the number of rows handed to `makeRow` that completed.
std::size_t readTable(const engine::Resources& resources, engine::Diagnostics& diagnostics,
                      std::string_view path, std::span<const std::string_view> columns,
                      const std::function<void(const TableRow&)>& makeRow);

}  // namespace game::table_text
