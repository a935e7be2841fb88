// TMotion on arbitrary set-up values: the set-up calls in any order and any number,
// between bounded runs of steps, for every effect number. Speeds come as the logo
// and video set-ups make them (package integers, some scaled by a tenth) or as any
// float at all, infinities and NaN included.
#include <cstdint>

#include "bytes.h"
#include "logo/motion.h"

using namespace saver;

namespace {

constexpr int kMaxSteps = 4000;

float Speed(fuzz::ByteReader& in) {
    switch (in.U8() % 3) {
    case 0:
        return static_cast<float>(in.I32());
    case 1:
        return static_cast<float>(double(static_cast<float>(in.I32())) * 0.1);
    default:
        return in.Float();
    }
}

int Number(fuzz::ByteReader& in) { return in.Value(-2000, 2000); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader in(data, size);
    TMotion m;
    int steps = 0;
    while (in.Left() > 0 && steps < kMaxSteps) {
        switch (in.U8() % 8) {
        case 0:
            m.SetArea(Number(in), Number(in));
            break;
        case 1:
            m.SetObjectSize(Number(in), Number(in));
            break;
        case 2:
            m.SetEffect(in.Value(-1, 8));
            break;
        case 3:
            m.SetOrigin(Number(in), Number(in));
            break;
        case 4: {
            const float a = Speed(in), b = Speed(in), c = Speed(in);
            m.SetSpeeds(a, b, c);
            break;
        }
        case 5: {
            const bool f1 = in.Bool(), f2 = in.Bool(), f3 = in.Bool();
            m.SetFlags(f1, f2, f3);
            break;
        }
        case 6:
            m.SetSweepLine(Number(in), Number(in));
            break;
        default: {
            const int n = in.In(1, 1000);
            for (int i = 0; i < n && steps < kMaxSteps; ++i, ++steps) m.Step();
            break;
        }
        }
    }
    for (; steps < 200; ++steps) m.Step();
    return 0;
}
