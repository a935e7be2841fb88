// The logo set-up from a package, the user's overrides and the pictures, in
// virtual time.
#include "saver/logo_setup.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"
#include "graphics/blit.h"
#include "graphics/stretch.h"
#include "imaging/jpeg_decoder.h"
#include "logo/logo_draw.h"
#include "ports/headless/headless_loop.h"
#include "runtime/memory_registry.h"
#include "runtime/std_files.h"
#include "package/package_writer.h"
#include "support/jpeg_fixture.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

namespace saver {
namespace {

using test::EncodeJpeg;
using test::PhotoPattern;
using test::SamePixels;

constexpr const char* kUserKey = "\\Software\\ScreenSaver\\Logos";

std::string L(const std::string& stem, int n) { return stem + std::to_string(n); }
std::string P(const std::string& stem, int i, int n) { return stem + std::to_string(i) + "Logo" + std::to_string(n); }

std::vector<uint8_t> Jpeg(int w, int h, uint32_t seed) { return EncodeJpeg(PhotoPattern(w, h, seed)); }

class LogoSetupTest : public ::testing::Test {
protected:
    // The keys of logo n: a bounce in steps of 5 every 266 ms by default.
    void AddLogo(int n, int pictures, int bigW = 40, int bigH = 20, bool masks = false) {
        Put(L("BigWidthLogo", n), std::to_string(bigW));
        Put(L("BigHeightLogo", n), std::to_string(bigH));
        Put(L("NumberLogo", n), std::to_string(pictures));
        const int options[] = {0, 0, 5, 5, 0, 0, 0, 266};
        for (int k = 1; k <= 8; ++k) Put(L("Option" + std::to_string(k) + "Logo", n), std::to_string(options[k - 1]));
        Put(L("EffectLogo", n), "1");
        for (int k = 10; k <= 13; ++k) Put(L("Option" + std::to_string(k) + "Logo", n), "false");
        Put(L("LogoMaskEnabled", n), masks ? "true" : "false");
        writer.Separator();
    }

    // The keys and the blob of picture i of logo n, w x h in a frame.
    void AddPicture(int n, int i, const std::vector<uint8_t>& jpeg, int w, int h, int type = 0, int speed = 50,
                    int display = 1000, bool mask = false) {
        Put(P("MaskEnabled", i, n), mask ? "true" : "false");
        Put(P("ImageVid", i, n), "false");
        Put(P("TransitionType", i, n), std::to_string(type));
        Put(P("TransitionSpeed", i, n), std::to_string(speed));
        Put(P("DisplayTime", i, n), std::to_string(display));
        Put(P("LogoWidth", i, n), std::to_string(w));
        Put(P("LogoHeight", i, n), std::to_string(h));
        Put(P("ImageVideoFile", i, n), "C:\\pictures\\logo.jpg");
        Put(P("MaskFile", i, n), "");
        writer.Separator();
        if (!omit.count(P("Image", i, n))) writer.AddBlob(P("Image", i, n), P("SizeImage", i, n), jpeg);
    }

    void AddMask(int n, int i, const std::vector<uint8_t>& jpeg) {
        writer.AddBlob(P("Mask", i, n), P("SizeMask", i, n), jpeg);
    }

    // A settings line unless omitted or replaced.
    void Put(const std::string& key, const std::string& value) {
        if (omit.count(key)) return;
        const auto r = replace.find(key);
        writer.Set(key, r != replace.end() ? r->second : value);
    }

    // Writes the package, opens it and sets the logos up on a 640 x 480 form.
    void Run(int logos) {
        writer.Set("NumberOfLogos", std::to_string(logos));
        const std::string path = dir.File("Logos.scr");
        writer.WriteFile(path);
        reader.Open(path);
        UserOverrides overrides(registry, reader.SaverName);
        InitializeLogos(table, reader, overrides, jpeg, loop, 640, 480);
    }

