#pragma once
// The sound of a video in the native player: the file's first sound stream decoded
// on a thread of its own into a ring that SDL's audio thread plays from. A file
// without one, a stream that does not decode, or no sound output leave it silent.
#include <cstddef>
#include <memory>
#include <string>

namespace saver {

class VideoSound {
public:
    VideoSound();
    ~VideoSound();
    VideoSound(const VideoSound&) = delete;
    VideoSound& operator=(const VideoSound&) = delete;

    // Opens the file's sound, silent until Start; false when it has none that plays.
    bool Open(const std::string& path);
    // Plays from the start of the sound; returns once the first samples are ready,
    // so that the picture's clock can start with it.
    void Start();
    // Silent at once, until the next Start.
    void Stop();
    void Close();
    bool IsOpen() const;

    // Bytes of samples given to the output since the last Start, and whether the
    // whole sound has gone out.
    size_t Played() const;
    bool Finished() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace saver
