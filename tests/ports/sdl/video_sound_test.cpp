// A video's sound in the native player: the sound stream decoded and converted to
// what the output takes, played from the start on every play, and a video whose
// sound is missing or does not decode plays silent. On SDL's dummy drivers; nothing
// here waits for a span of time, only until what it waits for has happened.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ports/sdl/sdl_loop.h"
#include "ports/sdl/sdl_media_player.h"
#include "ports/sdl/sdl_video_sound.h"
#include "ports/sdl/sound_decoder.h"
#include "dummy_sdl.h"
#include "support/temp_dir.h"

namespace saver {
namespace {

const std::string kMedia = SAVER_TEST_MEDIA_DIR;
// The build's videos: half a second of picture, one with half a second of 440 Hz.
const std::string kTone = kMedia + "/tone.avi";
const std::string kSilent = kMedia + "/silent.avi";

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The tone video with its sound stream's format tag (the WAVEFORMATEX after the
// sound stream's header) changed to one that no decoder knows.
std::string UndecodableSound(const test::TempDir& dir) {
    std::vector<uint8_t> bytes = ReadFile(kTone);
    auto find = [&](const char* tag, std::vector<uint8_t>::iterator from) {
        return std::search(from, bytes.end(), tag, tag + 4);
    };
    const auto format = find("strf", find("auds", bytes.begin()));
    EXPECT_NE(format, bytes.end());
    if (format != bytes.end()) {
        format[8] = 0xFE;
        format[9] = 0x7E;
    }
    const std::string path = dir.File("undecodable.avi");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Every converted sample of a play: interleaved 16-bit samples.
std::vector<int16_t> DecodeAll(SoundDecoder& decoder) {
    std::vector<int16_t> samples;
    const uint8_t* data = nullptr;
    size_t bytes = 0;
    while (decoder.Next(data, bytes)) {
        const size_t at = samples.size();
        samples.resize(at + bytes / 2);
        std::memcpy(samples.data() + at, data, bytes);
    }
    return samples;
}

// The frequency of the first channel from its zero crossings.
double Frequency(const std::vector<int16_t>& samples, int channels, int rate) {
    int crossings = 0;
    int side = 0;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    for (size_t i = 0; i < frames; ++i) {
        const int v = samples[i * static_cast<size_t>(channels)];
        const int now = v > 1000 ? 1 : v < -1000 ? -1 : side;
        if (side != 0 && now != side) ++crossings;
        side = now;
    }
    return crossings / 2.0 / (static_cast<double>(frames) / rate);
}

class VideoSoundTest : public test::DummySdlTest {
protected:
    test::TempDir dir;
};

TEST_F(VideoSoundTest, TheSoundStreamDecodesToEveryOutputFormatAndAgainAfterARewind) {
    struct Case {
        int rate;
        int channels;
    };
    for (const Case c : {Case{22050, 1}, Case{44100, 2}, Case{48000, 2}, Case{8000, 1}, Case{11025, 2}}) {
        SoundDecoder decoder;
        ASSERT_TRUE(decoder.Open(kTone));
        EXPECT_EQ(decoder.Rate(), 22050);
        EXPECT_EQ(decoder.Channels(), 1);
        ASSERT_TRUE(decoder.Convert(c.rate, c.channels)) << c.rate;
        const std::vector<int16_t> first = DecodeAll(decoder);
        // Half a second, give or take what the resampler's filter spreads.
        const double seconds = static_cast<double>(first.size()) / c.channels / c.rate;
        EXPECT_NEAR(seconds, 0.5, 0.005) << c.rate << " Hz, " << c.channels << " channels";
        EXPECT_NEAR(Frequency(first, c.channels, c.rate), 440, 10) << c.rate << " Hz, " << c.channels << " channels";
        // Both sides carry the mono stream.
        if (c.channels == 2) {
            for (size_t i = 0; i + 1 < first.size(); i += 2) ASSERT_EQ(first[i], first[i + 1]) << "frame " << i / 2;
        }
        EXPECT_TRUE(DecodeAll(decoder).empty()) << "after its end";
        ASSERT_TRUE(decoder.Rewind());
        EXPECT_EQ(DecodeAll(decoder), first) << c.rate << " Hz, " << c.channels << " channels";
    }
}

TEST_F(VideoSoundTest, AVideoWithoutASoundThatDecodesHasNone) {
    const std::string undecodable = UndecodableSound(dir);
    for (const std::string& path : {kSilent, undecodable, dir.File("missing.avi")}) {
        SoundDecoder decoder;
        EXPECT_FALSE(decoder.Open(path)) << path;
        VideoSound sound;
        EXPECT_FALSE(sound.Open(path)) << path;
        EXPECT_FALSE(sound.IsOpen()) << path;
        // Silent: starting and stopping it does nothing.
        sound.Start();
        sound.Stop();
        EXPECT_EQ(sound.Played(), 0u) << path;
    }
}

TEST_F(VideoSoundTest, EveryStartPlaysTheWholeSoundFromItsBeginning) {
    // What the output takes: the dummy driver takes the stream's own format.
    SoundDecoder reference;
    ASSERT_TRUE(reference.Open(kTone));
    ASSERT_TRUE(reference.Convert(reference.Rate(), reference.Channels()));
    const size_t whole = DecodeAll(reference).size() * 2;

    VideoSound sound;
    ASSERT_TRUE(sound.Open(kTone));
    for (int play = 0; play < 3; ++play) {
        sound.Start();
        while (!sound.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(sound.Played(), whole) << "play " << play;
    }
    // A start in the middle of a play begins it again.
    sound.Start();
    while (sound.Played() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sound.Start();
    while (!sound.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(sound.Played(), whole);
    sound.Stop();
    sound.Close();
    EXPECT_FALSE(sound.IsOpen());
}

TEST_F(VideoSoundTest, VideosWithAndWithoutTheirSoundPlayToTheirEndAgainAndAgain) {
    SdlLoop loop{"video_sound_tests"};
    SdlMediaPlayers media{loop};
    for (const std::string& path : {kTone, kSilent, UndecodableSound(dir)}) {
        MediaPlayerPtr player = media.CreatePlayer();
        player->SetFileName(path);
        player->Open();
        ASSERT_TRUE(player->IsOpen()) << path;
        // As the show loops a video: every end plays it again.
        std::vector<MediaNotify> outcomes;
        player->SetOnNotify([&](TMediaPlayer& p, MediaNotify outcome) {
            outcomes.push_back(outcome);
            if (outcome != MediaNotify::Successful) return;
            if (outcomes.size() < 3) {
                p.Play();
            } else {
                // The third play is closed as it runs.
                p.Play();
                p.Close();
                loop.Quit();
            }
        });
        player->Play();
        loop.Run([](const SDL_Event&) {});
        EXPECT_EQ(outcomes, (std::vector<MediaNotify>{MediaNotify::Successful, MediaNotify::Successful,
                                                      MediaNotify::Successful, MediaNotify::Aborted}))
            << path;
        EXPECT_FALSE(player->IsOpen()) << path;
    }
}

}  // namespace
}  // namespace saver
