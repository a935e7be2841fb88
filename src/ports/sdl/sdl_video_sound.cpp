#include "ports/sdl/sdl_video_sound.h"

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/media_player.h"
#include "ports/sdl/sdl_sound_output.h"
#include "ports/sdl/sound_decoder.h"
#include "ports/sdl/sound_ring.h"

namespace saver {

namespace {
// The longest the picture waits for the first samples of a play: a decoder that
// is held up leaves the sound late, never the picture.
constexpr auto kFirstSamplesWait = std::chrono::milliseconds(250);
}  // namespace

// The decoder's thread fills the ring, the audio thread drains it, the main thread
// starts and stops; mutex guards everything below it.
struct VideoSound::State {
    SoundDecoder decoder;  // the decoder's thread only, once it runs
    SDL_AudioDeviceID device = 0;
    std::thread thread;
    Uint8 silence = 0;
    size_t firstSamples = 0;  // bytes a play waits for before it starts

    std::mutex mutex;
    std::condition_variable wake;    // the decoder's thread: room, a restart, the stop
    std::condition_variable filled;  // the main thread: the first samples of a play
    SoundRing ring;
    bool playing = false;  // the output takes the ring's samples
    bool restart = false;  // the decoder starts the sound over
    bool ended = false;    // the decoder has put the last samples into the ring
    bool stop = false;
    size_t played = 0;

    static void Feed(void* data, Uint8* out, int size) {
        State& s = *static_cast<State*>(data);
        const size_t want = static_cast<size_t>(size);
        size_t given = 0;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.playing) given = s.ring.Read(out, want);
            s.played += given;
        }
        std::memset(out + given, s.silence, want - given);
        if (given > 0) s.wake.notify_one();
    }

    void Decode() {
        std::unique_lock<std::mutex> lock(mutex);
        const uint8_t* data = nullptr;
        size_t left = 0;
        while (!stop) {
            if (restart) {
                left = 0;
                lock.unlock();
                const bool rewound = decoder.Rewind();
                lock.lock();
                // Another restart may have come meanwhile: it begins again.
                if (restart) {
                    restart = false;
                    ended = !rewound;
                    if (ended) filled.notify_all();
                }
                continue;
            }
            if (ended) {
                wake.wait(lock);
                continue;
            }
            if (left == 0) {
                lock.unlock();
                const bool more = decoder.Next(data, left);
                lock.lock();
                if (restart || stop) continue;  // samples of a play that is over
                if (!more) {
                    ended = true;
                    left = 0;
                    filled.notify_all();
                    continue;
                }
            }
            const size_t put = ring.Write(data, left);
            data += put;
            left -= put;
            if (put > 0 && ring.Size() >= firstSamples) filled.notify_all();
            if (left > 0) wake.wait(lock);  // until the output makes room
        }
    }
};

VideoSound::VideoSound() : s_(new State) {}
VideoSound::~VideoSound() { Close(); }

bool VideoSound::Open(const std::string& path) {
    Close();
    State& s = *s_;
    if (!SDL_WasInit(SDL_INIT_AUDIO) || !s.decoder.Open(path)) return false;
    SDL_AudioSpec want{};
    want.freq = s.decoder.Rate();
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(s.decoder.Channels() >= 2 ? 2 : 1);
    want.callback = &State::Feed;
    want.userdata = &s;
    SDL_AudioSpec got{};
    try {
        // Rate and channels as the device likes them: the converter takes care of both.
        s.device = OpenSoundOutput(want, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE, got);
    } catch (const EMCIDeviceError&) {
        s.decoder.Close();
        return false;
    }
    if (got.format != AUDIO_S16SYS || !s.decoder.Convert(got.freq, got.channels)) {
        Close();
        return false;
    }
    // Four of the device's buffers: a whole number of sample frames, as every
    // write and read is.
    s.ring = SoundRing(size_t{got.size} * 4);
    s.firstSamples = got.size;
    s.silence = got.silence;
    s.playing = false;
    s.restart = false;
    s.ended = false;
    s.stop = false;
    s.played = 0;
    s.thread = std::thread([&s] { s.Decode(); });
    return true;
}

bool VideoSound::IsOpen() const { return s_->device != 0; }

void VideoSound::Start() {
    State& s = *s_;
    if (s.device == 0) return;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.playing = false;
        s.ring.Clear();
        s.played = 0;
        s.restart = true;
        s.ended = false;
        s.wake.notify_all();
        s.filled.wait_for(lock, kFirstSamplesWait,
                          [&s] { return !s.restart && (s.ended || s.ring.Size() >= s.firstSamples); });
        s.playing = true;
    }
    SDL_PauseAudioDevice(s.device, 0);
}

void VideoSound::Stop() {
    State& s = *s_;
    if (s.device == 0) return;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.playing = false;
        s.ring.Clear();
        s.wake.notify_all();
    }
    SDL_PauseAudioDevice(s.device, 1);
}

void VideoSound::Close() {
    State& s = *s_;
    if (s.device != 0) {
        // Waits for a callback in progress: the output takes nothing after this.
        SDL_CloseAudioDevice(s.device);
        s.device = 0;
    }
    if (s.thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.stop = true;
        }
        s.wake.notify_all();
        s.thread.join();
    }
    s.decoder.Close();
}

size_t VideoSound::Played() const {
    std::lock_guard<std::mutex> lock(s_->mutex);
    return s_->played;
}

bool VideoSound::Finished() const {
    std::lock_guard<std::mutex> lock(s_->mutex);
    return s_->ended && !s_->restart && s_->ring.Size() == 0;
}

}  // namespace saver
