#pragma once
// The headless media player: plays nothing, records every call, and reports the end
// of a play after the file's real playing time in virtual time.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/media_player.h"

namespace saver {

// What the players need of the virtual loop: its time, and work run on the main
// loop once a delay has passed.
class MediaScheduler {
public:
    virtual ~MediaScheduler() = default;
    virtual uint64_t NowMs() const = 0;
    virtual void RunAfter(uint32_t delayMs, std::function<void()> work) = 0;
};

// One recorded call: "open <file name>", "display <window as a number>",
// "rect <left> <top> <width> <height>", "play", "close", "release", and
// "notify <outcome>" when a play reports its end.
struct MediaCall {
    uint64_t AtMs = 0;
    int Player = 0;  // numbered from 1 in the order of creation
    std::string What;
};

class HeadlessMediaPlayers : public MediaPlayerFactory {
public:
    // The playing time of anything but a WAV file.
    static constexpr uint32_t kOtherLengthMs = 10000;

    // The scheduler must outlive the factory, and the factory its players.
    explicit HeadlessMediaPlayers(MediaScheduler& scheduler) : scheduler_(scheduler) {}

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

    MediaScheduler& scheduler_;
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
