#include "base/wav_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/streams.h"

namespace saver {
namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void Chunk(Bytes& b, const char* id, const Bytes& body, bool pad = true) {
    b.insert(b.end(), id, id + 4);
    Put32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (pad && body.size() % 2 == 1) b.push_back(0);
}
Bytes Format(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t byteRate, uint16_t align, uint16_t bits,
             size_t extra = 0) {
    Bytes f;
    Put16(f, tag);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, byteRate);
    Put16(f, align);
    Put16(f, bits);
    f.resize(f.size() + extra, 0);
    return f;
}
// "RIFF" <size> "WAVE" and the chunks given.
Bytes Riff(const Bytes& chunks, const char* form = "WAVE") {
    Bytes b{'R', 'I', 'F', 'F'};
    Put32(b, static_cast<uint32_t>(chunks.size() + 4));
    b.insert(b.end(), form, form + 4);
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

bool Read(const Bytes& bytes, WavHeader& header) {
    TMemoryStream stream(bytes);
    return ReadWavHeader(stream, header);
}

TEST(WavHeader, ReadsPcmFileItWrote) {
    const Bytes samples(44100, 7);  // 0.5 s of 16-bit stereo at 22050 Hz would be 44100 bytes
    const Bytes file = PcmWavFile(2, 22050, 16, samples);
    ASSERT_EQ(file.size(), 44u + samples.size());
    WavHeader h;
    ASSERT_TRUE(Read(file, h));
    EXPECT_EQ(h.FormatTag, 1);
    EXPECT_EQ(h.Channels, 2);
    EXPECT_EQ(h.SamplesPerSec, 22050u);
    EXPECT_EQ(h.AvgBytesPerSec, 88200u);
    EXPECT_EQ(h.BlockAlign, 4);
    EXPECT_EQ(h.BitsPerSample, 16);
    EXPECT_EQ(h.DataOffset, 44);
    EXPECT_EQ(h.DataSize, 44100u);
    EXPECT_EQ(WavDurationMs(h), 500u);
}

TEST(WavHeader, OddSampleCountIsPaddedAndStillRead) {
    const Bytes file = PcmWavFile(1, 8000, 8, Bytes(8001, 0x80));
    EXPECT_EQ(file.size(), 44u + 8002u);
    WavHeader h;
    ASSERT_TRUE(Read(file, h));
    EXPECT_EQ(h.DataSize, 8001u);
    EXPECT_EQ(WavDurationMs(h), 1000u);  // 1000.125 ms, truncated
}

struct LayoutCase {
    const char* name;
    Bytes file;
    int64_t dataOffset;
    uint32_t dataSize;
    uint32_t durationMs;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

Bytes WithChunks(std::initializer_list<std::pair<const char*, Bytes>> chunks) {
    Bytes b;
    for (const auto& c : chunks) Chunk(b, c.first, c.second);
    return Riff(b);
}

class WavLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WavLayout, FindsTheDataChunk) {
    const LayoutCase& c = GetParam();
    WavHeader h;
    ASSERT_TRUE(Read(c.file, h));
    EXPECT_EQ(h.DataOffset, c.dataOffset);
    EXPECT_EQ(h.DataSize, c.dataSize);
    EXPECT_EQ(WavDurationMs(h), c.durationMs);
}

const Bytes kPcm = Format(1, 1, 11025, 22050, 2, 16);

INSTANTIATE_TEST_SUITE_P(
    Layouts, WavLayout,
    ::testing::Values(
        // A 3-byte chunk is followed by one pad byte: 12 + 8+3+1 + 8+16 + 8 = 56.
        LayoutCase{"OddChunkBeforeFormat",
                   WithChunks({{"LIST", Bytes(3, 1)}, {"fmt ", kPcm}, {"data", Bytes(2205, 0)}}), 56, 2205, 100},
        LayoutCase{"OddChunkBetween", WithChunks({{"fmt ", kPcm}, {"fact", Bytes(5, 9)}, {"data", Bytes(22050, 0)}}),
                   12 + 24 + 14 + 8, 22050, 1000},
        // The extended format with its size field: 18 bytes.
        LayoutCase{"ExtendedFormat",
                   WithChunks({{"fmt ", Format(3, 2, 48000, 384000, 8, 32, 2)}, {"data", Bytes(38400, 0)}}),
                   12 + 26 + 8, 38400, 100},
        LayoutCase{"EmptyData", WithChunks({{"fmt ", kPcm}, {"data", Bytes()}}), 44, 0, 0},
        // A data chunk that claims more than the file holds keeps what is there.
        LayoutCase{"DataCutShort",
                   [] {
                       Bytes b = WithChunks({{"fmt ", kPcm}});
                       b.insert(b.end(), {'d', 'a', 't', 'a'});
                       Put32(b, 44100);
                       b.resize(b.size() + 11025, 0);
                       return b;
                   }(),
                   44, 11025, 500}));

struct RejectCase {
    const char* name;
    Bytes file;
};

void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

class WavReject : public ::testing::TestWithParam<RejectCase> {};

TEST_P(WavReject, IsNotAWav) {
    WavHeader h;
    h.DataSize = 123;
    EXPECT_FALSE(Read(GetParam().file, h));
    EXPECT_EQ(h.DataSize, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WavReject,
    ::testing::Values(RejectCase{"Empty", Bytes()},
                      RejectCase{"Text",
                                 [] {
                                     const std::string t = "this is not a wav file at all, not at all";
                                     return Bytes(t.begin(), t.end());
                                 }()},
                      RejectCase{"OtherRiffForm", Riff(
                                                      [] {
                                                          Bytes b;
                                                          Chunk(b, "fmt ", kPcm);
                                                          Chunk(b, "data", Bytes(4, 0));
                                                          return b;
                                                      }(),
                                                      "AVI ")},
                      RejectCase{"NoFormatBeforeData", WithChunks({{"data", Bytes(4, 0)}, {"fmt ", kPcm}})},
                      RejectCase{"NoData", WithChunks({{"fmt ", kPcm}, {"LIST", Bytes(4, 0)}})},
                      RejectCase{"FormatTooShort", WithChunks({{"fmt ", Bytes(14, 1)}, {"data", Bytes(4, 0)}})},
                      RejectCase{"ZeroByteRate",
                                 WithChunks({{"fmt ", Format(1, 1, 8000, 0, 1, 8)}, {"data", Bytes(8000, 0)}})},
                      RejectCase{"ChunkPastTheEnd", [] {
                                     Bytes b = WithChunks({{"fmt ", kPcm}});
                                     b.insert(b.end(), {'L', 'I', 'S', 'T'});
                                     Put32(b, 1000);
                                     b.resize(b.size() + 10, 0);
                                     return b;
                                 }()}));

TEST(WavHeader, EveryTruncatedHeaderIsRejected) {
    const Bytes file = WithChunks({{"LIST", Bytes(3, 1)}, {"fmt ", kPcm}, {"data", Bytes(100, 0)}});
    const size_t headerEnd = 56;  // where the samples begin
    for (size_t cut = 0; cut < headerEnd; ++cut) {
        WavHeader h;
        EXPECT_FALSE(Read(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut)), h)) << cut;
    }
    WavHeader h;
    ASSERT_TRUE(Read(Bytes(file.begin(), file.begin() + headerEnd), h));
    EXPECT_EQ(h.DataSize, 0u);
}

TEST(WavHeader, ReadsFromTheStreamStartWhereverItStands) {
    TMemoryStream stream(PcmWavFile(1, 8000, 8, Bytes(4000, 0)));
    stream.SetPosition(30);
    WavHeader h;
    ASSERT_TRUE(ReadWavHeader(stream, h));
    EXPECT_EQ(WavDurationMs(h), 500u);
}

}  // namespace
}  // namespace saver
