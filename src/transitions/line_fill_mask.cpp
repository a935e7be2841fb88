#include "transitions/line_fill_mask.h"

#include <algorithm>
#include <cstdlib>

#include "graphics/line_walk.h"

namespace saver {

void LineFillMask::Reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    lines_ = 0;
    built_ = false;
    runs_.resize(static_cast<size_t>(height_) * kMaxLines);
    runCount_.assign(height_, 0);
}

void LineFillMask::AddRun(int y, long long x0, long long x1) {
    x0 = std::max(x0, 0LL);
    x1 = std::min(x1, static_cast<long long>(width_));
    if (x0 >= x1) return;
    runs_[static_cast<size_t>(y) * kMaxLines + runCount_[y]++] = Run{static_cast<int>(x0), static_cast<int>(x1)};
}

// The line's pixels as the raster layer's Line sets them; the pixels of a row are
// consecutive and become one run.
void LineFillMask::AddLine(int x0, int y0, int x1, int y1) {
    if (lines_ == kMaxLines) std::abort();
    ++lines_;
    built_ = false;
    long long runRow = 0, runFrom = 0, runTo = 0;
    bool open = false;
    auto flush = [&] {
        if (open && runRow >= 0 && runRow < height_) AddRun(static_cast<int>(runRow), runFrom, runTo + 1);
    };
    WalkLine(x0, y0, x1, y1, width_, height_, [&](long long x, long long y) {
        if (open && y == runRow) {
            runFrom = std::min(runFrom, x);
            runTo = std::max(runTo, x);
            return;
        }
        flush();
        open = true;
        runRow = y;
        runFrom = runTo = x;
    });
    flush();
}

void LineFillMask::AddSweep(const SweepFrame& f) {
    if (!f.DrawsHand) return;
    if (f.HasFixedLine) AddLine(f.FixedX0, f.FixedY0, f.FixedX1, f.FixedY1);
    AddLine(f.PivotX, f.PivotY, f.EndX, f.EndY);
    FloodFill(f.SeedX, f.SeedY);
}

// The white segments of every row: the gaps between its merged black runs.
void LineFillMask::Build() {
    if (built_) return;
    built_ = true;
    segments_.clear();
    rowStart_.resize(static_cast<size_t>(height_) + 1);
    for (int y = 0; y < height_; ++y) {
        rowStart_[y] = static_cast<int>(segments_.size());
        Run* runs = &runs_[static_cast<size_t>(y) * kMaxLines];
        const int count = runCount_[y];
        if (count == 2 && runs[1].X0 < runs[0].X0) std::swap(runs[0], runs[1]);
        int x = 0;
        for (int i = 0; i < count; ++i) {
            if (runs[i].X0 > x) segments_.push_back(Segment{x, runs[i].X0, y, false});
            x = std::max(x, runs[i].X1);
        }
        if (x < width_) segments_.push_back(Segment{x, width_, y, false});
    }
    rowStart_[height_] = static_cast<int>(segments_.size());
}

int LineFillMask::SegmentAt(int x, int y) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return -1;
    for (int i = rowStart_[y]; i < rowStart_[y + 1]; ++i)
        if (segments_[i].X0 <= x && x < segments_[i].X1) return i;
    return -1;
}

// A fill that steps left, right, up and down reaches from a segment every segment of
// the rows above and below that shares a column with it.
void LineFillMask::FloodFill(int x, int y) {
    Build();
    const int seed = SegmentAt(x, y);
    if (seed < 0 || segments_[seed].Filled) return;
    pending_.clear();
    segments_[seed].Filled = true;
    pending_.push_back(seed);
    while (!pending_.empty()) {
        const int s = pending_.back();
        pending_.pop_back();
        const Segment seg = segments_[s];
        for (int r = seg.Y - 1; r <= seg.Y + 1; r += 2) {
            if (r < 0 || r >= height_) continue;
            for (int i = rowStart_[r]; i < rowStart_[r + 1]; ++i) {
                Segment& t = segments_[i];
                if (!t.Filled && t.X0 < seg.X1 && seg.X0 < t.X1) {
                    t.Filled = true;
                    pending_.push_back(i);
                }
            }
        }
    }
}

}  // namespace saver
