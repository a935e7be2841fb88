// Helper of config-run.sh, under Wine beside the dialog it looks at.
//   config_e2e make ENGINE OUT GENERAL  OUT := ENGINE + a package with backgrounds,
//                                       two logos, audio and a 400 x 100 picture;
//                                       "ShowGeneral" is GENERAL ("true" or "false")
//   config_e2e show ENGINE OUT          OUT := ENGINE + a package whose show is one
//                                       64 x 48 picture of colour (200, 40, 40)
//                                       placed in the middle of a black screen
//   config_e2e picture OUT.ppm          the package's picture as the dialog shows it
//   config_e2e monitor CORNERS OUT.ppm  the corners picture as the dialog shows it
//   config_e2e locate TITLE NAME        "X Y W H" of component NAME's client area on
//                                       the screen, in the dialog titled TITLE
//   config_e2e text TITLE NAME          the component's text
// Arguments and texts are UTF-8, whatever the code page. Exit code 0 when it did
// what was asked.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/streams.h"
#include "base/unicode.h"
#include "config/config_layout.h"
#include "config/scr_monitor.h"
#include "graphics/raster.h"
#include "imaging/jpg_img.h"
#include "package/package.h"
#include "package/package_writer.h"
#include "support/jpeg_fixture.h"

#include "ports/win32/config_window.h"
#include <windows.h>
#include <shellapi.h>
#undef FormatMessage

namespace {

using namespace saver;

int Scale(int pixels) {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return MulDiv(pixels, dpi > 0 ? dpi : 96, 96);
}

bool WritePpm(const std::string& path, const TBitmap& b) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", b.Width(), b.Height());
    std::vector<unsigned char> row(static_cast<size_t>(b.Width()) * 3);
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            const Pixel p = b.PixelAt(x, y);
            row[3 * x] = static_cast<unsigned char>(p >> 16);
            row[3 * x + 1] = static_cast<unsigned char>(p >> 8);
            row[3 * x + 2] = static_cast<unsigned char>(p);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    return std::fclose(f) == 0;
}

std::vector<uint8_t> Picture() { return test::EncodeJpeg(test::PhotoPattern(400, 100, 7)); }

int Make(const std::string& engine, const std::string& out, const std::string& general) {
    PackageWriter p(ReadWholeFile(engine));
    p.AddBlob("ConfigPointer", "ConfigSize", Picture());
    p.Set("Version", 3);
    p.Set("NumberOfLogos", 2);
    p.Set("BgEnabled", true);
    p.Set("AllowBgFullScreen", true);
    p.Set("ImageScr", true);
    p.Set("AudioEnabled", true);
    p.Set("ShowGeneral", general);
    p.Set("NumberLogo0", 1);
    p.Set("EffectLogo0", 1);
    p.Set("Option8Logo0", 300);
    p.Set("Option3Logo0", 4);
    p.Set("Option4Logo0", 6);
    p.Set("NumberLogo1", 2);
    p.Set("EffectLogo1", 3);
    p.Set("Option8Logo1", 10);
    p.Set("Option3Logo1", 2);
    p.Set("Option4Logo1", 2);
    p.Set("TextUnderBitmap", "A sea of blue");
    p.Set("Text1", "Aqua Screen Saver");
    p.Set("Text2", "Made for the tests");
    p.Set("Text3", "Third line");
    p.Set("Text4", "Fourth line");
    p.WriteFile(out);
    return 0;
}

