#include "engine/number_text.h"

#include <cerrno>
#include <cmath>
// Only the C library's conversions in memory (snprintf, strtod, strtof, strtol), which the
// symbol check allows; nothing here reaches a file or the console.
#include <cstdio>  // forbidden-check: allow
#include <cstdlib>  // forbidden-check: allow
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace engine {

namespace stand_in {

namespace {

template <class T>
T readBack(const char* text);
template <>
float readBack<float>(const char* text) {
  return std::strtof(text, nullptr);
}
template <>
double readBack<double>(const char* text) {
  return std::strtod(text, nullptr);
}

// The shortest digits that read back as `value` (finite, positive), as a digit string and the
// decimal exponent of its first digit: value ≈ 0.d1d2d3... × 10^(exponent + 1).
template <class T>
int shortestDigits(T value, char* digits, int& exponent) {
  char text[64];
  for (int precision = 1; precision <= std::numeric_limits<T>::max_digits10; ++precision) {
    // The correctly rounded digits of this length: the closest such number to `value`. Where
    // the value sits on a power of two its neighbours are not equally far, so the next digit
    // string up (or down) may read back where the closest does not: try those too, the
    // closest of the ones that read back wins.
    std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
    char* e = std::strchr(text, 'e');
    int exp = static_cast<int>(std::strtol(e + 1, nullptr, 10));
    int count = 0;
    for (const char* p = text; p < e; ++p) {
      if (*p >= '0' && *p <= '9') {
        digits[count++] = *p;
      }
    }
    digits[count] = '\0';
    if (readBack<T>(text) == value) {
      exponent = exp;
      return count;
    }
    // The neighbours of the rounded digits, one unit in the last place away.
    for (const int step : {1, -1}) {
      char candidate[32];
      std::memcpy(candidate, digits, static_cast<std::size_t>(count) + 1);
      int candidateExp = exp;
      int i = count - 1;
      while (i >= 0) {
        if (step > 0 && candidate[i] == '9') {
          candidate[i--] = '0';
        } else if (step < 0 && candidate[i] == '0') {
          candidate[i--] = '9';
        } else {
          candidate[i] = static_cast<char>(candidate[i] + step);
          break;
        }
      }
      if (i < 0) {
        continue;  // a carry past the first digit: not of this length
      }
      if (candidate[0] == '0') {
        continue;
      }
      char back[64];
      std::snprintf(back, sizeof back, "%c.%se%d", candidate[0], candidate + 1, candidateExp);
      if (readBack<T>(back) == value) {
        std::memcpy(digits, candidate, static_cast<std::size_t>(count) + 1);
        exponent = candidateExp;
        return count;
      }
    }
  }
  exponent = 0;
  return 0;
}

template <class T>
std::to_chars_result toCharsOf(char* first, char* last, T value) {
  char text[400];
  int length = 0;
  if (std::isnan(value)) {
    length = std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    length = std::snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf");
  } else if (value == 0) {
    length = std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-0" : "0");
  } else {
    char digits[32];
    int exponent = 0;
    const int count = shortestDigits(std::fabs(value), digits, exponent);
    const char* sign = value < 0 ? "-" : "";
    // Scientific: d[.ddd]e±XX, at least two exponent digits.
    char scientific[64];
    std::snprintf(scientific, sizeof scientific, "%s%c%s%s%s%02d", sign, digits[0],
                  count > 1 ? "." : "", digits + 1, exponent < 0 ? "e-" : "e+",
                  exponent < 0 ? -exponent : exponent);
    // Fixed: the digits with the point placed, zeros added as needed.
    char fixed[400];
    int f = 0;
    for (const char* s = sign; *s != '\0'; ++s) {
      fixed[f++] = *s;
    }
    if (exponent < 0) {
      fixed[f++] = '0';
      fixed[f++] = '.';
      for (int z = 0; z < -exponent - 1; ++z) {
        fixed[f++] = '0';
      }
      for (int d = 0; d < count; ++d) {
        fixed[f++] = digits[d];
      }
    } else if (exponent >= count - 1) {
      // A whole number: of the digit strings this long that read back, the one closest to
      // the value is the value itself (a float over 2^24 names a whole number the shortest
      // digits padded with zeros would miss).
      f = std::snprintf(fixed, sizeof fixed, "%s%.0f", sign, std::fabs(static_cast<double>(value)));
    } else {
      for (int d = 0; d <= exponent || d < count; ++d) {
        if (d == exponent + 1) {
          fixed[f++] = '.';
        }
        fixed[f++] = d < count ? digits[d] : '0';
      }
    }
    fixed[f] = '\0';
    // The shorter of the two; on a tie, the fixed form.
    const char* chosen = std::strlen(scientific) < static_cast<std::size_t>(f) ? scientific : fixed;
    length = std::snprintf(text, sizeof text, "%s", chosen);
  }
  if (length > last - first) {
    return {last, std::errc::value_too_large};
  }
  std::memcpy(first, text, static_cast<std::size_t>(length));
  return {first + length, std::errc()};
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool startsWithWord(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) {
    return false;
  }
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = text[i];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != word[i]) {
      return false;
    }
  }
  return true;
}

template <class T>
std::from_chars_result fromCharsOf(std::string_view text, T& value) {
  const char* begin = text.data();
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) {
    ++i;
  }
  const std::string_view rest = text.substr(i);
  if (startsWithWord(rest, "inf") || startsWithWord(rest, "nan")) {
    std::size_t used = 3;
    if (startsWithWord(rest, "infinity")) {
      used = 8;
    } else if (startsWithWord(rest, "nan(")) {
      std::size_t j = 4;
      while (j < rest.size() &&
             (isDigit(rest[j]) || rest[j] == '_' || (rest[j] >= 'a' && rest[j] <= 'z') ||
              (rest[j] >= 'A' && rest[j] <= 'Z'))) {
        ++j;
      }
      if (j < rest.size() && rest[j] == ')') {
        used = j + 1;
      }
    }
    const T magnitude = rest[0] == 'i' || rest[0] == 'I' ? std::numeric_limits<T>::infinity()
                                                         : std::numeric_limits<T>::quiet_NaN();
    value = negative ? -magnitude : magnitude;
    return {begin + i + used, std::errc()};
  }
  // The longest prefix of the general form: digits, an optional point and digits (at least
  // one digit in all), then an exponent only when it has digits.
  std::size_t j = i;
  std::size_t digitCount = 0;
  while (j < text.size() && isDigit(text[j])) {
    ++j;
    ++digitCount;
  }
  if (j < text.size() && text[j] == '.') {
    ++j;
    while (j < text.size() && isDigit(text[j])) {
      ++j;
      ++digitCount;
    }
  }
  if (digitCount == 0) {
    return {begin, std::errc::invalid_argument};
  }
  if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
    std::size_t k = j + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
      ++k;
    }
    if (k < text.size() && isDigit(text[k])) {
      while (k < text.size() && isDigit(text[k])) {
        ++k;
      }
      j = k;
    }
  }
  // The C library reads the same form, correctly rounded, from a terminated copy (a leading
  // "0x" is no longer possible: the form above stops at the 'x').
  char buffer[512];
  std::string copy;
  const char* terminated = buffer;
  if (j < sizeof buffer) {
    std::memcpy(buffer, begin, j);
    buffer[j] = '\0';
  } else {
    copy.assign(begin, j);
    terminated = copy.c_str();
  }
  errno = 0;
  const T parsed = readBack<T>(terminated);
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) {
    return {begin + j, std::errc::result_out_of_range};
  }
  value = parsed;
  return {begin + j, std::errc()};
}

}  // namespace

