#pragma once
// A transition set up on a TBgEffect for tests: an old area, a new picture, and the
// helpers to step it and to see what each frame has revealed.
#include <vector>

#include "graphics/geometry.h"
#include "support/pictures.h"
#include "transitions/bgeffect.h"

namespace saver::test {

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

    // Steps until the transition ends; -1 if it has not after limit steps.
    int RunToEnd(int limit = 100000) {
        for (int i = 1; i <= limit; ++i)
            if (!effect.Step()) return i;
        return -1;
    }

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