    // What a picture's frame must hold: the picture decoded on its own, stretched into
    // its rectangle of a frame of the given colour.
    TBitmap Expected(const std::vector<uint8_t>& bytes, const TLogo& logo, int i, uint32_t around) {
        TJPEGImage own;
        TMemoryStream data(bytes);
        own.LoadFromData(&data);
        TBitmap frame = test::Solid(logo.BigWidth, logo.BigHeight, around);
        StretchDraw(frame, logo.PictureRect(i), own.Picture.Bitmap);
        return frame;
    }

    static bool Started(const TLogo& logo) { return logo.MotionTimer->Enabled(); }

    test::TempDir dir;
    test::UserTempDir temp;  // the user's temporary folder, for the reader's private copy
    StdFileSystem files;
    PackageReader reader{files};
    MemoryRegistry registry;
    TJPEGImage jpeg;
    HeadlessLoop loop;  // outlives the logos
    LogoTable table;
    PackageWriter writer;
    std::set<std::string> omit;
    std::map<std::string, std::string> replace;
};

// One logo of one picture bouncing over the screen in steps of 5 every 266 ms, with
// its picture filling its 252 x 89 frame.
TEST_F(LogoSetupTest, OneBouncingLogoOfOnePicture) {
    const auto picture = Jpeg(252, 89, 1);
    AddLogo(0, 1, 252, 89);
    AddPicture(0, 0, picture, 252, 89, 0, 100, 2000);
    Run(1);
    ASSERT_EQ(table.NumberOfLogos, 1);
    ASSERT_TRUE(table.At(0));
    const TLogo& logo = *table.At(0);
    EXPECT_EQ(logo.AreaWidth, 640.0f);
    EXPECT_EQ(logo.AreaHeight, 480.0f);
    EXPECT_EQ(logo.BigWidth, 252);
    EXPECT_EQ(logo.BigHeight, 89);
    EXPECT_EQ(logo.ImageCount, 1);
    EXPECT_EQ(logo.Effect, 1);
    EXPECT_EQ(logo.Option3, 5);
    EXPECT_EQ(logo.Option4, 5);
    EXPECT_EQ(logo.Option8, 266);
    EXPECT_EQ(logo.TransitionType[0], 1);
    EXPECT_EQ(logo.TransitionSpeed[0], 100);
    EXPECT_EQ(logo.DisplayTime[0], 2000);
    EXPECT_EQ(logo.LogoWidth[0], 252);
    EXPECT_EQ(logo.LogoHeight[0], 89);
    EXPECT_FALSE(logo.LogoMaskEnabled);
    ASSERT_TRUE(logo.Images[0]);
    EXPECT_TRUE(SamePixels(*logo.Images[0], Expected(picture, logo, 0, 0)));
    EXPECT_TRUE(SamePixels(logo.ImageLayer.Output(), *logo.Images[0]));

    EXPECT_TRUE(Started(logo));
    EXPECT_EQ(logo.MotionTimer->Interval(), 266);
    EXPECT_EQ(logo.X, 5);
    EXPECT_EQ(logo.Y, 5);
    loop.AdvanceTo(266);
    EXPECT_EQ(logo.X, 10);
    EXPECT_EQ(logo.Y, 10);
    for (int n = 1; n < kMaxLogos; ++n) EXPECT_FALSE(table.At(n));
}

// Every picture and mask reaches its own frame, through the one JPEG control, in
// pictures of several sizes; a picture without a mask keeps the rectangle.
TEST_F(LogoSetupTest, PicturesAndMasksReachTheirOwnFrames) {
    const std::vector<uint8_t> pictures[] = {Jpeg(60, 30, 2), Jpeg(16, 8, 3), Jpeg(37, 23, 4)};
    const std::vector<uint8_t> masks[] = {Jpeg(30, 15, 5), {}, Jpeg(12, 9, 6)};
    AddLogo(0, 3, 50, 26, true);
    AddPicture(0, 0, pictures[0], 40, 20, 1, 11, 1001, true);
    AddPicture(0, 1, pictures[1], 16, 8, 28, 12, 1002, false);
    AddPicture(0, 2, pictures[2], 60, 30, 38, 13, 1003, true);
    AddMask(0, 0, masks[0]);
    AddMask(0, 2, masks[2]);
    const auto other = Jpeg(20, 10, 7);
    AddLogo(1, 1, 20, 10);
    AddPicture(1, 0, other, 20, 10);
    Run(2);

    const TLogo& logo = *table.At(0);
    EXPECT_TRUE(logo.LogoMaskEnabled);
    EXPECT_EQ(logo.TransitionType[1], 29);
    EXPECT_EQ(logo.TransitionType[2], 39);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(logo.TransitionSpeed[i], 11 + i);
        EXPECT_EQ(logo.DisplayTime[i], 1001 + i);
        ASSERT_TRUE(logo.Images[i] && logo.Masks[i]);
        EXPECT_TRUE(SamePixels(*logo.Images[i], Expected(pictures[i], logo, i, 0)));
        if (masks[i].empty()) {
            TBitmap rectangle = test::Solid(50, 26, 0xFFFFFF);
            FillRect(rectangle, logo.PictureRect(i), 0);
            EXPECT_TRUE(SamePixels(*logo.Masks[i], rectangle));
        } else {
            EXPECT_TRUE(SamePixels(*logo.Masks[i], Expected(masks[i], logo, i, 0xFFFFFF)));
        }
    }
    EXPECT_EQ(logo.MaskEnabled[0], true);
    EXPECT_EQ(logo.MaskEnabled[1], false);
    EXPECT_TRUE(SamePixels(logo.MaskLayer.Output(), *logo.Masks[0]));
    EXPECT_TRUE(Started(logo));
    EXPECT_EQ(logo.Current, 1);

