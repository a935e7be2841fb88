#include "packaging/layout.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "package/package_keys.h"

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

using keys::Group;
using keys::Key;
using Numbers = std::vector<std::string>;

std::string N(size_t n) { return std::to_string(n); }

// The settings keys of group in their order, for the item that numbers name.
void SetAll(PackageWriter& writer, Group group, const Values& values, const Numbers& numbers) {
    for (const Key* key : keys::SettingsOf(group))
        if (!key->optional || values.count(key->Field()))
            writer.Set(keys::FillPattern(key->pattern, numbers), values.at(key->Field()));
}

void SetNamed(PackageWriter& writer, const Values& values, std::initializer_list<const Key*> names) {
    for (const Key* key : names) writer.Set(key->Name(), values.at(key->Field()));
}

void AddBlob(PackageWriter& writer, const Key& blob, const Numbers& numbers, std::vector<uint8_t> bytes) {
    writer.AddBlob(keys::FillPattern(blob.pattern, numbers), keys::FillPattern(blob.lengthPattern, numbers),
                   std::move(bytes));
}

void AddIndexEntries(SaverDescription& saver, PackageWriter& writer) {
    // Without a picture the dialog still finds its two keys, describing an empty blob.
    AddBlob(writer, keys::ConfigPointer, {},
            saver.configPicture ? std::move(saver.configPicture->bytes) : std::vector<uint8_t>());
    if (saver.startupPicture) AddBlob(writer, keys::StartUpPointer, {}, std::move(saver.startupPicture->bytes));
    for (size_t n = 0; n < saver.logos.size(); ++n) {
        for (size_t i = 0; i < saver.logos[n].pictures.size(); ++i) {
            LogoPicture& picture = saver.logos[n].pictures[i];
            AddBlob(writer, keys::Image, {N(i), N(n)}, std::move(picture.picture.bytes));
            if (picture.mask) AddBlob(writer, keys::Mask, {N(i), N(n)}, std::move(picture.mask->bytes));
        }
    }
    for (size_t n = 0; n < saver.backgrounds.size(); ++n)
        AddBlob(writer, keys::BgPointer, {N(n)}, std::move(saver.backgrounds[n].picture.bytes));
    for (size_t i = 0; i < saver.audio.size(); ++i)
        AddBlob(writer, keys::AudioPointer, {N(i)}, std::move(saver.audio[i].file.bytes));
    if (saver.video) AddBlob(writer, keys::VideoPointer, {}, std::move(saver.video->file.bytes));
}

void AddSettings(const SaverDescription& saver, PackageWriter& writer) {
    const Values& globals = saver.globals;
    Groups groups(writer);
    SetNamed(groups.Next(), globals, {&keys::Version});
    SetNamed(groups.Next(), globals, {&keys::NoneScr, &keys::VideoScr, &keys::ImageScr});
    groups.Next().Set(keys::NumberOfLogos.Name(), static_cast<int>(saver.logos.size()));
    for (size_t n = 0; n < saver.logos.size(); ++n) {
        const Logo& logo = saver.logos[n];
        SetAll(groups.Next(), Group::Logo, logo.values, {N(n)});
        for (size_t i = 0; i < logo.pictures.size(); ++i)
            SetAll(groups.Next(), Group::Picture, logo.pictures[i].values, {N(i), N(n)});
    }
    groups.Next();  // the empty group between the logos and the backgrounds
    if (saver.backgrounds.empty()) SetNamed(groups.Next(), globals, {&keys::BgEnabled});
    for (size_t n = 0; n < saver.backgrounds.size(); ++n) {
        PackageWriter& group = groups.Next();
        if (n == 0) SetNamed(group, globals, {&keys::BgEnabled});
        SetAll(group, Group::Background, saver.backgrounds[n].values, {N(n)});
    }
    groups.Next().Set(keys::BgImgCount.Name(), static_cast<int>(saver.backgrounds.size()));

    PackageWriter& options = groups.Next();
    SetNamed(
        options, saver.startup,
        {&keys::StartUpFile, &keys::StartUpDisplayTime, &keys::StartUpTransitionSpeed, &keys::StartUpTransitionType});
    SetNamed(options, globals, {&keys::ShowGeneral});
    SetNamed(options, saver.startup, {&keys::StartUpImage, &keys::StartUpChange});
    SetNamed(options, globals, {&keys::AllowBgFullScreen, &keys::Quality});

    SetNamed(groups.Next(), globals, {&keys::AudioEnabled});
    writer.Set(keys::AudioNo.Name(), static_cast<int>(saver.audio.size()));
    for (size_t i = 0; i < saver.audio.size(); ++i) SetAll(groups.Next(), Group::Track, saver.audio[i].values, {N(i)});
    if (saver.video) SetAll(groups.Next(), Group::Video, saver.video->values, {});

    SetNamed(groups.Next(), saver.dialog,
             {&keys::ConfigBitmap, &keys::Text1, &keys::Text2, &keys::Text3, &keys::Text4, &keys::TextUnderBitmap});
}

}  // namespace

void LayOut(SaverDescription saver, PackageWriter& writer) {
    AddIndexEntries(saver, writer);
    AddSettings(saver, writer);
}

}  // namespace saver::packaging
