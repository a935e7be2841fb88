#pragma once
// Which parts of the desk a saver run covers black: everything that some monitor
// shows and the saver form does not. The form stays on the primary monitor; the
// other monitors would otherwise go on showing the desktop.
#include <vector>

#include "graphics/geometry.h"

namespace saver {

struct MonitorArea {
    TRect Bounds;  // in the desk's coordinates (on Windows the primary's top-left is 0, 0)
    bool Primary = false;
};

// Where a full-screen run shows: the show on one monitor, sized to it, and black over
// what the others show beside it.
struct FullScreenLayout {
    TRect Show;                 // empty when no monitor has an area
    std::vector<TRect> Covers;  // CoverRects of the monitors around Show
};

// The show's monitor is the one flagged primary, else the one whose top-left is 0, 0,
// else the first; a monitor without area is never chosen.
FullScreenLayout LayOutFullScreen(const std::vector<MonitorArea>& monitors);

// The monitor that a window is on: the one that holds most of it (the first of
// equals), else, for a window on none, the monitor of a full-screen run. Empty when
// no monitor has an area.
TRect MonitorOf(const std::vector<MonitorArea>& monitors, const TRect& window);

// The rectangles to cover: each monitor less the form's rectangle, cut into at most
// four pieces (above, below, left, right), in the monitors' order, each rectangle
// once. A cover never overlaps the form, so a monitor that mirrors part of the
// primary does not hide the show.
std::vector<TRect> CoverRects(const std::vector<MonitorArea>& monitors, const TRect& form);

// True when the list names a primary monitor whose rectangle is not the form's:
// the show was sized for another screen. An empty list (the system could not say)
// changes nothing.
bool PrimaryChanged(const std::vector<MonitorArea>& monitors, const TRect& form);

}  // namespace saver
