#pragma once
// A headless run of a saver written as a video: the screen as the viewer sees it,
// frame by frame, with the sound that the show plays. saver-render's --video and the
// studio's "Export video" both write theirs through it, so that the two give the
// same file for the same saver and options.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "graphics/bitmap.h"
#include "ports/headless/headless_saver_run.h"
#include "runtime/std_files.h"
#include "video_writer.h"

namespace saver {

// The screen as the viewer sees it: the video plays in a window of its own in front
// of the form, shown as its black rectangle.
void Compose(const BitmapScreen& screen, const TSaverForm& form, TBitmap& frame);

// The run removes a track's file as soon as its device has it open: for the video's
// sound its bytes are kept when it is removed (with keep).
class KeepingFiles : public StdFileSystem {
public:
    bool RemoveFile(const std::string& path) override;
    // The bytes of a file, also of one removed while kept; empty when there are none.
    std::vector<uint8_t> BytesOf(const std::string& path);
    bool keep = false;

private:
    std::map<std::string, std::vector<uint8_t>> kept_;
};

struct ShowVideoRange {
    Millis from = 0;  // the video's first frame is this moment of the show
    Millis to = 20000;
};

// What the caller hears of a video being written.
struct ShowVideoHooks {
    // After each move of the show's time (its new errors are in the run's loop).
    std::function<void()> advanced;
    // Before frame done of count: whether to go on; false stops, and nothing is left.
    std::function<bool(int64_t done, int64_t count)> goOn;
};

// The number of frames of range at fps frames a second.
int64_t ShowVideoFrames(const ShowVideoRange& range, int fps);

// Plays run (shown already on files, which keep, from the saver file at saverPath)
// over range and writes it to path as options say, with the show's sound when the
// saver has any. Returns false when goOn stopped it: then no file is left. Raises
// saver::Exception naming the file when it cannot be written.
bool WriteShowVideo(HeadlessSaverRun& run, KeepingFiles& files, const std::string& saverPath, const std::string& path,
                    const VideoOptions& options, const ShowVideoRange& range, const ShowVideoHooks& hooks);

}  // namespace saver
