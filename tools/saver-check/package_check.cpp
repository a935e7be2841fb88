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

namespace saver::check {

namespace {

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

// Digits from pos on; their end, or pos when there are none.
size_t Digits(const std::string& text, size_t pos) {
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    return pos;
}

// The pairs of index keys that describe a blob. A key is its stem followed by the
// item's numbers: none, one ("BgPointer3"), or picture and logo ("Image2Logo0").
enum class Numbers { None, One, PictureOfLogo };

struct Pair {
    const char* offsetStem;
    const char* sizeStem;
    Numbers numbers;
    bool picture;
};

const Pair kPairs[] = {
    {"ConfigPointer", "ConfigSize", Numbers::None, true},
    {"StartUpPointer", "StartUpSize", Numbers::None, true},
    {"Image", "SizeImage", Numbers::PictureOfLogo, true},
    {"Mask", "SizeMask", Numbers::PictureOfLogo, true},
    {"BgPointer", "BgSize", Numbers::One, true},
    {"AudioPointer", "AudioCount", Numbers::One, false},
    {"VideoPointer", "VideoCount", Numbers::None, false},
};

// When key is stem followed by the numbers, the numbers part as written ("2Logo0").
bool Match(const std::string& key, const char* stem, Numbers numbers, std::string& suffix) {
    const std::string k = Lower(key), s = Lower(stem);
    if (k.compare(0, s.size(), s) != 0) return false;
    const size_t start = s.size();
    size_t end = start;
    switch (numbers) {
    case Numbers::None:
        break;
    case Numbers::One:
        end = Digits(k, start);
        if (end == start) return false;
        break;
    case Numbers::PictureOfLogo: {
        const size_t picture = Digits(k, start);
        if (picture == start || k.compare(picture, 4, "logo") != 0) return false;
        end = Digits(k, picture + 4);
        if (end == picture + 4) return false;
        break;
    }
    }
    if (end != k.size()) return false;
    suffix = key.substr(start);
    return true;
}

// The suffix in the engine's own spelling: "2Logo0" whatever the letter case.
std::string Canonical(const std::string& suffix, Numbers numbers) {
    if (numbers != Numbers::PictureOfLogo) return suffix;
    const size_t picture = Digits(suffix, 0);
    return suffix.substr(0, picture) + "Logo" + suffix.substr(picture + 4);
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
        const bool pointerOk = Int(index, "index", "DataPointer", dataPointer);
        if (!openError.empty() && pointerOk) Add(openError);
        if (pointerOk && (dataPointer < 0 || dataPointer > fileSize_))
            Add("DataPointer " + std::to_string(dataPointer) + " lies outside the file (" + std::to_string(fileSize_) +
                " bytes)");
        CheckBlobs();
        if (!openError.empty()) return problems_;

        // What every saver run reads.
        int audioNo = 0, bgCount = 0, unused = 0;
        if (Int(settings, "settings", "AudioNo", audioNo) && audioNo < 0)
            Add("AudioNo is " + std::to_string(audioNo) + "; a count cannot be negative");
        if (Int(settings, "settings", "BgImgCount", bgCount) && (bgCount < 0 || bgCount > 100))
            Add("BgImgCount is " + std::to_string(bgCount) + "; a saver holds 0 to 100 backgrounds");
        if (reader_.IsNotFalse("StartUpImage")) {
            NeedBlob("StartUpPointer");
            for (const char* key : {"StartUpTransitionSpeed", "StartUpDisplayTime", "StartUpTransitionType"})
                Int(settings, "settings", key, unused);
        }
        // What the configuration dialog reads in every run.
        NeedBlob("ConfigPointer");
        int logoCount = 0;
        const bool logoCountOk = Int(settings, "settings", "NumberOfLogos", logoCount);
        if (logoCountOk && (logoCount < 0 || logoCount > 11))
            Add("NumberOfLogos is " + std::to_string(logoCount) + "; a saver holds 0 to 11 logos");

        if (reader_.IsTrue("BgEnabled")) CheckBackgrounds(std::clamp(bgCount, 0, 100));
        if (reader_.IsTrue("ImageScr") && logoCountOk) CheckLogos(std::clamp(logoCount, 0, 11));
        if (reader_.IsTrue("AudioEnabled")) CheckAudio(std::max(audioNo, 0));
        if (reader_.IsTrue("VideoScr")) CheckVideo();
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

    void Ints(const std::string& suffix, std::initializer_list<const char*> stems) {
        int unused = 0;
        for (const char* stem : stems) Int(reader_.PackageSettings, "settings", stem + suffix, unused);
    }

    void NeedBlob(const std::string& offsetKey) {
        if (!HasKey(reader_.PackageIndex, offsetKey)) Add("index key " + offsetKey + " is missing");
    }

    // A stored transition is the type number minus one; the types are 1 to 39.
    void Transition(const std::string& key) {
        int stored = 0;
        if (Int(reader_.PackageSettings, "settings", key, stored) && (stored < 0 || stored > 38))
            Add(key + " is " + std::to_string(stored) + ": transition type " + std::to_string(int64_t(stored) + 1) +
                " is not one of 1 to 39, so the show stops there");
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
                if (Lower(entry.offsetKey) != "configpointer") Add(what + ": the picture is empty");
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
                decoder_.LoadFromData(&data);
            } catch (const Exception& e) {
                Add(what + ": the picture does not decode (" + e.Message() + ")");
            }
        }
        // A size key whose offset key is missing.
        for (const auto& line : index.Lines()) {
            const std::string key = KeyOf(line);
            for (const Pair& pair : kPairs) {
                std::string suffix;
                if (Match(key, pair.sizeStem, pair.numbers, suffix) && !sizeKeys.count(Lower(key))) {
                    Add("index key " + key + " has no " + pair.offsetStem + Canonical(suffix, pair.numbers));
                    sizeKeys.insert(Lower(key));
                }
            }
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
            const std::string s = std::to_string(n);
            Ints(s, {"BgImgSpeed", "BgImgTrnTime", "BgPosX", "BgPosY", "BgBlockX", "BgBlockY", "BgColorR", "BgColorG",
                     "BgColorB"});
            Transition("BgTranstype" + s);
            NeedBlob("BgPointer" + s);
        }
    }

