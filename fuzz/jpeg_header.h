#pragma once
// The size that a JPEG's header claims, read by libjpeg without decoding.
#include <cstddef>
#include <cstdint>

namespace saver::fuzz {

// Width times height from the frame header; 0 when libjpeg reads no header.
uint64_t ClaimedPixels(const uint8_t* data, size_t size);

// Pictures from 4 to 64 megapixels are legal and decoded, but take seconds and
// hundreds of megabytes each: the targets leave inputs with them out. Larger ones
// stay in, as the decoder refuses them after the header.
constexpr uint64_t kSlowPictureMin = uint64_t{1} << 22;
constexpr uint64_t kSlowPictureMax = uint64_t{1} << 26;

}  // namespace saver::fuzz
