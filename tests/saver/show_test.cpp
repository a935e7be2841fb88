// The saver run in virtual time: start-up sequence, slide show, placement, failures.
#include <gtest/gtest.h>

#include "saver/show_fixture.h"

namespace saver::test {
namespace {

// Screen 64 x 48; pictures 32 x 24 are centred at (16, 12) to (48, 36).
constexpr int kCx = 32, kCy = 24;

// Makes a background that the timing sums in these tests can rely on: 32 x 24 pixels, frame speed
// 25 from the struct's default, pause in milliseconds. Type 1 puts the picture up at once; type 2
// wipes it in from the left.
BackgroundCase Bg(Pixel color, int pause = 1000, int type = 1) {
    BackgroundCase b;
    b.jpeg = SolidJpeg(32, 24, color);
    b.pause = pause;
    b.type = type;
    return b;
}

// The turns add up: 1000 ms of black and 3000 ms of start-up image, so background 0 comes at 4000,
// and its pause of 1000 ends at 5000.
TEST(Show, StartupTimeline) {
    ShowRun s;
    s.AddStartup(SolidJpeg(32, 24, kWhite), 3000);
    s.AddBackgrounds({Bg(kRed), Bg(kGreen)});
    s.Show();
    ASSERT_TRUE(s.Errors().empty()) << s.Errors()[0];

    s.At(999);
    EXPECT_EQ(s.ScreenAt(kCx, kCy), 0u) << "black until 1000 ms";
    s.At(1000);
    EXPECT_TRUE(Near(s.ScreenAt(kCx, kCy), kWhite)) << "start-up image at 1000 ms";
    EXPECT_EQ(s.ScreenAt(2, 2), 0u) << "centred on black";
    s.At(3999);
    EXPECT_TRUE(Near(s.ScreenAt(kCx, kCy), kWhite));
    s.At(4000);
    EXPECT_TRUE(Near(s.ScreenAt(kCx, kCy), kRed)) << "background 0 after the display time";
    // At 5000 the test reads the transition's output, not the screen, which gets the new picture
    // only with the following frame.
    s.At(5000);
    EXPECT_TRUE(Near(s.OutputAt(kCx, kCy), kGreen)) << "then background 1";
    s.At(5025);
    EXPECT_TRUE(Near(s.ScreenAt(kCx, kCy), kGreen)) << "and the next frame shows it";
}

TEST(Show, StartupImageLargerThanTheScreenIsCutOnBothSides) {
    // 80 x 20 on 64 x 48: cut by 8 on both sides, rows 14 to 33.
    ShowRun s;
    s.AddStartup(SolidJpeg(80, 20, kWhite), 1000);
    s.AddBackgrounds({});
    s.Show();
    s.At(1000);
    EXPECT_TRUE(Near(s.ScreenAt(0, 14), kWhite));
    EXPECT_TRUE(Near(s.ScreenAt(63, 33), kWhite));
    EXPECT_EQ(s.ScreenAt(0, 13), 0u);
    EXPECT_EQ(s.ScreenAt(63, 34), 0u);
    // (64 - 80) / 2 = -8: the picture keeps its place off the left edge instead of being moved to
    // 0.
    EXPECT_EQ(s.Transition().PosX(), -8);
}

TEST(Show, StartupTypeNeverDelaysTheImage) {
    for (int type : {0, 6, 31}) {  // stored as -1, 5 and 30
        SCOPED_TRACE(type);
        ShowRun s;
        s.AddStartup(SolidJpeg(32, 24, kWhite), 2000, type);
        s.AddBackgrounds({Bg(kRed)});
        s.Show();
        s.At(1000);
        EXPECT_TRUE(Near(s.ScreenAt(kCx, kCy), kWhite));
        // The points (17, 13) and (47, 35) lie in opposite corners of the picture, so a wipe or
        // block fill still under way at 1000 ms could leave one of them black.
        EXPECT_TRUE(Near(s.ScreenAt(kCx - 15, kCy - 11), kWhite));
        EXPECT_TRUE(Near(s.ScreenAt(kCx + 15, kCy + 11), kWhite));
    }
}

TEST(Show, WithoutStartupTheFirstBackgroundIsThereAtOnce) {
    ShowRun s;
    s.NoStartup();
    // Type 2 on the first picture is the point: as a wipe from the left it would reach x = 47
    // last, yet that column must be red before time has moved.
    s.AddBackgrounds({Bg(kRed, 1000, 2), Bg(kGreen), Bg(kBlue)});
    s.Show();
    ASSERT_TRUE(s.Errors().empty()) << s.Errors()[0];
    // Shown at once, whatever its own transition type.
    EXPECT_TRUE(Near(s.OutputAt(kCx + 15, kCy), kRed));
    s.At(0);
    EXPECT_TRUE(Near(s.ScreenAt(kCx + 15, kCy), kRed));
}

TEST(Show, OrderWithoutStartup) {
    ShowRun s;
    s.NoStartup();
    s.AddBackgrounds({Bg(kRed), Bg(kGreen), Bg(kBlue)});
    s.Show();
    const Pixel expected[] = {kRed, kGreen, kBlue, kRed, kGreen, kBlue, kRed};
    for (int k = 0; k < 7; ++k) {
        // Sampling at 500, 1500 and so on falls in the middle of each 1000 ms turn, and the
        // seventh sample proves a second wrap from picture 2 to picture 0.
        s.At(500 + 1000 * k);
        EXPECT_TRUE(Near(s.OutputAt(kCx, kCy), expected[k])) << "at " << 500 + 1000 * k;
    }
}

TEST(Show, OrderWithStartup) {
    ShowRun s;
    s.AddStartup(SolidJpeg(32, 24, kWhite), 1000);
    s.AddBackgrounds({Bg(kRed), Bg(kGreen), Bg(kBlue)});
    s.Show();
    // Background 0 comes at 2000 ms by its own transition; then 1, 2, 0.
    const Pixel expected[] = {kWhite, kRed, kGreen, kBlue, kRed};
    for (int k = 0; k < 5; ++k) {
        s.At(1500 + 1000 * k);
        EXPECT_TRUE(Near(s.OutputAt(kCx, kCy), expected[k])) << "at " << 1500 + 1000 * k;
    }
}

TEST(Show, TimeOnScreenIsTransitionPlusPause) {
    // WipeRight of a 32-wide picture in steps of 4: 9 frames 100 ms apart (the
    // first, at once, uncovers nothing), then the pause of 1000 ms from the last.
    ShowRun s;
    s.NoStartup();
    BackgroundCase second = Bg(kGreen, 1000, 2);
    second.speed = 100;
    s.AddBackgrounds({Bg(kRed, 500), second});
    s.Show();
    s.At(500);
    EXPECT_TRUE(Near(s.OutputAt(kCx - 16, kCy), kRed)) << "first frame at once";
    // One step has uncovered columns 16 to 19 by now: x = 16 is green while x = 20 is still red.
    s.At(600);
    EXPECT_TRUE(Near(s.OutputAt(kCx - 16, kCy), kGreen)) << "second frame";
    EXPECT_TRUE(Near(s.OutputAt(kCx - 12, kCy), kRed));
    s.At(1299);
    EXPECT_TRUE(Near(s.OutputAt(kCx + 15, kCy), kRed)) << "last frame not yet drawn";
    s.At(1300);
    EXPECT_TRUE(Near(s.OutputAt(kCx + 15, kCy), kGreen)) << "last frame at 500 + 8 * 100";
    s.At(2299);
    EXPECT_TRUE(Near(s.OutputAt(kCx, kCy), kGreen));
    s.At(2300);
    EXPECT_TRUE(Near(s.OutputAt(kCx, kCy), kRed)) << "picture 0 again after the pause";
}

TEST(Show, OnePictureRepeatsOntoItself) {
    ShowRun s;
    s.NoStartup();
    BackgroundCase only = Bg(kRed, 300, 2);
    only.speed = 10;
    s.AddBackgrounds({only});
    s.Show();
    EXPECT_FALSE(s.View().Slides().BgStepTimer().Enabled());
    s.At(300);
    // Its own transition has begun again: the step timer runs, the pause does not.
    EXPECT_TRUE(s.View().Slides().BgStepTimer().Enabled());
    EXPECT_FALSE(s.View().Slides().BgDisplayTimer().Enabled());
    s.At(379);
    EXPECT_TRUE(s.View().Slides().BgStepTimer().Enabled());
    // Eight intervals of 10 ms lie between nine frames, so the wipe that began at 300 ends at 380,
    // and only then does the pause timer take over.
    s.At(380);  // nine frames, 10 ms apart
    EXPECT_FALSE(s.View().Slides().BgStepTimer().Enabled());
    EXPECT_TRUE(s.View().Slides().BgDisplayTimer().Enabled());
    EXPECT_TRUE(Near(s.OutputAt(kCx, kCy), kRed));
    EXPECT_EQ(s.View().Slides().CurrentSlot(), 0);
}

// A pause of 0 gives a timer that does not tick, so slot 1 never gets its turn, even after a
// minute.
TEST(Show, PauseOfZeroStaysForEver) {
    ShowRun s;
    s.NoStartup();
    s.AddBackgrounds({Bg(kRed, 0), Bg(kGreen)});
    s.Show();
    s.At(60000);
    EXPECT_TRUE(Near(s.OutputAt(kCx, kCy), kRed));
}

// Type 41 is stored as 40 and belongs to no transition that finishes. The picture before stays,
// and blue is never reached, as the pause that leads to it starts only after the last frame.
TEST(Show, OutOfRangeTypeStaysOnThePictureBefore) {
    ShowRun s;
    s.NoStartup();
    s.AddBackgrounds({Bg(kRed, 500), Bg(kGreen, 500, 41), Bg(kBlue)});
    s.Show();
    s.At(60000);
    EXPECT_TRUE(Near(s.OutputAt(kCx, kCy), kRed));
    EXPECT_TRUE(s.View().Slides().BgStepTimer().Enabled()) << "its timer keeps running";
}

TEST(Show, PlacementFromTheCentre) {
    struct Case {
        int screenW, screenH, picW, picH, posX, posY, wantX, wantY;
    } cases[] = {
        {1024, 768, 640, 480, 10, -5, 212, 134},
        {1023, 768, 640, 480, 0, 0, 191, 144},
        {64, 48, 33, 25, 0, 0, 16, 12},
    };
    // Half the picture is taken from half the screen, each rounded down, and the slot's offset
    // counts double: 1024 / 2 - 640 / 2 + 2 * 10 = 212. The third case tells this from halving the
    // difference: 64 / 2 - 33 / 2 = 16, where (64 - 33) / 2 would give 15.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenW);
        ShowRun s;
        s.NoStartup();
        BackgroundCase b;
        b.jpeg = SolidJpeg(c.picW, c.picH, kRed);
        b.posX = c.posX;
        b.posY = c.posY;
        s.AddBackgrounds({b});
        s.Show(c.screenW, c.screenH);
        EXPECT_EQ(s.Transition().PosX(), c.wantX);
        EXPECT_EQ(s.Transition().PosY(), c.wantY);
    }
}

TEST(Show, ColourStepsAndModesComeFromTheSlot) {
    ShowRun s;
    s.NoStartup();
    BackgroundCase first = Bg(kRed, 100, 30);
    first.blockX = 8;
    first.blockY = 6;
    // BgColor holds red in its lowest byte, the reverse of Pixel: 300 & 0xFF = 0x2C and green 128
    // = 0x80 make 0x802C.
    first.r = 300;
    first.g = 128;
    first.b = 0;
    first.fullScreen = true;
    BackgroundCase second = Bg(kGreen, 100, 2);
    second.blockX = 8;
    second.blockY = 6;
    second.tiled = true;
    second.moved = true;
    second.hv = true;
    s.AddBackgrounds({first, second});
    s.Show();
    const TBgEffect& c = s.Transition();
    EXPECT_EQ(c.BgColor(), 0x0000802Cu) << "red 300 keeps its low 8 bits: 44";
    EXPECT_EQ(c.StepX(), 8);
    EXPECT_EQ(c.StepY(), 6);
    EXPECT_TRUE(c.FullScreen());
    s.At(100);
    EXPECT_EQ(c.StepX(), 4) << "other types move 4 pixels";
    EXPECT_EQ(c.StepY(), 4);
    EXPECT_TRUE(c.Tiled());
    EXPECT_TRUE(c.Moved());
    EXPECT_TRUE(c.MovedHV());
    EXPECT_FALSE(c.FullScreen());
}

TEST(Show, StretchedModeFromTheUserKey) {
    ShowRun s;
    s.registry.SetInteger("\\Software\\ScreenSaver\\Test", "BgFullScreen", 1);
    s.NoStartup();
    BackgroundCase b = Bg(kRed);
    b.posX = 7;
    // Pure red differs from kRed by 35 in the red channel, more than Near's 20, so a corner that
    // showed the background colour would fail the check.
    b.r = 255;
    s.AddBackgrounds({b});
    s.Show();
    EXPECT_EQ(s.Transition().PosX(), 0);
    EXPECT_EQ(s.Transition().PosY(), 0);
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 47}, {63, 47}, {kCx, kCy}})
        EXPECT_TRUE(Near(s.OutputAt(x, y), kRed)) << x << "," << y;
}

