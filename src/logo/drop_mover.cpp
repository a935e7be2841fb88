#include "logo/drop_mover.h"

#include <cmath>

#include "logo/motion_numbers.h"

namespace saver {

void TDropMover::Step() {
    // A count below 1 would divide the span by zero or run backwards, and a decay
    // of 0 or less would divide the height by zero and stop or reverse the angle:
    // such a drop runs with one bounce, and without decay (every bounce as high
    // and as long as the first).
    const int count = Count < 1 ? 1 : Count;
    const double decay = Decay > 0.0f ? static_cast<double>(Decay) : 1.0;

    if (Angle == 90.0f && Bounces == 0) {
        XStep = static_cast<float>(Span / (count * 180.0));
        RunX = 0.0f;
        AngleStep = 1.0f;
        Bounces = 0;
        Amplitude = WrapNeg(DropHeight);
        Angle = 90.0f;
    }
    const float t = Radians(Angle - 270.0);
    Y = TruncToInt((static_cast<double>(Floor) - ObjectHeight) - std::cos(static_cast<double>(t)) * Amplitude);
    if (Rightward) X = TruncToInt(RunX);
    else X = TruncToInt(static_cast<double>(Span) - RunX - ObjectWidth);
    RunX = static_cast<float>(static_cast<double>(RunX) + XStep);
    Angle = static_cast<float>(static_cast<double>(Angle) + AngleStep);
    if (Angle >= 180.0f) {
        Amplitude = TruncToInt(Amplitude / decay);
        AngleStep = static_cast<float>(AngleStep * decay);
        XStep = static_cast<float>(XStep * decay);
        Bounces = WrapAdd(Bounces, 1);
        Angle = 0.0f;
        if (Bounces > count) {
            Bounces = 0;
            Angle = 90.0f;
        }
    }
}

}  // namespace saver
