#pragma once
// Writes a 32-bit bitmap as an 8-bit RGB PNG file.
#include <string>

#include "graphics/bitmap.h"

namespace saver {

// Raises saver::Exception naming the file when it cannot be written.
void WritePng(const std::string& path, const TBitmap& bitmap);

}  // namespace saver
