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
    // Interleaved left, right; one decoding of a file serves all its plays.
    std::shared_ptr<const std::vector<int16_t>> samples;
    size_t kept = 0;  // how many of them play: all, or those before a stop

    int64_t FirstSample() const { return startMs * kSampleRate / 1000; }
    int64_t EndSample() const { return FirstSample() + int64_t(kept / 2); }
};

class VideoWriter {
public:
    // Raises saver::Exception naming the file when it cannot be made. The video is
    // written to a temporary file beside path, which becomes path when Finish
    // succeeds and is removed otherwise, so that no half-written video is left.
    VideoWriter(const std::string& path, const VideoOptions& options, bool withAudio);
    ~VideoWriter();
    VideoWriter(const VideoWriter&) = delete;
    VideoWriter& operator=(const VideoWriter&) = delete;

    // The next frame: a 32-bit bitmap of the video's size.
    void AddFrame(const TBitmap& frame);
    // Mixes the clips' sound up to ms from the video's start and encodes it as far as
    // it fills the sound encoder's frames: memory holds what plays, not the timeline.
    void AddSound(const std::vector<AudioClip>& clips, int64_t ms);
    // The sound is mixed up to this sample: a clip that ends before it is done with.
    int64_t SoundMixed() const;
    // Writes the rest of the sound as far as the frames reach, closes the file and
    // gives it its name.
    void Finish(const std::vector<AudioClip>& clips);

private:
    struct State;
    std::unique_ptr<State> s_;
};

// A WAV file's sound as 16-bit stereo samples at AudioClip::kSampleRate, through
// FFmpeg's decoders (any format it reads); empty when it cannot be read.
std::vector<int16_t> DecodeSound(const std::vector<uint8_t>& file);

}  // namespace saver
