#pragma once
// The mask of the sweeps and the clock, kept as spans per row instead of pixels: white
// everywhere, one-pixel black lines drawn on it, then a flood fill in black from a seed
// through white pixels that steps left, right, up and down. The lines are a barrier
// for the fill; what stays white is where the new picture shows.
//
// Lines have the pixels of the raster layer's Line (end point not drawn), so the mask
// equals the one that Line and a flood fill would paint on a bitmap.
#include <vector>

#include "transitions/mask_geometry.h"

namespace saver {

class LineFillMask {
public:
    // All white, no lines. Memory is only allocated when the mask grows.
    void Reset(int width, int height);

    // A black line from (x0, y0) toward (x1, y1); at most two per mask.
    void AddLine(int x0, int y0, int x1, int y1);

    // Blackens the white region that contains (x, y); nothing when that pixel is black
    // or outside the mask.
    void FloodFill(int x, int y);

    // A frame of the sweeps or the clock: its hand (and the clock's fixed line),
    // filled from its seed; nothing once the frame draws no hand.
    void AddSweep(const SweepFrame& f);

    // Calls f(y, x0, x1) for every white span x0 <= x < x1 of row y, rows top down.
    template <typename F>
    void ForEachWhiteSpan(F f) {
        Build();
        for (int y = 0; y < height_; ++y)
            for (int i = rowStart_[y]; i < rowStart_[y + 1]; ++i)
                if (!segments_[i].Filled) f(y, segments_[i].X0, segments_[i].X1);
    }

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    static constexpr int kMaxLines = 2;

    struct Run {  // black pixels x0 <= x < x1 of one row
        int X0, X1;
    };
    struct Segment {  // a white stretch x0 <= x < x1 of row y between its black runs
        int X0, X1, Y;
        bool Filled;
    };

    void Build();
    void AddRun(int y, long long x0, long long x1);
    int SegmentAt(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    int lines_ = 0;
    bool built_ = false;
    std::vector<Run> runs_;      // kMaxLines per row
    std::vector<int> runCount_;  // per row
    std::vector<Segment> segments_;
    std::vector<int> rowStart_;  // segments of row y: rowStart_[y] .. rowStart_[y + 1] - 1
    std::vector<int> pending_;   // the fill's work list
};

}  // namespace saver
