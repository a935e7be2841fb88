#include "ports/headless/headless_media_player.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "base/streams.h"
#include "base/wav_header.h"
#include "ports/headless/headless_loop.h"
#include "support/media_player_contract.h"
#include "support/temp_dir.h"

namespace saver {
namespace {

// Virtual time: a WAV plays for its length at once, a wait costs nothing.
struct HeadlessPlayersEnv {
    MediaPlayerFactory& Players() { return players; }
    bool RunUntil(const std::function<bool()>& done) {
        for (const Millis bound = loop.Now() + 60000; !done(); loop.AdvanceBy(1))
            if (loop.Now() >= bound) return false;
        return true;
    }
    void Pass(Millis ms) { loop.AdvanceBy(ms); }
    std::size_t ErrorsShown() { return loop.ErrorsShown().size(); }
    bool WavPlaysToItsEnd() { return true; }

    HeadlessLoop loop;
    HeadlessMediaPlayers players{loop};
};

}  // namespace

namespace test {
INSTANTIATE_TYPED_TEST_SUITE_P(Headless, MediaPlayerContract, ::testing::Types<HeadlessPlayersEnv>);
}

namespace {

using Lines = std::vector<std::string>;

class HeadlessPlayer : public ::testing::Test {
protected:
    // A silent 16-bit mono WAV at 8000 Hz of the given length.
    std::string Wav(const std::string& name, uint32_t ms) {
        const std::string path = dir.File(name);
        WriteWholeFile(path, PcmWavFile(1, 8000, 16, std::vector<uint8_t>(ms * 16, 0)));
        return path;
    }
    std::string Other(const std::string& name) {
        const std::string path = dir.File(name);
        WriteWholeFile(path, {'x'});
        return path;
    }
    MediaPlayerPtr OpenedPlayer(const std::string& path) {
        MediaPlayerPtr p = players.CreatePlayer();
        p->SetFileName(path);
        p->SetOnNotify([this](TMediaPlayer&, MediaNotify outcome) { heard.push_back(outcome); });
        p->Open();
        return p;
    }

    test::TempDir dir;
    HeadlessLoop loop;
    HeadlessMediaPlayers players{loop};
    std::vector<MediaNotify> heard;
};

TEST_F(HeadlessPlayer, WavEndsAfterItsLength) {
    const std::string path = Wav("a.wav", 1500);
    MediaPlayerPtr p = OpenedPlayer(path);
    loop.AdvanceTo(200);
    p->Play();
    loop.AdvanceTo(1699);
    EXPECT_TRUE(heard.empty());
    loop.AdvanceTo(1700);
    EXPECT_EQ(heard, std::vector<MediaNotify>{MediaNotify::Successful});
    p.reset();
    EXPECT_EQ(players.Lines(), (Lines{"0 #1 open " + path, "200 #1 play", "1700 #1 notify successful", "1700 #1 close",
                                      "1700 #1 release"}));
}

TEST_F(HeadlessPlayer, OtherFilesLastTheFixedLength) {
    for (const char* name : {"tune.mid", "clip.avi", "song.mp3", "noextension"}) {
        players.ClearCalls();
        heard.clear();
        const Millis start = loop.Now();
        MediaPlayerPtr p = OpenedPlayer(Other(name));
        p->Play();
        loop.AdvanceTo(start + HeadlessMediaPlayers::kOtherLengthMs - 1);
        EXPECT_TRUE(heard.empty()) << name;
        loop.AdvanceTo(start + HeadlessMediaPlayers::kOtherLengthMs);
        EXPECT_EQ(heard, std::vector<MediaNotify>{MediaNotify::Successful}) << name;
    }
}

// The texts are the system's own, as the media control interface words them.
TEST_F(HeadlessPlayer, OpenRaisesTheDeviceMessages) {
    MediaPlayerPtr p = players.CreatePlayer();
    const struct {
        std::string file;
        const char* message;
    } cases[] = {
        {dir.File("missing.wav"), msg::MciFileNotFound},
        {dir.File("missing.mid"), msg::MciFileNotFound},
        {Other("text.wav"), msg::MciInvalidFile},
    };
    for (const auto& c : cases) {
        p->SetFileName(c.file);
        try {
            p->Open();
            ADD_FAILURE() << c.file << " opened";
        } catch (const EMCIDeviceError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.file;
        }
    }
}

TEST_F(HeadlessPlayer, PlayAtTheEndRewinds) {
    MediaPlayerPtr p = OpenedPlayer(Wav("a.wav", 1000));
    p->SetOnNotify([&](TMediaPlayer& sender, MediaNotify outcome) {
        heard.push_back(outcome);
        if (heard.size() < 3) sender.Play();  // a looping video's handler
    });
    p->Play();
    loop.AdvanceTo(10000);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(players.Lines(),
              (Lines{"0 #1 open " + dir.File("a.wav"), "0 #1 play", "1000 #1 notify successful", "1000 #1 play",
                     "2000 #1 notify successful", "2000 #1 play", "3000 #1 notify successful"}));
}

TEST_F(HeadlessPlayer, PlayWhilePlayingSupersedesAndGoesOn) {
    MediaPlayerPtr p = OpenedPlayer(Wav("a.wav", 1500));
    p->Play();
    loop.AdvanceTo(600);
    p->Play();
    loop.AdvanceTo(600);
    EXPECT_EQ(heard, std::vector<MediaNotify>{MediaNotify::Superseded});
    loop.AdvanceTo(1499);
    EXPECT_EQ(heard.size(), 1u);
    loop.AdvanceTo(1500);  // the rest of the track from where it stood
    EXPECT_EQ(heard, (std::vector<MediaNotify>{MediaNotify::Superseded, MediaNotify::Successful}));
}

TEST_F(HeadlessPlayer, ReopenedAfterACloseTheTrackStartsOver) {
    MediaPlayerPtr p = OpenedPlayer(Wav("a.wav", 1500));
    p->Play();
    loop.AdvanceTo(500);
    p->Close();
    loop.AdvanceTo(5000);
    EXPECT_EQ(heard, std::vector<MediaNotify>{MediaNotify::Aborted});
    p->Open();
    p->Play();
    loop.AdvanceTo(6499);
    EXPECT_EQ(heard.size(), 1u);
    loop.AdvanceTo(6500);
    EXPECT_EQ(heard.back(), MediaNotify::Successful);
}

TEST_F(HeadlessPlayer, ReleaseWhilePlayingRecordsTheCloseAndTheRelease) {
    MediaPlayerPtr p = OpenedPlayer(Wav("a.wav", 1500));
    p->Play();
    loop.AdvanceTo(700);
    p.reset();
    loop.AdvanceTo(5000);
    const Lines lines = players.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "700 #1 close");
    EXPECT_EQ(lines[3], "700 #1 release");
}

// A release inside the notification, then the next track's player, as the playlist
// makes it: the close is recorded at once, the release after the handler's calls.
TEST_F(HeadlessPlayer, ReleaseInsideItsOwnNotificationIsRecordedWhenTheHandlerReturns) {
    MediaPlayerPtr p = OpenedPlayer(Wav("a.wav", 300));
    std::vector<std::string> seen;
    p->SetOnNotify([&](TMediaPlayer&, MediaNotify) {
        p.reset();  // StopAudio's release
        seen.push_back(players.Lines().back());
        p = OpenedPlayer(Wav("b.wav", 200));
        p->Play();
    });
    p->Play();
    loop.AdvanceTo(300);
    EXPECT_EQ(seen, (std::vector<std::string>{"300 #1 close"}));
    // Freed once the handler had returned.
    const Lines lines = players.Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
              (Lines{"300 #2 open " + dir.File("b.wav"), "300 #2 play", "300 #1 release"}));
    loop.AdvanceTo(500);
    EXPECT_EQ(heard, std::vector<MediaNotify>{MediaNotify::Successful});
}

