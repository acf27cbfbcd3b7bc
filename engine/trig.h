#pragma once

namespace engine {

// The trigonometric functions of the game's logic, the same to the last bit on every build.
// The C libraries' own differ in the last bit from one library to another (glibc against the
// musl of the WebAssembly build), and a tap on the edge of a control, or a camera's angle,
// would then go another way. These evaluate in double precision with only the operations
// IEEE 754 rounds exactly (+, -, ×, ÷, square root), so every build gets the same double, and
// round it once to float: the correctly rounded result but for a double within about 1e-16
// of halfway between two floats, and the same result everywhere in any case.
// Angles are in radians; arguments beyond about ±1e5 radians lose accuracy (none in the game).
float sinOf(float x);
float cosOf(float x);
float tanOf(float x);
float atanOf(float x);
float atan2Of(float y, float x);
/// For x in [-1, 1]; NaN outside.
float asinOf(float x);
float acosOf(float x);

}  // namespace engine
