#include "engine/trig.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr double kPiOver2Hi = 1.57079632679489655800e+00;  // the double nearest π/2
constexpr double kPiOver2Lo = 6.12323399573676603587e-17;  // π/2 - kPiOver2Hi
constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kPiLo = 1.22464679914735320717e-16;

// sin and cos on [-π/4, π/4] by their Taylor series, to beyond double precision there.
double sinSeries(double x) {
  const double x2 = x * x;
  double term = x;
  double sum = x;
  for (int n = 1; n <= 11; ++n) {
    term = -term * x2 / static_cast<double>((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}
double cosSeries(double x) {
  const double x2 = x * x;
  double term = 1.0;
  double sum = 1.0;
  for (int n = 1; n <= 11; ++n) {
    term = -term * x2 / static_cast<double>((2 * n - 1) * (2 * n));
    sum += term;
  }
  return sum;
}

// x = k·π/2 + r with r in about [-π/4, π/4]: returns r, and k modulo 4 in `quadrant`.
// An infinite or undefined x gives an undefined r (quadrant 0).
double reduce(double x, int& quadrant) {
  // Far beyond any angle a game turns through, the two-part reduction below loses r; such an
  // angle is first brought within one turn by fmod, which is exact on every build.
  if (std::fabs(x) > 1.0e6) {
    x = std::fmod(x, 4.0 * kPiOver2Hi);
  }
  const double k = std::nearbyint(x / kPiOver2Hi);
  if (!std::isfinite(k)) {
    quadrant = 0;
    return x - x;
  }
  // fmod is exact for any whole k, where a cast of a large one to an integer would overflow.
  double m = std::fmod(k, 4.0);
  if (m < 0.0) {
    m += 4.0;
  }
  quadrant = static_cast<int>(m);
  return (x - k * kPiOver2Hi) - k * kPiOver2Lo;
}

// The sine of r + q·π/2, for r reduced to within π/4 of 0: each quarter turn moves the sine
// on to the cosine and the signs round.
double onQuadrant(double r, int q) {
  switch (q & 3) {
    case 0:
      return sinSeries(r);
    case 1:
      return cosSeries(r);
    case 2:
      return -sinSeries(r);
    default:
      return -cosSeries(r);
  }
}

double sinDouble(double x) {
  int q = 0;
  const double r = reduce(x, q);
  return onQuadrant(r, q);
}
double cosDouble(double x) {
  int q = 0;
  const double r = reduce(x, q);
  return onQuadrant(r, q + 1);
}

// atan for x >= 0: halve the angle twice (atan x = 2 atan(x / (1 + √(1 + x²)))) after taking
// 1/x above 1, then the series, which converges fast below tan(π/16).
double atanDouble(double x) {
  const bool negative = x < 0;
  double a = negative ? -x : x;
  bool inverted = false;
  if (a > 1.0) {
    a = 1.0 / a;
    inverted = true;
  }
  a = a / (1.0 + std::sqrt(1.0 + a * a));
  a = a / (1.0 + std::sqrt(1.0 + a * a));
  const double a2 = a * a;
  double power = a;
  double sum = a;
  for (int n = 1; n <= 14; ++n) {
    power = -power * a2;
    sum += power / static_cast<double>(2 * n + 1);
  }
  double result = 4.0 * sum;
  if (inverted) {
    result = (kPiOver2Hi - result) + kPiOver2Lo;
  }
  return negative ? -result : result;
}

double atan2Double(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (y == 0.0) {
    // As the C library: ±0 or ±π by the signs.
    return std::signbit(x) ? (std::signbit(y) ? -kPi : kPi) : y;
  }
  if (std::isinf(x) || std::isinf(y)) {
    return std::atan2(y, x);  // exact values (0, ±π/4, ±π/2, ±3π/4, ±π): the same everywhere
  }
  if (x == 0.0) {
    return y > 0 ? kPiOver2Hi : -kPiOver2Hi;
  }
  const double base = atanDouble(y / x);
  if (x > 0) {
    return base;
  }
  return y >= 0 && !std::signbit(y) ? (base + kPi) + kPiLo : (base - kPi) - kPiLo;
}

}  // namespace

float sinOf(float x) {
  return static_cast<float>(sinDouble(x));
}
float cosOf(float x) {
  return static_cast<float>(cosDouble(x));
}
float tanOf(float x) {
  int q = 0;
  const double r = reduce(x, q);
  const double s = sinSeries(r);
  const double c = cosSeries(r);
  return static_cast<float>((q & 1) != 0 ? -c / s : s / c);
}
float atanOf(float x) {
  return static_cast<float>(atanDouble(x));
}
float atan2Of(float y, float x) {
  return static_cast<float>(atan2Double(y, x));
}
float asinOf(float x) {
  if (!(x >= -1.0f && x <= 1.0f)) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  const double d = x;
  return static_cast<float>(atan2Double(d, std::sqrt((1.0 - d) * (1.0 + d))));
}
float acosOf(float x) {
  if (!(x >= -1.0f && x <= 1.0f)) {
    return std::numeric_limits<float>::quiet_NaN();
  }
  const double d = x;
  return static_cast<float>(atan2Double(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

}  // namespace engine