TEST_F(HeadlessPlayer, HandlerErrorGoesToTheErrorBoxWithItsTextAfterTheRelease) {
    MediaPlayerPtr p = OpenedPlayer(Wav("a.wav", 100));
    p->SetOnNotify([&](TMediaPlayer&, MediaNotify) {
        p.reset();
        throw EMCIDeviceError("from the handler");
    });
    p->Play();
    loop.AdvanceTo(100);
    EXPECT_EQ(loop.ErrorsShown(), std::vector<std::string>{"from the handler"});
    EXPECT_EQ(players.Lines().back(), "100 #1 release");
}

TEST_F(HeadlessPlayer, FailingDeviceReportsFailureAtOnce) {
    players.SetDeviceFails("sequencer", true);
    MediaPlayerPtr midi = OpenedPlayer(Other("tune.mid"));
    MediaPlayerPtr wave = OpenedPlayer(Wav("a.wav", 100));
    loop.AdvanceTo(50);
    midi->Play();
    wave->Play();
    loop.AdvanceTo(50);
    EXPECT_EQ(heard, std::vector<MediaNotify>{MediaNotify::Failure});
    loop.AdvanceTo(150);
    EXPECT_EQ(heard, (std::vector<MediaNotify>{MediaNotify::Failure, MediaNotify::Successful}));
    players.SetDeviceFails("sequencer", false);
    midi->Open();
    midi->Play();
    loop.AdvanceTo(150);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(HeadlessPlayer, RecordsDisplayAndRectangle) {
    MediaPlayerPtr p = players.CreatePlayer();
    int panel = 0;
    p->SetDisplay(&panel);
    p->SetFileName(Other("clip.avi"));
    p->Open();
    p->SetDisplayRect(MediaRect{0, 0, 320, 240});
    const Lines lines = players.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "0 #1 display " + std::to_string(reinterpret_cast<uintptr_t>(&panel)));
    EXPECT_EQ(lines[2], "0 #1 rect 0 0 320 240");
}

TEST_F(HeadlessPlayer, PlayersAreNumberedAndOpenReplacesTheFile) {
    MediaPlayerPtr a = OpenedPlayer(Wav("a.wav", 100));
    MediaPlayerPtr b = OpenedPlayer(Wav("b.wav", 100));
    b->SetFileName(dir.File("a.wav"));
    b->Open();
    EXPECT_EQ(players.Lines(), (Lines{"0 #1 open " + dir.File("a.wav"), "0 #2 open " + dir.File("b.wav"), "0 #2 close",
                                      "0 #2 open " + dir.File("a.wav")}));
}

}  // namespace
}  // namespace saver
