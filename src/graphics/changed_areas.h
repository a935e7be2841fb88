#pragma once
// The parts of a frame that changed since it was last shown, as a few rectangles:
// areas that lie apart stay apart, areas that overlap much or nearly touch become
// one, so that a frame composes and presents little more than what changed, in a
// few transfers.
#include "graphics/geometry.h"

namespace saver {

class ChangedAreas {
public:
    static constexpr int kMaxAreas = 8;

    // What lies outside bounds is dropped.
    void SetBounds(const TRect& bounds) {
        bounds_ = bounds;
        count_ = 0;
    }
    const TRect& Bounds() const { return bounds_; }
    void Clear() { count_ = 0; }
    // Adds r (clipped to the bounds); with kMaxAreas areas already and none worth
    // joining, r joins the one that it wastes least with.
    void Add(const TRect& r);
    void AddAll() { Add(bounds_); }

    bool Empty() const { return count_ == 0; }
    int Count() const { return count_; }
    const TRect* Areas() const { return areas_; }
    const TRect& operator[](int i) const { return areas_[i]; }
    // Pixels of all areas together (an overlap counted twice).
    long long Pixels() const;

private:
    TRect bounds_;
    TRect areas_[kMaxAreas];
    int count_ = 0;
};

}  // namespace saver
