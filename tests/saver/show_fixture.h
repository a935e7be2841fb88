#pragma once
// A saver run in virtual time: a package written by the package writer, played by the
// headless platform's saver run in a private folder.
#include <memory>
#include <string>
#include <vector>

#include "package/package_writer.h"
#include "ports/headless/headless_saver_run.h"
#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"

namespace saver::test {

// Colours that survive JPEG compression recognisably (0x00RRGGBB, as pixels).
constexpr Pixel kRed = 0xDC2828;
constexpr Pixel kGreen = 0x28C828;
constexpr Pixel kBlue = 0x2828DC;
constexpr Pixel kYellow = 0xE6E628;
constexpr Pixel kWhite = 0xF0F0F0;

// A JPEG of one colour.
std::vector<uint8_t> SolidJpeg(int width, int height, Pixel color);
// A silent PCM WAV file that plays for ms milliseconds.
std::vector<uint8_t> SilentWav(int ms);
// Whether a pixel is within a small distance of a colour, channel by channel.
bool Near(Pixel p, Pixel color, int tolerance = 20);

struct BackgroundCase {
    std::vector<uint8_t> jpeg;
    int type = 1;  // transition type number (the package stores it minus 1)
    int speed = 25;
    int pause = 1000;
    int posX = 0, posY = 0, blockX = 0, blockY = 0;
    int r = 0, g = 0, b = 0;
    bool fullScreen = false, tiled = false, moved = false, hv = false;
    bool fitted = false, filled = false;  // written only when true, as mksaver writes them
    std::string panZoom{};                // BgPanZoom's text; empty: the key left out
};

// The folders come before the run, so that they outlive it.
struct ShowFolders {
    TempDir dir;
    UserTempDir temp;
};

class ShowRun : private ShowFolders, public HeadlessSaverRun {
public:
    ShowRun();

    // Settings every run needs; tests add or leave out the rest.
    void AddStartup(const std::vector<uint8_t>& jpeg, int displayTime, int type = 0, int speed = 25);
    void NoStartup() { pkg.Set("StartUpImage", "false"); }
    void AddBackgrounds(const std::vector<BackgroundCase>& backgrounds, bool enabled = true);

    // Writes the package and shows the form at virtual time 0.
    void Show(int width = 64, int height = 48, int colorCount = -1);
    void At(Millis t) { loop.AdvanceTo(t); }
    const TBgEffect& Transition() const { return View().BgTransition(); }
    const TBitmap& Screen() const { return screen->Image(); }
    Pixel ScreenAt(int x, int y) const { return screen->Image().PixelAt(x, y); }
    Pixel OutputAt(int x, int y) const { return Transition().Output().PixelAt(x, y); }
    std::vector<std::string> Errors() const { return loop.ErrorsShown(); }
    // Files the run left in the user's temporary folder.
    std::string TempFiles() const { return TempDir::List(temp.Path()); }

    PackageWriter pkg;
    std::string saverPath;
};

}  // namespace saver::test
