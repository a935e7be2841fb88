#pragma once
// The shapes of the masked transitions for one frame: the ellipse's box, the hands of
// the sweeps and the clock, and their end tests. Picture coordinates.
#include "graphics/geometry.h"

namespace saver {

// Type 34, EllipseOut: the ellipse is inscribed in Box.
struct EllipseFrame {
    TRect Box;
    bool Last = false;
};
EllipseFrame EllipseFrameOf(int width, int height, int cx, int cy);

// Types 35 to 39.
enum class SweepKind { FromLeft, FromTop, FromRight, FromBottom, Clock };

// The hand's angle is n * pi / 360 radians: the sweeps turn from their start by cx / 2
// degrees (cx rounded down to an even number), the clock by cx degrees.
int HandAngleNumber(SweepKind sweep, int cx);

// n * 3.1415927 / 360, rounded to single precision.
float HandAngle(int n);

// sqrt(h * h + W * W) + 10 in double precision: long enough to reach past the picture
// from every pivot but the top and bottom ones of a tall picture.
double HandRadius(int width, int height);

// Counter value from which a frame draws no hand and finishes.
int SweepLimit(SweepKind sweep);

struct SweepFrame {
    bool DrawsHand = false;     // below the limit; otherwise the mask stays all white
    bool HasFixedLine = false;  // the clock's line from 12 o'clock down to the centre
    int FixedX0 = 0, FixedY0 = 0, FixedX1 = 0, FixedY1 = 0;
    int PivotX = 0, PivotY = 0;  // the hand, from the pivot toward the end point
    int EndX = 0, EndY = 0;
    int SeedX = 0, SeedY = 0;  // the fill starts here, in the part not yet swept
    bool Last = false;
};
SweepFrame SweepFrameOf(SweepKind sweep, int width, int height, int cx);

}  // namespace saver
