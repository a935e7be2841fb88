#include "saver-check/package_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <set>

#include "base/errors.h"
#include "base/integer.h"
#include "imaging/jpg_img.h"
#include "imaging/picture_settings.h"
#include "package/package_keys.h"
#include "saver/key_limits.h"
#include "media/media_check.h"
#include "pictures/jpeg_facts.h"

namespace saver::check {

namespace {

using keys::Key;

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string KeyOf(const std::string& line) {
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

bool HasKey(const TStringList& list, const std::string& key) {
    const std::string wanted = Lower(key);
    for (const auto& line : list.Lines()) {
        if (line.find('=') != std::string::npos && Lower(KeyOf(line)) == wanted) return true;
    }
    return false;
}

std::string Hex(const uint8_t* bytes, size_t size) {
    std::string out;
    char byte[4];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", bytes[i]);
        out += byte;
    }
    return out;
}

class Checker {
public:
    Checker(PackageReader& reader, int64_t fileSize) : reader_(reader), fileSize_(fileSize) {
        // The saver's decoder settings on a true-colour screen.
        UseLayoutPictureSettings(decoder_);
        decoder_.SetNumOfColors(TNumOfColors::TrueColor);
    }

    std::vector<std::string> Run(const std::string& openError) {
        const TStringList& index = reader_.PackageIndex;
        const TStringList& settings = reader_.PackageSettings;
        int dataPointer = 0;
        const std::string dataPointerKey = keys::DataPointer.Name();
        const bool pointerOk = Int(index, "index", dataPointerKey, dataPointer);
        if (!openError.empty() && pointerOk) Add(openError);
        if (pointerOk && (dataPointer < 0 || dataPointer > fileSize_))
            Add(dataPointerKey + " " + std::to_string(dataPointer) + " lies outside the file (" +
                std::to_string(fileSize_) + " bytes)");
        CheckBlobs();
        if (!openError.empty()) return problems_;

        // What every saver run reads.
        int audioNo = 0, bgCount = 0;
        if (Int(settings, "settings", keys::AudioNo.Name(), audioNo) && !Range(keys::AudioNo).Holds(audioNo))
            Add(keys::AudioNo.Name() + " is " + std::to_string(audioNo) + "; a count cannot be negative");
        if (Int(settings, "settings", keys::BgImgCount.Name(), bgCount) && !Range(keys::BgImgCount).Holds(bgCount))
            Add(keys::BgImgCount.Name() + " is " + std::to_string(bgCount) + "; a saver holds 0 to " +
                std::to_string(kMaxBackgrounds) + " backgrounds");
        if (reader_.IsNotFalse(keys::StartUpImage.Name())) {
            NeedBlob(keys::StartUpPointer.Name());
            Ints({}, {&keys::StartUpTransitionSpeed, &keys::StartUpDisplayTime, &keys::StartUpTransitionType});
        }
        // What the configuration dialog reads in every run.
        NeedBlob(keys::ConfigPointer.Name());
        int logoCount = 0;
        const bool logoCountOk = Int(settings, "settings", keys::NumberOfLogos.Name(), logoCount);
        if (logoCountOk && !Range(keys::NumberOfLogos).Holds(logoCount))
            Add(keys::NumberOfLogos.Name() + " is " + std::to_string(logoCount) + "; a saver holds 0 to " +
                std::to_string(kMaxLogos) + " logos");

        if (reader_.IsTrue(keys::BgEnabled.Name())) CheckBackgrounds(std::clamp(bgCount, 0, kMaxBackgrounds));
        if (reader_.IsTrue(keys::ImageScr.Name()) && logoCountOk) CheckLogos(std::clamp(logoCount, 0, kMaxLogos));
        if (reader_.IsTrue(keys::AudioEnabled.Name())) CheckAudio(std::max(audioNo, 0));
        if (reader_.IsTrue(keys::VideoScr.Name())) CheckVideo();
        return problems_;
    }

private:
    void Add(std::string problem) { problems_.push_back(std::move(problem)); }