    void CheckLogos(int count) {
        for (int n = 0; n < count; ++n) {
            const std::string s = std::to_string(n);
            Ints(s, {"BigWidthLogo", "BigHeightLogo", "Option1Logo", "Option2Logo", "Option3Logo", "Option4Logo",
                     "Option5Logo", "Option6Logo", "Option7Logo", "Option8Logo", "EffectLogo"});
            int pictures = 0;
            if (!Int(reader_.PackageSettings, "settings", "NumberLogo" + s, pictures)) continue;
            if (pictures < 0 || pictures > 11)
                Add("NumberLogo" + s + " is " + std::to_string(pictures) + "; a logo holds 0 to 11 pictures");
            const bool masks = reader_.IsTrue("LogoMaskEnabled" + s);
            for (int i = 0; i < std::clamp(pictures, 0, 11); ++i) {
                const std::string p = std::to_string(i) + "Logo" + s;
                Ints(p, {"TransitionSpeed", "DisplayTime", "LogoWidth", "LogoHeight"});
                Transition("TransitionType" + p);
                NeedBlob("Image" + p);
                if (masks && reader_.IsTrue("MaskEnabled" + p)) NeedBlob("Mask" + p);
            }
        }
    }

    void CheckAudio(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string s = std::to_string(i);
            Ints(s, {"TimeBetweenTracks"});
            NeedBlob("AudioPointer" + s);
            // The extracted track is named by the last four characters of this name,
            // and the player picks its device by the extension they give.
            const std::string name = Value(reader_.PackageSettings, "AudioFile" + s);
            const std::string last = name.size() >= 4 ? name.substr(name.size() - 4) : name;
            const size_t dot = last.rfind('.');
            if (dot == std::string::npos || dot + 1 == last.size())
                Add("AudioFile" + s + " '" + name + "' ends in no file extension, so the track cannot be played");
        }
    }

    void CheckVideo() {
        Ints("", {"VidEffect", "VidOption1", "VidOption2", "VidOption3", "VidOption4", "VidOption5", "VidOption6",
                  "VidOption7", "VidOption8", "VidHSize", "VidVSize", "VidPosX", "VidPosY"});
        NeedBlob("VideoPointer");
    }

    PackageReader& reader_;
    int64_t fileSize_;
    std::vector<std::string> problems_;
};

}  // namespace

std::vector<BlobEntry> BlobEntries(const TStringList& index) {
    std::vector<BlobEntry> entries;
    std::set<std::string> seen;
    for (const auto& line : index.Lines()) {
        const std::string key = KeyOf(line);
        for (const Pair& pair : kPairs) {
            std::string suffix;
            if (!Match(key, pair.offsetStem, pair.numbers, suffix) || !seen.insert(Lower(key)).second) continue;
            BlobEntry entry;
            entry.offsetKey = key;
            entry.sizeKey = pair.sizeStem + Canonical(suffix, pair.numbers);
            entry.offsetText = Value(index, key);
            entry.sizeText = Value(index, entry.sizeKey);
            entry.picture = pair.picture;
            entries.push_back(std::move(entry));
            break;
        }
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

std::vector<std::string> Problems(PackageReader& reader, int64_t fileSize, const std::string& openError) {
    return Checker(reader, fileSize).Run(openError);
}

}  // namespace saver::check
