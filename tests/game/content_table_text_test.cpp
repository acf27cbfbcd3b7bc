/*
 * Checks the table reader from the bottom up: text is cut into lines, lines into fields, and
 * fields are read as integers, decimals, booleans or dash-separated lists, before readTable is run
 * over whole tables held in memory. The parser tests expect a status, and an output variable that
 * is left alone when the status is not kOk. The readTable tests go through read(), which collects
 * the rows passed to its callback; a test puts its text into the fixture first, or puts nothing
 * there to try a missing resource. They then compare the rows kept and the diagnostics, where a
 * failed load leaves exactly one entry.
 */
#include "game/content/table_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "content_test_support.h"

namespace {

using game::table_text::FieldStatus;

std::vector<std::string> linesOf(std::string_view text) {
  game::table_text::LineCursor cursor(text);
  std::vector<std::string> lines;
  std::string_view line;
  while (cursor.next(line)) {
    // Copies the view into a string of its own, so the result does not depend on the text that was
    // passed in.
    lines.emplace_back(line);
    EXPECT_EQ(cursor.lineNumber(), static_cast<int>(lines.size()));
  }
  return lines;
}

TEST(TableText, LineEnds) {
  struct Case {
    std::string_view text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"h", {"h"}},
      {"h\n", {"h"}},
      {"h\na\nb", {"h", "a", "b"}},
      {"h\r\na\r\nb\r\n", {"h", "a", "b"}},
      {"h\ra\rb\r", {"h", "a", "b"}},
      {"h\r\na\nb\rc", {"h", "a", "b", "c"}},
      // Only the very last line end is not a further line; every other empty line is one.
      {"h\n\n", {"h", ""}},
      {"h\na\n\nb\n", {"h", "a", "", "b"}},
      {"h\r\n\r\n", {"h", ""}},
      // "\n\r" is two line ends, not one.
      {"h\n\ra", {"h", "", "a"}},
      {"\n", {""}},
  };
  for (const Case& c : cases) {
    // PrintToString writes the control characters as escapes, so a failing case shows which line
    // ends it holds.
    EXPECT_EQ(linesOf(c.text), c.lines) << testing::PrintToString(std::string(c.text));
  }
}

