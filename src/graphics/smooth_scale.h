#pragma once
// Scaling with smoothing, for a whole screen shown small (a preview, a window): a
// triangle filter as wide as the reduction, so that every source pixel counts, or
// one source pixel wide when enlarging (bilinear). Separable, in fixed point; only
// the part of the destination that a changed area affects needs to be made again.
#include <cstdint>
#include <vector>

#include "graphics/bitmap.h"
#include "graphics/geometry.h"

namespace saver {

class SmoothScaler {
public:
    // Makes the filter tables and the working rows for scaling a picture of the first
    // size to the second (each at least 1 × 1). Everything that Scale needs is
    // allocated here.
    void SetSizes(int srcWidth, int srcHeight, int dstWidth, int dstHeight);
    int SrcWidth() const { return x_.srcSize; }
    int SrcHeight() const { return y_.srcSize; }
    int DstWidth() const { return x_.dstSize; }
    int DstHeight() const { return y_.dstSize; }

    // The destination pixels whose value depends on the source area r (clipped to
    // the source); empty when r is.
    TRect Affected(const TRect& r) const;

    // The destination pixels of area d (clipped to the destination) from src, a
    // 32-bit picture of the source size, written to out: the pixel of d's top-left,
    // rows outStrideBytes apart. Allocates nothing.
    void Scale(const TBitmap& src, const TRect& d, Pixel* out, int outStrideBytes);

private:
    // One direction's filter: for each destination index the first source index and
    // taps weights (14-bit fractions that add up to 1), zeros beyond the last.
    struct Axis {
        int srcSize = 0;
        int dstSize = 0;
        int taps = 0;
        std::vector<int> first;
        std::vector<int32_t> weights;  // dstSize × taps
        std::vector<int> lowest;       // per source index, the first destination it affects
        std::vector<int> highest;      // and the last (lowest > highest: none)
        void Set(int src, int dst);
    };

    Axis x_;
    Axis y_;
    // Rows of the source filtered across, at the destination width: three 8.8 fixed
    // point channels a pixel, one row per source row.
    std::vector<uint16_t> across_;
};

}  // namespace saver
