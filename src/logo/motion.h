#pragma once
// Moves a rectangle (a logo's frame or the video window) inside an area by one of
// the motion effects 1 to 6. Every set-up value goes to each mover that uses it,
// whatever the chosen effect; a step advances only the chosen mover and publishes
// its top-left corner, relative to the area, unclamped.
#include "logo/bounce_mover.h"
#include "logo/drop_mover.h"
#include "logo/line_mover.h"
#include "logo/lissajous_mover.h"
#include "logo/orbit_mover.h"
#include "logo/sweep_mover.h"

namespace saver {

class TMotion {
public:
    int X = 0;  // the published position
    int Y = 0;
    TBounceMover Bounce;     // effect 1
    TOrbitMover Orbit;       // effect 2
    TLissajousMover Figure;  // effect 4
    TDropMover Drop;         // effect 3
    TSweepMover Sweep;       // effect 5
    TLineMover Line;         // effect 6
    int Effect = 0;

    void SetArea(int w, int h);
    void SetObjectSize(int w, int h);
    void SetEffect(int n) { Effect = n; }
    // Orbit radii and figure amplitudes.
    void SetOrigin(int x, int y);
    // Bounce: steps (their signs kept); orbit: step and spiral turns; drop: count
    // and decay; figure: vertical and horizontal frequency and step; sweep and
    // line: step.
    void SetSpeeds(float a, float b, float c);
    // The speeds as a saver gives them: the figure's two frequencies and the drop's
    // decay in tenths. Takes the effect set before.
    void SetOptionSpeeds(int a, int b, int c);
    // Orbit: spiral; drop: rightward; sweep: forward, ping-pong, horizontal.
    void SetFlags(bool f1, bool f2, bool f3);
    // Lays the sweep line out with the flags as they stand now.
    void SetSweepLine(int a, int b) { Sweep.SetLine(a, b); }
    // Effects 1 to 6 advance one tick and publish; any other changes nothing.
    void Step();
};

}  // namespace saver
