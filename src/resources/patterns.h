#pragma once
// The engine's 8 x 8 black-and-white pattern bitmaps, found by resource name.
#include <cstdint>

namespace saver {

// The eight rows of the named pattern ("BRUSH0" to "BRUSH7"), one byte per row, the
// most significant bit the leftmost pixel, a set bit black; nullptr for another name.
const uint8_t* FindPatternResource(const char* name);

}  // namespace saver
