#pragma once
// What every media player must do, as a typed test suite. An Env gives the players
// under test and drives the loop through which they report:
//   MediaPlayerFactory& Players();
//   bool RunUntil(const std::function<bool()>& done);  // false: done() did not come
//                                                      // within the env's bound
//   void Pass(Millis ms);         // lets ms of playing time go by, running what comes
//   std::size_t ErrorsShown();    // handler errors that reached the error box so far
//   bool WavPlaysToItsEnd();      // false where no sound device may be there: a
//                                 // WAV's play may then end in Failure
// Ends are waited for, never timed: a device that plays in real time makes a case
// last about as long as its sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/streams.h"
#include "base/wav_header.h"
#include "platform/media_player.h"
#include "support/temp_dir.h"

namespace saver::test {

// A 440 Hz tone of ms, 16-bit mono at 22050 Hz: a format every sound device takes.
inline std::vector<uint8_t> ToneWav(uint32_t ms) {
    const uint32_t rate = 22050;
    const uint32_t count = rate * ms / 1000;
    std::vector<uint8_t> samples;
    samples.reserve(size_t{count} * 2);
    for (uint32_t i = 0; i < count; ++i) {
        const auto v = static_cast<int16_t>(8000 * std::sin(6.283185307 * 440 * i / rate));
        samples.push_back(static_cast<uint8_t>(v));
        samples.push_back(static_cast<uint8_t>(v >> 8));
    }
    return PcmWavFile(1, rate, 16, samples);
}

template <class Env>
class MediaPlayerContract : public ::testing::Test {
protected:
    struct Heard {
        MediaNotify outcome;
        std::thread::id thread;
    };

