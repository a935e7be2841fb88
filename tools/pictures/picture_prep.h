#pragma once
// Pictures made ready for the engine at packing time: upright by their EXIF
// orientation, 8-bit RGB or grey, optionally scaled down to a size, and written as a
// baseline JPEG. A JPEG that needs none of it is kept byte for byte.
#include <cstdint>
#include <string>
#include <vector>

#include "base/errors.h"

namespace saver::pictures {

// A picture that cannot be made ready; the message says why.
class EPictureError : public Exception {
public:
    using Exception::Exception;
};

// A picture with more pixels than the engine decodes, which a fit would scale down.
class EPictureTooLarge : public EPictureError {
public:
    using EPictureError::EPictureError;
};

// "WxH" scales a larger picture down to fit inside W x H; "WxH fill" scales it down
// until it covers W x H and keeps the middle W x H. Never up.
struct Fit {
    int width = 0;  // 0: no fit
    int height = 0;
    bool fill = false;
    bool Given() const { return width > 0; }
};

// False when text is neither "WxH" nor "WxH fill" with W and H from 1 to 16384.
bool ParseFit(const std::string& text, Fit& fit);

struct Prepared {
    bool changed = false;  // false: the bytes are the input's
    std::string what;      // what was done, for the author ("turned upright, 5640x3172 to 1920x1080")
};

// Makes bytes ready in place. Raises EPictureError for what no loader reads, for a
// picture cut short or damaged and for one the engine's decoder refuses;
// EPictureTooLarge, from the header alone, for one without a fit that has more pixels
// than the engine decodes.
Prepared PreparePicture(std::vector<uint8_t>& bytes, const Fit& fit);

// Checks a picture that is to be carried byte for byte (a saver's own picture, kept as
// it was): a JPEG that the engine's decoder reads whole, within the pixels it decodes.
// Raises EPictureError (EPictureTooLarge) with the reason otherwise.
void CheckAsItIs(const std::vector<uint8_t>& bytes);

}  // namespace saver::pictures