    const TLogo& second = *table.At(1);
    EXPECT_TRUE(SamePixels(*second.Images[0], Expected(other, second, 0, 0)));
    EXPECT_FALSE(second.Masks[0]);
    EXPECT_TRUE(Started(second));
}

TEST_F(LogoSetupTest, NoLogosMakesNothingAndReadsNoLogoKey) {
    replace[L("BigWidthLogo", 0)] = "wide";
    AddLogo(0, 1);
    AddPicture(0, 0, Jpeg(8, 8, 1), 8, 8);
    Run(0);
    EXPECT_EQ(table.NumberOfLogos, 0);
    for (int n = 0; n < kMaxLogos; ++n) EXPECT_FALSE(table.At(n));
}

// A logo without pictures is made but never started, none of its picture keys is
// read, and it draws nothing; the logos after it are set up as usual.
TEST_F(LogoSetupTest, LogoWithoutPicturesIsMadeButNeverStarted) {
    AddLogo(0, 0);
    const auto picture = Jpeg(40, 20, 2);
    AddLogo(1, 1);
    AddPicture(1, 0, picture, 40, 20);
    Run(2);
    ASSERT_TRUE(table.At(0) && table.At(1));
    const TLogo& empty = *table.At(0);
    EXPECT_EQ(empty.ImageCount, 0);
    EXPECT_EQ(empty.Option3, 5);
    EXPECT_FALSE(empty.MotionTimer->Enabled() || empty.DisplayTimer->Enabled() || empty.TransitionTimer->Enabled());
    EXPECT_FALSE(empty.Images[0]);
    EXPECT_TRUE(empty.ImageLayer.Output().Empty());
    EXPECT_TRUE(Started(*table.At(1)));

    loop.AdvanceBy(1000);
    EXPECT_EQ(empty.X, 0);
    EXPECT_EQ(empty.Y, 0);
    const TBitmap background = test::Noise(640, 480, 3);
    TBitmap all = background, onlySecond = background;
    DrawLogos(table, all);
    DrawLogo(*table.At(1), onlySecond);
    EXPECT_TRUE(SamePixels(all, onlySecond));
    EXPECT_FALSE(SamePixels(all, background));
}

// Only the exact, case-sensitive "true" is true.
TEST_F(LogoSetupTest, FlagsInOtherCapitalsCountAsFalse) {
    const std::vector<std::string> texts = {"true", "True", "TRUE", "true ", " true", "1", "yes"};
    const auto picture = Jpeg(16, 8, 4);
    for (int n = 0; n < static_cast<int>(texts.size()); ++n) {
        for (int k = 10; k <= 12; ++k) replace[L("Option" + std::to_string(k) + "Logo", n)] = texts[n];
        replace[L("LogoMaskEnabled", n)] = texts[n];
        replace[P("MaskEnabled", 0, n)] = texts[n];
        AddLogo(n, 1);
        AddPicture(n, 0, picture, 16, 8);
        if (n == 0) AddMask(0, 0, picture);
    }
    // Missing flags are false too.
    omit = {L("Option10Logo", 7), L("Option11Logo", 7), L("Option12Logo", 7), L("LogoMaskEnabled", 7),
            P("MaskEnabled", 0, 7)};
    AddLogo(7, 1);
    AddPicture(7, 0, picture, 16, 8);
    Run(8);
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        const TLogo& logo = *table.At(n);
        const bool on = n == 0;
        EXPECT_EQ(logo.Option10, on);
        EXPECT_EQ(logo.Option11, on);
        EXPECT_EQ(logo.Option12, on);
        EXPECT_EQ(logo.LogoMaskEnabled, on);
        EXPECT_EQ(logo.MaskEnabled[0], on);
        EXPECT_EQ(static_cast<bool>(logo.Masks[0]), on);
    }
}

