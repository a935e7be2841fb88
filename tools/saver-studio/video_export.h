#pragma once
// "Export video": the saver's show written as an MP4, exactly as saver-render --video
// writes it, by a worker thread of its own so that the server goes on answering; one
// export at a time, its progress readable at any moment.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace saver::studio {

struct ExportRequest {
    int width = 1280;
    int height = 720;
    int length = 20000;  // milliseconds of the show from its start
    int fps = 25;
};

// Bounds of what may be asked: a video of the show's first ten minutes at most.
constexpr int kMaxExportLength = 600000;
constexpr int kMaxExportSide = 3840;

// The request of a query's "size" (WxH, both even), "length" (milliseconds) and "fps",
// each optional; value gives a field's text ("" when absent). Returns "" when good,
// else what is wrong.
std::string ParseExportRequest(const std::function<std::string(const std::string&)>& value, ExportRequest& request);

class VideoExport {
public:
    // folder is where the export writes, made when needed and removed when it ends.
    explicit VideoExport(std::string folder);
    // Stops an export that runs, waits for it and removes its folder.
    ~VideoExport();
    VideoExport(const VideoExport&) = delete;
    VideoExport& operator=(const VideoExport&) = delete;

    // Starts exporting the show of the saver file's bytes; "" when started, else why
    // not (one export runs already).
    std::string Start(std::vector<uint8_t> saver, const ExportRequest& request);
    // {"state": "idle"|"running"|"done"|"failed", "done": frames written, "frames":
    // the video's frames, "error": why it failed, "problems": the show's errors}.
    nlohmann::json Status() const;
    // The finished video's file; "" unless the last export is done.
    std::string Video() const;

private:
    void Run(std::vector<uint8_t> saver, ExportRequest request);

    std::string folder_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<int64_t> done_{0};
    mutable std::mutex mutex_;  // guards what follows
    std::string state_ = "idle";
    int64_t frames_ = 0;
    std::string error_;
    std::vector<std::string> problems_;
};

}  // namespace saver::studio
