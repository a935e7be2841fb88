#pragma once
// The pixels of a line as GDI's LineTo sets them, for every user of that geometry.
#include <algorithm>
#include <cstdlib>

namespace saver {

// Calls visit(x, y) for the pixels of the line from (x0, y0) to (x1, y1), its last
// point left out, in order: n steps along the major axis, the k-th offset across it
// by floor((2 k m + n) / (2 n)). Only the steps whose major coordinate lies inside
// width x height are visited; the other coordinate may lie outside.
template <class Visit>
void WalkLine(int x0, int y0, int x1, int y1, long long width, long long height, Visit&& visit) {
    const long long dx = static_cast<long long>(x1) - x0, dy = static_cast<long long>(y1) - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long n = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (n == 0) return;
    const long long m = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
    const long long majorSize = xMajor ? width : height;

    long long k0, k1;
    if (sMajor > 0) {
        k0 = std::max(0LL, -major0);
        k1 = std::min(n, majorSize - major0);
    } else {
        k0 = std::max(0LL, major0 - (majorSize - 1));
        k1 = std::min(n, major0 + 1);
    }
    if (k0 >= k1) return;
    // The offset kept as quotient and remainder, so that no step divides.
    const long long den = 2 * n;
    const long long num = 2 * k0 * m + n;
    long long off = num / den, rem = num % den;
    const long long offStep = (2 * m) / den, remStep = (2 * m) % den;
    for (long long k = k0; k < k1; ++k) {
        const long long major = major0 + sMajor * k, minor = minor0 + sMinor * off;
        if (xMajor) visit(major, minor);
        else visit(minor, major);
        off += offStep;
        rem += remStep;
        if (rem >= den) {
            rem -= den;
            ++off;
        }
    }
}

}  // namespace saver
