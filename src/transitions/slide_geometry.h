#pragma once
// Where the sliding, stretching, pushing and zooming transitions draw one frame, for
// the counters that the frame is drawn with, and whether that frame is the last. All
// positions are in area coordinates, the picture's position already included.
#include "graphics/geometry.h"

namespace saver {

// What a frame's geometry is computed from.
struct MoveGeometry {
    int AreaWidth = 0;  // the area: Width, Height
    int AreaHeight = 0;
    int Width = 0;  // the picture: PictureWidth, PictureHeight
    int Height = 0;
    int PosX = 0;
    int PosY = 0;
};

enum class Edge { Left, Right, Top, Bottom };

// Slide-ins: Picture placed at (X, Y).
struct Placement {
    int X = 0;
    int Y = 0;
    bool Last = false;
};

// Types 17 to 20, the picture coming in from an edge of the area. counter is CountX
// for the left and right edges, CountY for the top and bottom ones.
Placement SlideInFrame(Edge from, const MoveGeometry& g, int counter);

// Stretches and zoom: all of Picture stretched into Rect.
struct StretchFrame {
    TRect Rect;
    bool Last = false;
};

// Types 21 to 24, the picture unfolding from one of its own edges (counter as above).
StretchFrame StretchFrameOf(Edge from, const MoveGeometry& g, int counter);

// Pushes: Base placed at (BaseX, BaseY), then Composed at (ComposedX, ComposedY).
struct PushFrame {
    int BaseX = 0;
    int BaseY = 0;
    int ComposedX = 0;
    int ComposedY = 0;
    bool Last = false;
};

// Types 25 to 28, the old area pushed out toward an edge (PushRight toward the right
// edge); counter as above.
PushFrame PushFrameOf(Edge toward, const MoveGeometry& g, int counter);

// Half the height of the zoom's rectangle for CountY cy: (H / W) * cy with H and W in
// single precision, rounded to single precision. W must not be 0.
float ZoomHalfHeight(int width, int height, int cy);

// Type 33, the picture growing from its centre. A picture of width 0 has nothing to
// grow (and its height ratio would divide by zero): its first frame is empty and last.
StretchFrame ZoomFrame(const MoveGeometry& g, int cx, int cy);

}  // namespace saver
