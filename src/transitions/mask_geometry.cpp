#include "transitions/mask_geometry.h"

#include <cmath>

#include "transitions/frame_math.h"

namespace saver {

EllipseFrame EllipseFrameOf(int width, int height, int cx, int cy) {
    const long long w = width / 2, h = height / 2, quarter = width / 4;
    const TRect box = Rect(ClampCoord(w - cx), ClampCoord(h - cy), ClampCoord(w + cx), ClampCoord(h + cy));
    // Done when the box reaches a quarter of the width beyond the picture on every
    // side (the vertical test too uses the width's quarter): the ellipse then covers
    // the corners.
    return EllipseFrame{box, w - cx <= -quarter && h - cy <= -quarter};
}

int HandAngleNumber(SweepKind sweep, int cx) {
    const int even = cx / 2 * 2;
    switch (sweep) {
    case SweepKind::FromLeft:
        return even - 180;
    case SweepKind::FromTop:
        return even;
    case SweepKind::FromRight:
        return even + 180;
    case SweepKind::FromBottom:
        return even + 360;
    case SweepKind::Clock:
        return 2 * cx - 180;
    }
    return 0;
}

float HandAngle(int n) { return RoundToSingle(static_cast<double>(n) * 3.1415927 / 360.0); }

double HandRadius(int width, int height) {
    const double h = height / 2, w = width;
    return std::sqrt(h * h + w * w) + 10.0;
}

int SweepLimit(SweepKind sweep) { return sweep == SweepKind::Clock ? 359 : 360; }

SweepFrame SweepFrameOf(SweepKind sweep, int width, int height, int cx) {
    const int w = width / 2, h = height / 2;
    SweepFrame f;
    f.Last = cx >= SweepLimit(sweep);
    f.DrawsHand = !f.Last;
    // (ax, ay): the origin of the end point, which differs from the pivot itself for
    // the sweeps (the pivot lies one or two pixels outside the picture).
    int ax = 0, ay = 0;
    switch (sweep) {
    case SweepKind::FromLeft:
        f.PivotX = -1, f.PivotY = h, ax = 0, ay = h, f.SeedX = 0, f.SeedY = height - 1;
        break;
    case SweepKind::FromTop:
        f.PivotX = w, f.PivotY = -1, ax = w, ay = 0, f.SeedX = 0, f.SeedY = 0;
        break;
    case SweepKind::FromRight:
        f.PivotX = width + 1, f.PivotY = h, ax = width, ay = h, f.SeedX = width - 1, f.SeedY = 0;
        break;
    case SweepKind::FromBottom:
        f.PivotX = w, f.PivotY = height + 1, ax = w, ay = height, f.SeedX = width - 1, f.SeedY = height - 1;
        break;
    case SweepKind::Clock:
        f.HasFixedLine = true;
        f.FixedX0 = w, f.FixedY0 = -1, f.FixedX1 = w, f.FixedY1 = h;
        f.PivotX = w, f.PivotY = h - 1, ax = w, ay = h, f.SeedX = w - 1, f.SeedY = 0;
        break;
    }
    if (!f.DrawsHand) return f;
    const double r = HandRadius(width, height);
    const double theta = HandAngle(HandAngleNumber(sweep, cx));
    f.EndX = ClampCoord(TruncToInt(RoundToSingle(std::cos(theta) * r + ax)));
    f.EndY = ClampCoord(TruncToInt(RoundToSingle(std::sin(theta) * r + ay)));
    return f;
}

}  // namespace saver
