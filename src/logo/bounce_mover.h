#pragma once
// Effect 1: the object bounces off the area's edges.

namespace saver {

struct TBounceMover {
    int DX = 1;  // signed steps in pixels per tick
    int DY = 1;
    int X = 0;
    int Y = 0;
    int AreaWidth = 100;
    int AreaHeight = 100;
    int ObjectWidth = 0;
    int ObjectHeight = 0;

    void Step();
};

}  // namespace saver