// The mask keys are read only for a logo drawn through masks and a picture that has
// a mask: a missing "Mask" key stops the set-up only then.
TEST_F(LogoSetupTest, MaskKeysAreReadOnlyWhenBothFlagsAreTrue) {
    struct Case {
        bool logoMasks;
        bool pictureMask;
        bool fails;
    };
    for (const Case& c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.logoMasks) + std::to_string(c.pictureMask));
        test::TempDir here;
        LogoTable own;
        writer = PackageWriter();
        AddLogo(0, 1, 40, 20, c.logoMasks);
        AddPicture(0, 0, Jpeg(40, 20, 5), 20, 10, 0, 50, 1000, c.pictureMask);
        writer.Set("NumberOfLogos", "1");
        const std::string path = here.File("Logos.scr");
        writer.WriteFile(path);
        PackageReader r(files);
        r.Open(path);
        UserOverrides overrides(registry, r.SaverName);
        if (c.fails) {
            EXPECT_THROW(InitializeLogos(own, r, overrides, jpeg, loop, 640, 480), EConvertError);
            EXPECT_FALSE(Started(*own.At(0)));
            continue;
        }
        InitializeLogos(own, r, overrides, jpeg, loop, 640, 480);
        const TLogo& logo = *own.At(0);
        EXPECT_TRUE(Started(logo));
        EXPECT_EQ(static_cast<bool>(logo.Masks[0]), c.logoMasks);
    }
}

