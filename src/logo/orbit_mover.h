#pragma once
// Effect 2: the object's centre runs round an ellipse about the area's centre,
// optionally spiralling inwards over a number of turns.

namespace saver {

struct TOrbitMover {
    bool Spiral = false;
    int X = 0;
    int Y = 0;
    int AreaWidth = 100;
    int AreaHeight = 100;
    int CentreX = 50;
    int CentreY = 50;
    int ObjectWidth = 0;
    int ObjectHeight = 0;
    int StepSize = 1;  // counter increment per tick, in half-degrees
    int RadiusX = 50;
    int RadiusY = 50;
    int Turns = 0;
    int Counter = 0;
    float Limit = 721.0f;
    float CurrentRadiusX = 0.0f;
    float CurrentRadiusY = 0.0f;
    float Angle = 0.0f;  // radians

    void Step();
};

}  // namespace saver
