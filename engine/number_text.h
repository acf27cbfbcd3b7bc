#pragma once

#include <charconv>
#include <string_view>

namespace engine {

// Floating-point numbers to and from text, exactly as `std::to_chars` and `std::from_chars`
// (general format, the "C" notation) do them. Snapshots, recordings and the content tables
// depend on the digits: a number is written with the shortest digits that read back as the
// same value, and read back as that value, on every build. Where the standard library has
// the floating-point forms they are used; where it lacks them (libc++ before 17, as in the
// WebAssembly toolchain) the stand-ins below, built on the C library's correctly rounded
// conversions, give the same results.

/// Writes `value` into [first, last) as `std::to_chars(first, last, value)` does.
std::to_chars_result floatToChars(char* first, char* last, float value);
std::to_chars_result floatToChars(char* first, char* last, double value);
/// Reads the number at the start of `text` as `std::from_chars(begin, end, value)` does: an
/// optional '-', then digits with an optional point and exponent, or "inf", "infinity",
/// "nan"; no '+', no leading spaces, no hexadecimal. Out of range: `value` is left alone.
std::from_chars_result floatFromChars(std::string_view text, float& value);
std::from_chars_result floatFromChars(std::string_view text, double& value);

namespace stand_in {
// The stand-ins themselves, compiled on every build so that the native tests can compare
// them with the standard library's forms.
std::to_chars_result toChars(char* first, char* last, float value);
std::to_chars_result toChars(char* first, char* last, double value);
std::from_chars_result fromChars(std::string_view text, float& value);
std::from_chars_result fromChars(std::string_view text, double& value);
}  // namespace stand_in

}  // namespace engine
