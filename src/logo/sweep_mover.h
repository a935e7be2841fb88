#pragma once
// Effect 5: the object sweeps along a slanted line across the area, wrapping
// round to its start or turning at the edges (ping-pong).

namespace saver {

struct TSweepMover {
    int StepSize = 1;  // pixels per tick along the main axis
    int X = 0;
    int Y = 0;
    int AreaWidth = 100;
    int AreaHeight = 100;
    int ObjectWidth = 0;
    int ObjectHeight = 0;
    bool Forward = true;
    bool PingPong = false;
    float CurrentY = 0.0f;
    float CurrentX = 0.0f;
    float Slope = 0.0f;
    int X0 = 0;  // the line's ends
    int Y0 = 0;
    int X1 = 0;
    int Y1 = 0;
    int X0s = 0;  // the ends moved back by the object's size along the main axis
    int Y0s = 0;
    int X1s = 0;
    int Y1s = 0;
    bool Horizontal = true;

    // Lays the line out from the area, the object size and the current Horizontal
    // and Forward flags: a and b are the heights at the left and right edges
    // (horizontal), or the offsets at the top and bottom edges (vertical).
    void SetLine(int a, int b);
    void Step();
};

}  // namespace saver