    std::string Wav(const std::string& name, uint32_t ms) {
        const std::string path = dir.File(name);
        WriteWholeFile(path, ToneWav(ms));
        return path;
    }
    std::string NotAWave() {
        const std::string path = dir.File("text.wav");
        WriteWholeFile(path, {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'});
        return path;
    }

    // A player of path whose every notification is noted in heard.
    MediaPlayerPtr Player(const std::string& path) {
        MediaPlayerPtr p = env.Players().CreatePlayer();
        p->SetFileName(path);
        p->SetOnNotify([this](TMediaPlayer&, MediaNotify n) { Note(n); });
        return p;
    }
    void Note(MediaNotify n) { heard.push_back({n, std::this_thread::get_id()}); }

    bool RunUntilHeard(std::size_t count) {
        return env.RunUntil([&] { return heard.size() >= count; });
    }
    // Whatever is already on its way arrives meanwhile.
    void Settle() { env.Pass(700); }

    // How a WAV's play to its end may be reported.
    void ExpectAnEnd(MediaNotify n) {
        if (env.WavPlaysToItsEnd()) {
            EXPECT_EQ(n, MediaNotify::Successful);
        } else {
            EXPECT_TRUE(n == MediaNotify::Successful || n == MediaNotify::Failure) << static_cast<int>(n);
        }
    }

    static std::string PlayError(TMediaPlayer& p) {
        try {
            p.Play();
        } catch (const EMCIDeviceError& e) {
            return e.Message();
        }
        return "(played)";
    }

    TempDir dir;  // first: the files outlive every player
    Env env;
    std::vector<Heard> heard;
    const std::thread::id mainThread = std::this_thread::get_id();
};

TYPED_TEST_SUITE_P(MediaPlayerContract);

TYPED_TEST_P(MediaPlayerContract, APlayerThatIsNotOpenRefusesToPlay) {
    MediaPlayerPtr fresh = this->Player(this->Wav("tone.wav", 100));
    EXPECT_FALSE(fresh->IsOpen());
    EXPECT_EQ(this->PlayError(*fresh), msg::MciNotOpen);
    fresh->Close();  // nothing to close: nothing happens
    EXPECT_FALSE(fresh->IsOpen());

    for (const std::string& file : {this->dir.File("missing.wav"), this->NotAWave()}) {
        MediaPlayerPtr p = this->Player(file);
        EXPECT_THROW(p->Open(), EMCIDeviceError) << file;
        EXPECT_FALSE(p->IsOpen()) << file;
        EXPECT_EQ(this->PlayError(*p), msg::MciNotOpen) << file;
    }

    MediaPlayerPtr closed = this->Player(this->Wav("tone.wav", 100));
    closed->Open();
    EXPECT_TRUE(closed->IsOpen());
    closed->Close();
    EXPECT_FALSE(closed->IsOpen());
    EXPECT_EQ(this->PlayError(*closed), msg::MciNotOpen);
    this->Settle();
    EXPECT_TRUE(this->heard.empty());
}

TYPED_TEST_P(MediaPlayerContract, AWavPlayReportsItsEndOnceOnTheMainThread) {
    MediaPlayerPtr p = this->Player(this->Wav("tone.wav", 300));
    p->Open();
    EXPECT_TRUE(p->IsOpen());
    p->Play();
    ASSERT_TRUE(this->RunUntilHeard(1));
    this->Settle();
    ASSERT_EQ(this->heard.size(), 1u);
    this->ExpectAnEnd(this->heard[0].outcome);
    EXPECT_EQ(this->heard[0].thread, this->mainThread);
    EXPECT_TRUE(p->IsOpen());  // an end leaves the device open for the next play
}

// As a looping video's handler does: every play reports its own end.
TYPED_TEST_P(MediaPlayerContract, APlayFromTheHandlerPlaysAgainAndReportsAgain) {
    MediaPlayerPtr p = this->Player(this->Wav("tone.wav", 200));
    p->SetOnNotify([this](TMediaPlayer& sender, MediaNotify n) {
        this->Note(n);
        if (this->heard.size() < 3) sender.Play();
    });
    p->Open();
    p->Play();
    ASSERT_TRUE(this->RunUntilHeard(3));
    this->Settle();
    ASSERT_EQ(this->heard.size(), 3u);
    for (const auto& h : this->heard) {
        this->ExpectAnEnd(h.outcome);
        EXPECT_EQ(h.outcome, this->heard[0].outcome);
        EXPECT_EQ(h.thread, this->mainThread);
    }
}

TYPED_TEST_P(MediaPlayerContract, ASecondPlaySupersedesTheFirst) {
    MediaPlayerPtr p = this->Player(this->Wav("tone.wav", 300));
    p->Open();
    p->Play();
    p->Play();
    ASSERT_TRUE(this->RunUntilHeard(2));
    this->Settle();
    ASSERT_EQ(this->heard.size(), 2u);
    EXPECT_EQ(this->heard[0].outcome, MediaNotify::Superseded);
    this->ExpectAnEnd(this->heard[1].outcome);
    EXPECT_EQ(this->heard[0].thread, this->mainThread);
}

TYPED_TEST_P(MediaPlayerContract, ACloseWhilePlayingAbortsThePlay) {
    MediaPlayerPtr p = this->Player(this->Wav("long.wav", 2000));
    p->Open();
    p->Play();
    p->Close();
    EXPECT_FALSE(p->IsOpen());
    ASSERT_TRUE(this->RunUntilHeard(1));
    this->Settle();
    ASSERT_EQ(this->heard.size(), 1u);
    EXPECT_EQ(this->heard[0].outcome, MediaNotify::Aborted);
    EXPECT_EQ(this->heard[0].thread, this->mainThread);
    // Opened again (another file this time), it plays again.
    p->SetFileName(this->Wav("short.wav", 200));
    p->Open();
    p->Play();
    ASSERT_TRUE(this->RunUntilHeard(2));
    this->ExpectAnEnd(this->heard[1].outcome);
}

// Open closes a device still open first: also when the new file does not open.
TYPED_TEST_P(MediaPlayerContract, OpenReplacesTheFileOfAnOpenPlayer) {
    MediaPlayerPtr p = this->Player(this->Wav("a.wav", 200));
    p->Open();
    p->SetFileName(this->Wav("b.wav", 200));
    p->Open();
    EXPECT_TRUE(p->IsOpen());
    EXPECT_EQ(p->FileName(), this->dir.File("b.wav"));
    p->Play();
    ASSERT_TRUE(this->RunUntilHeard(1));
    this->ExpectAnEnd(this->heard[0].outcome);
    p->SetFileName(this->dir.File("missing.wav"));
    EXPECT_THROW(p->Open(), EMCIDeviceError);
    EXPECT_FALSE(p->IsOpen());
}

// Sound devices have no display: a window and a rectangle change nothing.
TYPED_TEST_P(MediaPlayerContract, ASoundPlayerIgnoresTheDisplay) {
    MediaPlayerPtr p = this->Player(this->Wav("tone.wav", 200));
    p->SetDisplay(nullptr);
    p->SetDisplayRect(MediaRect{0, 0, 320, 240});
    p->Open();
    p->SetDisplayRect(MediaRect{10, 10, 100, 80});
    p->Play();
    ASSERT_TRUE(this->RunUntilHeard(1));
    this->ExpectAnEnd(this->heard[0].outcome);
}

TYPED_TEST_P(MediaPlayerContract, AReleaseWhilePlayingReportsNothing) {
    MediaPlayerPtr p = this->Player(this->Wav("tone.wav", 500));
    p->Open();
    p->Play();
    p.reset();
    this->env.Pass(1500);
    EXPECT_TRUE(this->heard.empty());
}

// The player closes at once but is freed only when the handler has returned.
TYPED_TEST_P(MediaPlayerContract, AReleaseInsideItsOwnNotificationWaitsForTheHandler) {
    MediaPlayerPtr p = this->Player(this->Wav("tone.wav", 200));
    std::vector<std::string> seen;
    p->SetOnNotify([&](TMediaPlayer& sender, MediaNotify n) {
        this->Note(n);
        p.reset();
        seen.push_back(sender.IsOpen() ? "open" : "closed");
        seen.push_back(sender.FileName());
    });
    p->Open();
    p->Play();
    ASSERT_TRUE(this->RunUntilHeard(1));
    this->Settle();
    EXPECT_EQ(this->heard.size(), 1u);
    EXPECT_FALSE(p);
    EXPECT_EQ(seen, (std::vector<std::string>{"closed", this->dir.File("tone.wav")}));
}

// A handler's error cannot leave through the device: it goes to the error box, also
// when the handler released its player first.
TYPED_TEST_P(MediaPlayerContract, AHandlerErrorGoesToTheErrorBox) {
    MediaPlayerPtr p = this->Player(this->Wav("tone.wav", 100));
    p->SetOnNotify([this](TMediaPlayer&, MediaNotify n) {
        this->Note(n);
        throw EMCIDeviceError("from the handler");
    });
    p->Open();
    p->Play();
    ASSERT_TRUE(this->RunUntilHeard(1));
    EXPECT_TRUE(this->env.RunUntil([this] { return this->env.ErrorsShown() == 1; }));
    p->SetOnNotify([&](TMediaPlayer&, MediaNotify n) {
        this->Note(n);
        p.reset();
        throw EMCIDeviceError("after the release");
    });
    p->Play();
    ASSERT_TRUE(this->RunUntilHeard(2));
    EXPECT_TRUE(this->env.RunUntil([this] { return this->env.ErrorsShown() == 2; }));
    EXPECT_FALSE(p);
    this->Settle();
    EXPECT_EQ(this->env.ErrorsShown(), 2u);
    EXPECT_EQ(this->heard.size(), 2u);
}

REGISTER_TYPED_TEST_SUITE_P(MediaPlayerContract, APlayerThatIsNotOpenRefusesToPlay,
                            AWavPlayReportsItsEndOnceOnTheMainThread, APlayFromTheHandlerPlaysAgainAndReportsAgain,
                            ASecondPlaySupersedesTheFirst, ACloseWhilePlayingAbortsThePlay,
                            OpenReplacesTheFileOfAnOpenPlayer, ASoundPlayerIgnoresTheDisplay,
                            AReleaseWhilePlayingReportsNothing, AReleaseInsideItsOwnNotificationWaitsForTheHandler,
                            AHandlerErrorGoesToTheErrorBox);

}  // namespace saver::test
