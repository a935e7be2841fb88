#pragma once
// Effect 4: the object's centre draws a two-frequency figure about the area's
// centre.

namespace saver {

struct TLissajousMover {
    int AmplitudeX = 50;
    int AmplitudeY = 50;
    int X = 0;
    int Y = 0;
    int AreaWidth = 100;
    int AreaHeight = 100;
    int CentreX = 50;
    int CentreY = 50;
    int ObjectWidth = 0;
    int ObjectHeight = 0;
    int StepSize = 1;  // counter increment per tick
    float FrequencyY = 1.0f;
    float FrequencyX = 2.0f;
    int Counter = 0;
    float AngleX = 0.0f;  // radians
    float AngleY = 0.0f;

    void Step();
};

}  // namespace saver
