// TBgEffect restores and keeps only the part of the area that frames have changed.
// Its frames must be those of the plain protocol, which copies the whole of Base into
// Output before every redrawn frame and the whole of Output into Base at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/blit.h"
#include "support/pictures.h"
#include "transitions/bgeffect.h"
#include "transitions/effect_routines.h"

namespace saver {
namespace {

using test::Noise;
using test::Random;
using test::SamePixels;

// The plain protocol on a state of its own, for pictures placed in their rectangle.
class PlainProtocol {
public:
    PlainProtocol(int w, int h, const TBitmap& base) {
        TBgEffect brushes;
        for (int i = 0; i < 8; ++i) {
            s_.Brushes[i] = brushes.Brushes(i);
            s_.InverseBrushes[i] = brushes.InverseBrushes(i);
        }
        s_.Width = w;
        s_.Height = h;
        s_.Base = base;
        s_.Output = base;
    }
    void Start(int type, const TBitmap& source, int posX, int posY, int sx, int sy) {
        s_.EffectType = type;
        s_.PosX = posX;
        s_.PosY = posY;
        s_.StepX = sx;
        s_.StepY = sy;
        s_.Source = source;
        s_.Picture = source;
        s_.PictureWidth = source.Width();
        s_.PictureHeight = source.Height();
        s_.Composed.Resize(s_.Width, s_.Height);
        Fill(s_.Composed, 0);
        Draw(s_.Composed, posX, posY, source);
    }
    bool Step() {
        s_.Running = true;
        if (s_.RestoreBase) s_.Output = s_.Base;
        s_.RestoreBase = true;
        FindEffect(s_.EffectType)->Routine(s_);
        if (!s_.Running) {
            s_.Base = s_.Output;
            s_.CountX = s_.CountY = 0;
        }
        return s_.Running;
    }
    TBitmap& Base() { return s_.Base; }
    const TBitmap& Output() const { return s_.Output; }

private:
    EffectState s_;
};

TEST(Restore, FramesMatchThePlainProtocolOverManyTransitions) {
    std::vector<int> types;
    for (int t = kFirstEffectType; t <= kLastEffectType; ++t) types.push_back(t);
    const int w = 90, h = 70;
    for (int run = 0; run < 20; ++run) {
        Random rnd(run);
        TBgEffect e;
        e.SetWidth(w);
        e.SetHeight(h);
        e.Base() = Noise(w, h, 100 + run);
        PlainProtocol plain(w, h, e.Base());
        for (int k = 0; k < 12; ++k) {
            const int type = types[rnd.Next() % types.size()];
            const TBitmap source = Noise(rnd.In(0, 80), rnd.In(0, 60), 1000 * run + k);
            const int posX = rnd.In(-30, 60), posY = rnd.In(-30, 50), sx = rnd.In(1, 12), sy = rnd.In(1, 12);
            if (rnd.In(0, 3) == 0) {  // the caller paints Base between transitions
                const TBitmap paint = Noise(w, h, 5000 + k);
                e.Base() = paint;
                plain.Base() = paint;
            }
            e.Source() = source;
            e.SetEffectType(type);
            e.SetPosX(posX);
            e.SetPosY(posY);
            e.SetStepX(sx);
            e.SetStepY(sy);
            plain.Start(type, source, posX, posY, sx, sy);
            for (int frame = 1;; ++frame) {
                const bool more = e.Step();
                ASSERT_EQ(more, plain.Step());
                ASSERT_TRUE(SamePixels(e.Output(), plain.Output()))
                    << "run " << run << ", transition " << k << " (type " << type << "), frame " << frame;
                if (!more) break;
            }
            ASSERT_TRUE(SamePixels(e.Base(), e.Output()));
        }
    }
}

// Changed holds every pixel of Output that differs from what Output was at the last
// TakeChanged, over all types, pictures across the edges and Base painted between
// transitions; and the effects that draw through the primitives report less than
// the whole area.
TEST(Restore, ChangedHoldsEveryPixelThatAFrameChanged) {
    const int w = 90, h = 70;
    const TRect area = Rect(0, 0, w, h);
    int partialFrames = 0;
    for (int run = 0; run < 12; ++run) {
        Random rnd(100 + run);
        TBgEffect e;
        e.SetWidth(w);
        e.SetHeight(h);
        EXPECT_EQ(e.TakeChanged(), area) << "a new size changes all";
        e.Base() = Noise(w, h, 200 + run);
        TBitmap before = e.Output();
        for (int k = 0; k < 12; ++k) {
            const int type = rnd.In(kFirstEffectType, kLastEffectType);
            if (rnd.In(0, 3) == 0) e.Base() = Noise(w, h, 7000 + k);
            e.Source() = Noise(rnd.In(0, 80), rnd.In(0, 60), 3000 * run + k);
            e.SetEffectType(type);
            e.SetPosX(rnd.In(-30, 60));
            e.SetPosY(rnd.In(-30, 50));
            e.SetStepX(rnd.In(1, 12));
            e.SetStepY(rnd.In(1, 12));
            for (int frame = 1;; ++frame) {
                const bool more = e.Step();
                // Now and then the frame loop looks only every few steps.
                if (more && rnd.In(0, 2) == 0) continue;
                const TRect changed = e.TakeChanged();
                EXPECT_TRUE(e.Changed().Empty());
                if (!changed.Empty() && !(changed == area)) ++partialFrames;
                int outside = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const bool in =
                            x >= changed.Left && x < changed.Right && y >= changed.Top && y < changed.Bottom;
                        if (!in && e.Output().Row32(y)[x] != before.Row32(y)[x]) ++outside;
                    }
                ASSERT_EQ(outside, 0) << "run " << run << ", transition " << k << " (type " << type << "), frame "
                                      << frame;
                before = e.Output();
                if (!more) break;
            }
        }
    }
    EXPECT_GT(partialFrames, 100);
}

}  // namespace
}  // namespace saver
