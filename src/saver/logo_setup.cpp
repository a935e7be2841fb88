#include "saver/logo_setup.h"

#include <algorithm>
#include <string>

#include "base/streams.h"
#include "base/string_list.h"
#include "transitions/bgeffect.h"

namespace saver {
namespace {

// "BigWidthLogo" n; "Image" i "Logo" n.
std::string LogoKey(const char* stem, int n) { return stem + std::to_string(n); }
std::string PictureKey(const char* stem, int i, int n) {
    return stem + std::to_string(i) + "Logo" + std::to_string(n);
}

// The per-logo keys in their order. Option6 and Option7 must be integers although
// nothing uses them; Option13 is a flag that nothing uses.
void ReadLogoKeys(TLogo& logo, const PackageReader& reader, int n) {
    const TStringList& s = reader.PackageSettings;
    logo.BigWidth = IntegerOf(s, LogoKey("BigWidthLogo", n));
    logo.BigHeight = IntegerOf(s, LogoKey("BigHeightLogo", n));
    logo.ImageCount = std::clamp(IntegerOf(s, LogoKey("NumberLogo", n)), 0, kMaxLogoPictures);
    logo.Option1 = IntegerOf(s, LogoKey("Option1Logo", n));
    logo.Option2 = IntegerOf(s, LogoKey("Option2Logo", n));
    logo.Option3 = IntegerOf(s, LogoKey("Option3Logo", n));
    logo.Option4 = IntegerOf(s, LogoKey("Option4Logo", n));
    logo.Option5 = IntegerOf(s, LogoKey("Option5Logo", n));
    IntegerOf(s, LogoKey("Option6Logo", n));
    IntegerOf(s, LogoKey("Option7Logo", n));
    logo.Option8 = IntegerOf(s, LogoKey("Option8Logo", n));
    logo.Effect = IntegerOf(s, LogoKey("EffectLogo", n));
    logo.Option10 = reader.IsTrue(LogoKey("Option10Logo", n));
    logo.Option11 = reader.IsTrue(LogoKey("Option11Logo", n));
    logo.Option12 = reader.IsTrue(LogoKey("Option12Logo", n));
    logo.LogoMaskEnabled = reader.IsTrue(LogoKey("LogoMaskEnabled", n));
}

// The per-picture keys in their order; "ImageVid" i "Logo" n is a flag nothing uses.
void ReadPictureKeys(TLogo& logo, const PackageReader& reader, int i, int n) {
    const TStringList& s = reader.PackageSettings;
    logo.MaskEnabled[i] = reader.IsTrue(PictureKey("MaskEnabled", i, n));
    logo.TransitionType[i] = TransitionTypeOf(IntegerOf(s, PictureKey("TransitionType", i, n)));
    logo.TransitionSpeed[i] = IntegerOf(s, PictureKey("TransitionSpeed", i, n));
    logo.DisplayTime[i] = IntegerOf(s, PictureKey("DisplayTime", i, n));
    logo.LogoWidth[i] = IntegerOf(s, PictureKey("LogoWidth", i, n));
    logo.LogoHeight[i] = IntegerOf(s, PictureKey("LogoHeight", i, n));
}

// The picture whose blob the two index keys name, decoded through jpeg; the result
// lasts until the next decode. buffer holds exactly the blob. An empty blob gives an
// empty picture, not the one decoded before.
const TBitmap& Decode(PackageReader& reader, TMemoryStream& buffer, TJPEGImage& jpeg,
                      const std::string& offsetKey, const std::string& sizeKey) {
    static const TBitmap kNoPicture;
    buffer.Clear();  // keeps its memory for the next picture
    reader.CopyBlob(offsetKey, sizeKey, buffer);
    if (buffer.Size() == 0) return kNoPicture;
    jpeg.LoadFromData(&buffer);
    return jpeg.Picture.Bitmap;
}

}  // namespace

void InitializeLogos(LogoTable& table, PackageReader& reader, UserOverrides& overrides, TJPEGImage& jpeg,
                     EventLoop& loop, int areaWidth, int areaHeight) {
    table.Clear();
    TMemoryStream buffer;
    table.NumberOfLogos = std::clamp(IntegerOf(reader.PackageSettings, "NumberOfLogos"), 0, kMaxLogos);
    for (int n = 0; n < table.NumberOfLogos; ++n) {
        table.Entries[n] = std::make_unique<TLogo>(loop);
        TLogo& logo = *table.Entries[n];
        logo.AreaWidth = static_cast<float>(areaWidth);
        logo.AreaHeight = static_cast<float>(areaHeight);
        ReadLogoKeys(logo, reader, n);

        const LogoOverride user = overrides.Logo(n, {logo.Option3, logo.Option4, logo.Option8});
        logo.Option3 = user.Option3;
        logo.Option4 = user.Option4;
        logo.Option8 = user.Option8;

        if (logo.ImageCount < 1) continue;
        for (int i = 0; i < logo.ImageCount; ++i) ReadPictureKeys(logo, reader, i, n);
        for (int i = 0; i < logo.ImageCount; ++i)
            logo.PrepareImage(
                Decode(reader, buffer, jpeg, PictureKey("Image", i, n), PictureKey("SizeImage", i, n)), i);
        if (logo.LogoMaskEnabled)
            for (int i = 0; i < logo.ImageCount; ++i)
                if (logo.MaskEnabled[i])
                    logo.PrepareMask(
                        Decode(reader, buffer, jpeg, PictureKey("Mask", i, n), PictureKey("SizeMask", i, n)), i);
        logo.Start();
    }
}

}  // namespace saver
