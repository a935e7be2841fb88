#pragma once
// Effect 3: the object drops onto a floor and bounces across the area in ever
// lower bounces, then starts again from its start edge.

namespace saver {

struct TDropMover {
    int Floor = 300;      // the floor line
    float Span = 300.0f;  // the horizontal travel
    int ObjectHeight = 0;
    int ObjectWidth = 0;
    int DropHeight = 300;  // the first drop's height
    int Count = 4;         // the number of bounces
    float Decay = 2.0f;
    int X = 0;
    int Y = 0;
    bool Rightward = true;
    float RunX = 0.0f;
    float XStep = 0.0f;
    float AngleStep = 1.0f;
    int Bounces = 0;
    float Angle = 90.0f;  // degrees
    int Amplitude = 0;

    void Step();
};

}  // namespace saver