// With the user's key the three values replace the package's for every logo, also
// one without pictures; a value that the key lacks keeps the package's.
TEST_F(LogoSetupTest, OverridesReplaceTheThreeValuesOfEveryLogo) {
    struct Case {
        const char* name;
        bool key;
        std::set<std::string> lacking;
    };
    const Case cases[] = {
        {"no key", false, {}},
        {"every value", true, {}},
        {"logo 2 offered no values", true, {"Option3Logo2", "Option4Logo2", "Option8Logo2"}},
        {"logo 1 lacks its speed", true, {"Option8Logo1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryRegistry reg;
        if (c.key) reg.AddKey(kUserKey);
        for (int n = 0; n < 3; ++n) {
            const std::pair<std::string, int> values[] = {
                {L("Option3Logo", n), 10 + n}, {L("Option4Logo", n), 20 + n}, {L("Option8Logo", n), 300 + n}};
            for (const auto& v : values)
                if (c.key && !c.lacking.count(v.first)) reg.SetInteger(kUserKey, v.first, v.second);
        }
        test::TempDir here;
        LogoTable own;
        writer = PackageWriter();
        AddLogo(0, 1);
        AddPicture(0, 0, Jpeg(40, 20, 6), 40, 20);
        AddLogo(1, 0);
        replace[L("EffectLogo", 2)] = "2";
        AddLogo(2, 1);
        AddPicture(2, 0, Jpeg(40, 20, 7), 40, 20);
        writer.Set("NumberOfLogos", "3");
        const std::string path = here.File("Logos.scr");
        writer.WriteFile(path);
        PackageReader r(files);
        r.Open(path);
        UserOverrides overrides(reg, r.SaverName);
        InitializeLogos(own, r, overrides, jpeg, loop, 640, 480);
        for (int n = 0; n < 3; ++n) {
            SCOPED_TRACE(n);
            const TLogo& logo = *own.At(n);
            auto expect = [&](const std::string& name, int user, int package) {
                return c.key && !c.lacking.count(name) ? user : package;
            };
            EXPECT_EQ(logo.Option3, expect(L("Option3Logo", n), 10 + n, 5));
            EXPECT_EQ(logo.Option4, expect(L("Option4Logo", n), 20 + n, 5));
            EXPECT_EQ(logo.Option8, expect(L("Option8Logo", n), 300 + n, 266));
            EXPECT_EQ(logo.Option1, 0);
            EXPECT_EQ(logo.Option5, 0);
        }
        // The motion runs on them.
        EXPECT_EQ(own.At(0)->MotionTimer->Interval(), c.key ? 300 : 266);
        EXPECT_EQ(own.At(0)->X, c.key ? 10 : 5);
        EXPECT_EQ(own.At(2)->Motion.Orbit.StepSize, c.key && !c.lacking.count("Option3Logo2") ? 12 : 5);
        // Read per logo in the order 3, 4, 8, the key closed after each logo.
        if (c.key && c.lacking.empty()) {
            std::vector<std::string> reads;
            for (const std::string& line : reg.Log())
                if (line.rfind("read ", 0) == 0 || line == "close") reads.push_back(line);
            const std::vector<std::string> expected = {
                "read Option3Logo0", "read Option4Logo0", "read Option8Logo0", "close",
                "read Option3Logo1", "read Option4Logo1", "read Option8Logo1", "close",
                "read Option3Logo2", "read Option4Logo2", "read Option8Logo2", "close"};
            EXPECT_EQ(reads, expected);
        }
        replace.clear();
    }
}

// A missing or malformed integer stops the set-up with the conversion error, also
// for the two values that nothing uses; the logo being set up is not started.
TEST_F(LogoSetupTest, MissingOrMalformedIntegerStopsTheSetUp) {
    struct Case {
        std::string key;
        const char* text;  // nullptr: the key is missing
        const char* message;
    };
    const Case cases[] = {
        {"Option6Logo0", nullptr, "'' is not a valid integer value"},
        {"Option7Logo0", "seven", "'seven' is not a valid integer value"},
        {"BigWidthLogo0", "40px", "'40px' is not a valid integer value"},
        {"EffectLogo0", nullptr, "'' is not a valid integer value"},
        {"DisplayTime0Logo0", nullptr, "'' is not a valid integer value"},
        {"Image0Logo0", nullptr, "'' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        test::TempDir here;
        LogoTable own;
        writer = PackageWriter();
        omit.clear();
        replace.clear();
        if (c.text) replace[c.key] = c.text;
        else omit.insert(c.key);
        AddLogo(0, 1);
        AddPicture(0, 0, Jpeg(40, 20, 8), 40, 20);
        writer.Set("NumberOfLogos", "2");
        const std::string path = here.File("Logos.scr");
        writer.WriteFile(path);
        PackageReader r(files);
        r.Open(path);
        UserOverrides overrides(registry, r.SaverName);
        try {
            InitializeLogos(own, r, overrides, jpeg, loop, 640, 480);
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(own.NumberOfLogos, 2);
        ASSERT_TRUE(own.At(0));
        EXPECT_FALSE(Started(*own.At(0)));
        EXPECT_FALSE(own.At(1));
    }
}

// A picture that does not decode stops the set-up with its error. The logo before
// goes on moving; the one cut off keeps the frames it had and is not started; the
// ones after are not made.
TEST_F(LogoSetupTest, PictureThatFailsToDecodeStopsTheSetUp) {
    AddLogo(0, 1);
    AddPicture(0, 0, Jpeg(40, 20, 9), 40, 20);
    AddLogo(1, 3, 40, 20, true);
    AddPicture(1, 0, Jpeg(40, 20, 10), 40, 20);
    const std::string garbage = "this is no JPEG file";
    AddPicture(1, 1, std::vector<uint8_t>(garbage.begin(), garbage.end()), 40, 20);
    AddPicture(1, 2, Jpeg(40, 20, 11), 40, 20);
    AddLogo(2, 1);
    AddPicture(2, 0, Jpeg(40, 20, 12), 40, 20);
    EXPECT_THROW(Run(3), EJPEGException);

    EXPECT_EQ(table.NumberOfLogos, 3);
    ASSERT_TRUE(table.At(0) && table.At(1));
    EXPECT_FALSE(table.At(2));
    const TLogo& cut = *table.At(1);
    EXPECT_FALSE(Started(cut));
    EXPECT_TRUE(cut.Images[0] && cut.Masks[0]);
    EXPECT_FALSE(cut.Images[1] || cut.Images[2] || cut.Masks[1]);

    const TLogo& running = *table.At(0);
    EXPECT_TRUE(Started(running));
    loop.AdvanceTo(266 * 4);
    EXPECT_EQ(running.X, 25);
    const TBitmap background = test::Noise(640, 480, 13);
    TBitmap all = background, onlyFirst = background;
    DrawLogos(table, all);
    DrawLogo(running, onlyFirst);
    EXPECT_TRUE(SamePixels(all, onlyFirst));
    table.Clear();
    loop.AdvanceBy(1000);
    EXPECT_TRUE(loop.ErrorsShown().empty());
}

// More than 11 logos, or pictures in a logo, are cut to 11: the keys beyond are not
// read.
TEST_F(LogoSetupTest, MoreThanElevenLogosOrPicturesAreCutToEleven) {
    const auto picture = Jpeg(8, 8, 14);
    AddLogo(0, 12, 8, 8);
    for (int i = 0; i < 11; ++i) AddPicture(0, i, picture, 8, 8, 0, 10, 20 + i);
    for (int n = 1; n < 11; ++n) AddLogo(n, 0);
    Run(12);
    EXPECT_EQ(table.NumberOfLogos, 11);
    for (int n = 0; n < 11; ++n) EXPECT_TRUE(table.At(n));
    const TLogo& logo = *table.At(0);
    EXPECT_EQ(logo.ImageCount, 11);
    EXPECT_TRUE(Started(logo));
    EXPECT_TRUE(logo.Images[10]);
    // Picture k arrives at 30k + k(k - 1) / 2 (held 20 + k, then one tick of 10):
    // after the eleventh, picture 0 comes again.
    loop.AdvanceTo(334);
    EXPECT_EQ(logo.Current, 10);
    loop.AdvanceTo(335);
    EXPECT_EQ(logo.Current, 0);
    EXPECT_EQ(logo.DisplayTimer->Interval(), 30u);
    loop.AdvanceTo(375);
    EXPECT_EQ(logo.Current, 1);
    EXPECT_EQ(logo.DisplayTimer->Interval(), 20u);
}

// An empty blob gives an empty picture, never the one decoded before it.
TEST_F(LogoSetupTest, EmptyPictureBlobGivesAnEmptyPicture) {
    const auto picture = Jpeg(40, 20, 15);
    AddLogo(0, 2, 40, 20, true);
    AddPicture(0, 0, picture, 40, 20);
    AddPicture(0, 1, {}, 40, 20);
    Run(1);
    const TLogo& logo = *table.At(0);
    EXPECT_TRUE(Started(logo));
    EXPECT_TRUE(SamePixels(*logo.Images[0], Expected(picture, logo, 0, 0)));
    EXPECT_TRUE(SamePixels(*logo.Images[1], test::Solid(40, 20, 0)));
}

}  // namespace
}  // namespace saver
