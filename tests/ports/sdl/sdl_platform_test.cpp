// The SDL loop and media player on SDL's dummy video and audio drivers: the order
// of posted work and timers, the end of the loop, and how plays end. Each case runs
// until what it waits for has happened; only the players' contract lets a little
// time pass, to see that nothing more comes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/wav_header.h"
#include "ports/sdl/sdl_loop.h"
#include "ports/sdl/sdl_media_player.h"
#include "dummy_sdl.h"
#include "support/media_player_contract.h"
#include "support/temp_dir.h"

namespace saver {
namespace {

// Sound goes to SDL's dummy driver, which takes it in real time.
struct SdlPlayersEnv {
    MediaPlayerFactory& Players() { return players; }
    bool RunUntil(const std::function<bool()>& done) {
        const auto check = [&] {
            if (done()) loop.Quit();
        };
        loop.Post(check);
        const unsigned poll = loop.StartTimer(10, check);
        const unsigned bound = loop.StartTimer(20000, [&] { loop.Quit(); });
        loop.Run([](const SDL_Event&) {});
        loop.StopTimer(poll);
        loop.StopTimer(bound);
        return done();
    }
    void Pass(Millis ms) {
        const unsigned id = loop.StartTimer(static_cast<std::uint32_t>(ms), [&] { loop.Quit(); });
        loop.Run([](const SDL_Event&) {});
        loop.StopTimer(id);
    }
    std::size_t ErrorsShown() { return static_cast<std::size_t>(loop.ErrorCount()); }
    bool WavPlaysToItsEnd() { return true; }

    test::DummySdl sdl;  // first: SDL is there before the loop and after it
    SdlLoop loop{"sdl_tests"};
    SdlMediaPlayers players{loop};
};

}  // namespace

namespace test {
INSTANTIATE_TYPED_TEST_SUITE_P(Sdl, MediaPlayerContract, ::testing::Types<SdlPlayersEnv>);
}

namespace {

class SdlPlatform : public test::DummySdlTest {
protected:
    void Run() {
        loop.Run([this](const SDL_Event& event) { events.push_back(event.type); });
    }

