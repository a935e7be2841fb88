#include "logo/motion.h"

#include "logo/motion_numbers.h"

namespace saver {

void TMotion::SetArea(int w, int h) {
    Bounce.AreaWidth = w;
    Bounce.AreaHeight = h;
    Orbit.AreaWidth = w;
    Orbit.AreaHeight = h;
    Orbit.CentreX = w / 2;
    Orbit.CentreY = h / 2;
    Figure.AreaWidth = w;
    Figure.AreaHeight = h;
    Figure.CentreX = w / 2;
    Figure.CentreY = h / 2;
    Sweep.AreaWidth = w;
    Sweep.AreaHeight = h;
    Drop.Span = static_cast<float>(w);
    Drop.Floor = h;
    Drop.DropHeight = h;
}

void TMotion::SetObjectSize(int w, int h) {
    Bounce.ObjectWidth = w;
    Bounce.ObjectHeight = h;
    Orbit.ObjectWidth = w;
    Orbit.ObjectHeight = h;
    Figure.ObjectWidth = w;
    Figure.ObjectHeight = h;
    Drop.ObjectWidth = w;
    Drop.ObjectHeight = h;
    Sweep.ObjectWidth = w;
    Sweep.ObjectHeight = h;
}

void TMotion::SetOrigin(int x, int y) {
    Orbit.RadiusX = x;
    Orbit.CurrentRadiusX = static_cast<float>(x);
    Orbit.RadiusY = y;
    Orbit.CurrentRadiusY = static_cast<float>(y);
    Figure.AmplitudeX = x;
    Figure.AmplitudeY = y;
}

void TMotion::SetSpeeds(float a, float b, float c) {
    Bounce.DX = TruncToInt((Bounce.DX >= 0 ? 1.0 : -1.0) * a);
    Bounce.DY = TruncToInt((Bounce.DY >= 0 ? 1.0 : -1.0) * b);
    Orbit.StepSize = TruncToInt(a);
    Orbit.Turns = TruncToInt(b);
    Orbit.Counter = 0;
    Drop.Count = TruncToInt(a);
    Drop.Decay = b;
    Figure.FrequencyY = a;
    Figure.FrequencyX = b;
    Figure.StepSize = TruncToInt(c);
    Sweep.StepSize = TruncToInt(a);
    Line.StepSize = TruncToInt(a);
}

void TMotion::SetOptionSpeeds(int a, int b, int c) {
    float fa = static_cast<float>(a);
    float fb = static_cast<float>(b);
    if (Effect == 4) {
        fa = static_cast<float>(double(fa) * 0.1);
        fb = static_cast<float>(double(fb) * 0.1);
    } else if (Effect == 3) {
        fb = static_cast<float>(double(fb) * 0.1);
    }
    SetSpeeds(fa, fb, static_cast<float>(c));
}

void TMotion::SetFlags(bool f1, bool f2, bool f3) {
    Orbit.Spiral = f1;
    Drop.Rightward = f1;
    Sweep.Forward = f1;
    Sweep.PingPong = f2;
    Sweep.Horizontal = f3;
}

void TMotion::Step() {
    switch (Effect) {
    case 1:
        Bounce.Step();
        X = Bounce.X;
        Y = Bounce.Y;
        break;
    case 2:
        Orbit.Step();
        X = Orbit.X;
        Y = Orbit.Y;
        break;
    case 3:
        Drop.Step();
        X = Drop.X;
        Y = Drop.Y;
        break;
    case 4:
        Figure.Step();
        X = Figure.X;
        Y = Figure.Y;
        break;
    case 5:
        Sweep.Step();
        X = Sweep.X;
        Y = Sweep.Y;
        break;
    case 6:
        Line.Step();
        X = Line.X;
        Y = Line.Y;
        break;
    default:
        break;
    }
}

}  // namespace saver
