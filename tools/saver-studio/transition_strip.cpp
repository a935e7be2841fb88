#include "transition_strip.h"

#include <cstdio>
#include <filesystem>

#include "base/streams.h"
#include "graphics/blit.h"
#include "imaging/jpeg_decoder.h"
#include "png_file.h"
#include "transitions/bgeffect.h"
#include "transitions/effect_routines.h"

namespace saver::studio {

namespace fs = std::filesystem;

namespace {

// Every transition ends; this bounds the time a strip takes should one not.
constexpr int kMaxSteps = 100000;

}  // namespace

std::string StripLook::Key() const {
    char key[32];
    std::snprintf(key, sizeof key, "%d-%d-%06x", type, whole ? 1 : 0, unsigned(color & 0xFFFFFF));
    return key;
}

TBitmap TransitionStrip(const std::vector<uint8_t>& jpeg, const StripLook& look) {
    const int type = look.type;
    JpegSettings settings;
    settings.NumOfColors = TNumOfColors::TrueColor;
    settings.Wide = true;
    settings.BoxWidth = kStripFrameWidth;
    settings.BoxHeight = kStripFrameHeight;
    TBitmap picture;
    JpegDecoderState state;
    DecodeJpeg(jpeg.data(), jpeg.size(), settings, nullptr, picture, state);

    TBgEffect effect;
    effect.SetWidth(kStripFrameWidth);
    effect.SetHeight(kStripFrameHeight);
    Fill(effect.Base(), kStripBackground);
    effect.SetEffectType(type);
    // As the show sets its steps, for the block fills those of a small block.
    const int step = IsBlockFill(type) ? 8 : 4;
    effect.SetStepX(step);
    effect.SetStepY(step);
    effect.SetFullScreen(look.whole);
    effect.SetBgColor(look.color);
    effect.SetPosX((kStripFrameWidth - picture.Width()) / 2);
    effect.SetPosY((kStripFrameHeight - picture.Height()) / 2);
    effect.Source() = std::move(picture);

    // frames[0] is the background before the first step, frames[n] the last step's.
    std::vector<TBitmap> frames{effect.Held()};
    for (bool more = true; more && int(frames.size()) <= kMaxSteps;) {
        more = effect.Step();
        frames.push_back(effect.Output());
    }
    const size_t last = frames.size() - 1;
    TBitmap strip(kStripFrameWidth * kStripFrames, kStripFrameHeight);
    for (int i = 0; i < kStripFrames; ++i) {
        const size_t at = (last * size_t(i) + (kStripFrames - 1) / 2) / (kStripFrames - 1);
        Draw(strip, i * kStripFrameWidth, 0, frames[at]);
    }
    return strip;
}

std::vector<uint8_t> TransitionStrips::Png(const std::string& file, const StripLook& look,
                                           const std::function<std::vector<uint8_t>()>& picture) {
    std::string name = file;
    for (char& c : name)
        if (c == '/') c = '-';
    const fs::path path = fs::u8path(folder_) / fs::u8path(name + "-" + look.Key() + ".png");
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        const TBitmap strip = TransitionStrip(picture(), look);
        fs::create_directories(fs::u8path(folder_));
        // Written whole under another name first: a strip is there complete or not at all.
        const fs::path part = path.string() + ".part";
        WritePng(part.u8string(), strip);
        fs::rename(part, path);
    }
    return ReadWholeFile(path.u8string());
}

}  // namespace saver::studio