    SdlLoop loop{"sdl_tests"};
    std::vector<Uint32> events;
};

TEST_F(SdlPlatform, WorkPostedFromAnyThreadRunsOnTheMainThreadInOrder) {
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> order;
    bool allOnMain = true;
    loop.Post([&] { order.push_back(1); });
    std::thread worker([&] {
        for (int i = 2; i <= 4; ++i)
            loop.Post([&, i] {
                order.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == main;
            });
        loop.Post([&] { loop.Quit(); });
    });
    Run();
    worker.join();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(allOnMain);
}

TEST_F(SdlPlatform, TimersTickUntilStoppedAndErrorsGoToTheErrorBox) {
    int ticks = 0;
    unsigned id = 0;
    id = loop.StartTimer(10, [&] {
        if (++ticks == 3) {
            loop.StopTimer(id);
            loop.Post([] { throw Exception("broken work"); });
            loop.Post([&] { loop.Quit(); });
        }
    });
    EXPECT_NE(id, 0u);
    Run();
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(loop.ErrorCount(), 1);
}

TEST_F(SdlPlatform, OtherEventsGoToTheHandler) {
    SDL_Event user{};
    user.type = SDL_RegisterEvents(1);
    SDL_PushEvent(&user);
    loop.Post([&] { loop.Quit(); });
    Run();
    EXPECT_NE(std::find(events.begin(), events.end(), user.type), events.end());
}

class SdlPlayer : public SdlPlatform {
protected:
    std::string Wav(const std::string& name, uint32_t rate, uint16_t channels, uint16_t bits, uint32_t frames) {
        const std::vector<uint8_t> samples(size_t{frames} * channels * bits / 8, 0x40);
        const std::vector<uint8_t> file = PcmWavFile(channels, rate, bits, samples);
        const std::string path = dir.File(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        return path;
    }
    // Plays until the player reports an end; the outcomes reported.
    std::vector<MediaNotify> PlayToEnd(TMediaPlayer& player, int plays = 1) {
        std::vector<MediaNotify> outcomes;
        player.SetOnNotify([&](TMediaPlayer&, MediaNotify outcome) {
            outcomes.push_back(outcome);
            if (outcome == MediaNotify::Successful || --plays == 0) loop.Quit();
        });
        player.Play();
        Run();
        return outcomes;
    }

    test::TempDir dir;
    SdlMediaPlayers media{loop};
};

TEST_F(SdlPlayer, WavFilesOfEveryPcmLayoutPlayToTheirEnd) {
    struct Case {
        uint32_t rate;
        uint16_t channels;
        uint16_t bits;
    };
    for (const Case c : {Case{22050, 1, 16}, Case{44100, 2, 16}, Case{8000, 1, 8}, Case{48000, 2, 8}}) {
        MediaPlayerPtr player = media.CreatePlayer();
        player->SetFileName(Wav("tone.WAV", c.rate, c.channels, c.bits, c.rate / 20));
        player->Open();
        EXPECT_TRUE(player->IsOpen());
        EXPECT_EQ(PlayToEnd(*player), std::vector<MediaNotify>{MediaNotify::Successful}) << c.rate << " Hz";
        // Played to its end, it plays again from the start.
        EXPECT_EQ(PlayToEnd(*player), std::vector<MediaNotify>{MediaNotify::Successful}) << c.rate << " Hz";
    }
}

// The WAV players share one sound output: two play at once, and a player cut off
// in the middle of its play (which takes the output down) leaves another to play on,
// and nothing of one closed while the output was down.
TEST_F(SdlPlayer, WavPlayersShareTheOutput) {
    MediaPlayerPtr low = media.CreatePlayer();
    MediaPlayerPtr high = media.CreatePlayer();
    low->SetFileName(Wav("low.wav", 22050, 1, 16, 22050 / 10));
    high->SetFileName(Wav("high.wav", 48000, 2, 8, 48000 / 5));
    MediaPlayerPtr idle = media.CreatePlayer();
    idle->SetFileName(Wav("idle.wav", 8000, 1, 8, 800));
    low->Open();
    high->Open();
    idle->Open();
    std::vector<MediaNotify> lowEnds, highEnds;
    low->SetOnNotify([&](TMediaPlayer&, MediaNotify outcome) { lowEnds.push_back(outcome); });
    high->SetOnNotify([&](TMediaPlayer&, MediaNotify outcome) {
        highEnds.push_back(outcome);
        if (outcome == MediaNotify::Successful) loop.Quit();
    });
    low->Play();
    high->Play();
    Run();
    EXPECT_EQ(lowEnds, std::vector<MediaNotify>{MediaNotify::Successful});
    EXPECT_EQ(highEnds, std::vector<MediaNotify>{MediaNotify::Successful});

    lowEnds.clear();
    highEnds.clear();
    high->Play();
    low->Play();
    low->Close();
    EXPECT_EQ(lowEnds, std::vector<MediaNotify>{MediaNotify::Aborted});
    idle.reset();
    high->Play();  // on an output opened again
    Run();
    EXPECT_EQ(highEnds, (std::vector<MediaNotify>{MediaNotify::Superseded, MediaNotify::Successful}));
}

TEST_F(SdlPlayer, WhatNoDevicePlaysFailsToOpen) {
    std::ofstream(dir.File("broken.wav")) << "RIFF, but not really";
    std::ofstream(dir.File("tune.mid")) << "MThd";
    std::ofstream(dir.File("clip.avi")) << "RIFF";
    for (const char* name : {"broken.wav", "tune.mid", "clip.avi"}) {
        MediaPlayerPtr player = media.CreatePlayer();
        player->SetFileName(dir.File(name));
        EXPECT_THROW(player->Open(), EMCIDeviceError) << name;
        EXPECT_FALSE(player->IsOpen()) << name;
    }
}

}  // namespace
}  // namespace saver
