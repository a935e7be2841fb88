#pragma once
// The media player control: plays one sound or video file through the platform's
// media device, optionally inside a window, and reports the end of every play on the
// main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/errors.h"

namespace saver {

// A device that cannot do what was asked; the text is the device's own message.
class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
};

namespace msg {
constexpr const char* MciNotOpen = "No MCI device open";
}  // namespace msg

// How a play command ended.
enum class MediaNotify {
    Successful,  // played to its end
    Superseded,  // another play took its place
    Aborted,     // stopped by a close
    Failure,     // the device could not play it, or never reported its end
};

// An opaque native window (a window handle on Windows); null for none.
using MediaWindow = void*;

// Left, top, width and height inside the display window.
struct MediaRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

// The device that plays a file, chosen by its extension (case does not matter).
inline const char* MediaDeviceTypeOf(const std::string& fileName) {
    const size_t dot = fileName.find_last_of("./\\");
    std::string ext = dot != std::string::npos && fileName[dot] == '.' ? fileName.substr(dot + 1) : "";
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    if (ext == "wav") return "waveaudio";
    if (ext == "mid" || ext == "rmi") return "sequencer";
    if (ext == "avi") return "avivideo";
    return "mpegvideo";
}

class TMediaPlayer {
public:
    // Runs on the main thread once for every play. The handler may play again or
    // release the player; a release inside the handler takes effect when it returns.
    using NotifyEvent = std::function<void(TMediaPlayer& sender, MediaNotify outcome)>;

    // Frees a player through Release, so that a unique_ptr reset inside the player's
    // own notification is safe.
    struct Releaser {
        void operator()(TMediaPlayer* player) const { player->Release(); }
    };

    TMediaPlayer(const TMediaPlayer&) = delete;
    TMediaPlayer& operator=(const TMediaPlayer&) = delete;

    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& fileName) { fileName_ = fileName; }
    void SetOnNotify(NotifyEvent handler) { onNotify_ = std::move(handler); }

    // Opens FileName on the device its extension names (closing a device still open)
    // and waits until it is open. Raises EMCIDeviceError with the device's message.
    virtual void Open() = 0;
    // The window a video shows in, and the rectangle inside it; either may be set
    // before or after Open. Sound devices have no display and ignore both.
    virtual void SetDisplay(MediaWindow window) = 0;
    virtual void SetDisplayRect(const MediaRect& rect) = 0;
    // Plays from the current position, from the start when positioned at the end, and
    // asks for the notification. Raises EMCIDeviceError when the device refuses.
    virtual void Play() = 0;
    // Closes the device; a play still running reports Aborted.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Closes the device and frees the player; no notification follows. Inside the
    // player's own notification the freeing waits until the handler has returned.
    void Release() {
        if (released_) return;
        released_ = true;
        onNotify_ = nullptr;
        Close();
        if (notifying_ == 0) delete this;
    }

protected:
    TMediaPlayer() = default;
    virtual ~TMediaPlayer() = default;

    // Implementations report every end through here, on the main thread.
    void Notify(MediaNotify outcome) {
        if (released_ || !onNotify_) return;
        ++notifying_;
        // A copy, so that a handler that replaces itself keeps running intact.
        NotifyEvent handler = onNotify_;
        struct Leave {
            TMediaPlayer* self;
            ~Leave() {
                if (--self->notifying_ == 0 && self->released_) delete self;
            }
        } leave{this};
        handler(*this, outcome);
    }

private:
    std::string fileName_;
    NotifyEvent onNotify_;
    int notifying_ = 0;
    bool released_ = false;
};

using MediaPlayerPtr = std::unique_ptr<TMediaPlayer, TMediaPlayer::Releaser>;

// The platform's maker of players.
class MediaPlayerFactory {
public:
    virtual ~MediaPlayerFactory() = default;
    virtual MediaPlayerPtr CreatePlayer() = 0;
};

}  // namespace saver
