#pragma once
// The page's thumbnails: a prepared picture (a baseline JPEG) made small, decoded at
// an eighth, a quarter or half its size, so that a hundred camera photos show at
// once without the browser taking in every pixel of each.
#include <cstdint>
#include <vector>

namespace saver::studio {

// At least 320 x 240 of the picture when it is that large; empty for bytes that do
// not decode.
std::vector<uint8_t> Thumbnail(const std::vector<uint8_t>& jpeg);

}  // namespace saver::studio
