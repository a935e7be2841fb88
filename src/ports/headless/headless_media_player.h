#pragma once
// The headless media player: plays nothing, records every call, and reports the end
// of a play after the file's real playing time in virtual time.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "platform/media_player.h"

namespace saver {

// One recorded call: "open <file name>", "display <window as a number>",
// "rect <left> <top> <width> <height>", "play", "close", "release", and
// "notify <outcome>" when a play reports its end.
struct MediaCall {
    Millis AtMs = 0;
    int Player = 0;  // numbered from 1 in the order of creation
    std::string What;
};

class HeadlessMediaPlayers : public MediaPlayerFactory {
public:
    // The playing time of anything but a WAV file.
    static constexpr uint32_t kOtherLengthMs = 10000;

    // Ends are reported through the loop (the headless one runs in virtual time),
    // which must outlive the factory, as the factory its players.
    explicit HeadlessMediaPlayers(EventLoop& loop) : loop_(loop) {}

    MediaPlayerPtr CreatePlayer() override;

    // Plays on this device type ("sequencer", ...) report Failure at once.
    void SetDeviceFails(const std::string& deviceType, bool fails);

    const std::vector<MediaCall>& Calls() const { return calls_; }
    // The calls as lines "<ms> #<player> <what>", for tests to compare.
    std::vector<std::string> Lines() const;
    void ClearCalls() { calls_.clear(); }

private:
    friend class HeadlessMediaPlayer;
    void Record(int player, std::string what);
    Millis Now() { return loop_.Time().Now(); }
    // Work on the main loop once delayMs have passed (at least the 10 ms of a
    // message timer, unless 0).
    void RunAfter(uint32_t delayMs, EventLoop::Work work);

    EventLoop& loop_;
    std::vector<MediaCall> calls_;
    std::set<std::string> failingDevices_;
    int created_ = 0;
};

namespace msg {
// The media devices' own messages, as the system words them.
constexpr const char* MciFileNotFound = "Cannot find the specified file. Make sure the path and filename are correct.";
constexpr const char* MciInvalidFile =
    "The specified file cannot be played on the specified MCI device. The file may be corrupt, or not in the "
    "correct format.";
}  // namespace msg

}  // namespace saver
