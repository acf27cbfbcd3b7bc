/*
 * Holds a hand-written number formatter and parser against the standard library's own, over many
 * generated values and a list of awkward texts. Printing must give the same characters, and a
 * printed float must read back to the same bits. Reading must agree on the error, on the place
 * where it stops and on the value. Sample values come from a fixed seed, so a failure repeats on
 * the next run.
 */
#include "engine/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The stand-ins serve where the standard library lacks the floating-point forms (the
// WebAssembly build); here, beside the standard library's, they must give the very same text.

template <class T>
std::string standard(T value) {
  // The shortest form of a double takes at most 24 characters, so 64 leave ample room. No
  // terminator is written; the returned end gives the length.
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : "error";
}

template <class T>
std::string standIn(T value) {
  char text[64];
  // Called just like the standard form above, so that the two results can be compared as plain
  // strings.
  auto [end, ec] = engine::stand_in::toChars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : "error";
}

template <class T>
std::vector<T> samples(std::size_t count) {
  using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
  // The cast on 123456789 is needed because a float cannot hold that number exactly, and braces
  // refuse a narrowing constant.
  std::vector<T> values = {0,
                           -0.0,
                           1,
                           -1,
                           0.1,
                           100,
                           1e7,
                           T(123456789),
                           1e-5,
                           0.001,
                           std::numeric_limits<T>::min(),
                           std::numeric_limits<T>::denorm_min(),
                           std::numeric_limits<T>::max(),
                           std::numeric_limits<T>::lowest(),
                           std::numeric_limits<T>::infinity(),
                           -std::numeric_limits<T>::infinity()};
  // Every power of two (their neighbours are not equally far) and values on a screen.
  for (int e = std::numeric_limits<T>::min_exponent - 30; e < std::numeric_limits<T>::max_exponent;
       ++e) {
    // For float the loop begins at 2^-155, where ldexp gives zero, and so passes through the
    // denormal powers from 2^-149 up. It ends before max_exponent because 2^128 would already be
    // infinity.
    values.push_back(std::ldexp(T(1), e));
  }
  for (int i = 0; i < 4000; ++i) {
    // Quarters are exact in binary and print briefly, as 0.25 does. Multiples of 0.37 are mostly
    // rounded and test the choice of the shortest digits.
    values.push_back(static_cast<T>(i) / 4);
    values.push_back(static_cast<T>(i) * T(0.37));
  }
  std::mt19937_64 random(20270104);
  // Random values only fill up what the fixed ones leave of count; a count below their number adds
  // none.
  while (values.size() < count) {
    // Random bits, not random numbers in a range, spread the values over all exponents, from tiny
    // to huge. For float the low 32 bits are used.
    const T value = std::bit_cast<T>(static_cast<Bits>(random()));
    // NaN has many bit patterns that its text cannot give back, so a comparison of bits could not
    // hold.
    if (!std::isnan(value)) {
      values.push_back(value);
    }
  }
  return values;
}

TEST(NumberText, StandInPrintsTheShortestFormThatReadsBack) {
  for (const float value : samples<float>(300000)) {
    ASSERT_EQ(standIn(value), standard(value))
        << "float bits " << std::bit_cast<std::uint32_t>(value);
    float back = 0;
    const std::string text = standIn(value);
    ASSERT_EQ(engine::stand_in::fromChars(text, back).ec, std::errc());
    // Bits are compared because -0 equals 0 as a number, and a lost sign would go unnoticed.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << text;
  }
  for (const double value : samples<double>(100000)) {
    ASSERT_EQ(standIn(value), standard(value))
        << "double bits " << std::bit_cast<std::uint64_t>(value);
  }
}

TEST(NumberText, StandInReadsWhatTheStandardReads) {
  // Each text is read as a float and a double by both; where the reads stop, whether they
  // fail and the value must agree.
  const std::vector<std::string> texts = {"0",
                                          "-0",
                                          "1",
                                          "1.5",
                                          ".5",
                                          "5.",
                                          "-.5e1",
                                          "1e10",
                                          "1E-3",
                                          "1e",
                                          "1e+",
                                          "1e+2x",
                                          "2.5.1",
                                          "+1",
                                          " 1",
                                          "",
                                          "-",
                                          ".",
                                          "e5",
                                          "0x1p3",
                                          "0x10",
                                          "inf",
                                          "-INF",
                                          "infinity",
                                          "infinit",
                                          "nan",
                                          "NaN(123)",
                                          "nan(",
                                          "1e999",
                                          "-1e999",
                                          "1e-999",
                                          "1e-45",
                                          "1e-40",
                                          "3.4028235e38",
                                          "3.4028236e38",
                                          "123456789012345678901234567890",
                                          "0.000000000000000000000000000001",
                                          "16777217",
                                          "9007199254740993",
                                          "1.17549435e-38",
                                          "4.9e-324",
                                          "2.4703282292062328e-324"};
  for (const std::string& text : texts) {
    // Both start at 7 because a failed read must leave the value alone. For "+1", which the
    // standard refuses, both must still hold 7.
    float expected = 7;
    float got = 7;
    const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
    const auto have = engine::stand_in::fromChars(text, got);
    EXPECT_EQ(have.ec, want.ec) << text;
    // The stop is compared as an offset: "1e" is read as 1 and stops at offset 1, while "1e+2x"
    // stops at 5, before the x.
    EXPECT_EQ(have.ptr - text.data(), want.ptr - text.data()) << text;
    if (!std::isnan(expected)) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected)) << text;
    }
    // The double is read from the text itself, not from the float. 16777217 is exact as a double,
    // but a float rounds it to 16777216.
    double expectedD = 7;
    double gotD = 7;
    const auto wantD = std::from_chars(text.data(), text.data() + text.size(), expectedD);
    const auto haveD = engine::stand_in::fromChars(text, gotD);
    EXPECT_EQ(haveD.ec, wantD.ec) << text;
    EXPECT_EQ(haveD.ptr - text.data(), wantD.ptr - text.data()) << text;
    if (!std::isnan(expectedD)) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(gotD), std::bit_cast<std::uint64_t>(expectedD))
          << text;
    }
  }
}

TEST(NumberText, StandInSaysWhenTheTextDoesNotFit) {
  // "0.125" needs five characters and must be refused, while "0.5" fills the three exactly, with
  // no place kept for a terminator.
  char text[3];
  EXPECT_EQ(engine::stand_in::toChars(text, text + sizeof text, 0.125f).ec,
            std::errc::value_too_large);
  EXPECT_EQ(engine::stand_in::toChars(text, text + sizeof text, 0.5f).ec, std::errc());
}

}  // namespace
