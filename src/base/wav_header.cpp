#include "base/wav_header.h"

#include <algorithm>
#include <cstring>

namespace saver {

namespace {

constexpr size_t kChunkHeader = 8;
constexpr uint32_t kFormatBytes = 16;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16; }

bool ReadExactly(TStream& stream, uint8_t* buffer, size_t count) { return stream.Read(buffer, count) == count; }

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// Byte by byte: gcc 12 takes a range insert here for an overflow (-Wstringop-overflow).
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

bool ReadWavHeader(TStream& stream, WavHeader& header) {
    header = WavHeader{};
    stream.SetPosition(0);
    uint8_t riff[12];
    if (!ReadExactly(stream, riff, sizeof riff)) return false;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return false;

    const int64_t size = stream.Size();
    bool haveFormat = false;
    for (;;) {
        uint8_t chunk[kChunkHeader];
        if (!ReadExactly(stream, chunk, sizeof chunk)) return false;
        const uint32_t length = U32(chunk + 4);
        const int64_t body = stream.Position();
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            uint8_t format[kFormatBytes];
            if (length < kFormatBytes || !ReadExactly(stream, format, sizeof format)) return false;
            header.FormatTag = U16(format);
            header.Channels = U16(format + 2);
            header.SamplesPerSec = U32(format + 4);
            header.AvgBytesPerSec = U32(format + 8);
            header.BlockAlign = U16(format + 12);
            header.BitsPerSample = U16(format + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat || header.AvgBytesPerSec == 0) return false;
            header.DataOffset = body;
            header.DataSize = static_cast<uint32_t>(std::min<int64_t>(length, std::max<int64_t>(size - body, 0)));
            return true;
        }
        // Chunks are word-aligned: an odd length is followed by one pad byte.
        const int64_t next = body + length + (length & 1);
        if (next > size) return false;
        stream.SetPosition(next);
    }
}

uint32_t WavDurationMs(const WavHeader& header) {
    if (header.AvgBytesPerSec == 0) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(header.DataSize) * 1000 / header.AvgBytesPerSec);
}

std::vector<uint8_t> PcmWavHeader(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample,
                                  uint32_t dataSize) {
    const uint32_t blockAlign = channels * ((bitsPerSample + 7u) / 8u);
    std::vector<uint8_t> out;
    out.reserve(44);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataSize + (dataSize & 1));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, kFormatBytes);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, samplesPerSec);
    Put32(out, samplesPerSec * blockAlign);
    Put16(out, blockAlign);
    Put16(out, bitsPerSample);
    PutTag(out, "data");
    Put32(out, dataSize);
    return out;
}

std::vector<uint8_t> PcmWavFile(uint16_t channels, uint32_t samplesPerSec, uint16_t bitsPerSample,
                                const std::vector<uint8_t>& samples) {
    const uint32_t dataSize = static_cast<uint32_t>(samples.size());
    std::vector<uint8_t> out = PcmWavHeader(channels, samplesPerSec, bitsPerSample, dataSize);
    out.reserve(out.size() + samples.size() + 1);
    out.insert(out.end(), samples.begin(), samples.end());
    if (dataSize & 1) out.push_back(0);
    return out;
}

}  // namespace saver
