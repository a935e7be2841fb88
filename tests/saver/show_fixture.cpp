/*
 * Builds a saver package in memory, setting by setting, and plays it in virtual time. The
 * constructor puts in the version and the settings for no sound, the Add methods append to the
 * shared pkg, and Show writes pkg to disk before it starts the run, so a setting has to be in pkg
 * by then. Near compares what came out of lossy JPEG pictures with the colour that went in.
 */
#include "saver/show_fixture.h"

#include <cstdlib>

#include "base/wav_header.h"
#include "graphics/blit.h"
#include "package/package_keys.h"

namespace saver::test {

std::vector<uint8_t> SolidJpeg(int width, int height, Pixel color) {
    TBitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.Row32(y)[x] = color;
    return EncodeJpeg(picture, JpegOptions().Quality(95));
}

// At 8000 one-byte samples a second a millisecond takes 8 bytes, so 500 ms are 4000; 128 is the
// zero level of unsigned 8-bit PCM.
std::vector<uint8_t> SilentWav(int ms) {
    return PcmWavFile(1, 8000, 8, std::vector<uint8_t>(static_cast<size_t>(ms) * 8, 128));
}

bool Near(Pixel p, Pixel color, int tolerance) {
    // Shifts 0, 8 and 16 pick blue, green and red; the top byte is never compared.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((p >> shift) & 0xFF);
        const int b = static_cast<int>((color >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

ShowRun::ShowRun() {
    pkg.Set("Version", "3.0");
    pkg.Set("AudioEnabled", false);
    pkg.Set("AudioNo", 0);
}

void ShowRun::AddStartup(const std::vector<uint8_t>& jpeg, int displayTime, int type, int speed) {
    pkg.AddBlob("StartUpPointer", "StartUpSize", jpeg);
    pkg.Set("StartUpDisplayTime", displayTime);
    pkg.Set("StartUpTransitionSpeed", speed);
    // The package counts types from one lower: type 0 is stored as -1.
    pkg.Set("StartUpTransitionType", type - 1);
    pkg.Set("StartUpImage", true);
}

void ShowRun::AddBackgrounds(const std::vector<BackgroundCase>& backgrounds, bool enabled) {
    pkg.Set("BgEnabled", enabled);
    for (size_t n = 0; n < backgrounds.size(); ++n) {
        const BackgroundCase& b = backgrounds[n];
        const std::string i = std::to_string(n);
        pkg.AddBlob("BgPointer" + i, "BgSize" + i, b.jpeg);
        pkg.Set("BgImgSpeed" + i, b.speed);
        pkg.Set("BgImgTrnTime" + i, b.pause);
        pkg.Set("BgTranstype" + i, b.type - 1);
        pkg.Set("BgPosX" + i, b.posX);
        pkg.Set("BgPosY" + i, b.posY);
        pkg.Set("BgBlockX" + i, b.blockX);
        pkg.Set("BgBlockY" + i, b.blockY);
        pkg.Set("BgColorR" + i, b.r);
        pkg.Set("BgColorG" + i, b.g);
        pkg.Set("BgColorB" + i, b.b);
        pkg.Set("UseFullScreen" + i, b.fullScreen);
        pkg.Set("BgTiled" + i, b.tiled);
        pkg.Set("BgMoved" + i, b.moved);
        pkg.Set("BgHV" + i, b.hv);
        if (b.fitted) pkg.Set(keys::BgFitted.Name(static_cast<int>(n)), true);
        if (b.filled) pkg.Set(keys::BgFilled.Name(static_cast<int>(n)), true);
        if (!b.panZoom.empty()) pkg.Set("BgPanZoom" + i, b.panZoom);
        pkg.Separator();
    }
    pkg.Set("BgImgCount", static_cast<int>(backgrounds.size()));
}

void ShowRun::Show(int width, int height, int colorCount) {
    saverPath = dir.File("Test.scr");
    pkg.WriteFile(saverPath);
    // A plain Show would find only this class's method, which hides the base's.
    HeadlessSaverRun::Show(saverPath, width, height, colorCount);
}

}  // namespace saver::test
