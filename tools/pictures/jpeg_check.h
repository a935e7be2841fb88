#pragma once
// Whether libjpeg reads a JPEG to its end without repairing anything. A file cut
// short or with flipped bits decodes with warnings ("Corrupt JPEG data: bad Huffman
// code"), which the engine refuses; a picture that mksaver scales would lose them in
// the new encoding and show grey where the damage was.
#include <cstdint>
#include <string>
#include <vector>

namespace saver::pictures {

struct JpegCheck {
    bool decodes = false;  // libjpeg read it to the end, perhaps with warnings
    int warnings = 0;
    std::string message;  // the fatal error, else the first warning; "" when clean
};

// Decodes at an eighth of the size: every coefficient is still read, so the damage
// shows, and the inverse transform is one value a block.
JpegCheck CheckJpegData(const std::vector<uint8_t>& bytes);

}  // namespace saver::pictures
