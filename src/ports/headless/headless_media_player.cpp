#include "ports/headless/headless_media_player.h"

#include <algorithm>
#include <memory>

#include "base/streams.h"
#include "base/wav_header.h"

namespace saver {

namespace {

const char* NameOf(MediaNotify outcome) {
    switch (outcome) {
    case MediaNotify::Successful:
        return "successful";
    case MediaNotify::Superseded:
        return "superseded";
    case MediaNotify::Aborted:
        return "aborted";
    case MediaNotify::Failure:
        return "failure";
    }
    return "?";
}

}  // namespace

class HeadlessMediaPlayer : public TMediaPlayer {
public:
    HeadlessMediaPlayer(HeadlessMediaPlayers& owner, int number) : owner_(owner), number_(number) {}
    ~HeadlessMediaPlayer() override {
        Close();
        owner_.Record(number_, "release");
    }

    void Open() override {
        Close();
        owner_.Record(number_, "open " + FileName());
        const std::string device = MediaDeviceTypeOf(FileName());
        uint32_t length = HeadlessMediaPlayers::kOtherLengthMs;
        try {
            TFileStream file(FileName(), TFileStream::Mode::Read);
            if (device == std::string("waveaudio")) {
                WavHeader header;
                if (!ReadWavHeader(file, header)) throw EMCIDeviceError(msg::MciInvalidFile);
                length = WavDurationMs(header);
            }
        } catch (const EFOpenError&) {
            throw EMCIDeviceError(msg::MciFileNotFound);
        }
        open_ = true;
        fails_ = owner_.failingDevices_.count(device) != 0;
        length_ = length;
        position_ = 0;
    }

    void SetDisplay(MediaWindow window) override {
        owner_.Record(number_, "display " + std::to_string(reinterpret_cast<uintptr_t>(window)));
    }

    void SetDisplayRect(const MediaRect& r) override {
        owner_.Record(number_, "rect " + std::to_string(r.Left) + " " + std::to_string(r.Top) + " " +
                                   std::to_string(r.Width) + " " + std::to_string(r.Height));
    }

    void Play() override {
        if (!open_) throw EMCIDeviceError(msg::MciNotOpen);
        owner_.Record(number_, "play");
        if (playing_) {
            position_ = PositionNow();
            EndPlay(MediaNotify::Superseded);
        }
        if (fails_) {
            ReportLater(0, MediaNotify::Failure);
            return;
        }
        if (position_ >= length_) position_ = 0;
        playing_ = true;
        startedAt_ = owner_.Now();
        const uint64_t play = ++plays_;
        std::weak_ptr<char> alive = alive_;
        owner_.RunAfter(length_ - position_, [this, alive, play] {
            if (alive.expired() || play != plays_ || !playing_) return;
            playing_ = false;
            position_ = length_;
            Report(MediaNotify::Successful);
        });
    }

    void Close() override {
        if (!open_) return;
        owner_.Record(number_, "close");
        open_ = false;
        if (playing_) EndPlay(MediaNotify::Aborted);
    }

    bool IsOpen() const override { return open_; }

private:
    uint32_t PositionNow() const {
        const Millis played = owner_.Now() - startedAt_;
        return static_cast<uint32_t>(std::min<Millis>(position_ + played, length_));
    }

    // Cuts the running play short: its end is not reported, outcome is, at once.
    void EndPlay(MediaNotify outcome) {
        playing_ = false;
        ++plays_;
        ReportLater(0, outcome);
    }

    void ReportLater(uint32_t delayMs, MediaNotify outcome) {
        std::weak_ptr<char> alive = alive_;
        owner_.RunAfter(delayMs, [this, alive, outcome] {
            if (!alive.expired()) Report(outcome);
        });
    }

    void Report(MediaNotify outcome) {
        owner_.Record(number_, std::string("notify ") + NameOf(outcome));
        Notify(outcome);  // may free this player: the last thing done here
    }

    HeadlessMediaPlayers& owner_;
    const int number_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
    bool open_ = false;
    bool fails_ = false;
    bool playing_ = false;
    uint32_t length_ = 0;
    uint32_t position_ = 0;
    Millis startedAt_ = 0;
    uint64_t plays_ = 0;
};

MediaPlayerPtr HeadlessMediaPlayers::CreatePlayer() {
    return MediaPlayerPtr(new HeadlessMediaPlayer(*this, ++created_));
}

void HeadlessMediaPlayers::SetDeviceFails(const std::string& deviceType, bool fails) {
    if (fails) {
        failingDevices_.insert(deviceType);
    } else {
        failingDevices_.erase(deviceType);
    }
}

std::vector<std::string> HeadlessMediaPlayers::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(calls_.size());
    for (const MediaCall& call : calls_) {
        lines.push_back(std::to_string(call.AtMs) + " #" + std::to_string(call.Player) + " " + call.What);
    }
    return lines;
}

void HeadlessMediaPlayers::Record(int player, std::string what) {
    calls_.push_back(MediaCall{Now(), player, std::move(what)});
}

void HeadlessMediaPlayers::RunAfter(uint32_t delayMs, EventLoop::Work work) {
    if (delayMs == 0) {
        loop_.Post(std::move(work));
        return;
    }
    // A message timer that stops itself at its first tick.
    auto id = std::make_shared<unsigned>(0);
    *id = loop_.StartTimer(delayMs, [this, id, work = std::move(work)] {
        loop_.StopTimer(*id);
        work();
    });
}

}  // namespace saver
