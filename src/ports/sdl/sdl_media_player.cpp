#include "ports/sdl/sdl_media_player.h"

#include "ports/sdl/sdl_sound_output.h"
#include "ports/sdl/sdl_video_player.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace saver {

namespace {

// What the audio thread and the main thread share for one open file. The callback
// runs on SDL's audio thread; the end of a play is posted to the main loop.
struct Track {
    Uint8* samples = nullptr;  // in the device's format
    Uint32 length = 0;
    Uint8 silence = 0;
    std::atomic<Uint32> position{0};
    // Callbacks of silence since the last sample went out.
    int silentCallbacks = 0;
    std::atomic<bool> playing{false};
    std::atomic<unsigned> play{0};  // the number of the play in progress
    std::function<void(unsigned)> ended;

    ~Track() { SDL_free(samples); }
};

void Feed(void* data, Uint8* out, int size) {
    Track& t = *static_cast<Track*>(data);
    const Uint32 want = static_cast<Uint32>(size);
    Uint32 given = 0;
    if (t.playing) {
        const Uint32 at = t.position;
        given = std::min(want, t.length - at);
        std::memcpy(out, t.samples + at, given);
        t.position = at + given;
    }
    std::memset(out + given, t.silence, want - given);
    if (!t.playing) return;
    // The first buffer of silence: the last samples went out with the buffer before.
    if (given > 0) {
        t.silentCallbacks = 0;
    } else if (++t.silentCallbacks == 1) {
        t.playing = false;
        t.ended(t.play);
    }
}

class WavePlayer final : public TMediaPlayer {
public:
    explicit WavePlayer(EventLoop& loop) : loop_(loop) {}
    ~WavePlayer() override { Close(); }

    // The file's device type was checked by the caller.

    void Open() override {
        Close();
        if (!SDL_WasInit(SDL_INIT_AUDIO)) throw EMCIDeviceError("There is no sound output");
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (!SDL_LoadWAV(FileName().c_str(), &spec, &buffer, &length))
            throw EMCIDeviceError(std::string("The file cannot be played: ") + SDL_GetError());
        auto track = std::make_shared<Track>();
        track->samples = buffer;
        track->length = length;
        SDL_AudioSpec want = spec;
        want.callback = &Feed;
        want.userdata = track.get();
        SDL_AudioSpec got{};
        // The device may take another format; the samples are converted once, here.
        device_ = OpenSoundOutput(want, SDL_AUDIO_ALLOW_ANY_CHANGE, got);
        if (got.format != spec.format || got.channels != spec.channels || got.freq != spec.freq) {
            SDL_AudioCVT cvt;
            if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, got.format, got.channels, got.freq) <
                0) {
                Close();
                throw EMCIDeviceError(std::string("The file cannot be played: ") + SDL_GetError());
            }
            cvt.len = static_cast<int>(length);
            cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult)));
            if (!cvt.buf) {
                Close();
                throw EMCIDeviceError("Out of memory for the sound");
            }
            std::memcpy(cvt.buf, buffer, length);
            SDL_ConvertAudio(&cvt);
            SDL_free(track->samples);
            track->samples = cvt.buf;
            track->length = static_cast<Uint32>(cvt.len_cvt);
        }
        // Whole frames only.
        const Uint32 frame = SDL_AUDIO_BITSIZE(got.format) / 8 * got.channels;
        if (frame > 0) track->length -= track->length % frame;
        track->silence = got.silence;
        std::weak_ptr<Track> weak = track;
        track->ended = [this, weak](unsigned play) {
            // Posted from the audio thread; the player may be closed by then.
            loop_.Post([this, weak, play] {
                const auto t = weak.lock();
                if (t && t == track_ && t->play == play) Ended(MediaNotify::Successful);
            });
        };
        track_ = std::move(track);
    }

    void SetDisplay(MediaWindow) override {}
    void SetDisplayRect(const MediaRect&) override {}

    void Play() override {
        if (!track_) throw EMCIDeviceError(msg::MciNotOpen);
        SDL_LockAudioDevice(device_);
        const bool wasPlaying = track_->playing;
        if (track_->position >= track_->length) track_->position = 0;
        track_->silentCallbacks = 0;
        ++track_->play;
        track_->playing = true;
        SDL_UnlockAudioDevice(device_);
        if (wasPlaying) Notify(MediaNotify::Superseded);
        SDL_PauseAudioDevice(device_, 0);
    }

    void Close() override {
        if (!track_) return;
        const bool wasPlaying = track_->playing;
        // Waits for a callback in progress: nothing touches the track after this.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        track_.reset();
        if (wasPlaying) Notify(MediaNotify::Aborted);
    }

    bool IsOpen() const override { return track_ != nullptr; }

private:
    void Ended(MediaNotify outcome) {
        SDL_PauseAudioDevice(device_, 1);
        Notify(outcome);
    }

    EventLoop& loop_;
    SDL_AudioDeviceID device_ = 0;
    std::shared_ptr<Track> track_;
};

// The player the core sees: the device its file's extension names, chosen at Open.
class DevicePlayer final : public TMediaPlayer {
public:
    explicit DevicePlayer(EventLoop& loop) : loop_(loop) {}

    void Open() override {
        Close();
        device_.reset();
        const std::string type = MediaDeviceTypeOf(FileName());
        if (type == "sequencer") throw EMCIDeviceError("There is no MIDI device to play " + FileName());
        device_ = type == "waveaudio" ? MediaPlayerPtr(new WavePlayer(loop_)) : CreateVideoPlayer(loop_);
        device_->SetFileName(FileName());
        device_->SetOnNotify([this](TMediaPlayer&, MediaNotify outcome) { Notify(outcome); });
        device_->SetDisplay(window_);
        device_->SetDisplayRect(rect_);
        device_->Open();
    }
    void SetDisplay(MediaWindow window) override {
        window_ = window;
        if (device_) device_->SetDisplay(window);
    }
    void SetDisplayRect(const MediaRect& rect) override {
        rect_ = rect;
        if (device_) device_->SetDisplayRect(rect);
    }
    void Play() override {
        if (!device_) throw EMCIDeviceError(msg::MciNotOpen);
        device_->Play();
    }
    void Close() override {
        if (device_) device_->Close();
    }
    bool IsOpen() const override { return device_ && device_->IsOpen(); }

private:
    EventLoop& loop_;
    MediaWindow window_ = nullptr;
    MediaRect rect_;
    MediaPlayerPtr device_;
};

}  // namespace

MediaPlayerPtr SdlMediaPlayers::CreatePlayer() { return MediaPlayerPtr(new DevicePlayer(loop_)); }

}  // namespace saver
