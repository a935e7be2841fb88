// TBgEffect on arbitrary properties, sizes and pictures, for a bounded number of
// steps: up to three transitions one after the other on the same component, as the
// slide show runs them, each with its own properties and picture.
//
// Output always has the component's size; a transition of a type from 1 to 39 on a
// small area and picture must end within a bound (a step or block size below 1 or
// beyond any picture never stalls it); any other type runs the bounded number of
// steps without ending. As the component's callers do, nothing is changed while a
// transition runs: a transition cut short is stepped to its end before the next one.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bytes.h"
#include "fuzz_support.h"
#include "transitions/bgeffect.h"

using namespace saver;

namespace {

constexpr int kMaxSide = 256;
constexpr int kSmallSide = 64;
// The longest transition on a small area: 1 x 1 blocks over 64 x 64 pixels.
constexpr int kSmallBound = kSmallSide * kSmallSide + 64;
constexpr int kOtherBound = 300;

int Side(fuzz::ByteReader& in) { return in.In(-2, kMaxSide); }

void FillPicture(TBitmap& picture, fuzz::ByteReader& in) {
    const int w = Side(in), h = Side(in);
    picture.SetSize(w, h);
    const uint32_t seed = in.U32();
    const int kind = in.U8() % 3;
    uint32_t s = seed | 1;
    for (int y = 0; y < picture.Height(); ++y) {
        Pixel* row = picture.Row32(y);
        for (int x = 0; x < picture.Width(); ++x) {
            s ^= s << 13, s ^= s >> 17, s ^= s << 5;
            row[x] = kind == 0 ? (seed & kColorBits) : kind == 1 ? (s & kColorBits) : ((x ^ y) & 1 ? 0xFFFFFF : 0);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader in(data, size);
    TBgEffect effect;
    const int transitions = in.U8() % 3 + 1;
    for (int t = 0; t < transitions; ++t) {
        if (effect.Running()) {
            int steps = 0;
            while (effect.Step() && ++steps < kSmallBound) {
            }
            if (effect.Running()) break;  // one that never ends keeps the component
        }
        if (in.Bool() || t == 0) {
            effect.SetWidth(Side(in));
            effect.SetHeight(Side(in));
        }
        if (in.Bool()) {
            TBitmap& base = effect.Base();
            const Pixel color = in.U32() & kColorBits;
            for (int y = 0; y < base.Height(); ++y) std::fill_n(base.Row32(y), base.Width(), color);
        }
        const int type = in.Value(-6, 42);
        effect.SetEffectType(type);
        effect.SetStepX(in.Value(-8, 300));
        effect.SetStepY(in.Value(-8, 300));
        effect.SetPosX(in.Value(-300, 300));
        effect.SetPosY(in.Value(-300, 300));
        effect.SetTiled(in.Bool());
        effect.SetMoved(in.Bool());
        effect.SetMovedHV(in.Bool());
        effect.SetFullScreen(in.Bool());
        effect.SetBgColor(in.U32());
        FillPicture(effect.Source(), in);

        // FUZZ_VERBOSE=1 tells what each transition is (for looking at findings).
        static const bool verbose = std::getenv("FUZZ_VERBOSE") != nullptr;
        if (verbose)
            std::fprintf(stderr,
                         "area %d x %d, type %d, steps %d %d, pos %d %d, tiled %d moved %d hv %d full %d, "
                         "picture %d x %d, running %d, counts %d %d\n",
                         effect.Width(), effect.Height(), type, effect.StepX(), effect.StepY(), effect.PosX(),
                         effect.PosY(), effect.Tiled(), effect.Moved(), effect.MovedHV(), effect.FullScreen(),
                         effect.Source().Width(), effect.Source().Height(), effect.Running(), effect.CountX(),
                         effect.CountY());
        const int w = std::max(effect.Width(), 0), h = std::max(effect.Height(), 0);
        const bool small = w <= kSmallSide && h <= kSmallSide && effect.Source().Width() <= kSmallSide &&
                           effect.Source().Height() <= kSmallSide;
        const bool known = type >= 1 && type <= 39;
        const int bound = known && small ? kSmallBound : kOtherBound;
        // A transition may be cut short: the next one starts over it.
        const int cut = in.Bool() ? in.In(1, 40) : bound;
        int steps = 0;
        bool more = true;
        while (more && steps < std::min(cut, bound)) {
            more = effect.Step();
            ++steps;
            if (effect.Output().Width() != w || effect.Output().Height() != h)
                fuzz::Finding("Output of " + std::to_string(effect.Output().Width()) + " x " +
                              std::to_string(effect.Output().Height()) + " for an area of " + std::to_string(w) +
                              " x " + std::to_string(h));
        }
        if (more && known && small && cut >= bound) fuzz::Finding("type " + std::to_string(type) + " did not end");
        if (!more && !known) fuzz::Finding("type " + std::to_string(type) + " ended");
    }
    return 0;
}
