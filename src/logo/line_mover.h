#pragma once
// Effect 6: a straight run from the position towards a target, the direction
// normalised so that its larger component is +-1. Nothing gives it a target, so
// position and target are both (0, 0) and the object stays there.

namespace saver {

struct TLineMover {
    int StepSize = 2;
    int X = 0;
    int Y = 0;
    int TargetX = 0;
    int TargetY = 0;
    float CurrentX = 0.0f;
    float CurrentY = 0.0f;
    float DirX = 0.0f;
    float DirY = 0.0f;

    void Step();
};

}  // namespace saver