    // The integer of key, or a problem naming the key and the conversion error.
    bool Int(const TStringList& list, const char* block, const std::string& key, int& value) {
        const std::string text = Value(list, key);
        if (TryStrToInt(text, value)) return true;
        Add(std::string(block) + " key " + key + ": " + FormatMessage(msg::InvalidInteger, text));
        return false;
    }

    static KeyRange Range(const Key& key) { return RangeOf(key.limit); }

    // The integer keys of one item, numbers as its keys take them.
    void Ints(const std::vector<std::string>& numbers, std::initializer_list<const Key*> rows) {
        int unused = 0;
        for (const Key* key : rows)
            Int(reader_.PackageSettings, "settings", keys::FillPattern(key->pattern, numbers), unused);
    }

    void NeedBlob(const std::string& offsetKey) {
        if (!HasKey(reader_.PackageIndex, offsetKey)) Add("index key " + offsetKey + " is missing");
    }

    // Optional: the engine holds a picture still without it, and with a value that is
    // no number or below 0.
    void PanZoom(const std::string& key) {
        if (!HasKey(reader_.PackageSettings, key)) return;
        int value = 0;
        if (!Int(reader_.PackageSettings, "settings", key, value)) return;
        if (value < 0) Add(key + " is " + std::to_string(value) + "; the engine holds the picture still below 0");
        else if (value % 1000 > 100)
            Add(key + " is " + std::to_string(value) + "; the engine zooms at most 100 per cent");
    }

    // A stored transition is the type number minus one.
    void Transition(const std::string& key) {
        int stored = 0;
        if (Int(reader_.PackageSettings, "settings", key, stored) &&
            !RangeOf(keys::Limit::TransitionType).Holds(stored))
            Add(key + " is " + std::to_string(stored) + ": transition type " + std::to_string(int64_t(stored) + 1) +
                " is not one of " + std::to_string(kFirstEffectType) + " to " + std::to_string(kLastEffectType) +
                ", so the show stops there");
    }

    void CheckBlobs() {
        const TStringList& index = reader_.PackageIndex;
        std::set<std::string> sizeKeys;
        for (const BlobEntry& entry : BlobEntries(index)) {
            sizeKeys.insert(Lower(entry.sizeKey));
            if (!HasKey(index, entry.sizeKey)) {
                Add("index key " + entry.offsetKey + " has no " + entry.sizeKey);
                continue;
            }
            int offset = 0, size = 0;
            const bool ok = Int(index, "index", entry.offsetKey, offset);
            if (!(Int(index, "index", entry.sizeKey, size) && ok)) continue;
            const std::string what = entry.offsetKey + "/" + entry.sizeKey;
            if (offset < 0 || size < 0 || int64_t(offset) + size > fileSize_) {
                Add(what + ": " + std::to_string(size) + " bytes at " + std::to_string(offset) +
                    " do not lie inside the file (" + std::to_string(fileSize_) + " bytes)");
                continue;
            }
            if (!entry.picture) continue;
            if (size == 0) {
                // A dialog without a picture still has its pair, describing an empty blob.
                if (entry.row != &keys::ConfigPointer) Add(what + ": the picture is empty");
                continue;
            }
            const std::vector<uint8_t> head = Head(offset, size);
            if (head.size() < 2 || head[0] != 0xFF || head[1] != 0xD8) {
                Add(what + ": not a JPEG picture (it starts " + Hex(head.data(), head.size()) + ")");
                continue;
            }
            // Decoded as the saver decodes it on a true-colour screen.
            TMemoryStream data;
            try {
                reader_.CopyBlob(offset, size, data);
                // The engine shows the pixels as stored, whatever the camera's tag says.
                const int orientation = pictures::ReadJpegFacts(data.Bytes()).orientation;
                if (orientation != 1)
                    warnings_.push_back(what + ": EXIF orientation " + std::to_string(orientation) +
                                        ": the engine shows the picture as stored, not turned upright");
                decoder_.LoadFromData(&data);
            } catch (const Exception& e) {
                Add(what + ": the picture does not decode (" + e.Message() + ")");
            }
        }
        // A size key whose offset key is missing.
        std::vector<std::string> numbers;
        for (const auto& line : index.Lines()) {
            const std::string key = KeyOf(line);
            const Key* row = keys::FindBlob(key, numbers, true);
            if (row && sizeKeys.insert(Lower(key)).second)
                Add("index key " + key + " has no " + keys::FillPattern(row->pattern, numbers));
        }
    }

