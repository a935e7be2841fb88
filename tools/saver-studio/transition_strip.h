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

// How the picture comes in.
struct StripLook {
    int type = 1;             // the transition, 1 to 39
    bool whole = true;        // over the whole screen, the picture on its colour
    uint32_t color = 0;       // the colour around the picture, 0x00BBGGRR
    std::string Key() const;  // a name part that tells looks apart
};

// The strip of jpeg (a prepared picture) coming in as look says, fitted whole into a
// frame and centred: the plain background first, the picture in place last, the
// frames between spread evenly over the transition's steps. Raises saver::Exception
// for a picture it cannot decode.
TBitmap TransitionStrip(const std::vector<uint8_t>& jpeg, const StripLook& look);

// Strips made once for each picture and type, kept as PNG files in a folder.
class TransitionStrips {
public:
    explicit TransitionStrips(std::string folder) : folder_(std::move(folder)) {}
    // The PNG of file's strip; picture gives file's prepared JPEG when the strip is not
    // made yet.
    std::vector<uint8_t> Png(const std::string& file, const StripLook& look,
                             const std::function<std::vector<uint8_t>()>& picture);

private:
    std::string folder_;
};

}  // namespace saver::studio
