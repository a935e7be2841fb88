/*
 * Makes a catalogue of saver files, nearly all damaged in one place, and states for each what the
 * run must show: error boxes, reports, pixels at given times and sound or video events. A Plan
 * holds a saver as parts; Show, Sound, Video and Logo return plans that play, and BrokenSavers
 * copies one, changes a setting, an index entry or a blob and has Build lay the bytes out behind
 * the engine. For cuts it shortens a finished file at places that Build reports in a Layout. A few
 * cases change nothing and serve as reference.
 */
#include "support/broken_savers.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/wav_header.h"
#include "package/package_writer.h"
#include "support/jpeg_fixture.h"

namespace saver::test {

namespace {

using Bytes = std::vector<uint8_t>;

// What reading an integer from a missing key or an empty value says; the quotes hold the text that
// was read, so they are empty here and hold two or 2x in other cases.
const std::string kNotInteger = "'' is not a valid integer value";

Bytes SolidPicture(int width, int height, Pixel color, const JpegOptions& options = JpegOptions().Quality(95)) {
    TBitmap picture(width, height);
    for (int y = 0; y < height; ++y) std::fill_n(picture.Row32(y), width, color);
    return EncodeJpeg(picture, options);
}

// 8 bytes a millisecond at 8000 samples a second, so 500 ms are 4000 bytes of the level 128, which
// is silence in unsigned 8-bit PCM. Such a file also serves as a picture that is no JPEG.
Bytes Silence(int ms) { return PcmWavFile(1, 8000, 8, Bytes(static_cast<size_t>(ms) * 8, 128)); }

// A saver described part by part, so that a case can change one part before it is
// laid out: a setting's value, an index entry's value, a blob's bytes; or leave
// a key out.
class Plan {
public:
    // Blobs are laid out in the order of these calls. The cuts depend on that order when they take
    // a point between two neighbours' offsets.
    void Blob(const std::string& offsetKey, const std::string& sizeKey, Bytes bytes) {
        blobs_.push_back({offsetKey, sizeKey, std::move(bytes)});
    }
    // Gives the stored bytes themselves, so that a case can replace or shorten them; Build then
    // writes the size they have by that time. The reference holds only until the next Blob call,
    // which may move the vector. An unknown key throws, so that a misspelt case fails instead of
    // testing an undamaged file.
    Bytes& BlobBytes(const std::string& offsetKey) {
        for (auto& b : blobs_)
            if (b.offsetKey == offsetKey) return b.bytes;
        throw std::logic_error("no blob " + offsetKey);
    }
    // A new key goes at the end; a known one keeps its place with the new value.
    void Set(const std::string& key, const std::string& value) {
        // The place in the list is the place in the settings block, so a changed value must not
        // move: AudioNo has to stay last for the cuts.
        for (auto& s : settings_) {
            if (s.first == key) {
                s.second = value;
                return;
            }
        }
        settings_.emplace_back(key, value);
    }
    // Without this overload a string literal would pick the bool one, since pointer to bool is a
    // standard conversion and ranks above the one to std::string; "3.0" would be stored as "true".
    void Set(const std::string& key, const char* value) { Set(key, std::string(value)); }
    void Set(const std::string& key, int value) { Set(key, std::to_string(value)); }
    void Set(const std::string& key, bool value) { Set(key, std::string(value ? "true" : "false")); }
    void Separator() { settings_.emplace_back(std::string(), std::string()); }
    // Only remembers the key; Build skips it in the index and in the settings alike. A dropped
    // index key takes away the entry, while the blob's bytes stay in the file.
    void Drop(const std::string& key) { dropped_.push_back(key); }
    // An index entry's value instead of the blob's true offset or length.
    void Index(const std::string& key, const std::string& value) { index_[key] = value; }

    // Where the parts of a built file lie.
    struct Layout {
        std::map<std::string, int64_t> offsets;  // by offset key
        int64_t indexEnd = 0;                    // the index text's end
        int64_t dataPointer = 0;
    };

