#include "packaging/layout.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace saver::packaging {

namespace {

// Settings groups: each group after the first starts with a separator line, so an
// empty group is two separators in a row.
class Groups {
public:
    explicit Groups(PackageWriter& writer) : writer_(writer) {}

    PackageWriter& Next() {
        if (started_) writer_.Separator();
        started_ = true;
        return writer_;
    }

private:
    PackageWriter& writer_;
    bool started_ = false;
};

std::string N(size_t n) { return std::to_string(n); }

// The keys of table in its order: the field name followed by suffix.
void SetAll(PackageWriter& writer, const FieldTable& table, const Values& values, const std::string& suffix) {
    for (const Field& field : table) writer.Set(field.name + suffix, values.at(field.name));
}

void SetNamed(PackageWriter& writer, const Values& values, std::initializer_list<const char*> names) {
    for (const char* name : names) writer.Set(name, values.at(name));
}

void AddIndexEntries(SaverDescription& saver, PackageWriter& writer) {
    // Without a picture the dialog still finds its two keys, describing an empty blob.
    writer.AddBlob("ConfigPointer", "ConfigSize",
                   saver.configPicture ? std::move(saver.configPicture->bytes) : std::vector<uint8_t>());
    if (saver.startupPicture) writer.AddBlob("StartUpPointer", "StartUpSize", std::move(saver.startupPicture->bytes));
    for (size_t n = 0; n < saver.logos.size(); ++n) {
        for (size_t i = 0; i < saver.logos[n].pictures.size(); ++i) {
            LogoPicture& picture = saver.logos[n].pictures[i];
            const std::string key = N(i) + "Logo" + N(n);
            writer.AddBlob("Image" + key, "SizeImage" + key, std::move(picture.picture.bytes));
            if (picture.mask) writer.AddBlob("Mask" + key, "SizeMask" + key, std::move(picture.mask->bytes));
        }
    }
    for (size_t n = 0; n < saver.backgrounds.size(); ++n)
        writer.AddBlob("BgPointer" + N(n), "BgSize" + N(n), std::move(saver.backgrounds[n].picture.bytes));
    for (size_t i = 0; i < saver.audio.size(); ++i)
        writer.AddBlob("AudioPointer" + N(i), "AudioCount" + N(i), std::move(saver.audio[i].file.bytes));
    if (saver.video) writer.AddBlob("VideoPointer", "VideoCount", std::move(saver.video->file.bytes));
}

void AddSettings(const SaverDescription& saver, PackageWriter& writer) {
    const Values& globals = saver.globals;
    Groups groups(writer);
    SetNamed(groups.Next(), globals, {"Version"});
    SetNamed(groups.Next(), globals, {"NoneScr", "VideoScr", "ImageScr"});
    groups.Next().Set("NumberOfLogos", static_cast<int>(saver.logos.size()));
    for (size_t n = 0; n < saver.logos.size(); ++n) {
        const Logo& logo = saver.logos[n];
        SetAll(groups.Next(), kLogoFields, logo.values, N(n));
        for (size_t i = 0; i < logo.pictures.size(); ++i)
            SetAll(groups.Next(), kPictureFields, logo.pictures[i].values, N(i) + "Logo" + N(n));
    }
    groups.Next();  // the empty group between the logos and the backgrounds
    if (saver.backgrounds.empty()) SetNamed(groups.Next(), globals, {"BgEnabled"});
    for (size_t n = 0; n < saver.backgrounds.size(); ++n) {
        PackageWriter& group = groups.Next();
        if (n == 0) SetNamed(group, globals, {"BgEnabled"});
        SetAll(group, kBackgroundFields, saver.backgrounds[n].values, N(n));
    }
    groups.Next().Set("BgImgCount", static_cast<int>(saver.backgrounds.size()));

    PackageWriter& options = groups.Next();
    SetNamed(options, saver.startup,
             {"StartUpFile", "StartUpDisplayTime", "StartUpTransitionSpeed", "StartUpTransitionType"});
    SetNamed(options, globals, {"ShowGeneral"});
    SetNamed(options, saver.startup, {"StartUpImage", "StartUpChange"});
    SetNamed(options, globals, {"AllowBgFullScreen", "Quality"});

    SetNamed(groups.Next(), globals, {"AudioEnabled"});
    writer.Set("AudioNo", static_cast<int>(saver.audio.size()));
    for (size_t i = 0; i < saver.audio.size(); ++i) SetAll(groups.Next(), kTrackFields, saver.audio[i].values, N(i));
    if (saver.video) SetAll(groups.Next(), kVideoFields, saver.video->values, "");

    SetNamed(groups.Next(), saver.dialog, {"ConfigBitmap", "Text1", "Text2", "Text3", "Text4", "TextUnderBitmap"});
}

}  // namespace

void LayOut(SaverDescription saver, PackageWriter& writer) {
    AddIndexEntries(saver, writer);
    AddSettings(saver, writer);
}

}  // namespace saver::packaging
