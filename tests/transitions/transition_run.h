#pragma once
// A transition set up on a TBgEffect for tests: an old area, a new picture, and the
// helpers to step it and to see what each frame has revealed.
#include <cstdint>
#include <functional>
#include <vector>

#include "graphics/geometry.h"
#include "support/pictures.h"
#include "transitions/bgeffect.h"

namespace saver::test {

// Steps until the transition ends: the number of steps, or -1 if it has not ended
// after limit steps.
inline int RunToEnd(TBgEffect& e, int limit = 100000) {
    for (int i = 1; i <= limit; ++i)
        if (!e.Step()) return i;
    return -1;
}

// A component on an area of noise with a noise picture, stepped frame by frame.
struct Transition {
    Transition(int type, int aw, int ah, int w, int h, int x, int y, int sx, int sy, uint32_t seed = 1) {
        e.SetWidth(aw);
        e.SetHeight(ah);
        e.Base() = Noise(aw, ah, seed);
        old = e.Base();
        e.Source() = Noise(w, h, seed + 1);
        picture = e.Source();
        e.SetPosX(x);
        e.SetPosY(y);
        e.SetStepX(sx);
        e.SetStepY(sy);
        e.SetEffectType(type);
    }
    // Steps to the end, calling check(frame index from 0, CountX and CountY the frame
    // was drawn with, Output) after every step; the number of frames, or -1 past the
    // bound.
    int Frames(const std::function<void(int, int, int, const TBitmap&)>& check = nullptr, int bound = 20000) {
        for (int i = 0; i < bound; ++i) {
            const int cx = e.CountX(), cy = e.CountY();
            const bool more = e.Step();
            if (check) check(i, cx, cy, e.Output());
            if (!more) return i + 1;
        }
        return -1;
    }
    // The same with check(frame index, Output).
    int Frames(const std::function<void(int, const TBitmap&)>& check, int bound = 20000) {
        return Frames([&](int i, int, int, const TBitmap& out) { check(i, out); }, bound);
    }
    TBgEffect e;
    TBitmap old, picture;
};

struct TransitionSetup {
    int Type = 1;
    int AreaWidth = 64, AreaHeight = 48;
    int PictureWidth = 20, PictureHeight = 10;
    int PosX = 0, PosY = 0;
    int StepX = 4, StepY = 4;
};

class TransitionRun {
public:
    explicit TransitionRun(const TransitionSetup& s) {
        effect.SetWidth(s.AreaWidth);
        effect.SetHeight(s.AreaHeight);
        effect.Base() = Noise(s.AreaWidth, s.AreaHeight, 11);
        old = effect.Base();
        effect.Source() = Noise(s.PictureWidth, s.PictureHeight, 12);
        effect.SetEffectType(s.Type);
        effect.SetStepX(s.StepX);
        effect.SetStepY(s.StepY);
        effect.SetPosX(s.PosX);
        effect.SetPosY(s.PosY);
        final = PictureOver(old, effect.Source(), s.PosX, s.PosY);
    }

    int RunToEnd(int limit = 100000) { return test::RunToEnd(effect, limit); }

    // The old area with the final pixels inside the given rectangles (area
    // coordinates) only.
    TBitmap Revealed(const std::vector<TRect>& rects) const {
        TBitmap out = old;
        for (const TRect& r : rects) {
            const TRect c = Intersect(r, Rect(0, 0, out.Width(), out.Height()));
            for (int y = c.Top; y < c.Bottom; ++y)
                for (int x = c.Left; x < c.Right; ++x) out.Row32(y)[x] = final.PixelAt(x, y);
        }
        return out;
    }

    TBgEffect effect;
    TBitmap old;    // the area before the transition
    TBitmap final;  // the area as it must be at the end
};

}  // namespace saver::test