    TJPEGImage decoder_;

    std::vector<uint8_t> Head(int offset, int size) {
        TMemoryStream head;
        try {
            reader_.CopyBlob(offset, std::min(size, 8), head);
        } catch (const Exception&) {
        }
        return head.Bytes();
    }

    void CheckBackgrounds(int count) {
        for (int n = 0; n < count; ++n) {
            Ints({std::to_string(n)},
                 {&keys::BgImgSpeed, &keys::BgImgTrnTime, &keys::BgPosX, &keys::BgPosY, &keys::BgBlockX,
                  &keys::BgBlockY, &keys::BgColorR, &keys::BgColorG, &keys::BgColorB});
            Transition(keys::BgTranstype.Name(n));
            PanZoom(keys::BgPanZoom.Name(n));
            NeedBlob(keys::BgPointer.Name(n));
            // Optional: without them the picture shows at its own size, as in savers made before them.
            const std::string fitted = keys::BgFitted.Name(n), filled = keys::BgFilled.Name(n);
            for (const std::string& key : {fitted, filled}) {
                const std::string value = Value(reader_.PackageSettings, key);
                if (HasKey(reader_.PackageSettings, key) && value != "true" && value != "false")
                    warnings_.push_back(key + " is '" + value +
                                        "': only the exact text true turns it on, so it is off");
            }
            if (reader_.IsTrue(fitted) && reader_.IsTrue(filled))
                warnings_.push_back(fitted + " and " + filled + " are both true: the picture is fitted, not filled");
        }
    }

    void CheckLogos(int count) {
        for (int n = 0; n < count; ++n) {
            Ints({std::to_string(n)}, {&keys::BigWidthLogo, &keys::BigHeightLogo, &keys::Option1Logo,
                                       &keys::Option2Logo, &keys::Option3Logo, &keys::Option4Logo, &keys::Option5Logo,
                                       &keys::Option6Logo, &keys::Option7Logo, &keys::Option8Logo, &keys::EffectLogo});
            int pictures = 0;
            const std::string countKey = keys::NumberLogo.Name(n);
            if (!Int(reader_.PackageSettings, "settings", countKey, pictures)) continue;
            if (!Range(keys::NumberLogo).Holds(pictures))
                Add(countKey + " is " + std::to_string(pictures) + "; a logo holds 0 to " +
                    std::to_string(kMaxLogoPictures) + " pictures");
            const bool masks = reader_.IsTrue(keys::LogoMaskEnabled.Name(n));
            for (int i = 0; i < std::clamp(pictures, 0, kMaxLogoPictures); ++i) {
                Ints({std::to_string(i), std::to_string(n)},
                     {&keys::TransitionSpeed, &keys::DisplayTime, &keys::LogoWidth, &keys::LogoHeight});
                Transition(keys::TransitionType.Name(i, n));
                NeedBlob(keys::Image.Name(i, n));
                if (masks && reader_.IsTrue(keys::MaskEnabled.Name(i, n))) NeedBlob(keys::Mask.Name(i, n));
            }
        }
    }

    void CheckAudio(int count) {
        for (int i = 0; i < count; ++i) {
            Ints({std::to_string(i)}, {&keys::TimeBetweenTracks});
            NeedBlob(keys::AudioPointer.Name(i));
            // The extracted track is named by the last four characters of this name,
            // and the player picks its device by the extension they give.
            const std::string nameKey = keys::AudioFile.Name(i);
            const std::string name = Value(reader_.PackageSettings, nameKey);
            const std::string last = name.size() >= 4 ? name.substr(name.size() - 4) : name;
            const size_t dot = last.rfind('.');
            if (dot == std::string::npos || dot + 1 == last.size())
                Add(nameKey + " '" + name + "' ends in no file extension, so the track cannot be played");
            else
                Medium(keys::AudioPointer.Name(i), keys::AudioPointer.LengthName(i),
                       [&](const std::vector<uint8_t>& b) { return media::CheckTrack(name, b.data(), b.size()); });
        }
    }

