// Which sound tracks and videos the Windows engine plays.
#include "media/media_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saver::media {
namespace {

void Put16(std::string& s, uint32_t v) { s += char(v & 0xFF), s += char(v >> 8 & 0xFF); }
void Put32(std::string& s, uint32_t v) { Put16(s, v & 0xFFFF), Put16(s, v >> 16); }

// A WAV file with a format chunk of this tag and sample size; for the extensible tag
// 0xFFFE, sub is the sub-format's tag.
std::string Wav(uint16_t tag, uint16_t bits, uint16_t sub = 0) {
    std::string fmt;
    Put16(fmt, tag), Put16(fmt, 2), Put32(fmt, 22050), Put32(fmt, 22050 * 2 * ((bits + 7) / 8));
    Put16(fmt, 2 * ((bits + 7) / 8)), Put16(fmt, bits);
    if (tag == 0xFFFE) {
        Put16(fmt, 22), Put16(fmt, bits), Put32(fmt, 3), Put16(fmt, sub);
        fmt += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    std::string body = "WAVEfmt ";
    Put32(body, uint32_t(fmt.size()));
    body += fmt + "data";
    Put32(body, 8);
    body += std::string(8, '\0');
    std::string file = "RIFF";
    Put32(file, uint32_t(body.size()));
    return file + body;
}

Findings Track(const std::string& name, const std::string& bytes) {
    return CheckTrack(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(CheckTrack, PlaysWhatWindowsPlays) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"PCM 8", Wav(1, 8)},
        {"PCM 16", Wav(1, 16)},
        {"PCM 24", Wav(1, 24)},
        {"float", Wav(3, 32)},
        {"A-law", Wav(6, 8)},
        {"mu-law", Wav(7, 8)},
        {"MS ADPCM", Wav(2, 4)},
        {"IMA ADPCM", Wav(0x11, 4)},
        {"extensible PCM", Wav(0xFFFE, 24, 1)},
        {"extensible float", Wav(0xFFFE, 32, 3)},
    };
    for (const auto& c : cases) {
        const Findings f = Track("song.wav", c.bytes);
        EXPECT_TRUE(f.errors.empty()) << c.what << ": " << f.errors.front();
        EXPECT_TRUE(f.warnings.empty()) << c.what;
    }
    EXPECT_TRUE(Track("tune.mid", "MThd\0\0\0\x06").errors.empty());
    EXPECT_TRUE(Track("TUNE.RMI", std::string("RIFF\0\0\0\0RMIDdata", 16)).errors.empty());
}

TEST(CheckTrack, WarnsOfThirtyTwoBitIntegerPcm) {
    for (const std::string& bytes : {Wav(1, 32), Wav(0xFFFE, 32, 1)}) {
        const Findings f = Track("song.wav", bytes);
        EXPECT_TRUE(f.errors.empty());
        ASSERT_EQ(f.warnings.size(), 1u);
        EXPECT_EQ(f.warnings[0].rfind("32-bit integer PCM", 0), 0u) << f.warnings[0];
    }
}

TEST(CheckTrack, RefusesWhatWillNotPlay) {
    const std::string notPlayed = ", not a RIFF WAVE sound or a MIDI sequence that the engine plays";
    const struct {
        const char* name;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"notes.wav", "Track 1\r\nTrack 2\r\n", "a text file" + notPlayed},
        {"song.wav",
         std::string("FORM\0\0\0\x20"
                     "AIFFCOMM",
                     16),
         "an AIFF sound" + notPlayed},
        {"song.wav", std::string(".snd\0\0\0\x18", 8), "an AU sound" + notPlayed},
        {"song.wav", "OggS\0\x02", "an Ogg stream" + notPlayed},
        {"song.wav", "", "an empty file" + notPlayed},
        {"song.wav", std::string("\x01\x02\x80\x90", 4), "not a sound file" + notPlayed},
        {"song.wav", Wav(0x1234, 16), "a WAV file in format 0x1234, which Windows does not play"},
        {"song.wav", Wav(0xFFFE, 16, 0x55AA), "a WAV file in format 0xFFFE, which Windows does not play"},
        {"song.wav", Wav(1, 16).substr(0, 30), "a WAV file without a complete format and data chunk"},
        {"song.mid", Wav(1, 16), "a WAV sound named .mid, so Windows picks no wave device for it"},
        {"song.wav", "MThd\0\0\0\x06", "a MIDI sequence named .wav, so Windows picks no sequencer for it"},
    };
    for (const auto& c : cases) {
        const Findings f = Track(c.name, c.bytes);
        ASSERT_EQ(f.errors.size(), 1u) << c.error;
        EXPECT_EQ(f.errors[0], c.error);
    }
}

TEST(CheckVideo, OnlyAvi) {
    const std::string avi("RIFF\0\0\0\0AVI LIST", 16);
    EXPECT_TRUE(CheckVideo(reinterpret_cast<const uint8_t*>(avi.data()), avi.size()).errors.empty());
    const std::string mp4(
        "\0\0\0\x20"
        "ftypisom",
        12);
    const Findings f = CheckVideo(reinterpret_cast<const uint8_t*>(mp4.data()), mp4.size());
    ASSERT_EQ(f.errors.size(), 1u);
    EXPECT_EQ(f.errors[0], "an MP4 or QuickTime file, not a RIFF AVI video that the engine plays");
}

// The listing's words for a WAV: format and length from its header, the data chunk
// taken as long as it claims but no longer than the whole file.
TEST(DescribeWav, FormatAndLengthFromTheHeader) {
    // Two seconds of 22050 Hz 16-bit stereo claimed (88200 bytes a second).
    std::string claimsTwo = Wav(1, 16);
    const size_t data = claimsTwo.find("data") + 4;
    claimsTwo.replace(data, 4, std::string("\x10\xB1\x02\x00", 4));
    const std::string head = claimsTwo.substr(0, data + 4);
    const struct {
        const char* what;
        std::string bytes;
        uint64_t whole;
        const char* says;
    } cases[] = {
        {"eight bytes of samples", Wav(1, 16), Wav(1, 16).size(), "PCM, 22050 Hz, 2 channels, 16-bit, 0.000 s"},
        {"the header of a two-second file", head, head.size() + 176400, "PCM, 22050 Hz, 2 channels, 16-bit, 2.000 s"},
        {"a file cut to one second", head, head.size() + 88200, "PCM, 22050 Hz, 2 channels, 16-bit, 1.000 s"},
        {"IMA ADPCM", Wav(0x11, 4), Wav(0x11, 4).size(), "IMA ADPCM, 22050 Hz, 2 channels, 4-bit, 0.000 s"},
        {"extensible", Wav(0xFFFE, 24, 1), Wav(0xFFFE, 24, 1).size(), "PCM, 22050 Hz, 2 channels, 24-bit, 0.000 s"},
        {"a header cut before its data chunk", Wav(1, 16).substr(0, 30), 30, ""},
        {"no WAV", "MThd\0\0\0\x06", 8, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeWav(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), c.whole), c.says)
            << c.what;
}

}  // namespace
}  // namespace saver::media
