#include "logo/sweep_mover.h"

#include "logo/motion_numbers.h"

namespace saver {

namespace {

// Rise over run; a line of no length along its main axis (an area of width or
// height 0) has no slope to follow and runs straight.
float SlopeOf(int from, int to, int runFrom, int runTo) {
    const double run = static_cast<double>(runTo) - runFrom;
    if (run == 0.0) return 0.0f;
    return static_cast<float>((static_cast<double>(to) - from) / run);
}

}  // namespace

void TSweepMover::SetLine(int a, int b) {
    if (Horizontal) {
        X0 = 0;
        X1 = AreaWidth;
        Y0 = a;
        Y1 = b;
        Slope = SlopeOf(Y0, Y1, X0, X1);
        CurrentY = static_cast<float>(Y0);
        X0s = WrapAdd(X0, WrapNeg(ObjectWidth));
        X1s = WrapAdd(X1, WrapNeg(ObjectWidth));
        Y0s = TruncToInt(Y0 - static_cast<double>(ObjectWidth) * Slope);
        Y1s = TruncToInt(Y1 - static_cast<double>(ObjectWidth) * Slope);
    } else {
        X0 = a;
        X1 = b;
        Y0 = 0;
        Y1 = AreaHeight;
        Slope = SlopeOf(X0, X1, Y0, Y1);
        CurrentX = static_cast<float>(X0);
        X0s = TruncToInt(X0 - static_cast<double>(ObjectHeight) * Slope);
        X1s = TruncToInt(X1 - static_cast<double>(ObjectHeight) * Slope);
        Y0s = WrapAdd(Y0, WrapNeg(ObjectHeight));
        Y1s = WrapAdd(Y1, WrapNeg(ObjectHeight));
    }
    if (Forward) {
        CurrentX = static_cast<float>(X0s);
        CurrentY = static_cast<float>(Y0s);
    } else {
        CurrentX = static_cast<float>(X1);
        CurrentY = static_cast<float>(Y1);
    }
}

void TSweepMover::Step() {
    const double s = StepSize;
    // Move, then the ping-pong turn, then the wrap test of the direction the step
    // began with: a step longer than the object can turn and jump at once.
    if (Forward) {
        if (Horizontal) {
            CurrentX = static_cast<float>(CurrentX + s);
            CurrentY = static_cast<float>(CurrentY + s * Slope);
            if (PingPong && CurrentX > X1s) Forward = false;
            if (CurrentX >= AreaWidth) {
                CurrentX = static_cast<float>(X0s);
                CurrentY = static_cast<float>(Y0s);
            }
        } else {
            CurrentY = static_cast<float>(CurrentY + s);
            CurrentX = static_cast<float>(CurrentX + s * Slope);
            if (PingPong && CurrentY > Y1s) Forward = false;
            if (CurrentY >= AreaHeight) {
                CurrentX = static_cast<float>(X0s);
                CurrentY = static_cast<float>(Y0s);
            }
        }
    } else {
        if (Horizontal) {
            CurrentX = static_cast<float>(CurrentX - s);
            CurrentY = static_cast<float>(CurrentY - s * Slope);
            if (PingPong && CurrentX < X0) Forward = true;
            if (CurrentX <= X0s) {
                CurrentX = static_cast<float>(X1);
                CurrentY = static_cast<float>(Y1);
            }
        } else {
            CurrentY = static_cast<float>(CurrentY - s);
            CurrentX = static_cast<float>(CurrentX - s * Slope);
            if (PingPong && CurrentY < Y0) Forward = true;
            if (CurrentY <= Y0s) {
                CurrentX = static_cast<float>(X1);
                CurrentY = static_cast<float>(Y1);
            }
        }
    }
    X = TruncToInt(CurrentX);
    Y = TruncToInt(CurrentY);
}

}  // namespace saver
