#include "config/f_config.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "config/user_overrides.h"
#include "ports/headless/memory_config_controls.h"
#include "runtime/memory_registry.h"
#include "ports/headless/memory_screen_saver_system.h"
#include "runtime/std_files.h"
#include "package/package_writer.h"
#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"

namespace saver {
namespace {

using C = ConfigControl;
using Names = std::vector<std::string>;
const char* const kKey = "\\Software\\ScreenSaver\\Aqua";
const std::string kDesignType = std::string("ScreenSaver Type:") + std::string(19, ' ');

// A logo with its pictures and motion values.
void AddLogo(PackageWriter& w, int n, int pictures, int effect, int speed, int hstep, int vstep) {
    const std::string k = std::to_string(n);
    w.Set("NumberLogo" + k, pictures);
    w.Set("EffectLogo" + k, effect);
    w.Set("Option8Logo" + k, speed);
    w.Set("Option3Logo" + k, hstep);
    w.Set("Option4Logo" + k, vstep);
}

void AddVideo(PackageWriter& w, int effect, int speed, int hstep, int vstep) {
    w.Set("VideoScr", true);
    w.Set("VidEffect", effect);
    w.Set("VidOption8", speed);
    w.Set("VidOption3", hstep);
    w.Set("VidOption4", vstep);
}

// A saver with its picture, texts and no moving items.
PackageWriter Base(int numberOfLogos = 0, int pictureWidth = 311, int pictureHeight = 69) {
    PackageWriter w(std::vector<uint8_t>{'M', 'Z'});
    w.AddBlob("ConfigPointer", "ConfigSize", test::EncodeJpeg(test::PhotoPattern(pictureWidth, pictureHeight)));
    w.Set("TextUnderBitmap", "Deep blue");
    w.Set("Text1", "Aqua saver");
    w.Set("Text2", "line two");
    w.Set("Text3", "line three");
    w.Set("Text4", "line four");
    w.Set("NumberOfLogos", numberOfLogos);
    return w;
}

class ConfigFormTest : public ::testing::Test {
protected:
    std::string Write(const PackageWriter& w, const std::string& name = "Aqua.scr") {
        const std::string path = dir.File(name);
        w.WriteFile(path);
        return path;
    }
    TConfigForm& Make(const std::string& path) {
        form.reset();
        services = std::make_unique<ConfigServices>(ConfigServices{registry, files, system, path});
        form = std::make_unique<TConfigForm>(controls, *services);
        return *form;
    }
    TConfigForm& Show(const PackageWriter& w) {
        TConfigForm& f = Make(Write(w));
        f.FormShow();
        return f;
    }
    // The names of the values under the override key, in the order written.
    Names Written() const { return registry.ValueNames(kKey); }
    uint32_t At(const std::string& name) const { return registry.IntegerAt(kKey, name).value_or(0xDEAD); }
    bool Shows(C c) const { return controls.Showing(c); }
    std::vector<int> Bars() const {
        return {controls.Position(C::Speed), controls.Position(C::StepH), controls.Position(C::StepV)};
    }
    template <class F>
    std::string ErrorOf(F&& f) {
        try {
            f();
        } catch (const Exception& e) {
            return e.Message();
        }
        return "(no error)";
    }

