#include "engine/trig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Steps between two floats of the same sign.
std::int64_t ulps(float a, float b) {
  return std::llabs(static_cast<std::int64_t>(std::bit_cast<std::int32_t>(a)) -
                    std::bit_cast<std::int32_t>(b));
}

// Within one float step of the C library's double functions rounded to float (which are
// themselves within a fraction of a step), over the angles a game turns through.
TEST(Trig, AgreesWithTheCLibraryWithinOneStep) {
  for (int i = -200000; i <= 200000; ++i) {
    const float x = static_cast<float>(i) * 0.000157f;  // about ±31 radians
    EXPECT_LE(ulps(engine::sinOf(x), static_cast<float>(std::sin(double{x}))), 1) << x;
    EXPECT_LE(ulps(engine::cosOf(x), static_cast<float>(std::cos(double{x}))), 1) << x;
    if (std::fabs(std::cos(double{x})) > 1e-3) {
      EXPECT_LE(ulps(engine::tanOf(x), static_cast<float>(std::tan(double{x}))), 1) << x;
    }
    const float t = static_cast<float>(i) * 0.0005f;
    EXPECT_LE(ulps(engine::atanOf(t), static_cast<float>(std::atan(double{t}))), 1) << t;
    const float s = static_cast<float>(i) / 200000.0f;
    EXPECT_LE(ulps(engine::asinOf(s), static_cast<float>(std::asin(double{s}))), 1) << s;
    EXPECT_LE(ulps(engine::acosOf(s), static_cast<float>(std::acos(double{s}))), 1) << s;
  }
  for (const float y : {-2.0f, -1.0f, -0.0f, 0.0f, 0.5f, 3.0f}) {
    for (const float x : {-2.0f, -1.0f, -0.0f, 0.0f, 0.5f, 3.0f}) {
      EXPECT_LE(ulps(engine::atan2Of(y, x), static_cast<float>(std::atan2(double{y}, double{x}))),
                1)
          << y << ", " << x;
    }
  }
  EXPECT_TRUE(std::isnan(engine::asinOf(1.5f)));
}

// Angles no game turns through still give a sine and a cosine, or NaN, never undefined
// behaviour (the reduction's quadrant of a huge angle once overflowed an integer).
TEST(Trig, HugeAndUndefinedAnglesAreSafe) {
  const float inf = std::numeric_limits<float>::infinity();
  for (const float x : {1e30f, -1e30f, std::numeric_limits<float>::max(), inf, -inf,
                        std::numeric_limits<float>::quiet_NaN()}) {
    for (const float v : {engine::sinOf(x), engine::cosOf(x)}) {
      EXPECT_TRUE(std::isnan(v) || std::fabs(v) <= 1.0f) << x << ": " << v;
    }
  }
  EXPECT_TRUE(std::isnan(engine::sinOf(inf)));
}

// The results themselves, pinned: the same on every build (the WebAssembly build is compared
// with this one by tools/web.sh test), and a change to how they are computed shows here.
TEST(Trig, GivesTheSameBitsOnEveryBuild) {
  std::uint64_t hash = 1469598103934665603ull;
  auto mix = [&hash](float v) {
    hash = (hash ^ std::bit_cast<std::uint32_t>(v)) * 1099511628211ull;
  };
  for (int i = -5000; i <= 5000; ++i) {
    const float x = static_cast<float>(i) * 0.00731f;
    mix(engine::sinOf(x));
    mix(engine::cosOf(x));
    mix(engine::tanOf(x));
    mix(engine::atanOf(x));
    mix(engine::atan2Of(x, 0.75f - x));
    mix(engine::asinOf(static_cast<float>(i) / 5000.0f));
    mix(engine::acosOf(static_cast<float>(i) / 5000.0f));
  }
  EXPECT_EQ(hash, 16980698794842579039ull);
}

}  // namespace
