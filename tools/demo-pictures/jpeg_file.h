#pragma once
#include <string>

#include "canvas.h"

namespace saver::demo {

// Writes the canvas as a baseline JPEG file; false when the file cannot be written.
bool WriteJpeg(const Canvas& canvas, const std::string& path, int quality);

}  // namespace saver::demo