    test::TempDir dir;
    test::UserTempDir temp;  // the user's temporary folder, for the private copy
    StdFileSystem files;
    MemoryRegistry registry;
    MemoryScreenSaverSystem system;
    MemoryConfigControls controls;
    std::unique_ptr<ConfigServices> services;
    std::unique_ptr<TConfigForm> form;
};

TEST_F(ConfigFormTest, IsTheConfigurationRoleAndStartsFromItsInitialState) {
    TConfigForm& f = Make(dir.File("Aqua.scr"));
    EXPECT_EQ(f.Purpose, smConfig);
    EXPECT_EQ(f.LogoCount, 0);
    EXPECT_EQ(f.CurrentLogo, 0);
    EXPECT_EQ(f.SpeedValues[9], 0);
    EXPECT_FALSE(f.UserBgFullScreen || f.PackageHasBg || f.PackageHasAudio || f.HasMovingItems);
    EXPECT_TRUE(f.BgFullAllowed);
    EXPECT_FALSE(f.UpdatingControls);
    EXPECT_EQ(controls.Caption(C::ScrTypeLabel), kDesignType);
    // The picture control decodes with the dialog's settings.
    EXPECT_TRUE(f.ConfigImage.Stretch);
    EXPECT_EQ(f.ConfigImage.NumOfColors(), TNumOfColors::_256);
    EXPECT_EQ(f.ConfigImage.DCTMethod(), TDCTMethod::Integ);
    EXPECT_EQ(f.ConfigImage.Dither(), TDither::FS);
    EXPECT_FALSE(f.ConfigImage.FastProcessing() || f.ConfigImage.GrayScale() || f.ConfigImage.NoSmooth() ||
                 f.ConfigImage.OnePass());
}

TEST_F(ConfigFormTest, BackgroundsAndOneLogoOpenOnTheGeneralTabWithTheLogosBars) {
    PackageWriter w = Base(1);
    w.Set("BgEnabled", true);
    w.Set("ImageScr", true);
    AddLogo(w, 0, 3, 1, 266, 4, 7);
    w.Set("AllowBgFullScreen", true);
    w.Set("AudioEnabled", false);
    w.Set("ShowGeneral", true);
    TConfigForm& f = Show(w);

    EXPECT_EQ(controls.Caption(C::ConfigForm), "Aqua");
    EXPECT_EQ(controls.CurrentTab(), C::GeneralTab);
    EXPECT_FALSE(controls.Visible(C::GenChkMute));
    EXPECT_EQ(controls.Caption(C::ScrTypeLabel), "ScreenSaver Type: BackGround + Logos");
    EXPECT_TRUE(Shows(C::BgFull));
    for (C c : {C::Speed, C::Label40, C::Label20, C::Label30, C::StepH, C::Label6, C::StepV, C::Label7})
        EXPECT_TRUE(Shows(c)) << LayoutOf(c).Name;
    EXPECT_EQ(controls.Caption(C::Label6), "H-Step");
    EXPECT_EQ(Bars(), (std::vector<int>{266, 4, 7}));
    EXPECT_FALSE(Shows(C::LogoPanel));
    EXPECT_EQ(f.LogoCount, 1);
    EXPECT_TRUE(f.PackageHasBg && f.HasMovingItems);
    EXPECT_FALSE(f.PackageHasAudio);
    // The package's texts replace the placeholders.
    EXPECT_EQ(controls.Caption(C::Label1), "Deep blue");
    EXPECT_EQ(controls.Caption(C::Label2), "Aqua saver");
    EXPECT_EQ(controls.Caption(C::Label5), "line four");
}

TEST_F(ConfigFormTest, TheTypeCaptionNamesWhatThePackageHas) {
    const struct {
        const char* name;
        bool bg, logos, video;
        std::string caption;
    } cases[] = {
        {"nothing", false, false, false, kDesignType},
        {"backgrounds", true, false, false, "ScreenSaver Type: BackGround"},
        {"logos", false, true, false, kDesignType + " + Logos"},
        {"video", false, false, true, kDesignType + " + Video"},
        {"backgrounds and video", true, false, true, "ScreenSaver Type: BackGround + Video"},
        {"logos and video", false, true, true, kDesignType + " + Logos + Video"},
        {"all", true, true, true, "ScreenSaver Type: BackGround + Logos + Video"},
    };
    for (const auto& c : cases) {
        PackageWriter w = Base(2);
        w.Set("BgEnabled", c.bg);
        w.Set("ImageScr", c.logos);
        AddLogo(w, 0, 1, 1, 300, 2, 3);
        AddLogo(w, 1, 1, 1, 400, 5, 6);
        if (c.video) AddVideo(w, 3, 500, 8, 9);
        controls = MemoryConfigControls();
        Show(w);
        EXPECT_EQ(controls.Caption(C::ScrTypeLabel), c.caption) << c.name;
        EXPECT_EQ(form->HasMovingItems, c.logos || c.video) << c.name;
    }
}

TEST_F(ConfigFormTest, AVideoIsOneSlotWithItsOwnValuesAndNoSelector) {
    PackageWriter w = Base();
    AddVideo(w, 1, 120, 3, 4);
    TConfigForm& f = Show(w);
    EXPECT_EQ(f.LogoCount, 1);
    EXPECT_EQ(Bars(), (std::vector<int>{120, 3, 4}));
    EXPECT_FALSE(Shows(C::LogoPanel));
    EXPECT_FALSE(Shows(C::BgFull));
    EXPECT_TRUE(Shows(C::StepV));
}

TEST_F(ConfigFormTest, LogosAndAVideoGiveOneSlotHoldingTheVideosValues) {
    PackageWriter w = Base(3);
    w.Set("ImageScr", true);
    for (int n = 0; n < 3; ++n) AddLogo(w, n, 2, 1, 300 + n, 2, 3);
    AddVideo(w, 3, 640, 9, 8);
    TConfigForm& f = Show(w);
    EXPECT_EQ(f.LogoCount, 1);
    EXPECT_EQ(f.SpeedValues[0], 640);
    EXPECT_EQ(f.HStepValues[0], 9);
    EXPECT_EQ(f.VStepValues[0], 8);
    EXPECT_EQ(f.EffectValues[0], 3);
    EXPECT_EQ(f.SpeedValues[1], 301);  // read, but no longer offered
    EXPECT_FALSE(Shows(C::LogoPanel));
    EXPECT_EQ(controls.Max(C::LogoNrBar), 0);
    f.BtnOkClick();
    EXPECT_EQ(Written(), (Names{"BgFullScreen", "AudioMute", "Option8Logo0", "Option3Logo0", "Option4Logo0"}));
    EXPECT_EQ(At("Option8Logo0"), 640u);
}

TEST_F(ConfigFormTest, ThreeLogosGiveASelectorWhoseThirdPositionShowsTheThirdLogo) {
    PackageWriter w = Base(3);
    w.Set("ImageScr", true);
    AddLogo(w, 0, 1, 1, 200, 2, 3);
    AddLogo(w, 1, 1, 3, 300, 4, 5);
    AddLogo(w, 2, 1, 1, 400, 6, 7);
    TConfigForm& f = Show(w);
    EXPECT_TRUE(Shows(C::LogoPanel));
    EXPECT_EQ(controls.Min(C::LogoNrBar), 0);
    EXPECT_EQ(controls.Max(C::LogoNrBar), 2);
    EXPECT_EQ(controls.Caption(C::LabelLogoNo), "1");
    EXPECT_EQ(Bars(), (std::vector<int>{200, 2, 3}));

    controls.UserMove(C::LogoNrBar, 2);
    EXPECT_EQ(f.CurrentLogo, 2);
    EXPECT_EQ(controls.Caption(C::LabelLogoNo), "3");
    EXPECT_EQ(Bars(), (std::vector<int>{400, 6, 7}));
    EXPECT_TRUE(Shows(C::StepV));

    controls.UserMove(C::LogoNrBar, 1);
    EXPECT_EQ(controls.Caption(C::LabelLogoNo), "2");
    EXPECT_EQ(controls.Position(C::Speed), 300);
    EXPECT_FALSE(Shows(C::StepH));  // the second logo's effect has no steps

    // Past the end the bar stops at the last logo.
    controls.UserMove(C::LogoNrBar, 9);
    EXPECT_EQ(f.CurrentLogo, 2);
    // Moving the selector alone stores nothing.
    EXPECT_EQ(f.SpeedValues[2], 400);
}

TEST_F(ConfigFormTest, TheEffectDecidesWhichBarsShow) {
    const struct {
        int effect;
        bool speed, hstep, vstep;
        const char* hlabel;
    } cases[] = {
        {-1, false, false, false, "H-Step"}, {0, false, false, false, "H-Step"}, {1, true, true, true, "H-Step"},
        {2, true, true, false, "  Step"},    {3, true, false, false, "H-Step"},  {4, true, true, false, "  Step"},
        {5, true, true, false, "  Step"},
    };
    for (const auto& c : cases) {
        PackageWriter w = Base(1);
        w.Set("ImageScr", true);
        AddLogo(w, 0, 1, c.effect, 100, 2, 3);
        controls = MemoryConfigControls();
        Show(w);
        for (C s : {C::Speed, C::Label40, C::Label20, C::Label30}) EXPECT_EQ(Shows(s), c.speed) << c.effect;
        for (C s : {C::StepH, C::Label6}) EXPECT_EQ(Shows(s), c.hstep) << c.effect;
        for (C s : {C::StepV, C::Label7}) EXPECT_EQ(Shows(s), c.vstep) << c.effect;
        EXPECT_EQ(controls.Caption(C::Label6), c.hlabel) << c.effect;
    }
}

TEST_F(ConfigFormTest, SwitchingSlotsHidesWhatTheNextEffectDoesNotUseAndRestoresTheStepLabel) {
    PackageWriter w = Base(2);
    w.Set("ImageScr", true);
    AddLogo(w, 0, 1, 2, 100, 2, 3);
    AddLogo(w, 1, 1, 0, 100, 2, 3);
    Show(w);
    EXPECT_EQ(controls.Caption(C::Label6), "  Step");
    controls.UserMove(C::LogoNrBar, 1);
    EXPECT_FALSE(Shows(C::Speed));
    EXPECT_FALSE(Shows(C::StepH));
    EXPECT_EQ(controls.Caption(C::Label6), "H-Step");
}

TEST_F(ConfigFormTest, AValueOutsideTheBarsIsKeptUntilAControlIsTouched) {
    for (C touched : {C::Speed, C::StepH, C::StepV, C::BgFull}) {
        PackageWriter w = Base(1);
        w.Set("BgEnabled", true);
        w.Set("ImageScr", true);
        AddLogo(w, 0, 1, 1, 10, 0, 12);
        registry = MemoryRegistry();
        controls = MemoryConfigControls();
        TConfigForm& f = Show(w);
        EXPECT_EQ(Bars(), (std::vector<int>{25, 1, 10}));
        f.BtnOkClick();
        EXPECT_EQ(At("Option8Logo0"), 10u);
        EXPECT_EQ(At("Option3Logo0"), 0u);
        EXPECT_EQ(At("Option4Logo0"), 12u);

        const char* name = LayoutOf(touched).Name;
        if (touched == C::BgFull) controls.UserClick(C::BgFull);
        else if (touched == C::StepV) controls.UserMove(C::StepV, 9);
        else controls.UserMove(touched, controls.Position(touched) + 1);
        f.BtnOkClick();
        // Every bar's clamped position is taken, whichever control was touched.
        EXPECT_EQ(At("Option8Logo0"), touched == C::Speed ? 26u : 25u) << name;
        EXPECT_EQ(At("Option3Logo0"), touched == C::StepH ? 2u : 1u) << name;
        EXPECT_EQ(At("Option4Logo0"), touched == C::StepV ? 9u : 10u) << name;
        EXPECT_EQ(At("BgFullScreen"), touched == C::BgFull ? 1u : 0u) << name;
    }
}

TEST_F(ConfigFormTest, ChecksWrittenByTheProgramStoreNothing) {
    // The saved choice checks BgFull while the bars are being set; its click must
    // not take the bars' clamped positions.
    registry.SetInteger(kKey, "BgFullScreen", 1);
    registry.SetInteger(kKey, "AudioMute", 0);
    registry.SetInteger(kKey, "Option8Logo0", 10);
    registry.SetInteger(kKey, "Option3Logo0", 20);
    registry.SetInteger(kKey, "Option4Logo0", 30);
    PackageWriter w = Base(1);
    w.Set("BgEnabled", true);
    w.Set("ImageScr", true);
    AddLogo(w, 0, 1, 1, 500, 5, 5);
    TConfigForm& f = Show(w);
    EXPECT_TRUE(controls.Checked(C::BgFull));
    EXPECT_TRUE(f.UserBgFullScreen);
    EXPECT_EQ(Bars(), (std::vector<int>{25, 10, 10}));
    EXPECT_EQ(f.SpeedValues[0], 10);
    EXPECT_EQ(f.HStepValues[0], 20);
    EXPECT_EQ(f.VStepValues[0], 30);
    EXPECT_FALSE(f.UpdatingControls);

    // And while the flag is set, the handler returns at once.
    f.UpdatingControls = true;
    controls.UserMove(C::Speed, 700);
    EXPECT_EQ(f.SpeedValues[0], 10);
    f.UpdatingControls = false;
    controls.UserMove(C::Speed, 800);
    EXPECT_EQ(f.SpeedValues[0], 800);
}

TEST_F(ConfigFormTest, BgFullShowsOnlyForBackgroundsTheUserMayStretch) {
    const struct {
        bool bg;
        const char* allow;  // nullptr: no key
        bool shown;
    } cases[] = {
        {true, nullptr, true}, {true, "true", true},   {true, "False", true},
        {true, "no", true},    {true, "false", false}, {false, "true", false},
    };
    for (const auto& c : cases) {
        PackageWriter w = Base();
        w.Set("BgEnabled", c.bg);
        if (c.allow) w.Set("AllowBgFullScreen", c.allow);
        controls = MemoryConfigControls();
        Show(w);
        EXPECT_EQ(Shows(C::BgFull), c.shown) << c.bg << " " << (c.allow ? c.allow : "(none)");
    }
}

TEST_F(ConfigFormTest, AHiddenBgFullStillSavesTheLoadedChoice) {
    PackageWriter w = Base();
    w.Set("BgEnabled", true);
    w.Set("AllowBgFullScreen", "false");
    TConfigForm& f = Show(w);
    f.BtnOkClick();
    EXPECT_EQ(At("BgFullScreen"), 0u);

    registry.SetInteger(kKey, "BgFullScreen", 5);
    controls = MemoryConfigControls();
    TConfigForm& g = Show(w);
    EXPECT_FALSE(Shows(C::BgFull));
    g.BtnOkClick();
    EXPECT_EQ(At("BgFullScreen"), 1u);
}

TEST_F(ConfigFormTest, OnlyAnExactTrueOpensTheGeneralTab) {
    const struct {
        const char* text;  // nullptr: no key
        C tab;
    } cases[] = {{nullptr, C::OptionsTab}, {"true", C::GeneralTab}, {"True", C::OptionsTab},
                 {"TRUE", C::OptionsTab},  {"yes", C::OptionsTab},  {"", C::OptionsTab}};
    for (const auto& c : cases) {
        PackageWriter w = Base();
        if (c.text) w.Set("ShowGeneral", c.text);
        controls = MemoryConfigControls();
        Show(w);
        EXPECT_EQ(controls.CurrentTab(), c.tab) << (c.text ? c.text : "(none)");
    }
}

TEST_F(ConfigFormTest, OkWritesBothChoicesAndThreeValuesForEveryOfferedSlotInOrder) {
    PackageWriter w = Base(3);
    w.Set("ImageScr", true);
    w.Set("AudioEnabled", true);
    AddLogo(w, 0, 1, 1, 200, 2, 3);
    AddLogo(w, 1, 0, 1, 999, 9, 9);  // no pictures: not counted
    AddLogo(w, 2, 4, 1, 400, 6, 7);
    TConfigForm& f = Show(w);
    EXPECT_EQ(f.LogoCount, 2);
    EXPECT_TRUE(Shows(C::GenChkMute));
    controls.UserClick(C::GenChkMute);
    registry.ClearLog();
    f.BtnOkClick();
    // Slots are logo numbers: slot 1 holds the entries of logo 1, which had none.
    EXPECT_EQ(Written(), (Names{"BgFullScreen", "AudioMute", "Option8Logo0", "Option3Logo0", "Option4Logo0",
                                "Option8Logo1", "Option3Logo1", "Option4Logo1"}));
    EXPECT_EQ(At("AudioMute"), 1u);
    EXPECT_EQ(At("Option8Logo0"), 200u);
    EXPECT_EQ(At("Option8Logo1"), 0u);
    EXPECT_EQ(registry.Log().front(), "create \\Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers");
    EXPECT_EQ(registry.Log().back(), "close");
}

TEST_F(ConfigFormTest, BackgroundsOnlyWriteTheTwoChoices) {
    PackageWriter w = Base();
    w.Set("BgEnabled", true);
    TConfigForm& f = Show(w);
    for (C c : {C::Speed, C::StepH, C::StepV, C::LogoPanel}) EXPECT_FALSE(Shows(c)) << LayoutOf(c).Name;
    EXPECT_TRUE(Shows(C::BgFull));
    controls.UserClick(C::BgFull);
    f.BtnOkClick();
    EXPECT_EQ(Written(), (Names{"BgFullScreen", "AudioMute"}));
    EXPECT_EQ(At("BgFullScreen"), 1u);
}

TEST_F(ConfigFormTest, CancelWritesNothing) {
    registry.SetInteger(kKey, "BgFullScreen", 0);
    registry.SetInteger(kKey, "AudioMute", 0);
    PackageWriter w = Base();
    w.Set("BgEnabled", true);
    w.Set("AudioEnabled", true);
    TConfigForm& f = Show(w);
    controls.UserClick(C::BgFull);
    controls.UserClick(C::GenChkMute);
    controls.UserSelect(C::GenCmbSensitivity, 3);
    f.FormDestroy();
    form.reset();
    for (const std::string& line : registry.Log()) {
        EXPECT_NE(line.rfind("write", 0), 0u) << line;
        EXPECT_NE(line.rfind("create", 0), 0u) << line;
    }
    EXPECT_EQ(At("BgFullScreen"), 0u);
    EXPECT_FALSE(registry.HasKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers"));
}

TEST_F(ConfigFormTest, WithoutPicturedLogosTheTablesAreStillWrittenForEveryDeclaredLogo) {
    PackageWriter w = Base(2);
    w.Set("ImageScr", "True");  // not "true": no logo is read
    AddLogo(w, 0, 1, 1, 200, 2, 3);
    TConfigForm& f = Show(w);
    EXPECT_EQ(f.LogoCount, 2);
    for (C c : {C::Speed, C::StepH, C::StepV, C::LogoPanel}) EXPECT_FALSE(Shows(c)) << LayoutOf(c).Name;
    f.BtnOkClick();
    EXPECT_EQ(Written().size(), 8u);
    for (const char* name : {"Option8Logo0", "Option3Logo0", "Option4Logo0", "Option8Logo1"})
        EXPECT_EQ(At(name), 0u) << name;

    // Values loaded from the key go back as they came.
    registry.SetInteger(kKey, "Option8Logo1", 333);
    controls = MemoryConfigControls();
    TConfigForm& g = Show(w);
    g.BtnOkClick();
    EXPECT_EQ(At("Option8Logo1"), 333u);

    // A click on BgFull gives slot 0 the bars' design positions.
    PackageWriter b = w;
    b.Set("BgEnabled", true);
    registry = MemoryRegistry();
    controls = MemoryConfigControls();
    TConfigForm& h = Show(b);
    controls.UserClick(C::BgFull);
    h.BtnOkClick();
    EXPECT_EQ(At("Option8Logo0"), 100u);
    EXPECT_EQ(At("Option3Logo0"), 1u);
    EXPECT_EQ(At("Option4Logo0"), 1u);
    EXPECT_EQ(At("Option8Logo1"), 0u);
}

TEST_F(ConfigFormTest, MoreThanTenLogosOfferAndSaveTheFirstTen) {
    for (bool pictured : {true, false}) {
        PackageWriter w = Base(12);
        w.Set("ImageScr", pictured);
        for (int n = 0; n < 10; ++n) AddLogo(w, n, 1, 1, 100 + n, 2, 3);
        // Logos 10 and 11 have no keys at all: they are not read.
        registry = MemoryRegistry();
        controls = MemoryConfigControls();
        TConfigForm& f = Show(w);
        EXPECT_EQ(f.LogoCount, 10) << pictured;
        if (pictured) {
            EXPECT_EQ(controls.Max(C::LogoNrBar), 9);
            controls.UserMove(C::LogoNrBar, 9);
            EXPECT_EQ(controls.Position(C::Speed), 109);
        }
        f.BtnOkClick();
        const Names names = Written();
        ASSERT_EQ(names.size(), 2u + 30u) << pictured;
        EXPECT_EQ(names.back(), "Option4Logo9");
        EXPECT_FALSE(registry.HasValue(kKey, "Option8Logo10"));
    }
}

TEST_F(ConfigFormTest, AKeyFromASaverWithFewerLogosKeepsThePackagesValuesForTheRest) {
    registry.SetInteger(kKey, "BgFullScreen", 1);
    registry.SetInteger(kKey, "AudioMute", 1);
    registry.SetInteger(kKey, "Option8Logo0", 700);
    registry.SetInteger(kKey, "Option3Logo0", 8);
    registry.SetInteger(kKey, "Option4Logo0", 9);
    PackageWriter w = Base(2);
    w.Set("BgEnabled", true);
    w.Set("ImageScr", true);
    AddLogo(w, 0, 1, 1, 200, 2, 3);
    AddLogo(w, 1, 1, 1, 400, 6, 7);
    TConfigForm& f = Show(w);
    EXPECT_EQ(Bars(), (std::vector<int>{700, 8, 9}));
    EXPECT_TRUE(controls.Checked(C::BgFull));
    EXPECT_TRUE(controls.Checked(C::GenChkMute));
    EXPECT_EQ(f.SpeedValues[1], 400);
    controls.UserMove(C::LogoNrBar, 1);
    EXPECT_EQ(Bars(), (std::vector<int>{400, 6, 7}));
    f.BtnOkClick();
    EXPECT_EQ(Written().size(), 2u + 6u);
    EXPECT_EQ(At("Option8Logo1"), 400u);
    EXPECT_EQ(At("Option4Logo1"), 7u);
}

TEST_F(ConfigFormTest, OverridesAreReadInOrderAndOnlyWhenTheKeyExists) {
    PackageWriter w = Base(1);
    w.Set("ImageScr", true);
    AddLogo(w, 0, 1, 1, 200, 2, 3);
    Show(w);
    EXPECT_FALSE(registry.HasKey(kKey));

    registry.SetInteger(kKey, "BgFullScreen", 0);
    registry.SetInteger(kKey, "AudioMute", 0);
    registry.SetInteger(kKey, "Option8Logo0", 1);
    registry.SetInteger(kKey, "Option3Logo0", 2);
    registry.SetInteger(kKey, "Option4Logo0", 3);
    registry.ClearLog();
    controls = MemoryConfigControls();
    Show(w);
    std::vector<std::string> reads;
    for (const std::string& line : registry.Log())
        if (line.rfind("exists \\Software\\ScreenSaver", 0) == 0 ||
            line.rfind("open \\Software\\ScreenSaver", 0) == 0 || line.rfind("read ", 0) == 0)
            reads.push_back(line);
    EXPECT_EQ(reads,
              (Names{"exists \\Software\\ScreenSaver\\Aqua", "open \\Software\\ScreenSaver\\Aqua", "read BgFullScreen",
                     "read AudioMute", "read Option8Logo0", "read Option3Logo0", "read Option4Logo0"}));
}

TEST_F(ConfigFormTest, AValueOfTheWrongTypeStopsTheShowStepBeforeTheControlsAreSet) {
    registry.SetInteger(kKey, "BgFullScreen", 1);
    registry.SetString(kKey, "AudioMute", "yes");
    PackageWriter w = Base();
    w.Set("BgEnabled", true);
    w.Set("ShowGeneral", true);
    TConfigForm& f = Make(Write(w));
    EXPECT_EQ(ErrorOf([&] { f.FormShow(); }), "Invalid data type for 'AudioMute'");
    EXPECT_TRUE(f.UserBgFullScreen);
    EXPECT_FALSE(Shows(C::BgFull));  // SetControls did not run
    EXPECT_EQ(controls.CurrentTab(), C::OptionsTab);
    EXPECT_EQ(controls.Caption(C::ScrTypeLabel), "ScreenSaver Type: BackGround");
    EXPECT_EQ(registry.Log().back(), "close");
}

TEST_F(ConfigFormTest, TheDialogReadsTheSaverFileOrAPrivateCopyAndKeepsNeither) {
    PackageWriter w = Base(0, 40, 20);
    w.Set("BgEnabled", true);
    const std::string path = Write(w, "Sea Life.scr");
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    test::CopyOnlyFileSystem copyOnly;
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared);
        form.reset();
        services = std::make_unique<ConfigServices>(
            ConfigServices{registry, shared ? static_cast<FileSystem&>(files) : copyOnly, system, path});
        form = std::make_unique<TConfigForm>(controls, *services);
        TConfigForm& f = *form;
        f.FormShow();
        EXPECT_EQ(test::TempDir::List(temp.Path()), "");
        EXPECT_EQ(f.SaverImage, nullptr) << "nothing of the file is kept after the show step";
        EXPECT_EQ(f.ConfigImage.Picture.Bitmap.Width(), 40) << "its own picture was read";
        EXPECT_EQ(f.SaverName, "Sea Life");
        EXPECT_EQ(controls.Caption(C::ConfigForm), "Sea Life");
        EXPECT_EQ(Value(f.PackageSettings, "BgEnabled"), "true");
        EXPECT_EQ(IntegerOf(f.PackageIndex, "DataPointer"), w.DataPointer());
        f.FormDestroy();
        EXPECT_EQ(f.PackageSettings.Count(), 0u);
        EXPECT_EQ(f.PackageIndex.Count(), 0u);
        EXPECT_EQ(ReadWholeFile(path), bytes);
    }
}

TEST_F(ConfigFormTest, AFileThatCannotBeCopiedShowsNothingOfThePackage) {
    TConfigForm& f = Make(dir.File("Missing.scr"));
    const std::string error = ErrorOf([&] { f.FormShow(); });
    EXPECT_EQ(error, "Cannot open file " + dir.File("Missing.scr"));
    EXPECT_EQ(controls.Caption(C::ConfigForm), "Missing");
    EXPECT_EQ(controls.Caption(C::Label1), "Label1");
    EXPECT_EQ(controls.Caption(C::ScrTypeLabel), kDesignType);
    EXPECT_EQ(controls.CurrentTab(), C::OptionsTab);
    EXPECT_EQ(test::TempDir::List(temp.Path()), "");
    // OK still stores the system's values, and no override key appears.
    f.BtnOkClick();
    EXPECT_TRUE(registry.HasKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers"));
    EXPECT_FALSE(registry.HasKey("\\Software\\ScreenSaver\\Missing"));
}

TEST_F(ConfigFormTest, AMissingNumberStopsTheShowStepNamingTheText) {
    const struct {
        const char* name;
        const char* logos;  // "NumberOfLogos"
        void (*edit)(PackageWriter&);
        const char* error;
    } cases[] = {
        {"NumberOfLogos", "two", [](PackageWriter&) {}, "'two' is not a valid integer value"},
        {"NumberLogo1", "2",
         [](PackageWriter& w) {
             w.Set("ImageScr", true);
             AddLogo(w, 0, 1, 1, 200, 2, 3);
         },
         "'' is not a valid integer value"},
        {"VidOption4", "0",
         [](PackageWriter& w) {
             w.Set("VideoScr", true);
             w.Set("VidEffect", 1);
             w.Set("VidOption8", 1);
             w.Set("VidOption3", 1);
         },
         "'' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        PackageWriter w(std::vector<uint8_t>{'M', 'Z'});
        w.Set("AudioEnabled", true);
        w.Set("NumberOfLogos", c.logos);
        w.Set("TextUnderBitmap", "never shown");
        c.edit(w);
        controls = MemoryConfigControls();
        TConfigForm& f = Make(Write(w));
        EXPECT_EQ(ErrorOf([&] { f.FormShow(); }), c.error) << c.name;
        EXPECT_TRUE(f.PackageHasAudio) << c.name;  // read before the failure
        EXPECT_EQ(controls.Caption(C::Label1), "Label1") << c.name;
        EXPECT_EQ(f.SaverImage, nullptr) << c.name << ": the file is not held after a failure";
    }
}

TEST_F(ConfigFormTest, ThePackagesPictureIsDecodedWithTheDialogsSettings) {
    PackageWriter w = Base(0, 400, 100);
    TConfigForm& f = Show(w);
    const TBitmap& picture = f.ConfigImage.Picture.Bitmap;
    EXPECT_EQ(picture.Width(), 400);
    EXPECT_EQ(picture.Height(), 100);
    EXPECT_EQ(picture.Format(), PixelFormat::pf8bit);
    EXPECT_TRUE(f.ConfigImage.DecoderState().QuantizeColors);
    EXPECT_EQ(f.ConfigImage.DecoderState().DesiredColors, 256);
    EXPECT_EQ(f.ConfigImage.DecoderState().Dither, TDither::FS);
    EXPECT_GE(controls.Invalidated(C::ConfigImage), 1);
}

TEST_F(ConfigFormTest, WithoutAPictureThatDecodesThePanelStaysEmptyAndTheRestWorks) {
    const struct {
        const char* name;
        std::vector<uint8_t> blob;
        int64_t pointerShift;  // added to the recorded offset
    } cases[] = {
        {"ConfigSize 0", {}, 0},
        {"not a JPEG", std::vector<uint8_t>(500, 0x41), 0},
        {"cut short",
         [] {
             auto j = test::EncodeJpeg(test::PhotoPattern(64, 32));
             j.resize(j.size() / 2);
             return j;
         }(),
         0},
        {"behind the file's end", test::EncodeJpeg(test::PhotoPattern(64, 32)), 1 << 24},
        {"before the file's start", test::EncodeJpeg(test::PhotoPattern(64, 32)), -700000},
    };
    for (const auto& c : cases) {
        PackageWriter w(std::vector<uint8_t>{'M', 'Z'});
        const int64_t at = w.AddBlob("", "ConfigSize", c.blob);
        w.AddIndex("ConfigPointer", std::to_string(at + c.pointerShift));
        w.Set("NumberOfLogos", 0);
        w.Set("BgEnabled", true);
        w.Set("ShowGeneral", true);
        w.Set("TextUnderBitmap", "still here");
        controls = MemoryConfigControls();
        TConfigForm& f = Make(Write(w));
        EXPECT_EQ(ErrorOf([&] { f.FormShow(); }), "(no error)") << c.name;
        EXPECT_TRUE(f.ConfigImage.Picture.Bitmap.Empty()) << c.name;
        EXPECT_EQ(controls.CurrentTab(), C::GeneralTab) << c.name;
        EXPECT_EQ(controls.Caption(C::Label1), "still here") << c.name;
        EXPECT_TRUE(Shows(C::BgFull)) << c.name;
    }
}

TEST_F(ConfigFormTest, TheMuteBoxShowsForAudioAndGoesToBothStores) {
    PackageWriter w = Base();
    Show(w);
    EXPECT_FALSE(Shows(C::GenChkMute));

    w.Set("AudioEnabled", true);
    controls = MemoryConfigControls();
    TConfigForm& f = Show(w);
    EXPECT_TRUE(Shows(C::GenChkMute));
    controls.UserClick(C::GenChkMute);
    f.BtnOkClick();
    EXPECT_EQ(At("AudioMute"), 1u);
    EXPECT_EQ(registry.IntegerAt("\\Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers", "Mute Sound"), 1u);
}

TEST_F(ConfigFormTest, AFailingWriteStopsTheRestAndTheOverridesAreNotStored) {
    registry.AddKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers");
    TConfigForm& f = Show(Base());
    registry.FailWrites(true);
    EXPECT_EQ(ErrorOf([&] { f.BtnOkClick(); }), "Failed to set data for 'Password Delay'");
    EXPECT_EQ(system.Notifications, 0);
    EXPECT_FALSE(registry.HasKey(kKey));
    EXPECT_EQ(registry.Log().back(), "close");
}

}  // namespace
}  // namespace saver
