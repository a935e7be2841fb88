#pragma once
// The show's time line: when each picture starts, how long its transition takes and
// how long it is held. It is found by playing the saver in a run of its own, so that
// the times are the core's own (a transition's frames depend on the screen, so it
// plays at the preview's size), on a thread of its own while the preview plays.
//
// As JSON: {"complete": bool, "startup": MS (until the first picture starts; 0 without
// a start-up phase), "end": MS (where the first round of pictures ends, or the last
// moment known), "pictures": [{"picture": N (from 0, in show order), "start": MS,
// "transition": MS, "hold": MS, or null when held for ever}]}.
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"

namespace saver::studio {

struct TimelinePicture {
    int picture = 0;
    Millis start = 0;
    Millis transition = 0;
    Millis hold = -1;  // -1 while not known, or held for ever once complete
};

struct TimelineFacts {
    bool complete = false;
    Millis startup = 0;
    Millis end = 0;
    std::vector<TimelinePicture> pictures;
};

nlohmann::json TimelineJson(const TimelineFacts& facts);

// Plays the saver at saverPath on a width x height screen until every picture has
// been shown once and the first comes again (or nothing more comes, or stop is set,
// or a day of show time has passed), calling progress on this thread whenever a
// picture's times are known. Returns the last facts.
TimelineFacts FollowShow(const std::string& saverPath, int width, int height, FileSystem& files,
                         const std::atomic<bool>& stop, const std::function<void(const TimelineFacts&)>& progress);

// FollowShow on a thread of its own, its facts reported on the io thread until the
// Timeline goes.
class Timeline {
public:
    using Report = std::function<void(const TimelineFacts&)>;
    // folder takes the run's own files.
    Timeline(boost::asio::io_context& io, std::string saverPath, int width, int height, std::string folder,
             Report report);
    // Stops the run and waits for its thread; nothing is reported after.
    ~Timeline();
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::shared_ptr<bool> alive_;
    std::thread thread_;
};

}  // namespace saver::studio