int MakeShow(const std::string& engine, const std::string& out) {
    PackageWriter p(ReadWholeFile(engine));
    TBitmap red(64, 48);
    Fill(red, 0x002828C8);
    const std::vector<uint8_t> picture = test::EncodeJpeg(red);
    p.AddBlob("ConfigPointer", "ConfigSize", picture);
    p.AddBlob("BgPointer0", "BgSize0", picture);
    p.Set("AudioNo", 0);
    p.Set("StartUpImage", false);
    p.Set("NumberOfLogos", 0);
    p.Set("BgEnabled", true);
    p.Set("AllowBgFullScreen", true);
    p.Set("BgImgCount", 1);
    p.Set("BgImgSpeed0", 10);
    p.Set("BgImgTrnTime0", 60000);
    p.Set("BgTranstype0", 0);  // immediate
    for (const char* key : {"BgPosX0", "BgPosY0", "BgColorR0", "BgColorG0", "BgColorB0"}) p.Set(key, 0);
    p.Set("BgBlockX0", 8);
    p.Set("BgBlockY0", 8);
    p.WriteFile(out);
    return 0;
}

int ExpectedPicture(const std::string& out) {
    TJPEGImage image;
    TMemoryStream stream(Picture());
    image.LoadFromData(&stream);
    TBitmap shown(Scale(311), Scale(69));
    StretchDraw(shown, Rect(0, 0, shown.Width(), shown.Height()), image.Picture.Bitmap);
    return WritePpm(out, shown) ? 0 : 1;
}

int ExpectedMonitor(const std::string& corners, const std::string& out) {
    TScrMonitor monitor;
    monitor.SetCorners(corners);
    TBitmap canvas;
    monitor.Paint(canvas, GetSysColor(COLOR_BTNFACE));
    TBitmap shown(Scale(TScrMonitor::kWidth), Scale(TScrMonitor::kHeight));
    StretchDraw(shown, Rect(0, 0, shown.Width(), shown.Height()), canvas);
    return WritePpm(out, shown) ? 0 : 1;
}

struct Search {
    int id;
    HWND found;
};

BOOL CALLBACK FindChild(HWND window, LPARAM data) {
    auto* s = reinterpret_cast<Search*>(data);
    if (GetDlgCtrlID(window) == s->id) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND Component(const std::string& title, const std::string& name) {
    const HWND form = FindWindowW(L"SaverConfigForm", WideOf(title).c_str());
    if (!form) return nullptr;
    for (int i = 0; i < kConfigControlCount; ++i) {
        const auto id = static_cast<ConfigControl>(i);
        if (name != LayoutOf(id).Name) continue;
        if (id == ConfigControl::ConfigForm) return form;
        Search s{ConfigControlId(id), nullptr};
        EnumChildWindows(form, &FindChild, reinterpret_cast<LPARAM>(&s));
        return s.found;
    }
    return nullptr;
}

int Locate(const std::string& title, const std::string& name) {
    const HWND w = Component(title, name);
    if (!w) return 1;
    RECT r{};
    GetClientRect(w, &r);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, r.right, r.bottom);
    return 0;
}

int Text(const std::string& title, const std::string& name) {
    const HWND w = Component(title, name);
    if (!w) return 1;
    // The saver's name comes wide; the package's texts are in the code page, and the
    // system widens both alike.
    wchar_t text[512] = {};
    GetWindowTextW(w, text, 512);
    std::printf("%s\n", Utf8OfWide(text).c_str());
    return 0;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(Utf8OfWide(wide[i]));
    LocalFree(wide);
    std::vector<const char*> pointers;
    for (const std::string& a : arguments) pointers.push_back(a.c_str());
    const int argc = count;
    const char* const* argv = pointers.data();
    try {
        const std::string mode = argc > 1 ? argv[1] : "";
        if (mode == "make" && argc == 5) return Make(argv[2], argv[3], argv[4]);
        if (mode == "show" && argc == 4) return MakeShow(argv[2], argv[3]);
        if (mode == "picture" && argc == 3) return ExpectedPicture(argv[2]);
        if (mode == "monitor" && argc == 4) return ExpectedMonitor(argv[2], argv[3]);
        if (mode == "locate" && argc == 4) return Locate(argv[2], argv[3]);
        if (mode == "text" && argc == 4) return Text(argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "config_e2e: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: see the head of config_e2e.cpp\n");
    return 2;
}
