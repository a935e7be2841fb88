#include "graphics/changed_areas.h"

namespace saver {
namespace {

// Pixels that joining a and b into their bounds would add to what they cover.
long long Waste(const TRect& a, const TRect& b) {
    return AreaOf(Bounds(a, b)) - AreaOf(a) - AreaOf(b) + AreaOf(Intersect(a, b));
}

// Joined when the bounds add at most a quarter of what both cover, or a little:
// one transfer of a few more pixels costs less than two.
bool WorthJoining(const TRect& a, const TRect& b) {
    const long long covered = AreaOf(a) + AreaOf(b) - AreaOf(Intersect(a, b));
    return Waste(a, b) <= covered / 4 + 64 * 64;
}

bool Holds(const TRect& outer, const TRect& inner) {
    return outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
           outer.Bottom >= inner.Bottom;
}

}  // namespace

void ChangedAreas::Add(const TRect& r) {
    TRect a = Intersect(r, bounds_);
    if (a.Empty()) return;
    for (;;) {
        int join = -1;
        for (int i = 0; i < count_; ++i) {
            if (Holds(areas_[i], a)) return;
            if (WorthJoining(areas_[i], a)) {
                join = i;
                break;
            }
        }
        if (join < 0 && count_ < kMaxAreas) {
            areas_[count_++] = a;
            return;
        }
        if (join < 0) {
            join = 0;
            for (int i = 1; i < count_; ++i)
                if (Waste(areas_[i], a) < Waste(areas_[join], a)) join = i;
        }
        // The joined area may now be worth joining with another: round again.
        a = saver::Bounds(areas_[join], a);
        areas_[join] = areas_[--count_];
    }
}

long long ChangedAreas::Pixels() const {
    long long n = 0;
    for (int i = 0; i < count_; ++i) n += AreaOf(areas_[i]);
    return n;
}

}  // namespace saver
