// The headless saver run as the tools, tests and fuzz targets use it: the user's
// overrides reach the form under the saver's name, Close ends the run once, keeping
// what it recorded readable, and the view shows a run only while it goes on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "config/user_overrides.h"
#include "ports/headless/headless_saver_run.h"
#include "saver/show_fixture.h"

namespace saver::test {
namespace {

// A package of its own: the fixture's starts without sound.
void WithTrack(ShowRun& s) {
    s.pkg = PackageWriter();
    s.pkg.Set("StartUpImage", "false");
    s.pkg.Set("AudioEnabled", true);
    s.pkg.Set("AudioNo", 1);
    s.pkg.AddBlob("AudioPointer0", "AudioCount0", SilentWav(5000));
    s.pkg.Set("AudioFile0", "C:\\Sounds\\track0.wav");
    s.pkg.Set("TimeBetweenTracks0", 0);
}

TEST(HeadlessSaverRun, OverridesCountForTheSaverTheyAreNamedAfter) {
    const struct {
        const char* saverName;
        bool plays;
    } cases[] = {{"Test", false}, {"Other", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saverName);
        ShowRun s;  // its saver file is Test.scr
        WithTrack(s);
        s.pkg.Set("BgImgCount", 0);
        s.SetOverrides(c.saverName, {{overrides::AudioMute, 1}});
        s.Show();
        s.At(1000);
        EXPECT_EQ(!s.media.Calls().empty(), c.plays);
    }
}

TEST(HeadlessSaverRun, CloseEndsTheRunOnceAndKeepsWhatItRecorded) {
    ShowRun s;
    WithTrack(s);
    s.AddBackgrounds({{SolidJpeg(64, 48, kRed)}});
    s.Show();
    s.At(2000);
    ASSERT_TRUE(Near(s.ScreenAt(32, 24), kRed));
    ASSERT_FALSE(s.media.Calls().empty());
    ASSERT_EQ(s.media.Calls().back().What, "play") << "the track plays";

    s.Close();
    EXPECT_EQ(s.form, nullptr);
    EXPECT_EQ(s.media.Calls().back().What, "release") << "the destroy handler let the player go";
    EXPECT_EQ(s.TempFiles(), "");
    EXPECT_TRUE(Near(s.ScreenAt(32, 24), kRed)) << "the last frame stays on the screen";
    const size_t calls = s.media.Calls().size();
    s.Close();
    EXPECT_EQ(s.media.Calls().size(), calls);
    EXPECT_TRUE(s.Errors().empty());
}

TEST(HeadlessSaverRun, TheViewShowsARunOnlyWhileItGoesOn) {
    ShowRun s;
    s.NoStartup();
    s.AddBackgrounds({{SolidJpeg(64, 48, kRed)}});
    EXPECT_FALSE(s.View().Running()) << "nothing made yet";
    EXPECT_THROW(s.View().Slides(), std::logic_error);
    EXPECT_THROW(s.Frame(), std::logic_error);

    s.Show();
    ASSERT_TRUE(s.View().Running());
    EXPECT_EQ(s.View().Slides().BgImgCount(), 1);
    EXPECT_TRUE(Near(s.View().BgTransition().Output().PixelAt(32, 24), kRed));

    s.Close();
    EXPECT_FALSE(s.View().Running());
    EXPECT_THROW(s.View().Frames(), std::logic_error);
    EXPECT_THROW(s.WakeFrameLoop(), std::logic_error);

    ShowRun stopped;
    stopped.pkg = PackageWriter();  // without "AudioNo": the show stops before its parts are made
    stopped.Show();
    ASSERT_EQ(stopped.Errors().size(), 1u);
    EXPECT_FALSE(stopped.View().Running());
    EXPECT_THROW(stopped.View().Media(), std::logic_error);
}

}  // namespace
}  // namespace saver::test
