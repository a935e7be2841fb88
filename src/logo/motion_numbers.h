#pragma once
// Number rules shared by the movers: 32-bit integers that wrap instead of
// overflowing, float fields rounded from double expressions, truncation toward
// zero, and degrees turned into single-precision radians.
#include <cstdint>

namespace saver {

// Pi as a single-precision value, widened.
constexpr double kMotionPi = static_cast<double>(3.1415927f);

inline int WrapAdd(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

inline int WrapNeg(int a) { return static_cast<int>(0u - static_cast<uint32_t>(a)); }

// Truncation toward zero. Values beyond the 32-bit range saturate and NaN gives 0,
// so that no set-up value can make a conversion undefined.
inline int TruncToInt(double v) {
    if (v != v) return 0;
    if (v <= -2147483648.0) return INT32_MIN;
    if (v >= 2147483647.0) return INT32_MAX;
    return static_cast<int>(v);
}

// degrees x 2 x pi / 360, evaluated in double and stored as a float.
inline float Radians(double degrees) { return static_cast<float>(degrees * 2.0 * kMotionPi / 360.0); }

}  // namespace saver