TEST(Show, UserKeyWithoutBgFullScreenIsNotStretched) {
    ShowRun s;
    // The key exists but holds no value, which must read as not stretched and raise no error box.
    s.registry.AddKey("\\Software\\ScreenSaver\\Test");
    s.NoStartup();
    s.AddBackgrounds({Bg(kRed)});
    s.Show();
    EXPECT_TRUE(s.Errors().empty());
    EXPECT_FALSE(s.View().Slides().BgStretch());
    EXPECT_EQ(s.Transition().PosX(), 16);
    EXPECT_EQ(s.OutputAt(0, 0), 0u);
}

TEST(Show, PictureThatCannotBeHadKeepsItsTurn) {
    const struct {
        const char* name;
        std::vector<uint8_t> jpeg;
    } cases[] = {
        {"not a JPEG", {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'}},
        {"larger than the memory the decoder may take", WithClaimedSize(SolidJpeg(32, 24, kGreen), 60000, 60000)},
        {"no bytes", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowRun s;
        s.NoStartup();
        BackgroundCase broken = Bg(kGreen);
        broken.jpeg = c.jpeg;
        s.AddBackgrounds({Bg(kRed), broken, Bg(kBlue)});
        s.Show();
        // Slot 1 has its turn from 1000 to 2000 although it has no picture: red stays up for it,
        // and blue comes at 2000 as if nothing were missing. CurrentSlot names the slot that comes
        // in next, hence 2.
        s.At(1500);
        EXPECT_TRUE(s.Errors().empty());
        EXPECT_TRUE(s.Transition().Source().Empty()) << "slot 1 came in with nothing";
        EXPECT_TRUE(Near(s.OutputAt(kCx, kCy), kRed)) << "the empty slot brings nothing new";
        EXPECT_EQ(s.View().Slides().CurrentSlot(), 2);
        s.At(2500);
        EXPECT_TRUE(Near(s.OutputAt(kCx, kCy), kBlue));
    }
}

// The background pictures that are decoded at this moment.
std::string DecodedSlots(ShowRun& s) {
    // The numbers are strung together, so "01" means that slots 0 and 1 both hold a picture and ""
    // that none does. A picture that has moved into the transition no longer counts here.
    std::string held;
    const SlideShow& r = s.View().Slides();
    for (int n = 0; n < r.BgImgCount(); ++n)
        if (!r.BgSlots()[n].Picture.Empty()) held += std::to_string(n);
    return held;
}

TEST(Show, APictureIsDecodedWhileTheOneBeforeItPauses) {
    ShowRun s;
    s.NoStartup();
    const Pixel colors[] = {kRed, kGreen, kBlue, kYellow, kWhite};
    std::vector<BackgroundCase> backgrounds;
    // Wipes are needed, because a picture placed at once would leave no time in which the step
    // timer runs and the decoder must be idle.
    for (Pixel color : colors) backgrounds.push_back(Bg(color, 300, 2));  // wipes
    s.AddBackgrounds(backgrounds);
    s.Show();
    const SlideShow& r = s.View().Slides();
    EXPECT_EQ(DecodedSlots(s), "") << "only the first picture is decoded at the start, and it is in the transition";
    EXPECT_EQ(s.Transition().Source().Width(), 32);
    EXPECT_EQ(r.BgDecoder()->Pending(), 1) << "its pause began at once: the next one is on its way";
    int turns = 0, transitionSteps = 0;
    int32_t last = r.CurrentSlot();
    for (Millis t = 5; t <= 6000; t += 5) {
        s.At(t);
        const int32_t next = r.CurrentSlot();  // the slot that comes in next
        // The slot on screen is the one before next; adding 4 instead of subtracting 1 keeps the
        // remainder from going negative when next is 0, which gives 4.
        const int32_t shown = (next + 4) % 5;
        if (next != last) ++turns;
        last = next;
        // Each picture moves into the transition as it comes in: with five of them no
        // slot keeps one, the next is with the decoder.
        ASSERT_EQ(DecodedSlots(s), "") << "at " << t;
        ASSERT_EQ(s.Transition().Source().Width(), 32) << "at " << t;
        if (s.View().Slides().BgStepTimer().Enabled()) {
            ++transitionSteps;
            ASSERT_EQ(r.BgDecoder()->Pending(), -1) << "at " << t << ": nothing is decoded during a transition";
        } else {
            ASSERT_TRUE(s.View().Slides().BgDisplayTimer().Enabled());
            ASSERT_EQ(r.BgDecoder()->Pending(), next) << "at " << t << ": the next one is decoded in the pause";
        }
        // During a wipe the centre may show either picture, so the colour is checked only in the
        // pauses.
        if (!s.View().Slides().BgStepTimer().Enabled()) {
            ASSERT_TRUE(Near(s.OutputAt(kCx, kCy), colors[shown])) << t;
        }
    }
    // A turn takes 8 * 25 ms of wipe and 300 ms of pause, 500 ms in all, so about 12 fall into
    // 6000 ms; 10 leaves some room.
    EXPECT_GE(turns, 10);
    EXPECT_GT(transitionSteps, 0);
}

TEST(Show, TwoPicturesStayDecodedAndAreNotDecodedAgain) {
    ShowRun s;
    s.NoStartup();
    s.AddBackgrounds({Bg(kRed), Bg(kGreen)});
    s.Show();
    s.At(1500);
    // With two slots both pictures are held at once, unlike the five of the test before, so the
    // decoder has nothing left to do.
    EXPECT_EQ(DecodedSlots(s), "01");
    EXPECT_EQ(s.View().Slides().BgDecoder()->Pending(), -1);
    s.At(3500);
    EXPECT_TRUE(Near(s.ScreenAt(kCx, kCy), kGreen));
    EXPECT_EQ(s.View().Slides().BgDecoder()->Pending(), -1) << "both are there from the second turn on";
}

TEST(Show, TheFirstBackgroundIsDecodedWhileTheStartupImageShows) {
    ShowRun s;
    s.AddStartup(SolidJpeg(32, 24, kWhite), 3000);
    s.AddBackgrounds({Bg(kRed), Bg(kGreen), Bg(kBlue)});
    s.Show();
    const SlideShow& r = s.View().Slides();
    // Even before the start-up image is on the screen at 1000 ms, slot 0 is with the decoder, so
    // that it can be ready when its turn comes at 4000.
    s.At(500);
    EXPECT_EQ(r.BgDecoder()->Pending(), 0);
    EXPECT_FALSE(r.BgSlots()[kStartupSlot].Picture.Empty());
    s.At(4000);
    EXPECT_TRUE(Near(s.ScreenAt(kCx, kCy), kRed));
    EXPECT_TRUE(r.BgSlots()[kStartupSlot].Picture.Empty()) << "the start-up picture goes once it is off the screen";
    EXPECT_EQ(DecodedSlots(s), "") << "the first one is in the transition";
    EXPECT_EQ(r.BgDecoder()->Pending(), 1);
}

TEST(Show, DisabledOrEmptyShowKeepsTheStartupImage) {
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        ShowRun s;
        s.AddStartup(SolidJpeg(32, 24, kWhite), 500);
        // Disabled with two pictures; enabled with none.
        if (enabled) s.AddBackgrounds({}, true);
        else s.AddBackgrounds({Bg(kRed), Bg(kGreen)}, false);
        s.Show();
        s.At(10000);
        EXPECT_TRUE(s.Errors().empty());
        EXPECT_TRUE(Near(s.ScreenAt(kCx, kCy), kWhite));
        // Nothing can change any more: the frame loop rests.
        EXPECT_FALSE(s.View().Frames().FrameTimer().Enabled());
        EXPECT_TRUE(s.View().Frames().Resting());
        EXPECT_FALSE(s.View().Slides().BgStepTimer().Enabled());
        EXPECT_FALSE(s.View().Slides().BgDisplayTimer().Enabled());
    }
}

TEST(Show, MoreThanAHundredPicturesAreCutToTheTable) {
    ShowRun s;
    s.NoStartup();
    // Index 100 is the only green one. After 100 turns of 10 ms picture 0 comes round at 1000; had
    // the last one been kept, 1005 would show green.
    std::vector<BackgroundCase> many(101, Bg(kRed, 10));
    many[100] = Bg(kGreen, 10);
    s.AddBackgrounds(many);
    s.Show();
    EXPECT_EQ(s.View().Slides().BgImgCount(), 100);
    s.At(100 * 10 + 5);
    EXPECT_TRUE(Near(s.OutputAt(kCx, kCy), kRed)) << "picture 100 is never shown";
    EXPECT_EQ(s.View().Slides().CurrentSlot(), 1);
}

TEST(Show, MissingRequiredKeysStopTheShow) {
    for (std::string leaveOut : {"AudioNo", "StartUpPointer", "BgImgCount"}) {
        SCOPED_TRACE(leaveOut);
        ShowRun s;
        // A fresh writer drops what the constructor set, AudioNo among it, so each case adds back
        // all but the key it leaves out.
        s.pkg = PackageWriter();
        if (leaveOut != "AudioNo") s.pkg.Set("AudioNo", 0);
        // With no StartUpImage key a start-up image is expected, so this case gives its timing
        // settings and lacks only the pointer.
        if (leaveOut == "StartUpPointer") {
            s.pkg.Set("StartUpDisplayTime", 1000);
            s.pkg.Set("StartUpTransitionSpeed", 25);
            s.pkg.Set("StartUpTransitionType", -1);
        } else {
            s.NoStartup();
        }
        s.pkg.Set("BgEnabled", true);
        if (leaveOut != "BgImgCount") s.pkg.Set("BgImgCount", 0);
        s.Show();
        ASSERT_EQ(s.Errors().size(), 1u);
        EXPECT_EQ(s.Errors()[0], "'' is not a valid integer value");
        s.At(5000);
        // Stopped before the parts were made, or with the frame loop never started.
        EXPECT_FALSE(s.View().Running() && s.View().Frames().FrameTimer().Enabled());
        EXPECT_EQ(s.ScreenAt(kCx, kCy), 0u) << "the screen stays black";
        s.Close();
        EXPECT_EQ(s.TempFiles(), "") << "nothing of the run is left";
    }
}

TEST(Show, NothingIsLeftAfterTheRun) {
    // The saver file is read where it is; only where it cannot be opened shared is a
    // private copy made, and that goes with the run.
    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared);
        ShowRun s;
        CopyOnlyFileSystem copyOnly;
        // The file system has to be replaced before Show, which opens the saver file.
        if (!shared) s.fileSystem = &copyOnly;
        s.AddStartup(SolidJpeg(32, 24, kWhite), 1000);
        s.AddBackgrounds({Bg(kRed), Bg(kGreen)});
        s.Show();
        EXPECT_EQ(s.TempFiles() != "", !shared);
        s.At(2500);
        EXPECT_TRUE(Near(s.ScreenAt(kCx, kCy), kRed));
        s.Close();
        EXPECT_EQ(s.TempFiles(), "");
    }
}

