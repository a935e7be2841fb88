// fuzz-seeds OUT_DIR: writes the seed corpus of every fuzz target into
// OUT_DIR/<target>/, generated here so that the repository holds no binary seeds.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/streams.h"
#include "base/wav_header.h"
#include "bytes.h"
#include "package/package_writer.h"
#include "support/jpeg_fixture.h"

using namespace saver;
using fuzz::ByteWriter;
namespace fs = std::filesystem;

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

// A small saver of every part the run reads.
PackageWriter SmallSaver() {
    PackageWriter w;
    w.AddBlob("ConfigPointer", "ConfigSize", Jpeg(31, 7));
    w.AddBlob("StartUpPointer", "StartUpSize", Jpeg(24, 16, {}, 2));
    w.AddBlob("BgPointer0", "BgSize0", Jpeg(32, 24, {}, 3));
    w.AddBlob("BgPointer1", "BgSize1", Jpeg(16, 16, test::JpegOptions().Grey(), 4));
    w.AddBlob("AudioPointer0", "AudioCount0", Wav(300));
    w.Set("Version", "3.0");
    w.Set("ImageScr", false);
    w.Set("VideoScr", false);
    w.Set("BgEnabled", true);
    w.Set("BgImgCount", 2);
    for (int n = 0; n < 2; ++n) {
        const std::string i = std::to_string(n);
        w.Set("BgImgSpeed" + i, 20);
        w.Set("BgImgTrnTime" + i, 1000);
        w.Set("BgTranstype" + i, n == 0 ? 2 : 27);
        w.Set("BgBlockX" + i, 8);
        w.Set("BgBlockY" + i, 8);
        w.Separator();
    }
    w.Set("StartUpImage", true);
    w.Set("StartUpDisplayTime", 1000);
    w.Set("StartUpTransitionSpeed", 20);
    w.Set("StartUpTransitionType", -1);
    w.Set("AudioEnabled", true);
    w.Set("AudioNo", 1);
    w.Set("AudioFile0", "tune.wav");
    w.Set("TimeBetweenTracks0", 1);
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
    c.Add("short-file", std::string("\0DataPointer=5\r\nAudioNo=1\r\n", 27));
    {
        PackageWriter w;
        w.AddIndex("BgPointer0", "-1");
        w.AddIndex("BgSize0", "10");
        w.AddIndex("BgPointer1", "630000");
        w.AddIndex("BgSize1", "2147483647");
        w.AddIndex("StartUpPointer", "$99C30");
        w.AddIndex("StartUpSize", "0x10");
        w.AddIndex("Image0Logo0", " 630004");
        w.AddIndex("SizeImage0Logo0", "7 ");
        w.AddIndex("audiopointer0", "630000");
        w.AddIndex("AUDIOCOUNT0", "16");
        w.AddBlob("", "", std::string("0123456789abcdef"));
        w.Set("AudioNo", "two");
        w.Set("audiono", "2");
        c.Add("odd-entries", StructuredInput(w));
    }
    {
        PackageWriter w;
        w.SetDataPointerKey("");
        w.AddIndex("DataPointer", "629999");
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
        {"layout", config(1, 1, 0, 1 | 4 | 8, 0, 10)},       // 256 colours, fast, the saver form's first settings
        {"truecolor", config(2, 1, 0, 1 | 4 | 8, 1, 10)},    // a true-colour screen
        {"quality", config(1, 0, 1, 8, 4, 10)},              // Quality on a palette screen
        {"grey16", config(0, 2, 2, 2, 3, 1)},                // 16 grey levels, ordered dither
        {"defaults", config(1, 0, 1, 0, 2, 50)},             // the control's own defaults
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
        Transition(b, false, 48, 32, type, 8, 8, -4, 2, type % 3 == 0, type % 2 == 0, type % 4 == 0, type % 5 == 0,
                   20, 12);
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
        b.U8(0).Value(-2000, 640).Value(-2000, 480);   // area
        b.U8(1).Value(-2000, 64).Value(-2000, 48);     // object size
        b.U8(2).Value(-1, effect);
        b.U8(6).Value(-2000, 100).Value(-2000, 200);   // sweep line
        b.U8(3).Value(-2000, 90).Value(-2000, 70);     // origin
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

void SaverSeeds(const fs::path& root) {
    Corpus c(root, "saver");
    const std::string common =
        "set Version=3.0\nset ImageScr=false\nset AudioEnabled=false\nset AudioNo=0\n";
    // Two backgrounds, stored with the given transition numbers.
    auto backgroundsOf = [](int stored0, int stored1) {
        return "blob BgPointer0 BgSize0 jpeg 32 24 dc2828\n"
               "blob BgPointer1 BgSize1 jpeg 20 30 28c828 progressive\n"
               "set BgEnabled=true\nset BgImgCount=2\n"
               "set BgImgSpeed0=20\nset BgImgTrnTime0=1000\nset BgTranstype0=" +
               std::to_string(stored0) +
               "\nset BgPosX0=0\nset BgPosY0=0\n"
               "set BgBlockX0=0\nset BgBlockY0=0\nset BgColorR0=10\nset BgColorG0=20\nset BgColorB0=30\nsep\n"
               "set BgImgSpeed1=25\nset BgImgTrnTime1=500\nset BgTranstype1=" +
               std::to_string(stored1) +
               "\nset BgPosX1=3\nset BgPosY1=-2\n"
               "set BgBlockX1=8\nset BgBlockY1=8\nset BgColorR1=0\nset BgColorG1=0\nset BgColorB1=0\n"
               "set BgTiled1=true\nset BgMoved1=true\nsep\n";
    };
    const std::string backgrounds = backgroundsOf(2, 28);
    const std::string startup =
        "blob StartUpPointer StartUpSize jpeg 24 16 f0f0f0\nset StartUpImage=true\nset StartUpDisplayTime=1000\n"
        "set StartUpTransitionSpeed=20\nset StartUpTransitionType=-1\n";
    c.Add("startup-and-backgrounds", "screen 64 48\ntime 6000\n" + common + startup + backgrounds);
    c.Add("no-startup", "screen 80 60 256\ntime 4000\n" + common + "set StartUpImage=false\nset Quality=true\n" +
                            backgrounds);
    c.Add("audio",
          "time 8000\nset Version=3.0\nset StartUpImage=false\nset BgImgCount=0\nset AudioEnabled=true\n"
          "set AudioNo=2\nblob AudioPointer0 AudioCount0 wav 700\nset AudioFile0=one.wav\nset TimeBetweenTracks0=1\n"
          "blob AudioPointer1 AudioCount1 text RIFF not really\nset AudioFile1=two.wav\nset TimeBetweenTracks1=0\n");
    c.Add("video",
          "screen 600 40\ntime 5000\n" + common + "set StartUpImage=false\nset BgImgCount=0\nset VideoScr=true\n"
          "blob VideoPointer VideoCount text RIFF....AVI LIST\nset VidEffect=5\nset VidOption1=10\n"
          "set VidOption2=20\nset VidOption3=2\nset VidOption4=1\nset VidOption5=0\nset VidOption6=0\n"
          "set VidOption7=0\nset VidOption8=30\nset VidOption10=true\nset VidOption12=true\nset VidHSize=40\n"
          "set VidVSize=30\nset VidPosX=0\nset VidPosY=0\noverride Option8Logo0=50\n");
    c.Add("overrides", "time 3000\n" + common + "set StartUpImage=false\n" + backgrounds +
                           "override BgFullScreen=1\noverride AudioMute=1\n");
    c.Add("cut-in-a-blob", "time 3000\n" + common + startup + backgrounds + "cut 630100\n");
    c.Add("damaged-jpeg", "time 4000\n" + common + startup + backgrounds + "poke 630020 ffd9ffd8\n");
    c.Add("types-out-of-range", "time 3000\n" + common + "set StartUpImage=false\n" + backgroundsOf(-6, 39));
    c.Add("no-data-pointer", "time 1000\ndatakey\n" + common);

    // Logos: the keys of logo n with its pictures, each with a mask when masks is set.
    auto logo = [](int n, int effect, int pictures, bool masks, int type) {
        const std::string L = "Logo" + std::to_string(n);
        std::string s = "set BigWidth" + L + "=24\nset BigHeight" + L + "=20\nset Number" + L + "=" +
                        std::to_string(pictures) + "\nset Option1" + L + "=40\nset Option2" + L +
                        "=30\nset Option3" + L + "=3\nset Option4" + L + "=2\nset Option5" + L +
                        "=1\nset Option6" + L + "=0\nset Option7" + L + "=0\nset Option8" + L +
                        "=30\nset Effect" + L + "=" + std::to_string(effect) + "\nset Option10" + L +
                        "=true\nset Option11" + L + "=false\nset Option12" + L + "=true\nset Option13" + L +
                        "=false\nset " + L + "MaskEnabled=" + (masks ? "true" : "false") + "\nsep\n";
        // The flag's key is LogoMaskEnabled<n>.
        s.replace(s.find("set " + L + "MaskEnabled"), 4 + L.size() + 11,
                  "set LogoMaskEnabled" + std::to_string(n));
        for (int i = 0; i < pictures; ++i) {
            const std::string P = std::to_string(i) + L;
            s += "set MaskEnabled" + P + "=" + (masks ? "true" : "false") + "\nset ImageVid" + P +
                 "=false\nset TransitionType" + P + "=" + std::to_string(type + i) + "\nset TransitionSpeed" + P +
                 "=20\nset DisplayTime" + P + "=700\nset LogoWidth" + P + "=20\nset LogoHeight" + P +
                 "=16\nsep\nblob Image" + P + " SizeImage" + P + " jpeg 20 16 " + (i % 2 ? "2828dc" : "e6e628") +
                 "\n";
            if (masks) s += "blob Mask" + P + " SizeMask" + P + " jpeg 20 16 000000 grey\n";
        }
        return s;
    };
    const std::string logosOn = "set ImageScr=true\nset NoneScr=false\n";
    c.Add("logos", "screen 96 64\ntime 5000\nset Version=3.0\n" + logosOn +
                       "set AudioEnabled=false\nset AudioNo=0\nset StartUpImage=false\nset NumberOfLogos=2\n" +
                       logo(0, 1, 2, false, 1) + logo(1, 2, 3, true, 8) + backgrounds);
    c.Add("logos-after-startup", "screen 96 64\ntime 6000\nset Version=3.0\n" + logosOn +
                                     "set AudioEnabled=false\nset AudioNo=0\nset NumberOfLogos=1\n" +
                                     logo(0, 4, 2, true, 28) + startup + backgrounds);
    c.Add("logos-sweep-drop", "screen 128 48\ntime 4000\nset Version=3.0\n" + logosOn +
                                  "set AudioEnabled=false\nset AudioNo=0\nset StartUpImage=false\n"
                                  "set NumberOfLogos=2\nset BgImgCount=0\n" +
                                  logo(0, 5, 1, false, 32) + logo(1, 3, 2, true, 37));
}

// Words that libFuzzer splices into the text inputs.
void Dictionaries(const fs::path& root) {
    const char* keys[] = {
        "DataPointer", "ConfigPointer", "ConfigSize", "StartUpPointer", "StartUpSize", "Image0Logo0",
        "SizeImage0Logo0", "Mask0Logo0", "SizeMask0Logo0", "BgPointer0", "BgSize0", "AudioPointer0",
        "AudioCount0", "VideoPointer", "VideoCount", "Version", "NoneScr", "ImageScr", "VideoScr", "AudioEnabled",
        "AudioNo", "AudioFile0", "TimeBetweenTracks0", "Quality", "StartUpImage", "StartUpDisplayTime",
        "StartUpTransitionSpeed", "StartUpTransitionType", "BgEnabled", "BgImgCount", "BgImgSpeed0",
        "BgImgTrnTime0", "BgTranstype0", "BgPosX0", "BgPosY0", "BgBlockX0", "BgBlockY0", "BgColorR0",
        "UseFullScreen0", "BgTiled0", "BgMoved0", "BgHV0", "NumberOfLogos", "NumberLogo0", "EffectLogo0",
        "BigWidthLogo0", "BigHeightLogo0", "Option1Logo0", "Option3Logo0", "Option8Logo0", "DisplayTime0Logo0",
        "TransitionType0Logo0", "LogoWidth0Logo0", "VidEffect", "VidOption1", "VidOption8", "VidOption10",
        "VidHSize", "VidVSize", "VidPosX", "VidPosY", "BgFullScreen", "AudioMute",
        "true", "false", "-1", "0", "2147483647", "-2147483648", "$7FFFFFFF", "630000", "620000", "\\x0D\\x0A",
        "*******************************************"};
    const char* commands[] = {"screen ", "time ", "index ", "set ", "sep", "datakey ", "blob ", " jpeg ",
                              " wav ", " hex ", " text ", "cut ", "poke ", "override ", " grey", " cmyk",
                              " progressive", " restart", " claim 65535 65535", "\\x0A"};
    std::string package, saver;
    for (const char* k : keys) package += std::string("\"") + k + "\"\n";
    saver = package;
    for (const char* k : commands) saver += std::string("\"") + k + "\"\n";
    WriteWholeFile((root / "package.dict").string(), Bytes(package.begin(), package.end()));
    WriteWholeFile((root / "saver.dict").string(), Bytes(saver.begin(), saver.end()));
}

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
    Dictionaries(root);
    return 0;
}
