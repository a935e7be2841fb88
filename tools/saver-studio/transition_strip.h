#pragma once
// A transition's small moving preview: the engine's own transition bringing a picture
// in over a plain background, a few frames side by side in one PNG that the page
// plays as an animation beside the transition's choice.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/bitmap.h"

namespace saver::studio {

constexpr int kStripFrames = 12;
constexpr int kStripFrameWidth = 96;
constexpr int kStripFrameHeight = 54;
constexpr uint32_t kStripBackground = 0x808080;  // what the picture comes in over

// The strip of jpeg (a prepared picture) coming in by transition type (1 to 39),
// fitted whole into a frame and centred on black as the show places it full screen:
// the plain background first, the picture whole last, the frames between spread evenly
// over the transition's steps. Raises saver::Exception for a picture it cannot decode.
TBitmap TransitionStrip(const std::vector<uint8_t>& jpeg, int type);

// Strips made once for each picture and type, kept as PNG files in a folder.
class TransitionStrips {
public:
    explicit TransitionStrips(std::string folder) : folder_(std::move(folder)) {}
    // The PNG of file's strip for type; picture gives file's prepared JPEG when the
    // strip is not made yet.
    std::vector<uint8_t> Png(const std::string& file, int type, const std::function<std::vector<uint8_t>()>& picture);

private:
    std::string folder_;
};

}  // namespace saver::studio
