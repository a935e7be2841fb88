#pragma once
// Counter and coordinate arithmetic shared by the frame routines of the moving and
// masked transitions: counters that cannot overflow, coordinates brought into range,
// and the single-precision rounding that some of their formulas prescribe.
#include <climits>

namespace saver {

// counter + step, held at INT_MAX. The last frame advances the counters too, and a
// counter that its own end test does not bound (CountY of the ellipse, say, while CountX
// is still short of its limit) must not overflow with a large step.
constexpr int Advanced(int counter, int step) { return counter > INT_MAX - step ? INT_MAX : counter + step; }

// Coordinates computed in 64 bits, brought into the range of a bitmap coordinate. No
// bitmap reaches 2^30 pixels, so a clamped edge stays on the same side of every bitmap.
constexpr long long kCoordLimit = 1LL << 30;
constexpr int ClampCoord(long long v) {
    return static_cast<int>(v < -kCoordLimit ? -kCoordLimit : v > kCoordLimit ? kCoordLimit : v);
}

// Rounds to single precision (to nearest) through memory, so that no wider register
// (the i686 x87 stack) keeps excess precision.
inline float RoundToSingle(double v) {
    volatile float f = static_cast<float>(v);
    return f;
}

// Truncation toward zero, as Trunc of a single-precision value.
inline long long TruncToInt(float v) { return static_cast<long long>(v); }

}  // namespace saver
