// The audio playlist and the video window of a saver run, in virtual time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "saver/show_fixture.h"

namespace saver::test {
namespace {

// The moments at which the players were asked to play, and their files.
std::vector<Millis> PlayTimes(const HeadlessMediaPlayers& media) {
    std::vector<Millis> times;
    for (const MediaCall& c : media.Calls())
        if (c.What == "play") times.push_back(c.AtMs);
    return times;
}

// Picks the calls whose text begins with "open ": rfind with position 0 can match only at the
// start, and substr(5) then drops those five characters to leave the file name.
std::vector<std::string> OpenedFiles(const HeadlessMediaPlayers& media) {
    std::vector<std::string> files;
    for (const MediaCall& c : media.Calls())
        if (c.What.rfind("open ", 0) == 0) files.push_back(c.What.substr(5));
    return files;
}

// Starts from a fresh PackageWriter, so whatever the run's package held before is lost; call it
// before Show. Each pair is a track's bytes and its pause in seconds. A track beyond the end of
// names gets a default .wav name, so a test that needs another extension has to pass names.
void AddTracks(ShowRun& s, const std::vector<std::pair<std::vector<uint8_t>, int>>& tracks,
               const std::vector<std::string>& names = {}) {
    s.pkg = PackageWriter();
    s.pkg.Set("StartUpImage", "false");
    s.pkg.Set("BgImgCount", 0);
    s.pkg.Set("AudioEnabled", true);
    s.pkg.Set("AudioNo", static_cast<int>(tracks.size()));
    for (size_t i = 0; i < tracks.size(); ++i) {
        const std::string n = std::to_string(i);
        s.pkg.AddBlob("AudioPointer" + n, "AudioCount" + n, tracks[i].first);
        s.pkg.Set("AudioFile" + n, i < names.size() ? names[i] : "C:\\Sounds\\track" + n + ".wav");
        s.pkg.Set("TimeBetweenTracks" + n, tracks[i].second);
    }
}

TEST(Audio, TracksFollowEachOtherWithTheirPauses) {
    ShowRun s;
    AddTracks(s, {{SilentWav(1000), 0}, {SilentWav(1000), 2}, {SilentWav(1000), 5}});
    s.Show();
    // The streamed text is evaluated only when the assertion fails, so Errors()[0] is not taken
    // from an empty list.
    ASSERT_TRUE(s.Errors().empty()) << s.Errors()[0];
    s.At(20000);
    // Track 0 at 0, ends at 1000, 0.1 s; track 1 at 1100, ends 2100, 2.1 s; track 2
    // at 4200, ends 5200, 5.1 s; track 0 at 10300.
    const std::vector<Millis> expected{0, 1100, 4200, 10300, 11400};
    const std::vector<Millis> got = PlayTimes(s.media);
    ASSERT_GE(got.size(), expected.size());
    // Only the first five are compared, because the playlist runs on until 20000: track 2 comes
    // again at 11400 + 1000 + 2100 = 14500.
    EXPECT_EQ(std::vector<Millis>(got.begin(), got.begin() + 5), expected);
    EXPECT_TRUE(s.Errors().empty());
}

// A pause lasts its seconds times 1000 plus 100 ms, cut to 16 bits: 70 s gives 70100, and 70100 -
// 65536 = 4564.
TEST(Audio, PauseKeepsTheLowSixteenBits) {
    ShowRun s;
    AddTracks(s, {{SilentWav(500), 70}});
    s.Show();
    s.At(600);
    EXPECT_TRUE(s.View().Media().AudioTimer().Enabled());
    EXPECT_EQ(s.View().Media().AudioTimer().Interval(), 4564);
    // The pause counts from the end of the track at 500, so one millisecond before 5064 there is
    // still a single play.
    s.At(500 + 4564 - 1);
    EXPECT_EQ(PlayTimes(s.media).size(), 1u);
    s.At(500 + 4564);
    EXPECT_EQ(PlayTimes(s.media).size(), 2u);
}

TEST(Audio, MutedBeforeTheShowPlaysNothing) {
    ShowRun s;
    s.registry.SetInteger("\\Software\\ScreenSaver\\Test", "AudioMute", 1);
    AddTracks(s, {{SilentWav(500), 0}, {SilentWav(500), 0}});
    s.Show();
    s.At(60000);
    // The whole call log is empty, so a muted start does not even open a file.
    EXPECT_TRUE(s.media.Calls().empty());
    EXPECT_FALSE(s.View().Media().AudioTimer().Enabled());
}

TEST(Audio, MutedDuringTheShowHoldsTheNextTrack) {
    ShowRun s;
    const std::string key = "\\Software\\ScreenSaver\\Test";
    s.registry.SetInteger(key, "AudioMute", 0);
    AddTracks(s, {{SilentWav(1000), 1}, {SilentWav(1000), 1}});
    s.Show();
    // Track 0 runs until 1000, so the mute is set in the middle of it and is first noticed when
    // the pause timer fires.
    s.At(500);
    s.registry.SetInteger(key, "AudioMute", 1);
    s.At(20000);
    EXPECT_EQ(PlayTimes(s.media), std::vector<Millis>{0}) << "the current track ends, no next one";
    EXPECT_TRUE(s.View().Media().AudioTimer().Enabled()) << "the pause timer keeps asking";
    s.registry.SetInteger(key, "AudioMute", 0);
    s.At(30000);
    // The timer asks every 1100 ms from the end at 1000: the first moment after 20000.
    const std::vector<Millis> times = PlayTimes(s.media);
    ASSERT_GE(times.size(), 2u);
    // Ticks fall at 1000 + 1100k: k = 17 gives 19700, still muted, and k = 18 gives 20800, the
    // first one after the mute is lifted.
    EXPECT_EQ(times[1], 1000 + 1100 * 18);
    EXPECT_TRUE(s.Errors().empty());
}

TEST(Audio, EachTrackHasAFileOfItsOwnWithItsExtension) {
    ShowRun s;
    AddTracks(s, {{SilentWav(300), 0}, {std::vector<uint8_t>(64, 'M'), 0}}, {"a.wav", "song.mid"});
    s.Show();
    // Track 0 ends at 300 and a pause of 0 still costs 100 ms, so the second file is opened at
    // 400; 5 ms are added as a margin.
    s.At(300 + 100 + 5);
    const std::vector<std::string> files = OpenedFiles(s.media);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_NE(files[0], files[1]);
    EXPECT_EQ(files[0].substr(files[0].size() - 4), ".wav");
    EXPECT_EQ(files[1].substr(files[1].size() - 4), ".mid");
    EXPECT_EQ(std::string(MediaDeviceTypeOf(files[1])), "sequencer");
}

TEST(Audio, TrackThatCannotPlayCountsAsEnded) {
    ShowRun s;
    s.media.SetDeviceFails("sequencer", true);
    AddTracks(s, {{std::vector<uint8_t>(64, 'M'), 1}, {SilentWav(300), 0}}, {"song.mid", "a.wav"});
    s.Show();
    s.At(5000);
    const std::vector<Millis> times = PlayTimes(s.media);
    ASSERT_GE(times.size(), 2u);
    // The refused play is logged too, as times[0]. Its track counts as ended at once, so its pause
    // of 1 s runs from 0 and gives 1100.
    EXPECT_EQ(times[1], 1100) << "the next track after the failed one's pause";
    EXPECT_TRUE(s.Errors().empty());
    s.Close();
    EXPECT_EQ(s.TempFiles(), "") << "no extracted file is left";
}

TEST(Audio, DestroyWhilePlayingReleasesThePlayer) {
    ShowRun s;
    AddTracks(s, {{SilentWav(5000), 0}});
    s.Show();
    s.At(1000);
    s.Close();
    // Read after Close, so that the last line shows the release as the final call made to the
    // players.
    const std::vector<std::string> lines = s.media.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("release"), std::string::npos) << lines.back();
    EXPECT_EQ(s.TempFiles(), "");
}

// Like AddTracks, replaces the whole package. o8 is the tick interval in ms; options 5 to 7 are
// written as 0, and index 0 of the array only pads it so that the index equals the option number.
void AddVideo(ShowRun& s, int effect, int o1, int o2, int o3, int o4, int o8, int w = 320, int h = 240) {
    s.pkg = PackageWriter();
    s.pkg.Set("StartUpImage", "false");
    s.pkg.Set("BgImgCount", 0);
    s.pkg.Set("AudioNo", 0);
    s.pkg.Set("VideoScr", true);
    s.pkg.AddBlob("VideoPointer", "VideoCount", std::string("RIFF....AVI LIST"));
    s.pkg.Set("VidEffect", effect);
    const int options[9] = {0, o1, o2, o3, o4, 0, 0, 0, o8};
    for (int n = 1; n <= 8; ++n) s.pkg.Set("VidOption" + std::to_string(n), options[n]);
    for (int n = 10; n <= 13; ++n) s.pkg.Set("VidOption" + std::to_string(n), false);
    s.pkg.Set("VidHSize", w);
    s.pkg.Set("VidVSize", h);
    s.pkg.Set("VidPosX", 0);
    s.pkg.Set("VidPosY", 0);
}

TEST(Video, StillWindowStaysAtItsStartPosition) {
    ShowRun s;
    AddVideo(s, 0, 0, 0, 5, 5, 20);
    s.Show(1024, 768);
    ASSERT_TRUE(s.Errors().empty()) << s.Errors()[0];
    const TPanel& p = s.View().VideoPanel();
    EXPECT_TRUE(p.Visible());
    // Centred on the form: (1024 - 320) / 2 = 352 and (768 - 240) / 2 = 264.
    EXPECT_EQ(p.Left(), 352);
    EXPECT_EQ(p.Top(), 264);
    EXPECT_EQ(p.Width(), 320);
    EXPECT_EQ(p.Height(), 240);
    s.At(10000);
    EXPECT_EQ(p.Left(), 352);
    EXPECT_EQ(p.Top(), 264);
    EXPECT_FALSE(s.View().Media().VideoTimer().Enabled());
}

TEST(Video, BounceJumpsToItsFirstPositionAtTheFirstTick) {
    ShowRun s;
    AddVideo(s, 1, 0, 0, 5, 5, 40);
    s.Show(1024, 768);
    const TPanel& p = s.View().VideoPanel();
    // Until the first tick at 40 the window stays centred; the bounce then counts from the corner
    // in steps of 5, not from the centre.
    s.At(39);
    EXPECT_EQ(p.Left(), 352);
    s.At(40);
    EXPECT_EQ(p.Left(), 5);
    EXPECT_EQ(p.Top(), 5);
    s.At(80);
    EXPECT_EQ(p.Left(), 10);
    EXPECT_EQ(p.Top(), 10);
}

TEST(Video, MotionSetUp) {
    {
        ShowRun s;
        AddVideo(s, 2, 50, 50, 1, 1, 40);
        s.Show(1024, 768);
        EXPECT_FLOAT_EQ(s.View().Media().VideoMotion().Orbit.RadiusX, 150);
        EXPECT_FLOAT_EQ(s.View().Media().VideoMotion().Orbit.RadiusY, 150);
    }
    {
        ShowRun s;
        AddVideo(s, 4, 0, 0, 15, 25, 40);
        s.Show(1024, 768);
        // Options 3 and 4 are tenths and go crosswise: option 3 (15) becomes FrequencyY 1.5,
        // option 4 (25) becomes FrequencyX 2.5.
        EXPECT_FLOAT_EQ(s.View().Media().VideoMotion().Figure.FrequencyY, 1.5f);
        EXPECT_FLOAT_EQ(s.View().Media().VideoMotion().Figure.FrequencyX, 2.5f);
    }
    {
        ShowRun s;
        AddVideo(s, 7, 0, 0, 5, 5, 40);
        s.Show(1024, 768);
        s.At(40);
        EXPECT_EQ(s.View().VideoPanel().Left(), 0);
        EXPECT_EQ(s.View().VideoPanel().Top(), 0);
    }
}

// The video takes its speed from the user value named for logo 0, which wins over the package's
// 70000. Without it the package value is cut to 16 bits: 70000 - 65536 = 4464.
TEST(Video, UserSpeedSetsTheTickInterval) {
    ShowRun s;
    s.registry.SetInteger("\\Software\\ScreenSaver\\Test", "Option8Logo0", 50);
    AddVideo(s, 1, 0, 0, 5, 5, 70000);
    s.Show(1024, 768);
    EXPECT_EQ(s.View().Media().VideoTimer().Interval(), 50);
    ShowRun t;
    AddVideo(t, 1, 0, 0, 5, 5, 70000);
    t.Show(1024, 768);
    EXPECT_EQ(t.View().Media().VideoTimer().Interval(), 4464);
}

TEST(Video, LoopsAndRetriesAFailingPlayAfterAPause) {
    ShowRun s;
    AddVideo(s, 0, 0, 0, 0, 0, 40);
    s.Show(1024, 768);
    // One play at 0 and one at each of three ends make four; the extra millisecond steps past the
    // third end.
    s.At(3 * HeadlessMediaPlayers::kOtherLengthMs + 1);
    EXPECT_EQ(PlayTimes(s.media).size(), 4u) << "played again at every end";

    ShowRun f;
    f.media.SetDeviceFails("avivideo", true);
    AddVideo(f, 0, 0, 0, 0, 0, 40);
    f.Show(1024, 768);
    f.At(10000);
    // The bounds leave the exact pause open: two plays prove a retry, while an even retry every
    // 400 ms or faster would log at least 26 in 10 s and fail.
    const size_t plays = PlayTimes(f.media).size();
    EXPECT_GE(plays, 2u);
    EXPECT_LE(plays, 25u) << "not tried again in a tight loop";
}

}  // namespace
}  // namespace saver::test