// The first frame of the loop presents the whole screen; once the picture is in,
// nothing changes and nothing is presented (moving logos: frame_loop_test).
TEST(Show, FramesPresentOnlyWhatChanged) {
    ShowRun s;
    s.NoStartup();
    s.AddBackgrounds({Bg(kRed)});
    s.Show();
    s.At(0);
    EXPECT_EQ(s.screen->PresentCount(), 1);
    // The first frame covers all 3072 pixels; the count of 1 at 990 then shows that the frames in
    // between presented nothing.
    EXPECT_EQ(s.screen->PresentedPixels(), 64 * 48);
    EXPECT_TRUE(Near(s.ScreenAt(kCx, kCy), kRed));
    s.At(990);  // the picture's pause ends at 1000
    EXPECT_EQ(s.screen->PresentCount(), 1);
}

TEST(Show, PaletteDisplayWithQualityDecodesWithDither) {
    ShowRun s;
    s.pkg.Set("Quality", true);
    s.NoStartup();
    s.AddBackgrounds({Bg(kRed)});
    // The size is spelled out only to reach the third argument: 256 colours make it a palette
    // display, for which the decoder reduces the colours itself, with Floyd-Steinberg dithering.
    s.Show(64, 48, 256);
    const JpegDecoderState d = s.View().Slides().BgDecoder()->LastState();
    EXPECT_TRUE(d.QuantizeColors);
    EXPECT_EQ(d.Dither, TDither::FS);
    EXPECT_EQ(d.DCTMethod, TDCTMethod::Integ);
    EXPECT_TRUE(d.FancyUpsampling);
}

}  // namespace
}  // namespace saver::test
