#pragma once
// Whether a sound track or a video is one that the Windows engine plays: the media
// control interface picks its device by the file's extension and plays WAV files in
// the formats that Windows' own codecs decode, MIDI files, and AVI videos.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace saver::media {

struct Findings {
    std::vector<std::string> errors;    // it will not play
    std::vector<std::string> warnings;  // it plays, but not as the author hears it elsewhere
};

// A track named name (its extension picks the device) with these bytes.
Findings CheckTrack(const std::string& name, const uint8_t* bytes, size_t size);
// The video file.
Findings CheckVideo(const uint8_t* bytes, size_t size);

// What the header of a WAV file of whole bytes says of its sound, from its first n
// bytes: "PCM, 44100 Hz, 2 channels, 16-bit, 1.500 s"; "" when they hold no header.
std::string DescribeWav(const uint8_t* head, size_t n, uint64_t whole);

// What the first bytes say a file is ("a text file", "an AIFF sound"); "" when unknown.
std::string Describe(const uint8_t* bytes, size_t size);

}  // namespace saver::media
