#pragma once
// The table of pictures that the screen-sized transition component shows: the
// backgrounds in entries 0 to 99, the start-up image in entry 100. A background's
// picture is decoded shortly before its turn and released once it is neither on
// the screen nor next.
#include <array>
#include <cstdint>

#include "graphics/bitmap.h"

namespace saver {

struct BackgroundSlot {
    TBitmap Picture;         // as decoded (8 or 24 bits); empty when decoding failed
    bool Decoded = false;    // Picture holds the decode (or its failure)
    bool HasPlace = false;   // the index gave the picture's place in the file
    int32_t BlobOffset = 0;  // BgPointer
    int32_t BlobLength = 0;  // BgSize
    int32_t Speed = 0;       // ms between two frames of the transition
    int32_t Pause = 0;       // ms the picture stays after its transition
    int32_t Type = 0;        // transition type number, the package value plus 1
    int32_t PosX = 0;        // offset from the centred position, in units of 2 pixels
    int32_t PosY = 0;
    int32_t BlockWidth = 0;  // block size of the block fills
    int32_t BlockHeight = 0;
    uint32_t Color = 0;  // 0x00BBGGRR around the picture in full-screen mode
    bool FullScreen = false;
    bool Tiled = false;
    bool Moved = false;
    bool RowsStaggered = false;
    bool Fitted = false;  // scaled whole inside the screen, on its colour
    bool Filled = false;  // scaled to cover the screen, the overhang cut
    int32_t PanZoom = 0;  // BgPanZoom: the zoom in per cent plus 1000 times the drift
};

constexpr int kMaxBackgrounds = 100;
constexpr int kStartupSlot = 100;
using BackgroundSlots = std::array<BackgroundSlot, kMaxBackgrounds + 1>;

}  // namespace saver
