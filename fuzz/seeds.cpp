// fuzz-seeds OUT_DIR: writes the seed corpus of every fuzz target into
// OUT_DIR/<target>/, generated here so that the repository holds no binary seeds.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/streams.h"
#include "base/wav_header.h"
#include "bytes.h"
#include "package/package_keys.h"
#include "package/package_writer.h"
#include "support/jpeg_fixture.h"
#ifdef SEED_UNPACK
#include "packaging/layout.h"
#include "packaging/manifest.h"
#endif

using namespace saver;
using fuzz::ByteWriter;
namespace fs = std::filesystem;
namespace k = saver::keys;

namespace {

using Bytes = std::vector<uint8_t>;

class Corpus {
public:
    Corpus(const fs::path& root, const std::string& target) : dir_(root / target) { fs::create_directories(dir_); }
    void Add(const std::string& name, const Bytes& bytes) { WriteWholeFile((dir_ / name).string(), bytes); }
    void Add(const std::string& name, const std::string& text) { Add(name, Bytes(text.begin(), text.end())); }

private:
    fs::path dir_;
};

Bytes Jpeg(int w, int h, const test::JpegOptions& options = {}, uint32_t seed = 1) {
    return test::EncodeJpeg(test::PhotoPattern(w, h, seed), options);
}

Bytes Wav(int ms) { return PcmWavFile(1, 8000, 8, Bytes(static_cast<size_t>(ms) * 8, 128)); }

std::string Cased(std::string text, int (*to)(int)) {
    for (char& c : text) c = static_cast<char>(to(static_cast<unsigned char>(c)));
    return text;
}

// A small saver of every part the run reads.
PackageWriter SmallSaver() {
    PackageWriter w;
    w.AddBlob(k::ConfigPointer.Name(), k::ConfigPointer.LengthName(), Jpeg(31, 7));
    w.AddBlob(k::StartUpPointer.Name(), k::StartUpPointer.LengthName(), Jpeg(24, 16, {}, 2));
    w.AddBlob(k::BgPointer.Name(0), k::BgPointer.LengthName(0), Jpeg(32, 24, {}, 3));
    w.AddBlob(k::BgPointer.Name(1), k::BgPointer.LengthName(1), Jpeg(16, 16, test::JpegOptions().Grey(), 4));
    w.AddBlob(k::AudioPointer.Name(0), k::AudioPointer.LengthName(0), Wav(300));
    w.Set(k::Version.Name(), "3.0");
    w.Set(k::ImageScr.Name(), false);
    w.Set(k::VideoScr.Name(), false);
    w.Set(k::BgEnabled.Name(), true);
    w.Set(k::BgImgCount.Name(), 2);
    for (int n = 0; n < 2; ++n) {
        w.Set(k::BgImgSpeed.Name(n), 20);
        w.Set(k::BgImgTrnTime.Name(n), 1000);
        w.Set(k::BgTranstype.Name(n), n == 0 ? 2 : 27);
        w.Set(k::BgBlockX.Name(n), 8);
        w.Set(k::BgBlockY.Name(n), 8);
        w.Separator();
    }
    w.Set(k::StartUpImage.Name(), true);
    w.Set(k::StartUpDisplayTime.Name(), 1000);
    w.Set(k::StartUpTransitionSpeed.Name(), 20);
    w.Set(k::StartUpTransitionType.Name(), -1);
    w.Set(k::AudioEnabled.Name(), true);
    w.Set(k::AudioNo.Name(), 1);
    w.Set(k::AudioFile.Name(0), "tune.wav");
    w.Set(k::TimeBetweenTracks.Name(0), 1);
    return w;
}

// The package target's layout 2: index text, a zero byte, then the file from the blob
// offset on.
Bytes StructuredInput(const PackageWriter& w) {
    const Bytes file = w.Build();
    const std::string index = w.IndexText();
    Bytes input{2};
    input.insert(input.end(), index.begin(), index.end());
    input.push_back(0);
    input.insert(input.end(), file.begin() + layout::kBlobOffset, file.end());
    return input;
}

void PackageSeeds(const fs::path& root) {
    Corpus c(root, "package");
    const PackageWriter saver = SmallSaver();
    c.Add("small-saver", StructuredInput(saver));
    {
        // Layout 1: the file from the index offset on, as it lies.
        const Bytes file = saver.Build();
        Bytes input{1};
        input.insert(input.end(), file.begin() + layout::kIndexOffset, file.end());
        c.Add("small-saver-raw", input);
    }
    c.Add("short-file", std::string(1, '\0') + k::DataPointer.Name() + "=5\r\n" + k::AudioNo.Name() + "=1\r\n");
    {
        PackageWriter w;
        w.AddIndex(k::BgPointer.Name(0), "-1");
        w.AddIndex(k::BgPointer.LengthName(0), "10");
        w.AddIndex(k::BgPointer.Name(1), "630000");
        w.AddIndex(k::BgPointer.LengthName(1), "2147483647");
        w.AddIndex(k::StartUpPointer.Name(), "$99C30");
        w.AddIndex(k::StartUpPointer.LengthName(), "0x10");
        w.AddIndex(k::Image.Name(0, 0), " 630004");
        w.AddIndex(k::Image.LengthName(0, 0), "7 ");
        w.AddIndex(Cased(k::AudioPointer.Name(0), std::tolower), "630000");
        w.AddIndex(Cased(k::AudioPointer.LengthName(0), std::toupper), "16");
        w.AddBlob("", "", std::string("0123456789abcdef"));
        w.Set(k::AudioNo.Name(), "two");
        w.Set(Cased(k::AudioNo.Name(), std::tolower), "2");
        c.Add("odd-entries", StructuredInput(w));
    }
    {
        PackageWriter w;
        w.SetDataPointerKey("");
        w.AddIndex(k::DataPointer.Name(), "629999");
        c.Add("data-pointer-before-blobs", StructuredInput(w));
    }
}

void JpegSeeds(const fs::path& root) {
    Corpus c(root, "jpeg");
    // Configuration numbers: colours + 3 (DCT + 3 (dither + 3 (options as bits +
    // 16 (around + 8 progress step))))).
    auto config = [](int colors, int dct, int dither, int options, int around, int step) {
        return colors + 3 * (dct + 3 * (dither + 3 * (options + 16 * (around + 8 * step))));
    };
    const struct {
        const char* name;
        int number;
    } configs[] = {
        {"layout", config(1, 1, 0, 1 | 4 | 8, 0, 10)},     // 256 colours, fast, the saver form's first settings
        {"truecolor", config(2, 1, 0, 1 | 4 | 8, 1, 10)},  // a true-colour screen
        {"quality", config(1, 0, 1, 8, 4, 10)},            // Quality on a palette screen
        {"grey16", config(0, 2, 2, 2, 3, 1)},              // 16 grey levels, ordered dither
        {"defaults", config(1, 0, 1, 0, 2, 50)},           // the control's own defaults
    };
    const struct {
        const char* name;
        Bytes jpeg;
    } pictures[] = {
        {"photo", Jpeg(48, 32)},
        {"grey", Jpeg(40, 24, test::JpegOptions().Grey())},
        {"cmyk", Jpeg(24, 24, test::JpegOptions().Cmyk())},
        {"progressive", Jpeg(40, 40, test::JpegOptions().Progressive())},
        {"full-planes", Jpeg(17, 9, test::JpegOptions().FullColourPlanes().Comment("seed"))},
        {"wrong-restart", test::WithWrongRestartMarker(Jpeg(64, 64, test::JpegOptions().RestartEvery(1)))},
        {"claims-65535", test::WithClaimedSize(Jpeg(16, 16), 65535, 65535)},
        {"claims-0", test::WithClaimedSize(Jpeg(16, 16), 0, 16)},
    };
    for (const auto& k : configs) {
        for (const auto& p : pictures) {
            ByteWriter w;
            w.U16(static_cast<uint16_t>(k.number));
            Bytes input = w.Bytes();
            input.insert(input.end(), p.jpeg.begin(), p.jpeg.end());
            c.Add(std::string(k.name) + "-" + p.name, input);
            // The same cut short in the middle of the scan.
            input.resize(2 + p.jpeg.size() * 2 / 3);
            c.Add(std::string(k.name) + "-" + p.name + "-cut", input);
        }
    }
}

// One transition of the bgeffect target's layout on an area of w x h.
void Transition(ByteWriter& b, bool resize, int w, int h, int type, int stepX, int stepY, int posX, int posY,
                bool tiled, bool moved, bool hv, bool full, int picW, int picH) {
    b.Bool(resize);
    if (resize) b.In(-2, w).In(-2, h);
    b.Bool(true).U32(0x203040);  // paints Base
    b.Value(-6, type).Value(-8, stepX).Value(-8, stepY).Value(-300, posX).Value(-300, posY);
    b.Bool(tiled).Bool(moved).Bool(hv).Bool(full).U32(0x102030);
    b.In(-2, picW).In(-2, picH).U32(0xC0FFEE).U8(1);
    b.Bool(false);  // runs to its end
}

void BgEffectSeeds(const fs::path& root) {
    Corpus c(root, "bgeffect");
    for (int type = -5; type <= 40; ++type) {
        if (type > -5 && type < 1) continue;
        ByteWriter b;
        b.U8(1);  // two transitions
        Transition(b, true, 48, 32, type, 4, 4, 12, 8, false, false, false, false, 24, 16);
        Transition(b, false, 48, 32, type, 8, 8, -4, 2, type % 3 == 0, type % 2 == 0, type % 4 == 0, type % 5 == 0, 20,
                   12);
        c.Add("type-" + std::to_string(type), b.Bytes());
    }
    {
        ByteWriter b;
        b.U8(0);
        Transition(b, true, 40, 30, 30, 0, -3, 0, 0, true, true, true, false, 7, 5);
        c.Add("blocks-below-one", b.Bytes());
    }
    {
        ByteWriter b;
        b.U8(0);
        b.Bool(true).In(-2, 0).In(-2, -2).Bool(false);
        b.Value(-6, 32).Value(-8, 4).Value(-8, 4).Value(-300, 0).Value(-300, 0);
        b.Bool(false).Bool(false).Bool(false).Bool(false).U32(0);
        b.In(-2, 10).In(-2, 10).U32(1).U8(0).Bool(false);
        c.Add("empty-area", b.Bytes());
    }
}

void MotionSeeds(const fs::path& root) {
    Corpus c(root, "motion");
    for (int effect = 0; effect <= 7; ++effect) {
        ByteWriter b;
        b.U8(0).Value(-2000, 640).Value(-2000, 480);  // area
        b.U8(1).Value(-2000, 64).Value(-2000, 48);    // object size
        b.U8(2).Value(-1, effect);
        b.U8(6).Value(-2000, 100).Value(-2000, 200);       // sweep line
        b.U8(3).Value(-2000, 90).Value(-2000, 70);         // origin
        b.U8(4).U8(1).I32(30).U8(1).I32(20).U8(0).I32(3);  // speeds, the figure's scaled by a tenth
        b.U8(5).Bool(effect % 2 != 0).Bool(effect % 3 != 0).Bool(true);
        b.U8(7).In(1, 500);
        c.Add("effect-" + std::to_string(effect), b.Bytes());
    }
    {
        ByteWriter b;
        b.U8(2).Value(-1, 3).U8(4).U8(0).I32(0).U8(0).I32(0).U8(0).I32(0).U8(7).In(1, 100);
        c.Add("drop-zero-count", b.Bytes());
    }
    {
        ByteWriter b;
        b.U8(2).Value(-1, 2).U8(4).U8(2).Float(1e30f).U8(2).Float(-0.0f).U8(2).Float(1e-30f).U8(7).In(1, 100);
        c.Add("orbit-extreme-speeds", b.Bytes());
    }
}

// Lines of a saver script (saver_script.h).
std::string Set(const std::string& key, const std::string& value) { return "set " + key + "=" + value + "\n"; }
std::string Set(const std::string& key, int value) { return Set(key, std::to_string(value)); }
std::string Blob(const std::string& offsetKey, const std::string& sizeKey, const std::string& kind) {
    return "blob " + offsetKey + " " + sizeKey + " " + kind + "\n";
}
const std::string kSep = "sep\n";

void SaverSeeds(const fs::path& root) {
    Corpus c(root, "saver");
    const std::string common = Set(k::Version.Name(), "3.0") + Set(k::ImageScr.Name(), "false") +
                               Set(k::AudioEnabled.Name(), "false") + Set(k::AudioNo.Name(), 0);
    // Two backgrounds, stored with the given transition numbers.
    auto backgroundsOf = [](int stored0, int stored1) {
        struct Values {
            int speed, time, stored, x, y, block, r, g, b;
        };
        const Values values[] = {{20, 1000, stored0, 0, 0, 0, 10, 20, 30}, {25, 500, stored1, 3, -2, 8, 0, 0, 0}};
        std::string s = Blob(k::BgPointer.Name(0), k::BgPointer.LengthName(0), "jpeg 32 24 dc2828") +
                        Blob(k::BgPointer.Name(1), k::BgPointer.LengthName(1), "jpeg 20 30 28c828 progressive") +
                        Set(k::BgEnabled.Name(), "true") + Set(k::BgImgCount.Name(), 2);
        for (int n = 0; n < 2; ++n) {
            const Values& v = values[n];
            s += Set(k::BgImgSpeed.Name(n), v.speed) + Set(k::BgImgTrnTime.Name(n), v.time) +
                 Set(k::BgTranstype.Name(n), v.stored) + Set(k::BgPosX.Name(n), v.x) + Set(k::BgPosY.Name(n), v.y) +
                 Set(k::BgBlockX.Name(n), v.block) + Set(k::BgBlockY.Name(n), v.block) + Set(k::BgColorR.Name(n), v.r) +
                 Set(k::BgColorG.Name(n), v.g) + Set(k::BgColorB.Name(n), v.b);
            if (n == 1) s += Set(k::BgTiled.Name(n), "true") + Set(k::BgMoved.Name(n), "true");
            s += kSep;
        }
        return s;
    };
    const std::string backgrounds = backgroundsOf(2, 28);
    const std::string noStartup = Set(k::StartUpImage.Name(), "false");
    const std::string noBackgrounds = Set(k::BgImgCount.Name(), 0);
    const std::string startup = Blob(k::StartUpPointer.Name(), k::StartUpPointer.LengthName(), "jpeg 24 16 f0f0f0") +
                                Set(k::StartUpImage.Name(), "true") + Set(k::StartUpDisplayTime.Name(), 1000) +
                                Set(k::StartUpTransitionSpeed.Name(), 20) + Set(k::StartUpTransitionType.Name(), -1);
    c.Add("startup-and-backgrounds", "screen 64 48\ntime 6000\n" + common + startup + backgrounds);
    c.Add("no-startup",
          "screen 80 60 256\ntime 4000\n" + common + noStartup + Set(k::Quality.Name(), "true") + backgrounds);
    c.Add("audio", "time 8000\n" + Set(k::Version.Name(), "3.0") + noStartup + noBackgrounds +
                       Set(k::AudioEnabled.Name(), "true") + Set(k::AudioNo.Name(), 2) +
                       Blob(k::AudioPointer.Name(0), k::AudioPointer.LengthName(0), "wav 700") +
                       Set(k::AudioFile.Name(0), "one.wav") + Set(k::TimeBetweenTracks.Name(0), 1) +
                       Blob(k::AudioPointer.Name(1), k::AudioPointer.LengthName(1), "text RIFF not really") +
                       Set(k::AudioFile.Name(1), "two.wav") + Set(k::TimeBetweenTracks.Name(1), 0));
    std::string video = "screen 600 40\ntime 5000\n" + common + noStartup + noBackgrounds +
                        Set(k::VideoScr.Name(), "true") +
                        Blob(k::VideoPointer.Name(), k::VideoPointer.LengthName(), "text RIFF....AVI LIST");
    const std::pair<const k::Key*, const char*> videoValues[] = {
        {&k::VidEffect, "5"},   {&k::VidOption1, "10"},    {&k::VidOption2, "20"},    {&k::VidOption3, "2"},
        {&k::VidOption4, "1"},  {&k::VidOption5, "0"},     {&k::VidOption6, "0"},     {&k::VidOption7, "0"},
        {&k::VidOption8, "30"}, {&k::VidOption10, "true"}, {&k::VidOption12, "true"}, {&k::VidHSize, "40"},
        {&k::VidVSize, "30"},   {&k::VidPosX, "0"},        {&k::VidPosY, "0"}};
    for (const auto& [key, value] : videoValues) video += Set(key->Name(), value);
    // The user's speed for the video is saved under the first logo's key.
    c.Add("video", video + "override " + k::Option8Logo.Name(0) + "=50\n");
    c.Add("overrides",
          "time 3000\n" + common + noStartup + backgrounds + "override BgFullScreen=1\noverride AudioMute=1\n");
    c.Add("cut-in-a-blob", "time 3000\n" + common + startup + backgrounds + "cut 630100\n");
    c.Add("damaged-jpeg", "time 4000\n" + common + startup + backgrounds + "poke 630020 ffd9ffd8\n");
    c.Add("types-out-of-range", "time 3000\n" + common + noStartup + backgroundsOf(-6, 39));
    c.Add("no-data-pointer", "time 1000\ndatakey\n" + common);

    // Logos: the keys of logo n with its pictures, each with a mask when masks is set.
    auto logo = [](int n, int effect, int pictures, bool masks, int type) {
        const std::string mask = masks ? "true" : "false";
        const std::pair<const k::Key*, std::string> values[] = {
            {&k::BigWidthLogo, "24"},    {&k::BigHeightLogo, "20"},   {&k::NumberLogo, std::to_string(pictures)},
            {&k::Option1Logo, "40"},     {&k::Option2Logo, "30"},     {&k::Option3Logo, "3"},
            {&k::Option4Logo, "2"},      {&k::Option5Logo, "1"},      {&k::Option6Logo, "0"},
            {&k::Option7Logo, "0"},      {&k::Option8Logo, "30"},     {&k::EffectLogo, std::to_string(effect)},
            {&k::Option10Logo, "true"},  {&k::Option11Logo, "false"}, {&k::Option12Logo, "true"},
            {&k::Option13Logo, "false"}, {&k::LogoMaskEnabled, mask}};
        std::string s;
        for (const auto& [key, value] : values) s += Set(key->Name(n), value);
        s += kSep;
        for (int i = 0; i < pictures; ++i) {
            s += Set(k::MaskEnabled.Name(i, n), mask) + Set(k::ImageVid.Name(i, n), "false") +
                 Set(k::TransitionType.Name(i, n), type + i) + Set(k::TransitionSpeed.Name(i, n), 20) +
                 Set(k::DisplayTime.Name(i, n), 700) + Set(k::LogoWidth.Name(i, n), 20) +
                 Set(k::LogoHeight.Name(i, n), 16) + kSep +
                 Blob(k::Image.Name(i, n), k::Image.LengthName(i, n),
                      std::string("jpeg 20 16 ") + (i % 2 ? "2828dc" : "e6e628"));
            if (masks) s += Blob(k::Mask.Name(i, n), k::Mask.LengthName(i, n), "jpeg 20 16 000000 grey");
        }
        return s;
    };
    const std::string logosOn = Set(k::Version.Name(), "3.0") + Set(k::ImageScr.Name(), "true") +
                                Set(k::NoneScr.Name(), "false") + Set(k::AudioEnabled.Name(), "false") +
                                Set(k::AudioNo.Name(), 0);
    c.Add("logos", "screen 96 64\ntime 5000\n" + logosOn + noStartup + Set(k::NumberOfLogos.Name(), 2) +
                       logo(0, 1, 2, false, 1) + logo(1, 2, 3, true, 8) + backgrounds);
    c.Add("logos-after-startup", "screen 96 64\ntime 6000\n" + logosOn + Set(k::NumberOfLogos.Name(), 1) +
                                     logo(0, 4, 2, true, 28) + startup + backgrounds);
    c.Add("logos-sweep-drop", "screen 128 48\ntime 4000\n" + logosOn + noStartup + Set(k::NumberOfLogos.Name(), 2) +
                                  noBackgrounds + logo(0, 5, 1, false, 32) + logo(1, 3, 2, true, 37));
}

// A manifest member "Field": value, the field named by its key's row.
std::string M(const k::Key& key, const std::string& value) { return "\"" + key.Field() + "\": " + value; }

// Manifests naming the files of the manifest target's folder (a.jpg, t.wav, sub,
// pipe, zero): every section, numbers at and beyond their bounds, comments.
void ManifestSeeds(const fs::path& root) {
    Corpus c(root, "manifest");
    c.Add("empty", std::string("{}"));
    c.Add("every-part",
          "{\"engine\": \"engine.bin\", \"fit\": \"320x240\",\n"
          "\"globals\": {" +
              M(k::Version, "\"1\"") + ", " + M(k::Quality, "true") + ", " + M(k::ShowGeneral, "false") + ", " +
              M(k::AllowBgFullScreen, "true") +
              "},\n"
              "\"startup\": {\"picture\": \"a.jpg\", " +
              M(k::StartUpDisplayTime, "3000") + ", " + M(k::StartUpTransitionSpeed, "20") + ", " +
              M(k::StartUpTransitionType, "-1") +
              "},\n"
              "\"dialog\": {\"picture\": \"a.jpg\", " +
              M(k::Text1, "\"Hello\"") + ", " + M(k::TextUnderBitmap, "\"x\"") +
              "},\n"
              "\"backgrounds\": [{\"picture\": \"a.jpg\", " +
              M(k::BgTranstype, "38") + ", " + M(k::BgImgSpeed, "20") + ", " + M(k::BgImgTrnTime, "1000") + ", " +
              M(k::BgTiled, "true") +
              ", \"fit\": \"100x100 fill\"},\n"
              "  {\"picture\": \"a.jpg\", " +
              M(k::BgTranstype, "0") + ", " + M(k::BgPosX, "-2147483648") + ", " + M(k::BgPosY, "2147483647") +
              "}],\n"
              "\"logos\": [{" +
              M(k::EffectLogo, "1") + ", " + M(k::Option8Logo, "30") + ", " + M(k::BigWidthLogo, "40") + ", " +
              M(k::BigHeightLogo, "40") +
              ",\n"
              "  \"pictures\": [{\"picture\": \"a.jpg\", \"mask\": \"a.jpg\", " +
              M(k::DisplayTime, "500") + ", " + M(k::TransitionType, "3") +
              "}]}],\n"
              "\"audio\": [{\"file\": \"t.wav\", " +
              M(k::TimeBetweenTracks, "2") +
              "}],\n"
              "\"video\": {\"file\": \"t.wav\", " +
              M(k::VidEffect, "1") + ", " + M(k::VidOption8, "40") + "}}\n");
    c.Add("comments", std::string("// a saver\n{\"backgrounds\": [ /* one */ {\"picture\": \"a.jpg\"}]}"));
    c.Add("beyond-a-double", "{\"backgrounds\": [{\"picture\": \"a.jpg\", " + M(k::BgImgTrnTime, "1e400") + "}]}");
    c.Add("odd-files",
          std::string(R"({"backgrounds": [{"picture": "zero"}, {"picture": "pipe"}, {"picture": "sub"}]})"));
    c.Add("escapes",
          "{\"dialog\": {" + M(k::Text1, R"("caf\u00e9 \ud83d\ude00")") + ", " + M(k::Text2, R"("two\nlines")") + "}}");
}

// Words that libFuzzer splices into the text inputs.
void Dictionaries(const fs::path& root) {
    // Every key of the package with its numbers 0, the user's overrides, and values.
    std::vector<std::string> words;
    for (const k::Key* key : k::kAll) {
        const std::vector<std::string> zeros(key->NumberCount(), "0");
        words.push_back(k::FillPattern(key->pattern, zeros));
        if (key->lengthPattern) words.push_back(k::FillPattern(key->lengthPattern, zeros));
    }
    for (const char* word :
         {"BgFullScreen", "AudioMute", "true", "false", "-1", "0", "2147483647", "-2147483648", "$7FFFFFFF", "630000",
          "620000", "\\x0D\\x0A", "*******************************************"})
        words.push_back(word);
    const char* commands[] = {"screen ",
                              "time ",
                              "index ",
                              "set ",
                              "sep",
                              "datakey ",
                              "blob ",
                              " jpeg ",
                              " wav ",
                              " hex ",
                              " text ",
                              "cut ",
                              "poke ",
                              "override ",
                              " grey",
                              " cmyk",
                              " progressive",
                              " restart",
                              " claim 65535 65535",
                              "\\x0A"};
    std::string package, saver;
    for (const std::string& word : words) package += "\"" + word + "\"\n";
    saver = package;
    for (const char* command : commands) saver += std::string("\"") + command + "\"\n";
    WriteWholeFile((root / "package.dict").string(), Bytes(package.begin(), package.end()));
    WriteWholeFile((root / "saver.dict").string(), Bytes(saver.begin(), saver.end()));

    // The manifest's sections, members and fields, and the files of its folder.
    std::string manifest;
    for (const char* word :
         {"engine",  "fit",    "globals",        "startup",    "dialog",      "backgrounds", "logos", "audio", "video",
          "picture", "mask",   "file",           "pictures",   "a.jpg",       "t.wav",       "sub",   "pipe",  "zero",
          "1e400",   "-1e400", "1920x1080 fill", "2147483648", "-2147483649", "true",        "false", "null"})
        manifest += std::string("\"") + word + "\"\n";
    for (const k::Key* key : k::kAll) manifest += "\"\\\"" + key->Field() + "\\\"\"\n";
    WriteWholeFile((root / "manifest.dict").string(), Bytes(manifest.begin(), manifest.end()));
}

// Registry files as the native player writes them, and as a hand or another program
// might leave them.
void RegistrySeeds(const fs::path& root) {
    Corpus c(root, "registry");
    c.Add("saved",
          "[Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers]\n"
          "Password Delay=dword:00000064\nMouse Corners=\"----\"\nMute Sound=dword:00000000\n"
          "[Software\\ScreenSaver\\Demo]\nBgFullScreen=dword:00000001\n" +
              k::Option8Logo.Name(0) + "=dword:ffffffe2\n[Software\\ScreenSaver\\Empty]\n");
    c.Add("crlf-and-case",
          "[software\\screensaver\\DEMO]\r\nAudioMute=dword:00000001\r\n"
          "[Software\\ScreenSaver\\Demo]\r\naudiomute=\"now text\"\r\n");
    c.Add("escapes", "[K]\nText=\"say \\\"hi\\\" \\\\ now\\nand\\r\\nthen\"\nOdd=\"\\\"\nRaw=\"a\"b\"\n");
    c.Add("stray-lines",
          "Stray=dword:00000001\n[K]\nShort=dword:1\nWord=dword:0000000z\nName=unquoted\n"
          "=dword:00000002\nno equals sign\n[unclosed\n[]\nTop=dword:00000003\n[\\\\a\\\\\\b\\]\n");
    std::string longKey = "[k0";
    for (int n = 1; n < 200; ++n) longKey += "\\k" + std::to_string(n % 10);
    c.Add("long-key", longKey + "]\nX=dword:00000002\n[k0\\k1]\n");
    std::string many = "[Software\\ScreenSaver\\Demo]\n";
    for (int n = 0; n < 200; ++n) many += "V" + std::to_string(n) + "=dword:0000000" + std::to_string(n % 10) + "\n";
    c.Add("many-values", many);
}

#ifdef SEED_UNPACK
// Savers as mksaver lays them out, in the unpack target's form: the index text, its
// zero byte, then the file from the blob offset on.
void UnpackSeeds(const fs::path& root) {
    Corpus c(root, "unpack");
    const fs::path files = root / "unpack-files";
    fs::create_directories(files);
    WriteWholeFile((files / "a.jpg").string(), Jpeg(16, 12));
    WriteWholeFile((files / "m.jpg").string(), Jpeg(16, 12, test::JpegOptions().Grey()));
    WriteWholeFile((files / "t.wav").string(), Wav(10));
    const std::string avi("RIFF\x08\0\0\0AVI LIST", 16);
    WriteWholeFile((files / "v.avi").string(), Bytes(avi.begin(), avi.end()));
    const struct {
        const char* name;
        std::string manifest;
    } savers[] = {
        {"empty", "{}"},
        {"background", "{\"backgrounds\": [{\"picture\": \"a.jpg\", " + M(k::BgTranstype, "3") + ", " +
                           M(k::BgFitted, "true") + "}]}"},
        {"every-part",
         "{\"startup\": {\"picture\": \"a.jpg\"}, \"dialog\": {\"picture\": \"a.jpg\", " + M(k::Text1, "\"x\"") +
             "},\n"
             "\"backgrounds\": [{\"picture\": \"a.jpg\"}, {\"picture\": \"a.jpg\", " +
             M(k::BgTiled, "true") +
             "}],\n"
             "\"logos\": [{" +
             M(k::EffectLogo, "1") +
             ", \"pictures\": [{\"picture\": \"a.jpg\", \"mask\": \"m.jpg\"}, {\"picture\": \"a.jpg\"}]}],\n"
             "\"audio\": [{\"file\": \"t.wav\", " +
             M(k::TimeBetweenTracks, "1") + "}], \"video\": {\"file\": \"v.avi\", " + M(k::VidEffect, "2") + "}}"},
    };
    for (const auto& saver : savers) {
        PackageWriter writer(Bytes{'M', 'Z'});
        packaging::LayOut(packaging::ParseManifest(saver.manifest, files.string()), writer);
        const Bytes file = writer.Build();
        const std::string index = writer.IndexText();
        Bytes input(index.begin(), index.end());
        input.push_back(0);
        input.insert(input.end(), file.begin() + layout::kBlobOffset, file.end());
        c.Add(saver.name, input);
    }
    fs::remove_all(files);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-seeds OUT_DIR\n");
        return 2;
    }
    const fs::path root = argv[1];
    PackageSeeds(root);
    JpegSeeds(root);
    BgEffectSeeds(root);
    MotionSeeds(root);
    SaverSeeds(root);
    ManifestSeeds(root);
    RegistrySeeds(root);
#ifdef SEED_UNPACK
    UnpackSeeds(root);
#endif
    Dictionaries(root);
    return 0;
}
