#include "support/logo_package.h"

#include <string>

#include "support/jpeg_fixture.h"

namespace saver::test {
namespace {

std::string L(const std::string& stem, int n) { return stem + std::to_string(n); }
std::string P(const std::string& stem, int i, int n) { return stem + std::to_string(i) + "Logo" + std::to_string(n); }

TBitmap Solid(int w, int h, Pixel color) {
    TBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.Row32(y)[x] = color;
    return b;
}

}  // namespace

void AddLogos(PackageWriter& pkg, const std::vector<LogoCase>& logos) {
    pkg.Set("ImageScr", true);
    pkg.Set("NumberOfLogos", static_cast<int>(logos.size()));
    for (size_t k = 0; k < logos.size(); ++k) {
        const LogoCase& c = logos[k];
        const int n = static_cast<int>(k);
        pkg.Set(L("BigWidthLogo", n), c.bigW);
        pkg.Set(L("BigHeightLogo", n), c.bigH);
        pkg.Set(L("NumberLogo", n), static_cast<int>(c.pictures.size()));
        const int options[] = {c.o1, c.o2, c.o3, c.o4, 0, 0, 0, c.tick};
        for (int o = 1; o <= 8; ++o) pkg.Set(L("Option" + std::to_string(o) + "Logo", n), options[o - 1]);
        pkg.Set(L("EffectLogo", n), c.effect);
        pkg.Set(L("Option10Logo", n), c.o10);
        pkg.Set(L("Option11Logo", n), false);
        pkg.Set(L("Option12Logo", n), c.o12);
        pkg.Set(L("Option13Logo", n), false);
        pkg.Set(L("LogoMaskEnabled", n), c.masks);
        const int w = c.bigW - 8, h = c.bigH - 6;
        TBitmap mask(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) mask.Row32(y)[x] = x < w / 2 ? 0 : 0xFFFFFF;
        for (size_t j = 0; j < c.pictures.size(); ++j) {
            const LogoCase::Picture& p = c.pictures[j];
            const int i = static_cast<int>(j);
            pkg.Set(P("MaskEnabled", i, n), c.masks);
            pkg.Set(P("ImageVid", i, n), false);
            pkg.Set(P("TransitionType", i, n), p.type - 1);
            pkg.Set(P("TransitionSpeed", i, n), p.speed);
            pkg.Set(P("DisplayTime", i, n), p.display);
            pkg.Set(P("LogoWidth", i, n), w);
            pkg.Set(P("LogoHeight", i, n), h);
            pkg.AddBlob(P("Image", i, n), P("SizeImage", i, n),
                        EncodeJpeg(Solid(w, h, p.color), JpegOptions().Quality(95)));
            if (c.masks) pkg.AddBlob(P("Mask", i, n), P("SizeMask", i, n), EncodeJpeg(mask));
        }
        pkg.Separator();
    }
}

}  // namespace saver::test