    void CheckVideo() {
        Ints({}, {&keys::VidEffect, &keys::VidOption1, &keys::VidOption2, &keys::VidOption3, &keys::VidOption4,
                  &keys::VidOption5, &keys::VidOption6, &keys::VidOption7, &keys::VidOption8, &keys::VidHSize,
                  &keys::VidVSize, &keys::VidPosX, &keys::VidPosY});
        NeedBlob(keys::VideoPointer.Name());
        Medium(keys::VideoPointer.Name(), keys::VideoPointer.LengthName(),
               [](const std::vector<uint8_t>& b) { return media::CheckVideo(b.data(), b.size()); });
    }

    // The media checks of mksaver on a blob that lies inside the file.
    template <typename Check>
    void Medium(const std::string& offsetKey, const std::string& sizeKey, Check check) {
        int offset = 0, size = 0;
        if (!TryStrToInt(Value(reader_.PackageIndex, offsetKey), offset) ||
            !TryStrToInt(Value(reader_.PackageIndex, sizeKey), size) || offset < 0 || size < 0 ||
            int64_t(offset) + size > fileSize_)
            return;  // reported with the blobs
        TMemoryStream data;
        try {
            reader_.CopyBlob(offset, size, data);
        } catch (const Exception&) {
            return;
        }
        const media::Findings findings = check(data.Bytes());
        const std::string what = offsetKey + "/" + sizeKey + ": ";
        for (const std::string& error : findings.errors) Add(what + error);
        for (const std::string& warning : findings.warnings) warnings_.push_back(what + warning);
    }

    PackageReader& reader_;
    int64_t fileSize_;
    std::vector<std::string> problems_;
    std::vector<std::string> warnings_;

public:
    std::vector<std::string> TakeWarnings() { return std::move(warnings_); }
};

}  // namespace

std::vector<BlobEntry> BlobEntries(const TStringList& index) {
    std::vector<BlobEntry> entries;
    std::set<std::string> seen;
    std::vector<std::string> numbers;
    for (const auto& line : index.Lines()) {
        const std::string key = KeyOf(line);
        const Key* row = keys::FindBlob(key, numbers);
        if (!row || !seen.insert(Lower(key)).second) continue;
        BlobEntry entry;
        entry.row = row;
        entry.offsetKey = key;
        entry.sizeKey = keys::FillPattern(row->lengthPattern, numbers);
        entry.offsetText = Value(index, key);
        entry.sizeText = Value(index, entry.sizeKey);
        entry.picture = row->kind == keys::Kind::Picture;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string KindOf(const uint8_t* b, size_t n) {
    auto starts = [&](const char* magic, size_t at = 0) {
        const size_t len = std::strlen(magic);
        return n >= at + len && std::memcmp(b + at, magic, len) == 0;
    };
    if (n == 0) return "empty";
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xD8) return "JPEG picture";
    if (starts("RIFF") && starts("WAVE", 8)) return "WAV sound";
    if (starts("RIFF") && starts("AVI ", 8)) return "AVI video";
    if (starts("RIFF") && starts("RMID", 8)) return "MIDI sequence (RIFF)";
    if (starts("MThd")) return "MIDI sequence";
    if (starts("ID3") || (n >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0)) return "MP3 sound";
    if (starts("OggS")) return "Ogg stream";
    if (starts("\x89PNG")) return "PNG picture";
    if (starts("GIF8")) return "GIF picture";
    if (starts("BM")) return "bitmap picture";
    if (starts("MZ")) return "Windows program";
    return "unknown (" + Hex(b, std::min<size_t>(n, 8)) + ")";
}

std::vector<std::string> Problems(PackageReader& reader, int64_t fileSize, const std::string& openError,
                                  std::vector<std::string>* warnings) {
    Checker checker(reader, fileSize);
    std::vector<std::string> problems = checker.Run(openError);
    if (warnings) *warnings = checker.TakeWarnings();
    return problems;
}

}  // namespace saver::check
