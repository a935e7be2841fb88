#include "ports/sdl/sdl_media_player.h"

#include "ports/sdl/sdl_sound_output.h"
#include "ports/sdl/sdl_video_player.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace saver {

namespace {

// What the audio thread and the main thread share for one open file. The output's
// callback reads it under the output's lock of its tracks; the end of a play is posted to the
// main loop.
struct Track {
    Uint8* samples = nullptr;  // in the output's format
    Uint32 length = 0;
    std::atomic<Uint32> position{0};
    // Callbacks of silence since the last sample went out.
    int silentCallbacks = 0;
    std::atomic<bool> playing{false};
    std::atomic<unsigned> play{0};  // the number of the play in progress
    std::function<void(unsigned)> ended;

    ~Track() { SDL_free(samples); }
};

}  // namespace

// One sound output for every WAV file that plays, opened at the first and kept
// running, silent between plays. A stream opened for each track would start behind
// the sound server's latency, which can be seconds (a sink that only a recorder
// listens to): the pause after each track would grow by that much.
class SdlMediaPlayers::WaveOutput {
public:
    ~WaveOutput() { Shut(); }

    // Opens the output when it is not open; raises EMCIDeviceError when it cannot.
    const SDL_AudioSpec& Spec() {
        if (device_ == 0) {
            SDL_AudioSpec want{};
            want.freq = 44100;
            want.format = AUDIO_S16SYS;
            want.channels = 2;
            want.callback = &Feed;
            want.userdata = this;
            device_ = OpenSoundOutput(want, SDL_AUDIO_ALLOW_ANY_CHANGE, spec_);
            SDL_PauseAudioDevice(device_, 0);
        }
        return spec_;
    }