// A line with n commas gives n + 1 fields, so an empty line gives one empty field and a lone comma
// gives two. Quotes have no special meaning: the comma inside "x,y" cuts there too, and the quote
// marks stay in the fields.
TEST(TableText, FieldsAreCutAtEveryCommaWithoutTrimming) {
  struct Case {
    std::string_view line;
    std::vector<std::string_view> fields;
  };
  const Case cases[] = {
      {"", {""}},
      {"a", {"a"}},
      {"a,b", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {",", {"", ""}},
      {" a , b ,", {" a ", " b ", ""}},
      {"\"x,y\"", {"\"x", "y\""}},
  };
  // The same vector serves all cases, so splitFields has to replace what the last call left. After
  // "a,,b" it holds three fields, and the next case, a lone comma, must bring it back to two.
  std::vector<std::string_view> fields;
  for (const Case& c : cases) {
    game::table_text::splitFields(c.line, fields);
    EXPECT_EQ(fields, c.fields) << c.line;
  }
}

// White space around the number is skipped, one sign may stand directly before the digits, and
// nothing else may follow. The form is judged before the size: twenty nines are out of range, but
// the same digits with an x behind them are malformed. The range is not symmetric, so -2147483648
// is read while 2147483648 is refused.
TEST(TableText, Integers) {
  struct Case {
    std::string_view text;
    FieldStatus status;
    std::int32_t value;
  };
  const Case cases[] = {
      {"0", FieldStatus::kOk, 0},
      {"42", FieldStatus::kOk, 42},
      {"-7", FieldStatus::kOk, -7},
      {"+7", FieldStatus::kOk, 7},
      {"007", FieldStatus::kOk, 7},
      {" \t12\v\f\r\n", FieldStatus::kOk, 12},
      {"2147483647", FieldStatus::kOk, 2147483647},
      {"-2147483648", FieldStatus::kOk, std::numeric_limits<std::int32_t>::min()},
      {"2147483648", FieldStatus::kOutOfRange, 0},
      {"-2147483649", FieldStatus::kOutOfRange, 0},
      {"99999999999999999999", FieldStatus::kOutOfRange, 0},
      {"", FieldStatus::kMalformed, 0},
      {"   ", FieldStatus::kMalformed, 0},
      {"+", FieldStatus::kMalformed, 0},
      {"-", FieldStatus::kMalformed, 0},
      {"+-5", FieldStatus::kMalformed, 0},
      {"-+5", FieldStatus::kMalformed, 0},
      {"- 5", FieldStatus::kMalformed, 0},
      {"1 2", FieldStatus::kMalformed, 0},
      {"x1", FieldStatus::kMalformed, 0},
      {"1x", FieldStatus::kMalformed, 0},
      {"1.0", FieldStatus::kMalformed, 0},
      {"0x10", FieldStatus::kMalformed, 0},
      {"1e3", FieldStatus::kMalformed, 0},
      {"99999999999999999999x", FieldStatus::kMalformed, 0},
      {"\xE3\x80\x80"
       "1",
       FieldStatus::kMalformed, 0},  // an ideographic space is not white space here
  };
  for (const Case& c : cases) {
    // No case has -12345 as its value, so finding it afterwards shows that a refused text left the
    // output untouched.
    std::int32_t value = -12345;
    EXPECT_EQ(game::table_text::parseInt32(c.text, value), c.status) << "'" << c.text << "'";
    EXPECT_EQ(value, c.status == FieldStatus::kOk ? c.value : -12345) << "'" << c.text << "'";
  }
}

// At least one digit is needed before the exponent and one inside it, but the point may stand at
// either end, as in "5." and ".5". Too large and too small are treated differently: 1e39 is beyond
// a float and is out of range, while 1e-50 is accepted and becomes zero. Words such as inf and
// NaN, and hexadecimal forms, are malformed.
TEST(TableText, Decimals) {
  struct Case {
    std::string_view text;
    FieldStatus status;
    float value;
  };
  const Case cases[] = {
      {"0", FieldStatus::kOk, 0.0f},
      {"1.5", FieldStatus::kOk, 1.5f},
      {"-2.25", FieldStatus::kOk, -2.25f},
      {"+3", FieldStatus::kOk, 3.0f},
      {"5.", FieldStatus::kOk, 5.0f},
      {".5", FieldStatus::kOk, 0.5f},
      {"-.5", FieldStatus::kOk, -0.5f},
      {" 1.25e2 ", FieldStatus::kOk, 125.0f},
      {"1E-2", FieldStatus::kOk, 0.01f},
      {"2e+3", FieldStatus::kOk, 2000.0f},
      {"0.1", FieldStatus::kOk, 0.1f},
      {"3.4028234e38", FieldStatus::kOk, 3.4028234e38f},
      {"1e-50", FieldStatus::kOk, 0.0f},
      {"0.0000000000000000000000000000000000000000000000000001", FieldStatus::kOk, 0.0f},
      {"1e39", FieldStatus::kOutOfRange, 0.0f},
      {"-1e39", FieldStatus::kOutOfRange, 0.0f},
      {"1000000000000000000000000000000000000000", FieldStatus::kOutOfRange, 0.0f},
      {"1e99999999999999", FieldStatus::kOutOfRange, 0.0f},
      {"", FieldStatus::kMalformed, 0.0f},
      {".", FieldStatus::kMalformed, 0.0f},
      {"-", FieldStatus::kMalformed, 0.0f},
      {"1,5", FieldStatus::kMalformed, 0.0f},
      {"1e", FieldStatus::kMalformed, 0.0f},
      {"1e+", FieldStatus::kMalformed, 0.0f},
      {"e5", FieldStatus::kMalformed, 0.0f},
      {"1.2.3", FieldStatus::kMalformed, 0.0f},
      {"1 .5", FieldStatus::kMalformed, 0.0f},
      {"inf", FieldStatus::kMalformed, 0.0f},
      {"NaN", FieldStatus::kMalformed, 0.0f},
      {"0x1p3", FieldStatus::kMalformed, 0.0f},
      {"+-1", FieldStatus::kMalformed, 0.0f},
  };
  for (const Case& c : cases) {
    float value = -99.0f;
    EXPECT_EQ(game::table_text::parseFloat(c.text, value), c.status) << "'" << c.text << "'";
    // The comparison is exact on purpose: "0.1" must give the very float that the literal 0.1f
    // gives, not one close to it.
    EXPECT_EQ(value, c.status == FieldStatus::kOk ? c.value : -99.0f) << "'" << c.text << "'";
  }
  float tiny = 1.0f;
  ASSERT_EQ(game::table_text::parseFloat("-1e-60", tiny), FieldStatus::kOk);
  // Negative zero compares equal to zero, so only signbit can show that the minus of "-1e-60" was
  // kept.
  EXPECT_TRUE(tiny == 0.0f && std::signbit(tiny));
}

// Only the two words count, in any mix of upper and lower case and with white space around them.
// Digits are refused, so a table cannot use 1 and 0 for a boolean column.
TEST(TableText, Booleans) {
  struct Case {
    std::string_view text;
    FieldStatus status;
    bool value;
  };
  const Case cases[] = {
      {"True", FieldStatus::kOk, true},          {"TRUE", FieldStatus::kOk, true},
      {" true ", FieldStatus::kOk, true},        {"tRuE\t", FieldStatus::kOk, true},
      {"False", FieldStatus::kOk, false},        {"false", FieldStatus::kOk, false},
      {"\tFALSE\r", FieldStatus::kOk, false},    {"1", FieldStatus::kMalformed, false},
      {"0", FieldStatus::kMalformed, false},     {"yes", FieldStatus::kMalformed, false},
      {"", FieldStatus::kMalformed, false},      {" ", FieldStatus::kMalformed, false},
      {"Tru", FieldStatus::kMalformed, false},   {"Truee", FieldStatus::kMalformed, false},
      {"T rue", FieldStatus::kMalformed, false},
  };
  for (const Case& c : cases) {
    // Each text is tried from both starting values. With false alone, a parser that wrote false on
    // a refused text such as "yes" would go unnoticed.
    for (bool start : {false, true}) {
      bool value = start;
      EXPECT_EQ(game::table_text::parseBool(c.text, value), c.status) << "'" << c.text << "'";
      EXPECT_EQ(value, c.status == FieldStatus::kOk ? c.value : start) << "'" << c.text << "'";
    }
  }
}

// Every dash separates, so a list cannot hold a negative number: "3--4" is 3, an empty item and 4.
// An empty text gives one empty item rather than an empty list, and the items keep their spaces.
TEST(TableText, Lists) {
  struct Case {
    std::string_view text;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"5-12-30", {"5", "12", "30"}},
      {"0", {"0"}},
      {"", {""}},
      {"-", {"", ""}},
      {"3--4", {"3", "", "4"}},
      {" 7 - 8", {" 7 ", " 8"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::table_text::splitList(c.text), c.items) << c.text;
  }
}

// readTable over a three-column table of integer, boolean and text, collecting what it reads.
struct Row {
  std::int32_t number;
  bool flag;
  std::string text;
  // Lets whole vectors of rows be compared with EXPECT_EQ.
  bool operator==(const Row&) const = default;
};

// The order is part of the test: the positions here are the indexes 0, 1 and 2 that read() asks
// for, and the column numbers that the diagnostics print.
constexpr std::string_view kColumns[] = {"number", "flag", "text"};

// The count that readTable returns is passed on only when the caller gives a place for it, so
// tests that look at the rows alone can leave it out.
std::vector<Row> read(content_test::TableFixture& fx, std::size_t* count = nullptr) {
  std::vector<Row> rows;
  std::size_t n =
      game::table_text::readTable(fx.resources, fx.diagnostics, "CsvFile/Test", kColumns,
                                  [&](const game::table_text::TableRow& f) {
                                    // Braces evaluate their parts from left to right, so number is
                                    // read before flag and flag before text. That order decides
                                    // which field is named when a line has two bad ones. The row
                                    // is added only once it is complete, so a line with a bad flag
                                    // leaves no half-read row behind.
                                    rows.push_back(Row{f.integer(0), f.boolean(1), f.text(2)});
                                  });
  if (count) {
    *count = n;
  }
  return rows;
}

TEST(TableText, ReadTableSkipsHeaderAndIgnoresExtraFields) {
  struct Case {
    std::string text;
    std::vector<Row> rows;
  };
  const Case cases[] = {
      {"number,flag,text", {}},
      {"number,flag,text\n", {}},
      {"number,flag,text,memo\n1,True,a\n", {{1, true, "a"}}},
      {"number,flag,text\n1,True,a\n2,false, b \n", {{1, true, "a"}, {2, false, " b "}}},
      {"number,flag,text\r\n1,True,a\r\n2,false,b", {{1, true, "a"}, {2, false, "b"}}},
      {"number,flag,text\n1,True,a,extra,more\n", {{1, true, "a"}}},
      {"number,flag,text\n1,True,\n", {{1, true, ""}}},
      {"number,flag,text\n1,True,\xE9\x8D\xB5\n", {{1, true, "\xE9\x8D\xB5"}}},
  };
  for (const Case& c : cases) {
    content_test::TableFixture fx;
    fx.put("CsvFile/Test", c.text);
    // Starts at a number that no case expects, so the check also shows that the count was really
    // written for a table without rows.
    std::size_t count = 99;
    EXPECT_EQ(read(fx, &count), c.rows) << c.text;
    EXPECT_EQ(count, c.rows.size()) << c.text;
    EXPECT_TRUE(fx.diagnostics.entries().empty()) << c.text;
  }
}

// The header names the columns in the order the rows are read: a table whose columns are
// swapped or missing would load as wrong data, so it loads nothing and says which column.
TEST(TableText, AHeaderThatDoesNotNameTheColumnsLoadsNothing) {
  // The header is compared column by column and the first mismatch is reported. In the third case
  // the data line has all three fields, yet nothing is loaded, because the header decides before
  // any row is read.
  const struct {
    const char* text;
    const char* what;
  } cases[] = {
      {"flag,number,text\nTrue,1,a\n",
       "column 0 of the header is 'flag', not number; loading stopped at this line"},
      {"number,text,flag\n1,a,True\n",
       "column 1 of the header is 'text', not flag; loading stopped at this line"},
      {"number,flag\n1,True,a\n",
       "the header has no column 2 (text); loading stopped at this line"},
      {"anything at all, even 1,2,3\n1,True,a\n",
       "column 0 of the header is 'anything at all', not number; loading stopped at this line"},
  };
  for (const auto& c : cases) {
    content_test::TableFixture fx;
    fx.put("CsvFile/Test", c.text);
    EXPECT_TRUE(read(fx).empty()) << c.text;
    ASSERT_EQ(fx.diagnostics.entries().size(), 1u) << c.text;
    EXPECT_EQ(fx.diagnostics.entries()[0].where, "CsvFile/Test.csv line 1");
    EXPECT_EQ(fx.diagnostics.entries()[0].what, c.what);
  }
}

TEST(TableText, EmptyFileIsReportedAsHavingNoHeaderLine) {
  content_test::TableFixture fx;
  fx.put("CsvFile/Test", "");
  std::size_t count = 99;
  EXPECT_EQ(read(fx, &count), std::vector<Row>{});
  EXPECT_EQ(count, 0u);
  ASSERT_EQ(fx.diagnostics.entries().size(), 1u);
  EXPECT_EQ(fx.diagnostics.entries()[0].where, "CsvFile/Test.csv");
  EXPECT_EQ(fx.diagnostics.entries()[0].what, "no header line; the table is empty");
}

TEST(TableText, BadLineStopsReadingWithOneDiagnostic) {
  struct Case {
    std::string text;
    std::size_t rowsKept;
    std::string where;
    std::string what;
  };
  const Case cases[] = {
      {"number,flag,text\n1,True,a\nx1,True,b\n3,True,c\n", 1, "CsvFile/Test.csv line 3",
       "field number (column 0): 'x1' is not an integer; loading stopped at this line"},
      {"number,flag,text\n1,yes,a\n", 0, "CsvFile/Test.csv line 2",
       "field flag (column 1): 'yes' is not True or False; loading stopped at this line"},
      {"number,flag,text\n1,True,a\n2,True\n3,True,c\n", 1, "CsvFile/Test.csv line 3",
       "has 2 fields, needs 3; loading stopped at this line"},
      {"number,flag,text\n1,True,a\n\n3,True,c\n", 1, "CsvFile/Test.csv line 3",
       "has 1 fields, needs 3; loading stopped at this line"},
      {"number,flag,text\r\n1,True,a\r\n2,True,b\r\n3000000000,True,c\r\n", 2,
       "CsvFile/Test.csv line 4",
       "field number (column 0): '3000000000' is out of the 32-bit integer range; loading "
       "stopped at this line"},
      // The first bad field of the line is the one named.
      {"number,flag,text\n 1x,1,a\n", 0, "CsvFile/Test.csv line 2",
       "field number (column 0): ' 1x' is not an integer; loading stopped at this line"},
  };
  for (const Case& c : cases) {
    content_test::TableFixture fx;
    fx.put("CsvFile/Test", c.text);
    EXPECT_EQ(read(fx).size(), c.rowsKept) << c.text;
    // Exactly one entry is allowed, which shows that reading did not go on to report later lines.
    ASSERT_EQ(fx.diagnostics.entries().size(), 1u) << c.text;
    EXPECT_EQ(fx.diagnostics.entries()[0].where, c.where);
    EXPECT_EQ(fx.diagnostics.entries()[0].what, c.what);
  }
}

TEST(TableText, MissingResourceIsReported) {
  content_test::TableFixture fx;
  std::size_t count = 99;
  EXPECT_TRUE(read(fx, &count).empty());
  EXPECT_EQ(count, 0u);
  ASSERT_EQ(fx.diagnostics.entries().size(), 1u);
  EXPECT_EQ(fx.diagnostics.entries()[0].where, "CsvFile/Test");
  EXPECT_EQ(fx.diagnostics.entries()[0].what, "not found; the table is empty");
}

TEST(TableText, NoExceptionLeavesTheReader) {
  content_test::TableFixture fx;
  fx.put("CsvFile/Test", "number,flag,text\n1,True,a\n2,True,b\n");
  int calls = 0;
  EXPECT_NO_THROW(game::table_text::readTable(fx.resources, fx.diagnostics, "CsvFile/Test",
                                              kColumns, [&](const game::table_text::TableRow&) {
                                                if (++calls == 2) {
                                                  throw std::length_error("too long");
                                                }
                                              }));
  EXPECT_EQ(calls, 2);
  ASSERT_EQ(fx.diagnostics.entries().size(), 1u);
  EXPECT_EQ(fx.diagnostics.entries()[0].where, "CsvFile/Test.csv line 3");
  EXPECT_EQ(fx.diagnostics.entries()[0].what, "loading stopped: too long");
}

}  // namespace
