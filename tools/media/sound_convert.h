#pragma once
// Sound tracks in the formats that phones and Linux systems ship (Ogg Vorbis, Opus,
// MP3, FLAC, M4A/AAC) made into WAV files that Windows' wave driver plays, with
// FFmpeg's libraries: decoded a packet at a time, straight into 16-bit PCM.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/errors.h"

namespace saver::media {

// A track that cannot be converted; the message says why.
class ESoundError : public Exception {
public:
    using Exception::Exception;
};

struct ConvertedSound {
    std::vector<uint8_t> wav;  // a whole RIFF WAVE file, 16-bit PCM
    std::string from;          // what it was: "Vorbis, 44100 Hz, stereo"
    int rate = 0;
    int channels = 0;
    int64_t milliseconds = 0;  // the length of the sound written
    int damaged = 0;           // packets that did not decode and were left out
};

// Whether the first bytes are of a container that ConvertToWav reads: Ogg, MP3, FLAC,
// MP4/M4A or AAC.
bool Convertible(const uint8_t* bytes, size_t size);

// The sound of the file as a 16-bit PCM WAV: mono stays mono, more than two channels
// are mixed down to two, rates above 48000 Hz come down to 48000. Raises ESoundError
// for what is not such a file, holds no sound that decodes, or makes a WAV of more
// than most bytes.
ConvertedSound ConvertToWav(const uint8_t* bytes, size_t size, int64_t most);

// "3:07.4" (minutes, seconds and tenths), "1:02:03" past an hour.
std::string Clock(int64_t milliseconds);

}  // namespace saver::media