std::to_chars_result toChars(char* first, char* last, float value) {
  return toCharsOf(first, last, value);
}
std::to_chars_result toChars(char* first, char* last, double value) {
  return toCharsOf(first, last, value);
}
std::from_chars_result fromChars(std::string_view text, float& value) {
  return fromCharsOf(text, value);
}
std::from_chars_result fromChars(std::string_view text, double& value) {
  return fromCharsOf(text, value);
}

}  // namespace stand_in

// libstdc++ has had the floating-point forms since 11, libc++ since 17 (to_chars) and not yet
// from_chars in the versions at hand.
#if defined(_LIBCPP_VERSION)
#define MERIVANE_STD_FLOAT_CHARS 0
#else
#define MERIVANE_STD_FLOAT_CHARS 1
#endif

std::to_chars_result floatToChars(char* first, char* last, float value) {
#if MERIVANE_STD_FLOAT_CHARS
  return std::to_chars(first, last, value);
#else
  return stand_in::toChars(first, last, value);
#endif
}
std::to_chars_result floatToChars(char* first, char* last, double value) {
#if MERIVANE_STD_FLOAT_CHARS
  return std::to_chars(first, last, value);
#else
  return stand_in::toChars(first, last, value);
#endif
}
std::from_chars_result floatFromChars(std::string_view text, float& value) {
#if MERIVANE_STD_FLOAT_CHARS
  return std::from_chars(text.data(), text.data() + text.size(), value);
#else
  return stand_in::fromChars(text, value);
#endif
}
std::from_chars_result floatFromChars(std::string_view text, double& value) {
#if MERIVANE_STD_FLOAT_CHARS
  return std::from_chars(text.data(), text.data() + text.size(), value);
#else
  return stand_in::fromChars(text, value);
#endif
}

}  // namespace engine