    // Lays out the parts: blobs first, since their offsets go into the index, then the index
    // lines, then the settings. Index lines are gathered here and not left to the writer, so that
    // Index and Drop can act on each, DataPointer included. The layout, if asked for, gets the
    // true offsets and not the values that Index put in their place. The plan is unchanged and can
    // be built again.
    Bytes Build(const Bytes& engine, Layout* layout = nullptr) const {
        PackageWriter w(engine);
        std::vector<std::pair<std::string, std::string>> lines;
        for (const auto& b : blobs_) {
            const int64_t offset = w.AddBlob("", "", b.bytes);
            if (layout) layout->offsets[b.offsetKey] = offset;
            lines.emplace_back(b.offsetKey, std::to_string(offset));
            lines.emplace_back(b.sizeKey, std::to_string(b.bytes.size()));
        }
        // Taken after the last blob, because the settings block begins behind the blobs. As the
        // last index line it is also the one that a cut just before indexEnd damages.
        lines.emplace_back("DataPointer", std::to_string(w.DataPointer()));
        w.SetDataPointerKey("");
        for (const auto& [key, value] : lines) {
            if (Dropped(key)) continue;
            const auto changed = index_.find(key);
            w.AddIndex(key, changed != index_.end() ? changed->second : value);
        }
        for (const auto& [key, value] : settings_) {
            if (key.empty()) w.Separator();
            else if (!Dropped(key)) w.Set(key, value);
        }
        if (layout) {
            // indexEnd is counted from the text as written, with overrides and dropped lines
            // already applied, and does not take in the zero byte behind it.
            layout->indexEnd = layout::kIndexOffset + static_cast<int64_t>(w.IndexText().size());
            layout->dataPointer = w.DataPointer();
        }
        return w.Build();
    }

private:
    bool Dropped(const std::string& key) const {
        return std::find(dropped_.begin(), dropped_.end(), key) != dropped_.end();
    }
    struct BlobPart {
        std::string offsetKey, sizeKey;
        Bytes bytes;
    };
    std::vector<BlobPart> blobs_;
    std::vector<std::pair<std::string, std::string>> settings_;
    std::map<std::string, std::string> index_;
    std::vector<std::string> dropped_;
};

// Two backgrounds of 32 x 24, red placed at once and green wiped in from the left,
// 2000 ms each; optionally a white start-up image of 32 x 24 for 2000 ms; no sound.
//   without start-up: red from 0, green from about 2000 (wiped in by 2250), red
//                     again from about 4250, ...
//   with start-up:    black until 1000, white until 3000, red from 3000, green from
//                     about 5000, ...
Plan Show(bool startup) {
    Plan p;
    if (startup) p.Blob("StartUpPointer", "StartUpSize", SolidPicture(32, 24, kBrokenWhite));
    p.Blob("BgPointer0", "BgSize0", SolidPicture(32, 24, kBrokenRed));
    p.Blob("BgPointer1", "BgSize1", SolidPicture(32, 24, kBrokenGreen));
    p.Set("Version", "3.0");
    p.Set("NoneScr", true);
    p.Set("ImageScr", false);
    p.Set("VideoScr", false);
    p.Separator();
    for (int n = 0; n < 2; ++n) {
        const std::string i = std::to_string(n);
        if (n == 0) p.Set("BgEnabled", true);
        p.Set("BgImgSpeed" + i, 25);
        p.Set("BgImgTrnTime" + i, 2000);
        p.Set("BgTranstype" + i, n);  // types 1 and 2
        p.Set("BgPosX" + i, 0);
        p.Set("BgPosY" + i, 0);
        p.Set("BgBlockX" + i, 8);
        p.Set("BgBlockY" + i, 8);
        p.Set("BgColorR" + i, 0);
        p.Set("BgColorG" + i, 0);
        p.Set("BgColorB" + i, 0);
        p.Set("UseFullScreen" + i, false);
        p.Set("BgTiled" + i, false);
        p.Set("BgMoved" + i, false);
        p.Set("BgHV" + i, false);
        p.Separator();
    }
    p.Set("BgImgCount", 2);
    p.Set("StartUpImage", startup);
    if (startup) {
        p.Set("StartUpDisplayTime", 2000);
        p.Set("StartUpTransitionSpeed", 25);
        p.Set("StartUpTransitionType", -1);
    }
    p.Set("AudioEnabled", false);
    // Has to stay the last setting in this plan, since the cut cases below count on any loss at
    // the file's end taking it.
    p.Set("AudioNo", 0);
    return p;
}

// The show without start-up image and two tracks of 500 ms with a pause of 1 s.
Plan Sound() {
    Plan p = Show(false);
    p.Set("AudioEnabled", true);
    p.Set("AudioNo", 2);
    for (int n = 0; n < 2; ++n) {
        const std::string i = std::to_string(n);
        p.Blob("AudioPointer" + i, "AudioCount" + i, Silence(500));
        p.Set("AudioFile" + i, "track" + i + ".wav");
        p.Set("TimeBetweenTracks" + i, 1);
    }
    return p;
}

// The show without start-up image and a still video window of 20 x 10.
Plan Video() {
    Plan p = Show(false);
    p.Set("VideoScr", true);
    // Just the 12 bytes that head an AVI file, with no frames behind them; the headless device
    // goes by the name and plays it for 10 s.
    p.Blob("VideoPointer", "VideoCount", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '});
    p.Set("VidEffect", 0);
    for (int n = 1; n <= 8; ++n) p.Set("VidOption" + std::to_string(n), n == 8 ? 40 : 0);
    for (int n = 10; n <= 13; ++n) p.Set("VidOption" + std::to_string(n), false);
    p.Set("VidHSize", 20);
    p.Set("VidVSize", 10);
    p.Set("VidPosX", 0);
    p.Set("VidPosY", 0);
    return p;
}

// The show without start-up image and one still logo of 16 x 16 at the top-left
// corner: a blue picture, then a white one brought in by a wipe every 1000 ms.
Plan Logo() {
    // The logo's columns 0 to 15 and the centred background's columns 16 to 47 do not overlap, so
    // (8, 8) shows the logo alone and the screen's centre a background alone.
    Plan p = Show(false);
    p.Set("NoneScr", false);
    p.Set("ImageScr", true);
    p.Set("NumberOfLogos", 1);
    const struct {
        const char* key;
        const char* value;
    } keys[] = {{"BigWidthLogo0", "16"},    {"BigHeightLogo0", "16"},     {"NumberLogo0", "2"},
                {"Option1Logo0", "0"},      {"Option2Logo0", "0"},        {"Option3Logo0", "0"},
                {"Option4Logo0", "0"},      {"Option5Logo0", "0"},        {"Option6Logo0", "0"},
                {"Option7Logo0", "0"},      {"Option8Logo0", "50"},       {"EffectLogo0", "1"},
                {"Option10Logo0", "false"}, {"Option11Logo0", "false"},   {"Option12Logo0", "false"},
                {"Option13Logo0", "false"}, {"LogoMaskEnabled0", "false"}};
    for (const auto& k : keys) p.Set(k.key, k.value);
    for (int i = 0; i < 2; ++i) {
        const std::string at = std::to_string(i) + "Logo0";
        p.Set("MaskEnabled" + at, false);
        p.Set("ImageVid" + at, false);
        p.Set("TransitionType" + at, 1);  // a wipe from the left
        p.Set("TransitionSpeed" + at, 25);
        p.Set("DisplayTime" + at, 1000);
        p.Set("LogoWidth" + at, 16);
        p.Set("LogoHeight" + at, 16);
        p.Blob("Image" + at, "SizeImage" + at, SolidPicture(16, 16, i == 0 ? kBrokenBlue : kBrokenWhite));
    }
    return p;
}

// Screens of the two shows at their quiet moments.
const std::vector<ScreenProbe> kPlaysBoth = {
    {0, 32, 24, kBrokenRed}, {1900, 32, 24, kBrokenRed}, {3000, 32, 24, kBrokenGreen}, {4500, 32, 24, kBrokenRed}};
const std::vector<ScreenProbe> kPlaysBothAfterStartup = {
    {999, 32, 24, 0}, {2000, 32, 24, kBrokenWhite}, {4000, 32, 24, kBrokenRed}, {6500, 32, 24, kBrokenGreen}};
const std::vector<ScreenProbe> kBlack = {{0, 32, 24, 0}, {kBrokenRunMs, 32, 24, 0}};

// The JPEG's first marker of one of the given kinds: the offset of its 0xFF.
size_t MarkerAt(const Bytes& jpeg, std::initializer_list<uint8_t> kinds) {
    // Starts at 2 to pass over the SOI marker, and stops one short of the end because the byte
    // after 0xFF is read too. It looks at byte pairs in order and does not step from segment to
    // segment.
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && std::find(kinds.begin(), kinds.end(), jpeg[i + 1]) != kinds.end()) return i;
    throw std::logic_error("no such marker");
}

Bytes CutTo(Bytes bytes, size_t size) {
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

// Cut in the middle of the entropy-coded data of the scan.
Bytes CutInScan(const Bytes& jpeg) {
    // Half of what lies from the SOS marker to the end is kept: with the marker at 600 in 800
    // bytes, the cut is at 700. The headers stay whole, so the damage shows only in decoding.
    const size_t sos = MarkerAt(jpeg, {0xDA});
    return CutTo(jpeg, sos + (jpeg.size() - sos) / 2);
}

}  // namespace

// The good build comes first, since its Layout gives the places for the cuts and for pointers into
// blobs. The cases are independent: each is built from a plan of its own or cut from a copy of a
// finished file.
std::vector<BrokenSaver> BrokenSavers(const Bytes& engine) {
    std::vector<BrokenSaver> cases;
    const Plan show = Show(false);
    const Plan startup = Show(true);
    Plan::Layout at;
    const Bytes good = show.Build(engine, &at);
    const int64_t size = static_cast<int64_t>(good.size());
    const std::string past = std::to_string(size + 100);

    // errors are the boxes of a show that could not start, reports what a failure during the run
    // says; media lists events as time, number of the opening and what happened. The last two
    // arguments are left out where a case has nothing to say on them.
    auto add = [&](std::string name, std::string broken, std::string shows, Bytes file, std::vector<std::string> errors,
                   std::vector<std::string> reports, std::vector<ScreenProbe> probes, bool wine = false,
                   std::vector<std::string> media = {}) {
        cases.push_back(BrokenSaver{std::move(name), std::move(broken), std::move(shows), std::move(file),
                                    std::move(errors), std::move(reports), std::move(probes), std::move(media), wine});
    };
    // A change of the show without start-up image, of the one with it, of the sound.
    auto changed = [&](const Plan& base, auto&& change) {
        // Works on a copy, so a change never reaches the base plan or the next case.
        Plan p = base;
        change(p);
        return p.Build(engine);
    };

    // ---- cut short ----
    // A cut anywhere before the settings block's last line loses AudioNo, the first
    // setting the run reads, so the show stops at its first step.
    const std::string noAudioNo = "the error box says \"" + kNotInteger + "\" (AudioNo); the screen stays black";
    // Most places come from the good file's layout. indexEnd - 6 takes off the last 4 of
    // DataPointer's 6 digits and the CR LF, which leaves 63; size - 3 takes off the 0 and the CR
    // LF of AudioNo. A cut in the settings leaves DataPointer right, but the block's last line is
    // gone.
    const struct {
        const char* name;
        const char* where;
        int64_t at;
    } cuts[] = {
        {"cut-engine-only", "cut at the index block", layout::kIndexOffset},
        {"cut-in-index", "cut in the middle of the index text", (layout::kIndexOffset + at.indexEnd) / 2},
        {"cut-in-data-pointer", "cut inside the DataPointer line, leaving \"DataPointer=63\"", at.indexEnd - 6},
        {"cut-at-index-end", "cut behind the index text, before its zero byte", at.indexEnd},
        {"cut-at-blobs", "cut at the blob offset", layout::kBlobOffset},
        {"cut-in-blob-0", "cut in the middle of the first background", at.offsets["BgPointer1"] - 300},
        {"cut-at-blob-1", "cut where the second background begins", at.offsets["BgPointer1"]},
        {"cut-in-blob-1", "cut in the middle of the second background",
         (at.offsets["BgPointer1"] + at.dataPointer) / 2},
        {"cut-at-settings", "cut where the settings block begins", at.dataPointer},
        {"cut-in-settings", "cut in the middle of the settings block", (at.dataPointer + size) / 2},
        {"cut-in-audio-no", "cut inside the last line, leaving \"AudioNo=\"", size - 3},
    };
    for (const auto& c : cuts)
        add(c.name, c.where, noAudioNo, CutTo(good, static_cast<size_t>(c.at)), {kNotInteger}, {}, kBlack,
            std::string(c.name) == "cut-in-blob-1" || std::string(c.name) == "cut-engine-only");
    // The counterpart to the cut of 3 bytes: with 2 bytes less the value 0 is still there, and the
    // end of the file ends the line as well.
    add("cut-last-line-end", "the settings block's last line lost its CR LF",
        "plays both backgrounds: the last line still counts", CutTo(good, static_cast<size_t>(size - 2)), {}, {},
        kPlaysBoth);
    {
        // The start-up image is the first blob here, so the midpoint between its offset and that
        // of BgPointer0 lies inside it. It needs its own layout, because the offsets differ from
        // those of show.
        Plan::Layout s;
        const Bytes file = startup.Build(engine, &s);
        add("startup-cut-in-startup-image", "with a start-up image, cut in the middle of it", noAudioNo,
            CutTo(file, static_cast<size_t>((s.offsets["StartUpPointer"] + s.offsets["BgPointer0"]) / 2)),
            {kNotInteger}, {}, kBlack);
    }

    // ---- index entries ----
    add("bg-pointer-past-end", "BgPointer1 points past the end of the file",
        "plays the first background on and on; the second stays empty",
        changed(show, [&](Plan& p) { p.Index("BgPointer1", past); }), {}, {},
        {{0, 32, 24, kBrokenRed}, {3000, 32, 24, kBrokenRed}, {9000, 32, 24, kBrokenRed}}, true);
    // With slot 0 empty the screen is black until green comes at 2000. From about 4200 slot 0 has
    // its turn again and brings nothing, so green is still there at 5000.
    const std::vector<ScreenProbe> greenOnly = {
        {0, 32, 24, 0}, {3000, 32, 24, kBrokenGreen}, {5000, 32, 24, kBrokenGreen}};
    add("bg-size-past-end", "BgSize0 is 2147483647, past the end of the file",
        "the first background is empty (black), the second comes in and stays",
        changed(show, [&](Plan& p) { p.Index("BgSize0", "2147483647"); }), {}, {}, greenOnly);
    add("bg-pointer-negative", "BgPointer0 is -1", "the first background is empty, the second plays",
        changed(show, [&](Plan& p) { p.Index("BgPointer0", "-1"); }), {}, {}, greenOnly);
    add("bg-pointer-into-index", "BgPointer0 points at the index block (620000)",
        "the first background is empty (no picture there), the second plays",
        changed(show, [&](Plan& p) { p.Index("BgPointer0", "620000"); }), {}, {}, greenOnly);
    add("bg-pointer-inside-blob", "BgPointer1 points 100 bytes into the first background's blob",
        "no JPEG starts there: the second background stays empty, the first plays on",
        changed(show, [&](Plan& p) { p.Index("BgPointer1", std::to_string(at.offsets["BgPointer0"] + 100)); }), {}, {},
        {{0, 32, 24, kBrokenRed}, {3000, 32, 24, kBrokenRed}});
    add("bg-same-blob-twice", "both backgrounds' entries describe the same blob (overlapping entries)",
        "plays the red picture twice over",
        changed(show,
                [&](Plan& p) {
                    p.Index("BgPointer1", std::to_string(at.offsets["BgPointer0"]));
                    p.Index("BgSize1", std::to_string(at.offsets["BgPointer1"] - at.offsets["BgPointer0"]));
                }),
        {}, {}, {{0, 32, 24, kBrokenRed}, {3000, 32, 24, kBrokenRed}});
    add("index-hex-and-blanks", "index values written \"$9A2B0\"-style and with leading blanks",
        "plays both backgrounds: the integer rule takes both",
        changed(show,
                [&](Plan& p) {
                    char hex[16];
                    // A $ marks hexadecimal, as in Pascal: an offset of 630000 would be written
                    // $99CF0. The other pointer gets the leading blanks, so one file covers both
                    // forms.
                    std::snprintf(hex, sizeof hex, "$%llX", static_cast<unsigned long long>(at.offsets["BgPointer0"]));
                    p.Index("BgPointer0", hex);
                    p.Index("BgPointer1", "   " + std::to_string(at.offsets["BgPointer1"]));
                }),
        {}, {}, kPlaysBoth);
    add("index-size-trailing-blank", "BgSize1 is followed by a blank (not an integer)",
        "the second background stays empty, the first plays on",
        changed(show,
                [&](Plan& p) {
                    p.Index("BgSize1", std::to_string(at.offsets["BgPointer1"] - at.offsets["BgPointer0"]) + " ");
                }),
        {}, {}, {{0, 32, 24, kBrokenRed}, {3000, 32, 24, kBrokenRed}});
    add("startup-pointer-past-end", "StartUpPointer points past the end of the file",
        "the error box says \"Stream read error\"; the screen stays black",
        changed(startup, [&](Plan& p) { p.Index("StartUpPointer", past); }), {"Stream read error"}, {}, kBlack, true);
    // The start-up image keeps its time though it is empty: black until 3000, then red, so only
    // 2000 differs from the good show.
    const std::vector<ScreenProbe> blackStartup = {{2000, 32, 24, 0}, {4000, 32, 24, kBrokenRed}};
    add("startup-size-zero", "StartUpSize is 0",
        "nothing is copied: the start-up image is empty (black), then the show",
        changed(startup, [&](Plan& p) { p.Index("StartUpSize", "0"); }), {}, {}, blackStartup);
    add("startup-size-negative", "StartUpSize is -5", "as a size of 0",
        changed(startup, [&](Plan& p) { p.Index("StartUpSize", "-5"); }), {}, {}, blackStartup);

    // ---- counts ----
    add("bg-count-negative", "BgImgCount is -3", "no slide show: the screen stays black",
        changed(show, [](Plan& p) { p.Set("BgImgCount", -3); }), {}, {}, kBlack);
    add("bg-count-zero", "BgImgCount is 0", "no slide show: the screen stays black",
        changed(show, [](Plan& p) { p.Set("BgImgCount", 0); }), {}, {}, kBlack);
    // The count is first cut to 100, then slots 0 and 1 are read without trouble and slot 2 lacks
    // its keys. The error shows that the table's limit does not make up for missing settings.
    add("bg-count-huge", "BgImgCount is 1000000 with two backgrounds",
        "cut to the 100 slots; the third has no keys: the error box says \"" + kNotInteger + "\", black screen",
        changed(show, [](Plan& p) { p.Set("BgImgCount", 1000000); }), {kNotInteger}, {}, kBlack, true);
    add("bg-count-not-number", "BgImgCount is \"two\"", "the error box says \"'two' is not a valid integer value\"",
        changed(show, [](Plan& p) { p.Set("BgImgCount", "two"); }), {"'two' is not a valid integer value"}, {}, kBlack);
    add("audio-count-not-number", "AudioNo is \"2x\"", "the error box says \"'2x' is not a valid integer value\"",
        changed(show, [](Plan& p) { p.Set("AudioNo", "2x"); }), {"'2x' is not a valid integer value"}, {}, kBlack);
    // The number is beyond 2147483647, and it is refused with its text in the message and not
    // wrapped, unlike values in range that overflow later in a sum.
    add("audio-count-huge", "AudioNo is 99999999999, beyond 32 bits",
        "the error box says \"'99999999999' is not a valid integer value\"",
        changed(show, [](Plan& p) { p.Set("AudioNo", "99999999999"); }), {"'99999999999' is not a valid integer value"},
        {}, kBlack);

    // ---- required keys missing ----
    add("no-audio-no", "AudioNo is missing (no sound wanted)", noAudioNo,
        changed(show, [](Plan& p) { p.Drop("AudioNo"); }), {kNotInteger}, {}, kBlack);
    add("no-bg-img-count", "BgImgCount is missing", "the error box says \"" + kNotInteger + "\"; black screen",
        changed(show, [](Plan& p) { p.Drop("BgImgCount"); }), {kNotInteger}, {}, kBlack);
    add("no-bg-speed", "BgImgSpeed1 is missing", "the error box says \"" + kNotInteger + "\"; black screen",
        changed(show, [](Plan& p) { p.Drop("BgImgSpeed1"); }), {kNotInteger}, {}, kBlack);
    // A missing boolean is no error, unlike a missing number: the run goes on with the slide show
    // off.
    add("no-bg-enabled", "BgEnabled is missing", "no slide show: the screen stays black",
        changed(show, [](Plan& p) { p.Drop("BgEnabled"); }), {}, {}, kBlack);
    add("no-data-pointer", "the index has no DataPointer", "the error box says \"" + kNotInteger + "\"; black screen",
        changed(show, [](Plan& p) { p.Drop("DataPointer"); }), {kNotInteger}, {}, kBlack);
    add("no-startup-pointer", "a start-up image is on but StartUpPointer is missing",
        "the error box says \"" + kNotInteger + "\"; black screen",
        changed(startup, [](Plan& p) { p.Drop("StartUpPointer"); }), {kNotInteger}, {}, kBlack, true);
    add("no-startup-display-time", "StartUpDisplayTime is missing",
        "the error box says \"" + kNotInteger + "\"; black screen",
        changed(startup, [](Plan& p) { p.Drop("StartUpDisplayTime"); }), {kNotInteger}, {}, kBlack);
    // StartUpImage counts as on when it is missing, so its absence changes nothing here. In the
    // next case the value "False" counts as on too, and the show then fails for want of the
    // start-up keys.
    add("startup-image-absent", "StartUpImage is missing: a start-up image is expected, and there is one",
        "plays the start-up image, then both backgrounds", changed(startup, [](Plan& p) { p.Drop("StartUpImage"); }),
        {}, {}, kPlaysBothAfterStartup);
    add("startup-false-capital", "StartUpImage is \"False\" and there is no start-up image",
        "a start-up image is expected: the error box says \"" + kNotInteger + "\"",
        changed(show, [](Plan& p) { p.Set("StartUpImage", "False"); }), {kNotInteger}, {}, kBlack);

    // ---- DataPointer ----
    const struct {
        // Each value is a whole number and is accepted as such; the settings are then looked for
        // in the wrong place, AudioNo is not found, and the error is that of a missing key. The
        // value after this table is not a number, so it fails by itself and is quoted in the
        // message.
        const char* name;
        const char* broken;
        std::string value;
    } pointers[] = {
        {"data-pointer-index", "DataPointer is 620000: the settings are the index lines", "620000"},
        {"data-pointer-629999", "DataPointer is 629999, in the index block's padding", "629999"},
        {"data-pointer-into-blob", "DataPointer points at the second background's blob",
         std::to_string(at.offsets["BgPointer1"])},
        {"data-pointer-past-end", "DataPointer points past the end of the file", past},
        {"data-pointer-negative", "DataPointer is -1", "-1"},
    };
    for (const auto& d : pointers)
        add(d.name, d.broken, noAudioNo, changed(show, [&](Plan& p) { p.Index("DataPointer", d.value); }),
            {kNotInteger}, {}, kBlack);
    add("data-pointer-not-number", "DataPointer is \"63x\"",
        "the error box says \"'63x' is not a valid integer value\"; black screen",
        changed(show, [](Plan& p) { p.Index("DataPointer", "63x"); }), {"'63x' is not a valid integer value"}, {},
        kBlack, true);

    // ---- pictures ----
    const Bytes white = SolidPicture(32, 24, kBrokenWhite);
    const Bytes green = SolidPicture(32, 24, kBrokenGreen);
    Bytes precision12 = white;
    // In the frame header the sample precision comes after the marker's two bytes and the two of
    // the length, hence 4 from the 0xFF.
    precision12[MarkerAt(precision12, {0xC0}) + 4] = 12;
    // The three claims of size meet different checks: 65500 is the largest side allowed but too
    // much in total, 65535 is beyond that limit, and a height of 0 would need a DNL marker. The
    // restart case needs RestartEvery(1), as without restart markers there is none to falsify. The
    // WAV starts with R and I, 0x52 and 0x49, as its message says.
    const struct {
        const char* name;
        const char* broken;
        Bytes jpeg;
        std::string error;  // "" when it decodes
    } pictures[] = {
        {"jpeg-cut", "cut short in the middle of its scan", CutInScan(white), "There are warnings"},
        {"jpeg-cut-header", "cut short before its scan", CutTo(white, MarkerAt(white, {0xDA})),
         "Invalid JPEG file structure: missing SOS marker"},
        {"jpeg-bad-precision", "a damaged frame header: 12 bits a sample", precision12,
         "Unsupported JPEG data precision 12"},
        {"jpeg-wrong-restart", "a restart marker with the wrong number",
         WithWrongRestartMarker(SolidPicture(32, 24, kBrokenWhite, JpegOptions().RestartEvery(1))),
         "There are warnings"},
        {"jpeg-huge", "claims 65500 x 65500 pixels", WithClaimedSize(white, 65500, 65500),
         "JPEG image too large to decode: 65500 x 65500 pixels"},
        {"jpeg-beyond-65500", "claims 65535 x 65535 pixels", WithClaimedSize(white, 65535, 65535),
         "Maximum supported image dimension is 65500 pixels"},
        {"jpeg-zero-height", "claims a height of 0", WithClaimedSize(white, 32, 0),
         "Empty JPEG image (DNL not supported)"},
        {"jpeg-cmyk", "four components (CMYK)", SolidPicture(32, 24, kBrokenWhite, JpegOptions().Cmyk()),
         "JPEG output must be grayscale or RGB"},
        {"jpeg-progressive", "progressive", SolidPicture(32, 24, kBrokenWhite, JpegOptions().Progressive()), ""},
        {"jpeg-not-jpeg", "a WAV file where the picture should be", Silence(100),
         "Not a JPEG file: starts with 0x52 0x49"},
    };
    // Each picture is tried twice, because the outcome of a failure differs: in the start-up image
    // it stops the show with the decoder's message, in a background it leaves the slot empty
    // without one.
    for (const auto& pic : pictures) {
        const std::string name = pic.name;
        const bool decodes = pic.error.empty();
        add("startup-" + name, std::string("the start-up image: ") + pic.broken,
            decodes ? "plays the start-up image, then both backgrounds"
                    : "the error box says \"" + pic.error + "\"; the screen stays black",
            changed(startup, [&](Plan& p) { p.BlobBytes("StartUpPointer") = pic.jpeg; }),
            decodes ? std::vector<std::string>{} : std::vector<std::string>{pic.error}, {},
            decodes ? kPlaysBothAfterStartup : kBlack,
            name == "jpeg-cut" || name == "jpeg-bad-precision" || name == "jpeg-huge");
        // The same damage in the second background, in green.
        Bytes bg = pic.jpeg;
        // A picture that decodes has to be green here, as kPlaysBoth expects. The damaged ones
        // other than the cut are never seen, so they are used as they are.
        if (decodes) bg = SolidPicture(32, 24, kBrokenGreen, JpegOptions().Progressive());
        else if (name == "jpeg-cut") bg = CutInScan(green);
        add("bg-" + name, std::string("the second background: ") + pic.broken,
            decodes ? "plays both backgrounds" : "the second background stays empty; the first plays on",
            changed(show, [&](Plan& p) { p.BlobBytes("BgPointer1") = bg; }), {}, {},
            decodes ? kPlaysBoth
                    : std::vector<ScreenProbe>{{0, 32, 24, kBrokenRed},
                                               {3000, 32, 24, kBrokenRed},
                                               {9000, 32, 24, kBrokenRed}},
            name == "jpeg-cut");
    }

    // ---- sound and video that are not what their keys say ----
    const Plan sound = Sound();
    // The sums for the cases below: a track ends 500 ms after it starts, and the next opens 1100
    // ms later, so track 1 runs from 1600 to 2100.
    add("audio-plays", "nothing: two tracks of 500 ms with a pause of 1 s (the reference for the cases below)",
        "plays track 0, then track 1 after its pause, and so on", sound.Build(engine), {}, {}, kPlaysBoth, true,
        {"0 #1 open", "0 #1 play", "500 #1 notify", "500 #1 close", "500 #1 release", "1600 #2 open", "1600 #2 play",
         "2100 #2 notify"});
    add("audio-not-wav", "track 0, named \".wav\", holds a JPEG",
        "the device cannot play it: it counts as ended, track 1 follows after the pause",
        changed(sound, [&](Plan& p) { p.BlobBytes("AudioPointer0") = white; }), {}, {}, kPlaysBoth, true,
        {"0 #1 open", "0 #1 release", "1100 #2 open", "1100 #2 play", "1600 #2 notify"});
    add("audio-empty", "track 0's AudioCount0 is 0", "an empty file: as a track that cannot play",
        changed(sound, [&](Plan& p) { p.Index("AudioCount0", "0"); }), {}, {}, kPlaysBoth, false,
        {"0 #1 open", "0 #1 release", "1100 #2 open", "1100 #2 play"});
    add("audio-wav-cut", "track 0 is a WAV of 500 ms cut to half its samples",
        "plays the half that is there (250 ms), then track 1",
        changed(sound,
                [&](Plan& p) {
                    Bytes& wav = p.BlobBytes("AudioPointer0");
                    // 500 ms are 4000 samples of one byte, so 2000 fewer leave 250 ms. The header
                    // still states the full length, but the end comes at 250 and track 1 opens at
                    // 250 + 1100 = 1350.
                    wav.resize(wav.size() - 2000);
                }),
        {}, {}, kPlaysBoth, false,
        {"0 #1 open", "0 #1 play", "250 #1 notify", "250 #1 close", "250 #1 release", "1350 #2 open"});
    // Track 1 is copied only when its turn comes, so the show starts without an error box and the
    // failure arrives as a report. The tick falls at 500 + 1100 = 1600, after the last probe at
    // 1000.
    add("audio-past-end", "AudioCount1 runs past the end of the file",
        "track 0 plays; the copy of track 1 fails in the pause timer's tick: the report says \"Stream read error\"",
        changed(sound, [&](Plan& p) { p.Index("AudioCount1", "2147483647"); }), {}, {"Stream read error"},
        {{0, 32, 24, kBrokenRed}, {1000, 32, 24, kBrokenRed}}, true, {"0 #1 open", "0 #1 play", "500 #1 notify"});
    add("audio-count-beyond-tracks", "AudioNo is 3 with two tracks",
        "tracks 0 and 1 play; track 2 has no keys: the report says \"" + kNotInteger + "\" and the program ends",
        changed(sound, [&](Plan& p) { p.Set("AudioNo", 3); }), {}, {kNotInteger}, {{0, 32, 24, kBrokenRed}}, false,
        {"0 #1 open", "0 #1 play", "500 #1 notify", "500 #1 close", "500 #1 release", "1600 #2 open"});
    // #2 counts openings, not tracks: it is track 0 for the second time, at the times of the
    // reference because both tracks last 500 ms.
    add("audio-count-negative", "AudioNo is -2 with two tracks", "track 0 plays again and again",
        changed(sound, [&](Plan& p) { p.Set("AudioNo", -2); }), {}, {}, kPlaysBoth, false,
        {"0 #1 open", "0 #1 play", "500 #1 notify", "500 #1 close", "500 #1 release", "1600 #2 open", "1600 #2 play",
         "2100 #2 notify"});
    // The extension decides how the file is played, so the WAV's own length of 500 ms has no
    // effect and the end comes at 10000.
    add("audio-named-mid", "track 0 is a WAV, named \".mid\"",
        "extracted as a MIDI file and handed to the sequencer, which plays it as its length says (here 10 s)",
        changed(sound, [&](Plan& p) { p.Set("AudioFile0", "tune.mid"); }), {}, {}, kPlaysBoth, false,
        {"0 #1 open", "0 #1 play", "10000 #1 notify"});
    const Plan video = Video();
    // The video is started again at 10000 without a second open, unlike a track, which is closed
    // and released after it has played.
    add("video-is-wav", "the video blob is a WAV file",
        "the headless device plays any file of the video's name for 10 s, and again; the slide show plays on",
        changed(video, [&](Plan& p) { p.BlobBytes("VideoPointer") = Silence(300); }), {}, {}, kPlaysBoth, false,
        {"0 #1 open", "0 #1 display", "0 #1 rect", "0 #1 play", "10000 #1 notify", "10000 #1 play"});
    // The video is copied while the show is set up, so this failure is an error box and stops
    // everything, whereas a bad track is met only in mid-run.
    add("video-past-end", "VideoCount runs past the end of the file",
        "the copy fails at the show step: the error box says \"Stream read error\"; the screen stays black",
        changed(video, [&](Plan& p) { p.Index("VideoCount", "2147483647"); }), {"Stream read error"}, {}, kBlack, true);
    add("video-size-negative", "VidHSize is 0 and VidVSize -10", "the window has no area; the slide show plays on",
        changed(video,
                [&](Plan& p) {
                    p.Set("VidHSize", 0);
                    p.Set("VidVSize", -10);
                }),
        {}, {}, kPlaysBoth);
    add("video-pos-huge", "VidPosX is 2147483647 and VidPosY -2147483648",
        "the window's place wraps at 32 bits; the slide show plays on",
        changed(video,
                [&](Plan& p) {
                    p.Set("VidPosX", 2147483647);
                    // Written as a difference because 2147483648 does not fit an int; -2147483648
                    // would have a wider type, and the call would be ambiguous between the int and
                    // bool overloads.
                    p.Set("VidPosY", -2147483647 - 1);
                }),
        {}, {}, kPlaysBoth);
    add("video-origin-huge", "a video orbit of radii 2147483647 on a screen 1920 pixels wide",
        "the radii, scaled by the screen, wrap at 32 bits; the slide show plays on",
        changed(video,
                [&](Plan& p) {
                    p.Set("VidEffect", 2);
                    p.Set("VidOption1", 2147483647);
                    p.Set("VidOption2", -2147483647 - 1);
                    p.Set("VidOption3", 7);
                }),
        {}, {}, {{0, 960, 8, kBrokenRed}, {3000, 960, 8, kBrokenGreen}});
    // add has no parameters for the screen's size, so it is set on the case just added; no other
    // case may be added in between. The probes at (960, 8) are the centre of this 1920 x 16
    // screen.
    cases.back().width = 1920;
    cases.back().height = 16;

    // ---- logos ----
    const Plan logo = Logo();
    // Blue at the top-left corner from 0; white wiped in from 1000, done by 1200;
    // blue again from about 2200.
    const std::vector<ScreenProbe> logoPlays = {{100, 8, 8, kBrokenBlue},   {100, 32, 24, kBrokenRed},
                                                {1500, 8, 8, kBrokenWhite}, {2000, 20, 20, kBrokenRed},
                                                {3000, 8, 8, kBrokenBlue},  {3000, 32, 24, kBrokenGreen}};
    add("logo-plays", "nothing: one logo of two pictures (the reference for the cases below)",
        "the logo's two pictures take turns at the top-left corner over the backgrounds", logo.Build(engine), {}, {},
        logoPlays);
    add("logo-count-huge", "NumberOfLogos is 1000 with one logo",
        "cut to the 11 logos of the table; the second has no keys: the error box says \"" + kNotInteger +
            "\"; black screen",
        changed(logo, [](Plan& p) { p.Set("NumberOfLogos", 1000); }), {kNotInteger}, {}, kBlack, true);
    add("logo-count-negative", "NumberOfLogos is -1", "no logos; the backgrounds play",
        changed(logo, [](Plan& p) { p.Set("NumberOfLogos", -1); }), {}, {}, kPlaysBoth);
    // The limit is per logo: pictures 0 and 1 are read, and picture 2 fails on a missing number.
    add("logo-pictures-huge", "NumberLogo0 is 50 with two pictures",
        "cut to the 11 pictures of a logo; the third has no keys: the error box says \"" + kNotInteger + "\"",
        changed(logo, [](Plan& p) { p.Set("NumberLogo0", 50); }), {kNotInteger}, {}, kBlack);
    add("logo-pictures-zero", "NumberLogo0 is 0", "the logo has no pictures and shows nothing; the backgrounds play",
        changed(logo, [](Plan& p) { p.Set("NumberLogo0", 0); }), {}, {}, kPlaysBoth);
    // A logo's picture is decoded during the set-up, so damage here stops the show, while the same
    // cut in a background leaves its slot empty.
    add("logo-picture-cut", "the logo's first picture is cut short in its scan",
        "the set-up stops: the error box says \"There are warnings\"; black screen",
        changed(logo, [&](Plan& p) { p.BlobBytes("Image0Logo0") = CutInScan(SolidPicture(16, 16, kBrokenBlue)); }),
        {"There are warnings"}, {}, kBlack, true);
    add("logo-picture-past-end", "SizeImage1Logo0 runs past the end of the file",
        "the set-up stops: the error box says \"Stream read error\"; black screen",
        changed(logo, [](Plan& p) { p.Index("SizeImage1Logo0", "2147483647"); }), {"Stream read error"}, {}, kBlack);
    // A size of 0 is an empty picture and no error, in contrast to a size past the end. The logo
    // keeps its timing: black until 1000, then white.
    add("logo-picture-empty", "SizeImage0Logo0 is 0", "an empty picture: the logo's frame is black, then white",
        changed(logo, [](Plan& p) { p.Index("SizeImage0Logo0", "0"); }), {}, {},
        {{100, 8, 8, 0}, {1500, 8, 8, kBrokenWhite}, {100, 32, 24, kBrokenRed}});
    add("logo-mask-missing", "masks are on for the first picture, which has no mask entries",
        "the error box says \"" + kNotInteger + "\"; black screen",
        changed(logo,
                [](Plan& p) {
                    p.Set("LogoMaskEnabled0", true);
                    p.Set("MaskEnabled0Logo0", true);
                }),
        {kNotInteger}, {}, kBlack);
    add("logo-size-zero", "the logo's frame is 0 x 0", "the logo shows nothing; the backgrounds play",
        changed(logo,
                [](Plan& p) {
                    p.Set("BigWidthLogo0", 0);
                    p.Set("BigHeightLogo0", 0);
                }),
        {}, {}, {{100, 8, 8, 0}, {100, 32, 24, kBrokenRed}, {3000, 8, 8, 0}, {3000, 32, 24, kBrokenGreen}});
    add("logo-size-negative", "the logo's frame is -16 x -16", "as a frame of 0 x 0",
        changed(logo,
                [](Plan& p) {
                    p.Set("BigWidthLogo0", -16);
                    p.Set("BigHeightLogo0", -16);
                }),
        {}, {}, {{100, 8, 8, 0}, {100, 32, 24, kBrokenRed}, {3000, 8, 8, 0}, {3000, 32, 24, kBrokenGreen}});
    // 2147483647 x 2 is 4294967294 pixels, so making the bitmap fails during the set-up; the
    // message is the Windows text for too little memory.
    add("logo-frame-huge", "the logo's frame is 2147483647 x 2 pixels",
        "no bitmap of that size can be made: the error box says so; black screen",
        changed(logo,
                [](Plan& p) {
                    p.Set("BigWidthLogo0", 2147483647);
                    p.Set("BigHeightLogo0", 2);
                }),
        {"Not enough storage is available to process this command."}, {}, kBlack);
    // The frame keeps its 16 x 16, so this is no error as in the case before: the first picture is
    // lost and the second, of normal size, is there at 1500.
    add("logo-picture-size-huge", "the first picture is drawn at 2147483647 x -2147483648 in its frame",
        "nothing of it falls into the frame, which stays black; the second picture plays",
        changed(logo,
                [](Plan& p) {
                    p.Set("LogoWidth0Logo0", 2147483647);
                    p.Set("LogoHeight0Logo0", -2147483647 - 1);
                }),
        {}, {}, {{100, 8, 8, 0}, {1500, 8, 8, kBrokenWhite}});
    // Stored types are one lower, so 39 is type 40. Blue is probed to the end of the run, since a
    // transition that never ends also never starts the next turn.
    add("logo-type-40", "the second picture's type is 40", "its transition never ends: the first picture stays",
        changed(logo, [](Plan& p) { p.Set("TransitionType1Logo0", 39); }), {}, {},
        {{100, 8, 8, kBrokenBlue}, {1500, 8, 8, kBrokenBlue}, {kBrokenRunMs, 8, 8, kBrokenBlue}});
    add("logo-type-huge", "the second picture's stored type is 2147483647",
        "plus 1 wraps to a type that never ends: the first picture stays",
        changed(logo, [](Plan& p) { p.Set("TransitionType1Logo0", 2147483647); }), {}, {},
        {{100, 8, 8, kBrokenBlue}, {kBrokenRunMs, 8, 8, kBrokenBlue}});
    // x = 14 is near the right edge, which a wipe from the left uncovers last; it would be white
    // by 1200 if the timer ticked. Speed 0 acts differently for a background, where frames then
    // come every millisecond.
    add("logo-speed-zero", "the second picture's TransitionSpeed is 0",
        "a threaded timer of interval 0 never ticks: the wipe stops after its first frame",
        changed(logo, [](Plan& p) { p.Set("TransitionSpeed1Logo0", 0); }), {}, {},
        {{1500, 14, 8, kBrokenBlue}, {kBrokenRunMs, 14, 8, kBrokenBlue}});
    add("logo-display-zero", "the first picture's DisplayTime is 0",
        "a message timer of interval 0 never ticks: the first picture stays",
        changed(logo, [](Plan& p) { p.Set("DisplayTime0Logo0", 0); }), {}, {},
        {{1500, 8, 8, kBrokenBlue}, {kBrokenRunMs, 8, 8, kBrokenBlue}});
    add("logo-motion-huge", "the logo orbits with radii and steps of 2147483647",
        "the motion's numbers wrap or saturate; the show plays on",
        changed(logo,
                [](Plan& p) {
                    p.Set("EffectLogo0", 2);
                    p.Set("Option1Logo0", 2147483647);
                    p.Set("Option2Logo0", -2147483647 - 1);
                    p.Set("Option3Logo0", 2147483647);
                    p.Set("Option4Logo0", 2147483647);
                    p.Set("Option8Logo0", 1);
                    p.Set("Option10Logo0", true);
                }),
        {}, {}, {{0, 32, 24, kBrokenRed}});
    add("logo-effect-99", "the logo's motion effect is 99", "it never moves; the show plays on",
        changed(logo,
                [](Plan& p) {
                    p.Set("EffectLogo0", 99);
                    p.Set("Option3Logo0", 5);
                }),
        {}, {}, logoPlays);

    // ---- transition types out of range ----
    const std::vector<ScreenProbe> redForever = {
        {0, 32, 24, kBrokenRed}, {3000, 32, 24, kBrokenRed}, {kBrokenRunMs, 32, 24, kBrokenRed}};
    add("bg-type-minus-5", "the second background's type is -5 (stored -6)",
        "its transition never ends: the first background stays",
        changed(show, [](Plan& p) { p.Set("BgTranstype1", -6); }), {}, {}, redForever);
    add("bg-type-40", "the second background's type is 40 (stored 39)",
        "its transition never ends: the first background stays",
        changed(show, [](Plan& p) { p.Set("BgTranstype1", 39); }), {}, {}, redForever, true);
    // The first picture skips its transition at the start, so type 40 has no effect until its
    // second turn at about 4200; green then stays for good.
    add("bg-first-type-40", "the first background's type is 40",
        "shown at once the first time; when its turn comes again its transition never ends: the second stays",
        changed(show, [](Plan& p) { p.Set("BgTranstype0", 39); }), {}, {},
        {{0, 32, 24, kBrokenRed}, {3000, 32, 24, kBrokenGreen}, {kBrokenRunMs, 32, 24, kBrokenGreen}});
    add("bg-type-huge", "the second background's stored type is 2147483647",
        "plus 1 wraps to -2147483648, a type that never ends: the first background stays",
        changed(show, [](Plan& p) { p.Set("BgTranstype1", 2147483647); }), {}, {}, redForever);
    // This and the next two cases use types that would hold a background for ever; the start-up
    // image is placed without its transition, so the good show's probes hold.
    add("startup-type-huge", "StartUpTransitionType is 2147483647", "the start-up image is placed at once all the same",
        changed(startup, [](Plan& p) { p.Set("StartUpTransitionType", 2147483647); }), {}, {}, kPlaysBothAfterStartup);
    add("startup-type-40", "StartUpTransitionType is 39 (type 40)", "the start-up image is placed at once all the same",
        changed(startup, [](Plan& p) { p.Set("StartUpTransitionType", 39); }), {}, {}, kPlaysBothAfterStartup);
    add("startup-type-minus-5", "StartUpTransitionType is -6 (type -5)",
        "the start-up image is placed at once all the same",
        changed(startup, [](Plan& p) { p.Set("StartUpTransitionType", -6); }), {}, {}, kPlaysBothAfterStartup);

    // ---- zero and negative steps, sizes and intervals ----
    add("bg-speed-zero", "BgImgSpeed1 is 0", "the frames of its transition come every millisecond; plays on",
        changed(show, [](Plan& p) { p.Set("BgImgSpeed1", 0); }), {}, {}, kPlaysBoth);
    add("bg-speed-negative", "BgImgSpeed1 is -100", "as a speed of 0",
        changed(show, [](Plan& p) { p.Set("BgImgSpeed1", -100); }), {}, {}, kPlaysBoth);
    add("bg-pause-zero", "BgImgTrnTime0 is 0", "a message timer of interval 0 never ticks: red for good",
        changed(show, [](Plan& p) { p.Set("BgImgTrnTime0", 0); }), {}, {}, redForever);
    // 0 and -1 end the same way by different roads: the one never ticks, the other, read without a
    // sign, is 4294967295 ms.
    add("bg-pause-negative", "BgImgTrnTime0 is -1", "a pause beyond the timer's greatest period: red for good",
        changed(show, [](Plan& p) { p.Set("BgImgTrnTime0", -1); }), {}, {}, redForever);
    // A tenth of 32 x 24, rounded up, is 4 x 3 pixels, which gives 8 columns by 8 rows, 64 blocks.
    // At 25 ms a block that takes about 1600 ms from the start at 2000, so the probes wait until
    // 3900; (17, 13) lies near the picture's top-left corner.
    add("bg-blocks-zero", "the second background fills in by blocks (type 29) of 0 x -4 pixels",
        "blocks of a tenth of the picture's side instead: 64 blocks, filled in by 3800 ms",
        changed(show,
                [](Plan& p) {
                    p.Set("BgTranstype1", 28);
                    p.Set("BgBlockX1", 0);
                    p.Set("BgBlockY1", -4);
                }),
        {}, {}, {{0, 32, 24, kBrokenRed}, {3900, 32, 24, kBrokenGreen}, {3900, 17, 13, kBrokenGreen}});
    add("bg-blocks-huge", "the second background fills in by blocks of 2147483647 pixels",
        "one block covers it: it is there at once",
        changed(show,
                [](Plan& p) {
                    p.Set("BgTranstype1", 28);
                    p.Set("BgBlockX1", 2147483647);
                    p.Set("BgBlockY1", 2147483647);
                }),
        {}, {}, kPlaysBoth);
    // 2 * 2147483647 = 4294967294 is -2 in 32 bits, and 2 * -2147483648 is 0. The picture then
    // covers columns 14 to 45, so x = 46 still shows the red picture beneath.
    add("bg-pos-huge", "the second background is moved by 2147483647 and -2147483648 units",
        "doubled, the offsets wrap at 32 bits to -2 and 0: the picture comes 2 pixels left of the centre",
        changed(show,
                [](Plan& p) {
                    p.Set("BgPosX1", 2147483647);
                    p.Set("BgPosY1", -2147483647 - 1);
                }),
        {}, {}, {{3000, 14, 12, kBrokenGreen}, {3000, 45, 35, kBrokenGreen}, {3000, 46, 24, kBrokenRed}});
    // The show hangs on this timer: the slides begin when it ticks, so with interval 0 white is
    // probed to the end of the run.
    add("startup-display-zero", "StartUpDisplayTime is 0",
        "a timer interval of 0 stops the start-up timer: the start-up image stays and the show never starts",
        changed(startup, [](Plan& p) { p.Set("StartUpDisplayTime", 0); }), {}, {},
        {{2000, 32, 24, kBrokenWhite}, {kBrokenRunMs, 32, 24, kBrokenWhite}});
    // -1 & 0xFFFF = 65535, so the image would go at 1000 + 65535 = 66535, which is later than the
    // last probe.
    add("startup-display-negative", "StartUpDisplayTime is -1",
        "its low 16 bits: the start-up image stays for 65535 ms",
        changed(startup, [](Plan& p) { p.Set("StartUpDisplayTime", -1); }), {}, {},
        {{2000, 32, 24, kBrokenWhite}, {kBrokenRunMs, 32, 24, kBrokenWhite}});
    // -1 * 1000 + 100 = -900, and 65536 - 900 = 64636. Track 1 is thus due at 500 + 64636 = 65136,
    // so the list ends with the release of track 0.
    add("audio-pause-negative", "TimeBetweenTracks0 is -1",
        "a pause of -900 ms kept to its low 16 bits: track 1 comes 64636 ms after track 0",
        changed(sound, [](Plan& p) { p.Set("TimeBetweenTracks0", -1); }), {}, {}, kPlaysBoth, false,
        {"0 #1 open", "0 #1 play", "500 #1 notify", "500 #1 close", "500 #1 release"});
    return cases;
}

}  // namespace saver::test
