#include "saver/logo_setup.h"

#include <algorithm>
#include <string>

#include "base/streams.h"
#include "base/string_list.h"
#include "package/package_keys.h"
#include "transitions/bgeffect.h"

namespace saver {
namespace {

// The per-logo keys in their order. Option6 and Option7 must be integers although
// nothing uses them; Option13 is a flag that nothing uses.
void ReadLogoKeys(TLogo& logo, const PackageReader& reader, int n) {
    const TStringList& s = reader.PackageSettings;
    logo.BigWidth = IntegerOf(s, keys::BigWidthLogo.Name(n));
    logo.BigHeight = IntegerOf(s, keys::BigHeightLogo.Name(n));
    logo.ImageCount = std::clamp(IntegerOf(s, keys::NumberLogo.Name(n)), 0, kMaxLogoPictures);
    logo.Option1 = IntegerOf(s, keys::Option1Logo.Name(n));
    logo.Option2 = IntegerOf(s, keys::Option2Logo.Name(n));
    logo.Option3 = IntegerOf(s, keys::Option3Logo.Name(n));
    logo.Option4 = IntegerOf(s, keys::Option4Logo.Name(n));
    logo.Option5 = IntegerOf(s, keys::Option5Logo.Name(n));
    IntegerOf(s, keys::Option6Logo.Name(n));
    IntegerOf(s, keys::Option7Logo.Name(n));
    logo.Option8 = IntegerOf(s, keys::Option8Logo.Name(n));
    logo.Effect = IntegerOf(s, keys::EffectLogo.Name(n));
    logo.Option10 = reader.IsTrue(keys::Option10Logo.Name(n));
    logo.Option11 = reader.IsTrue(keys::Option11Logo.Name(n));
    logo.Option12 = reader.IsTrue(keys::Option12Logo.Name(n));
    logo.LogoMaskEnabled = reader.IsTrue(keys::LogoMaskEnabled.Name(n));
}

// The per-picture keys in their order; ImageVid<i>Logo<n> is a flag nothing uses.
void ReadPictureKeys(TLogo& logo, const PackageReader& reader, int i, int n) {
    const TStringList& s = reader.PackageSettings;
    logo.MaskEnabled[i] = reader.IsTrue(keys::MaskEnabled.Name(i, n));
    logo.TransitionType[i] = TransitionTypeOf(IntegerOf(s, keys::TransitionType.Name(i, n)));
    logo.TransitionSpeed[i] = IntegerOf(s, keys::TransitionSpeed.Name(i, n));
    logo.DisplayTime[i] = IntegerOf(s, keys::DisplayTime.Name(i, n));
    logo.LogoWidth[i] = IntegerOf(s, keys::LogoWidth.Name(i, n));
    logo.LogoHeight[i] = IntegerOf(s, keys::LogoHeight.Name(i, n));
}

// Picture i of logo n from the blob pair, decoded through jpeg; the result
// lasts until the next decode. buffer holds exactly the blob. An empty blob gives an
// empty picture, not the one decoded before.
const TBitmap& Decode(PackageReader& reader, TMemoryStream& buffer, TJPEGImage& jpeg, const keys::Key& blob, int i,
                      int n) {
    static const TBitmap kNoPicture;
    buffer.Clear();  // keeps its memory for the next picture
    reader.CopyBlob(blob.Name(i, n), blob.LengthName(i, n), buffer);
    if (buffer.Size() == 0) return kNoPicture;
    jpeg.LoadFromData(&buffer);
    return jpeg.Picture.Bitmap;
}

}  // namespace

void InitializeLogos(LogoTable& table, PackageReader& reader, UserOverrides& overrides, TJPEGImage& jpeg,
                     EventLoop& loop, int areaWidth, int areaHeight) {
    table.Clear();
    TMemoryStream buffer;
    table.NumberOfLogos = std::clamp(IntegerOf(reader.PackageSettings, keys::NumberOfLogos.Name()), 0, kMaxLogos);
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
        for (int i = 0; i < logo.ImageCount; ++i) logo.PrepareImage(Decode(reader, buffer, jpeg, keys::Image, i, n), i);
        if (logo.LogoMaskEnabled)
            for (int i = 0; i < logo.ImageCount; ++i)
                if (logo.MaskEnabled[i]) logo.PrepareMask(Decode(reader, buffer, jpeg, keys::Mask, i, n), i);
        logo.Start();
    }
}

}  // namespace saver
