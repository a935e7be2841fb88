#pragma once
// Writes frames of the headless show as a video file through FFmpeg's libraries:
// H.264 in the container that the file's extension names (MP4, MKV, ...).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/bitmap.h"

namespace saver {

struct VideoOptions {
    int width = 0;
    int height = 0;
    int fps = 25;
    bool lossless = false;  // H.264 in RGB at quantiser 0: frames equal the renders exactly
};

// A sound placed on the video's timeline: 16-bit stereo samples at kSampleRate.
struct AudioClip {
    static constexpr int kSampleRate = 44100;
    int64_t startMs = 0;
    std::vector<int16_t> samples;  // interleaved left, right
};

class VideoWriter {
public:
    // Raises saver::Exception naming the file when it cannot be made.
    VideoWriter(const std::string& path, const VideoOptions& options, bool withAudio);
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // The next frame: a 32-bit bitmap of the video's size.
    void AddFrame(const TBitmap& frame);
    // Writes the sound, mixed, as far as the frames reach, and closes the file.
    void Finish(const std::vector<AudioClip>& clips);

private:
    struct State;
    std::unique_ptr<State> s_;
};

// A WAV file's sound as 16-bit stereo samples at AudioClip::kSampleRate, through
// FFmpeg's decoders (any format it reads); empty when it cannot be read.
std::vector<int16_t> DecodeSound(const std::vector<uint8_t>& file);

}  // namespace saver