    // Main thread: the track takes part in the output until Detach. The list has a
    // lock of its own: the device's lock does not order the callback's reads of it
    // with these changes on every driver (SDL's dummy driver among them).
    void Attach(const std::shared_ptr<Track>& track) {
        std::lock_guard<std::mutex> hold(tracksLock_);
        tracks_.push_back(track.get());
    }
    // After it the callback no longer touches the track. A track cut off while it
    // plays takes the output down with it, so that what the server still holds of it
    // is not heard; the next play opens it again.
    void Detach(Track* track) {
        // Also when the output is shut: a reopened one must not find the track.
        bool cut;
        {
            std::lock_guard<std::mutex> hold(tracksLock_);
            tracks_.erase(std::remove(tracks_.begin(), tracks_.end(), track), tracks_.end());
            cut = track->playing;
        }
        if (cut) Shut();
    }
    // What the callback reads of the tracks changes only under this.
    std::unique_lock<std::mutex> Hold() { return std::unique_lock<std::mutex>(tracksLock_); }

private:
    void Shut() {
        if (device_ == 0) return;
        // Waits for a callback in progress.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }

    static void Feed(void* data, Uint8* out, int size) {
        WaveOutput& o = *static_cast<WaveOutput*>(data);
        const Uint32 want = static_cast<Uint32>(size);
        std::memset(out, o.spec_.silence, want);
        std::lock_guard<std::mutex> hold(o.tracksLock_);
        for (Track* t : o.tracks_) {
            if (!t->playing) continue;
            const Uint32 at = t->position;
            const Uint32 given = std::min(want, t->length - at);
            if (o.tracks_.size() == 1) std::memcpy(out, t->samples + at, given);
            else SDL_MixAudioFormat(out, t->samples + at, o.spec_.format, given, SDL_MIX_MAXVOLUME);
            t->position = at + given;
            // The first buffer of silence: the last samples went out with the buffer before.
            if (given > 0) {
                t->silentCallbacks = 0;
            } else if (++t->silentCallbacks == 1) {
                t->playing = false;
                t->ended(t->play);
            }
        }
    }

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::mutex tracksLock_;
    std::vector<Track*> tracks_;  // under tracksLock_
};

namespace {

class WavePlayer final : public TMediaPlayer {
public:
    WavePlayer(EventLoop& loop, std::shared_ptr<SdlMediaPlayers::WaveOutput> output)
        : loop_(loop), output_(std::move(output)) {}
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
        const SDL_AudioSpec got = output_->Spec();
        // The output keeps its format; the samples are converted once, here.
        if (got.format != spec.format || got.channels != spec.channels || got.freq != spec.freq) {
            SDL_AudioCVT cvt;
            if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, got.format, got.channels, got.freq) < 0)
                throw EMCIDeviceError(std::string("The file cannot be played: ") + SDL_GetError());
            cvt.len = static_cast<int>(length);
            cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult)));
            if (!cvt.buf) throw EMCIDeviceError("Out of memory for the sound");
            std::memcpy(cvt.buf, buffer, length);
            SDL_ConvertAudio(&cvt);
            SDL_free(track->samples);
            track->samples = cvt.buf;
            track->length = static_cast<Uint32>(cvt.len_cvt);
        }
        // Whole frames only.
        const Uint32 frame = SDL_AUDIO_BITSIZE(got.format) / 8 * got.channels;
        if (frame > 0) track->length -= track->length % frame;
        std::weak_ptr<Track> weak = track;
        track->ended = [this, weak](unsigned play) {
            // Posted from the audio thread; the player may be closed by then.
            loop_.Post([this, weak, play] {
                const auto t = weak.lock();
                if (t && t == track_ && t->play == play) Notify(MediaNotify::Successful);
            });
        };
        output_->Attach(track);
        track_ = std::move(track);
    }

    void SetDisplay(MediaWindow) override {}
    void SetDisplayRect(const MediaRect&) override {}

    void Play() override {
        if (!track_) throw EMCIDeviceError(msg::MciNotOpen);
        // A play after the output was taken down opens it again.
        output_->Spec();
        bool wasPlaying;
        {
            const auto hold = output_->Hold();
            wasPlaying = track_->playing;
            if (track_->position >= track_->length) track_->position = 0;
            track_->silentCallbacks = 0;
            ++track_->play;
            track_->playing = true;
        }
        if (wasPlaying) Notify(MediaNotify::Superseded);
    }

    void Close() override {
        if (!track_) return;
        const bool wasPlaying = track_->playing;
        output_->Detach(track_.get());
        track_.reset();
        if (wasPlaying) Notify(MediaNotify::Aborted);
    }

    bool IsOpen() const override { return track_ != nullptr; }

private:
    EventLoop& loop_;
    std::shared_ptr<SdlMediaPlayers::WaveOutput> output_;
    std::shared_ptr<Track> track_;
};

// The player the core sees: the device its file's extension names, chosen at Open.
class DevicePlayer final : public TMediaPlayer {
public:
    DevicePlayer(EventLoop& loop, std::shared_ptr<SdlMediaPlayers::WaveOutput> output)
        : loop_(loop), output_(std::move(output)) {}

    void Open() override {
        Close();
        device_.reset();
        const std::string type = MediaDeviceTypeOf(FileName());
        if (type == "sequencer") throw EMCIDeviceError("There is no MIDI device to play " + FileName());
        device_ = type == "waveaudio" ? MediaPlayerPtr(new WavePlayer(loop_, output_)) : CreateVideoPlayer(loop_);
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
    std::shared_ptr<SdlMediaPlayers::WaveOutput> output_;
    MediaWindow window_ = nullptr;
    MediaRect rect_;
    MediaPlayerPtr device_;
};

}  // namespace

SdlMediaPlayers::SdlMediaPlayers(EventLoop& loop) : loop_(loop), output_(std::make_shared<WaveOutput>()) {}

SdlMediaPlayers::~SdlMediaPlayers() = default;

MediaPlayerPtr SdlMediaPlayers::CreatePlayer() { return MediaPlayerPtr(new DevicePlayer(loop_, output_)); }

}  // namespace saver
