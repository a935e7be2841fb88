/*
 * Checks an export's settings, then renders the saver's show to an MP4 on a worker thread. Start
 * claims the running state under the mutex, joins the previous worker and launches Run, which
 * writes the saver into the folder, plays it headlessly and hands the run to WriteShowVideo. Run
 * gathers its outcome in locals and publishes it under the mutex at the end; meanwhile the frame
 * count and the stop flag cross threads as atomics. Status and Video read the published state.
 */
#include "video_export.h"

#include <filesystem>

#include "base/errors.h"
#include "base/integer.h"
#include "base/streams.h"
#include "show_video.h"

namespace saver::studio {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSaverFile = "saver.scr";
constexpr const char* kVideoFile = "saver.mp4";

}  // namespace

// An absent field leaves the request's value as it was, so the defaults stand. On an error some
// fields may already have changed, so use the request only when "" comes back.
std::string ParseExportRequest(const std::function<std::string(const std::string&)>& value, ExportRequest& request) {
    if (const std::string size = value("size"); !size.empty()) {
        const size_t x = size.find('x');
        int w = 0, h = 0;
        // The npos test must come first, since the substr calls rely on x: "1280x720" splits at 4
        // into 1280 and 720.
        if (x == std::string::npos || !TryStrToInt(size.substr(0, x), w) || !TryStrToInt(size.substr(x + 1), h) ||
            w < 2 || h < 2 || w > kMaxExportSide || h > kMaxExportSide || w % 2 || h % 2)
            return "the video's size must be WxH, each side even and from 2 to " + std::to_string(kMaxExportSide);
        request.width = w;
        request.height = h;
    }
    if (const std::string length = value("length"); !length.empty()) {
        if (!TryStrToInt(length, request.length) || request.length < 40 || request.length > kMaxExportLength)
            return "the video's length must be from 40 to " + std::to_string(kMaxExportLength) + " milliseconds";
    }
    if (const std::string fps = value("fps"); !fps.empty()) {
        if (!TryStrToInt(fps, request.fps) || request.fps < 1 || request.fps > 100)
            return "the video's frame rate must be from 1 to 100 frames a second";
    }
    // Each value can be in range and the pair still too short: 40 ms is one frame at 25 a second,
    // but at 10 a second a frame lasts 100 ms.
    if (ShowVideoFrames(ShowVideoRange{0, request.length}, request.fps) < 1)
        return "the video is shorter than one frame: make it longer";
    return "";
}

VideoExport::VideoExport(std::string folder) : folder_(std::move(folder)) {}

VideoExport::~VideoExport() {
    // The worker writes into the folder, so it has to be joined before the folder is removed. The
    // error code keeps a failed removal from throwing out of the destructor.
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    std::error_code ec;
    fs::remove_all(fs::u8path(folder_), ec);
}

std::string VideoExport::Start(std::vector<uint8_t> saver, const ExportRequest& request) {
    {
        // Testing and claiming the state under one lock lets just one of two simultaneous calls
        // through to the thread handling below.
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ == "running")
            return "a video is being exported already (" + std::to_string(done_) + " of " + std::to_string(frames_) +
                   " frames): wait until it is done";
        state_ = "running";
        frames_ = ShowVideoFrames(ShowVideoRange{0, request.length}, request.fps);
        error_.clear();
        problems_.clear();
    }
    // The last one has ended: its thread only waits to be joined.
    if (worker_.joinable()) worker_.join();
    done_ = 0;
    // The old thread had to be joined first: assigning to a std::thread that is still joinable
    // ends the program.
    worker_ = std::thread(&VideoExport::Run, this, std::move(saver), request);
    return "";
}

void VideoExport::Run(std::vector<uint8_t> saver, ExportRequest request) {
    std::string state = "done", error;
    std::vector<std::string> problems;
    // An exception leaving a thread's function would end the whole program, so the handlers below
    // turn it into a failed state with its message.
    try {
        const fs::path folder = fs::u8path(folder_);
        std::error_code ec;
        fs::remove(folder / kVideoFile, ec);
        fs::create_directories(folder);
        const std::string saverPath = (folder / kSaverFile).u8string();
        WriteWholeFile(saverPath, saver);
        // Declared before run, so that it outlives the run that keeps a pointer to it.
        KeepingFiles files;
        files.keep = true;
        HeadlessSaverRun run;
        run.fileSystem = &files;
        run.Show(saverPath, request.width, request.height);
        // These count the entries already copied from lists read afresh at each advance: with 2
        // errors seen and 3 now listed, just the third is added.
        size_t errorsSeen = 0, reportsSeen = 0;
        ShowVideoHooks hooks;
        hooks.advanced = [&] {
            const auto errors = run.loop.ErrorsShown();
            for (; errorsSeen < errors.size(); ++errorsSeen) problems.push_back(errors[errorsSeen]);
            const auto reports = run.loop.Reports();
            for (; reportsSeen < reports.size(); ++reportsSeen) problems.push_back(reports[reportsSeen]);
        };
        // Called once by hand to collect what Show itself raised, before the first frame is
        // written.
        hooks.advanced();
        hooks.goOn = [&](int64_t done, int64_t) {
            done_ = done;
            return !stop_;
        };
        const bool whole = WriteShowVideo(run, files, saverPath, (folder / kVideoFile).u8string(),
                                          VideoOptions{request.width, request.height, request.fps, false},
                                          ShowVideoRange{0, request.length}, hooks);
        run.Close();
        if (!whole) {
            state = "failed";
            error = "the export was stopped";
        }
        fs::remove(saverPath, ec);
    } catch (const Exception& e) {
        state = "failed";
        error = e.Message();
    } catch (const std::exception& e) {
        state = "failed";
        error = e.what();
    }
    // Taken only now, so Status can answer during the whole export. Once the state is no longer
    // "running", Start may claim it and join this thread.
    std::lock_guard<std::mutex> lock(mutex_);
    state_ = state;
    error_ = error;
    problems_ = problems;
}

nlohmann::json VideoExport::Status() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // While running, this gives the last count passed to goOn; a finished export reports the full
    // frame count instead.
    return {{"state", state_},
            {"done", state_ == "done" ? frames_ : int64_t(done_)},
            {"frames", frames_},
            {"error", error_},
            {"problems", problems_}};
}

// A failed export can leave a partial file behind, so the path is given out only in the "done"
// state.
std::string VideoExport::Video() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == "done" ? (fs::u8path(folder_) / kVideoFile).u8string() : "";
}

}  // namespace saver::studio
