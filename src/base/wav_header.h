#pragma once
// The header of a RIFF WAVE file: its format and where its sample data lies.
#include <cstdint>
#include <vector>

#include "base/streams.h"

namespace saver {

struct WavHeader {
    uint16_t FormatTag = 0;  // 1 for PCM
    uint16_t Channels = 0;
    uint32_t SamplesPerSec = 0;
    uint32_t AvgBytesPerSec = 0;
    uint16_t BlockAlign = 0;
    uint16_t BitsPerSample = 0;
    int64_t DataOffset = 0;  // of the first sample byte
    uint32_t DataSize = 0;   // as far as the file holds it
};

// Reads the header from the stream's start: "RIFF", "WAVE", then chunks (each padded
// to an even length) up to the "data" chunk, with a "fmt " chunk before it. False for
// anything else: not a WAV, a header cut short, no format, a byte rate of 0. A data
// chunk that claims more than the file holds is cut to what it holds.
bool ReadWavHeader(TStream& stream, WavHeader& header);

// The playing time of the sample data, in milliseconds (truncated).
uint32_t WavDurationMs(const WavHeader& header);

// The 44 bytes that stand before dataSize bytes of PCM samples in a WAV file.
std::vector<uint8_t> PcmWavHeader(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample, uint32_t dataSize);

// A whole PCM WAV file around the given sample bytes.
std::vector<uint8_t> PcmWavFile(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample,
                                const std::vector<uint8_t>& samples);

}  // namespace saver
