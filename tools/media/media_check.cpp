#include "media/media_check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/streams.h"
#include "base/wav_header.h"

namespace saver::media {

namespace {

bool Starts(const uint8_t* b, size_t n, const char* magic, size_t at = 0) {
    const size_t len = std::strlen(magic);
    return n >= at + len && std::memcmp(b + at, magic, len) == 0;
}

bool IsWav(const uint8_t* b, size_t n) { return Starts(b, n, "RIFF") && Starts(b, n, "WAVE", 8); }
bool IsMidi(const uint8_t* b, size_t n) {
    return Starts(b, n, "MThd") || (Starts(b, n, "RIFF") && Starts(b, n, "RMID", 8));
}

std::string Extension(const std::string& name) {
    // The engine keeps the last four characters of the name as the extracted file's extension.
    const std::string last = name.size() >= 4 ? name.substr(name.size() - 4) : name;
    std::string ext = last.rfind('.') == std::string::npos ? std::string() : last.substr(last.rfind('.') + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// The sub-format of a WAVE_FORMAT_EXTENSIBLE "fmt " chunk: its GUID's first two bytes.
uint16_t ExtensibleSubFormat(const uint8_t* b, size_t n) {
    size_t at = 12;
    while (at + 8 <= n) {
        const uint32_t length = uint32_t(b[at + 4] | b[at + 5] << 8 | b[at + 6] << 16 | uint32_t(b[at + 7]) << 24);
        if (std::memcmp(b + at, "fmt ", 4) == 0) {
            if (length < 40 || at + 8 + 26 > n) return 0;
            return uint16_t(b[at + 8 + 24] | b[at + 8 + 25] << 8);
        }
        at += 8 + size_t(length) + (length & 1);
    }
    return 0;
}

std::string FormatName(uint16_t tag) {
    switch (tag) {
    case 0x0001:
        return "PCM";
    case 0x0002:
        return "MS ADPCM";
    case 0x0003:
        return "IEEE float";
    case 0x0006:
        return "A-law";
    case 0x0007:
        return "mu-law";
    case 0x0011:
        return "IMA ADPCM";
    case 0x0031:
        return "GSM 6.10";
    case 0x0055:
        return "MPEG layer 3";
    default:
        return std::string();
    }
}

void CheckWav(const uint8_t* b, size_t n, Findings& f) {
    TMemoryStream stream;
    stream.Write(b, n);
    WavHeader header;
    if (!ReadWavHeader(stream, header)) {
        f.errors.push_back("a WAV file without a complete format and data chunk");
        return;
    }
    uint16_t tag = header.FormatTag;
    if (tag == 0xFFFE) tag = ExtensibleSubFormat(b, n);
    const std::string name = FormatName(tag);
    if (name.empty()) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%04X", header.FormatTag);
        f.errors.push_back(std::string("a WAV file in format ") + hex + ", which Windows does not play");
        return;
    }
    if (header.Channels == 0 || header.SamplesPerSec == 0 || header.BlockAlign == 0) {
        f.errors.push_back("a WAV file whose format names no channels, rate or block size");
        return;
    }
    if (tag == 0x0001 && header.BitsPerSample == 32)
        f.warnings.push_back(
            "32-bit integer PCM: Windows' wave driver may play it as silence; 16 or 24 bits play "
            "everywhere");
    if (header.DataSize == 0) f.warnings.push_back("a WAV file without sound data");
}

}  // namespace

std::string DescribeWav(const uint8_t* b, size_t n, uint64_t whole) {
    TMemoryStream stream;
    stream.Write(b, n);
    WavHeader header;
    if (!IsWav(b, n) || !ReadWavHeader(stream, header) || header.DataOffset < 4 || size_t(header.DataOffset) > n)
        return std::string();
    // The data chunk as it claims to be, cut to what the whole file holds.
    const size_t at = size_t(header.DataOffset) - 4;
    const uint64_t claimed = uint64_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24);
    header.DataSize = uint32_t(std::min<uint64_t>(claimed, whole - uint64_t(header.DataOffset)));
    const uint16_t tag = header.FormatTag == 0xFFFE ? ExtensibleSubFormat(b, n) : header.FormatTag;
    std::string format = FormatName(tag);
    if (format.empty()) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "format 0x%04X", tag);
        format = hex;
    }
    const uint32_t ms = WavDurationMs(header);
    char text[160];
    std::snprintf(text, sizeof text, "%s, %u Hz, %u channel%s, %u-bit, %u.%03u s", format.c_str(),
                  unsigned(header.SamplesPerSec), unsigned(header.Channels), header.Channels == 1 ? "" : "s",
                  unsigned(header.BitsPerSample), unsigned(ms / 1000), unsigned(ms % 1000));
    return text;
}

std::string Describe(const uint8_t* b, size_t n) {
    if (n == 0) return "an empty file";
    if (IsWav(b, n)) return "a WAV sound";
    if (IsMidi(b, n)) return "a MIDI sequence";
    if (Starts(b, n, "RIFF") && Starts(b, n, "AVI ", 8)) return "an AVI video";
    if (Starts(b, n, "FORM") && (Starts(b, n, "AIFF", 8) || Starts(b, n, "AIFC", 8))) return "an AIFF sound";
    if (Starts(b, n, ".snd")) return "an AU sound";
    if (Starts(b, n, "OggS")) return "an Ogg stream";
    if (Starts(b, n, "fLaC")) return "a FLAC sound";
    if (Starts(b, n, "ID3") || (n >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0)) return "an MP3 sound";
    if (Starts(b, n, "ftyp", 4)) return "an MP4 or QuickTime file";
    if (Starts(b, n, "\x1A\x45\xDF\xA3")) return "a Matroska or WebM file";
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xD8) return "a JPEG picture";
    if (Starts(b, n, "\x89PNG")) return "a PNG picture";
    const size_t head = std::min<size_t>(n, 512);
    const bool text =
        std::all_of(b, b + head, [](uint8_t c) { return c == '\t' || c == '\n' || c == '\r' || c >= 0x20; });
    return text ? "a text file" : std::string();
}

Findings CheckTrack(const std::string& name, const uint8_t* b, size_t n) {
    Findings f;
    const std::string ext = Extension(name);
    if (IsWav(b, n)) {
        if (ext != "wav") f.errors.push_back("a WAV sound named ." + ext + ", so Windows picks no wave device for it");
        else CheckWav(b, n, f);
        return f;
    }
    if (IsMidi(b, n)) {
        if (ext != "mid" && ext != "rmi")
            f.errors.push_back("a MIDI sequence named ." + ext + ", so Windows picks no sequencer for it");
        return f;
    }
    const std::string what = Describe(b, n);
    f.errors.push_back((what.empty() ? std::string("not a sound file") : what) +
                       ", not a RIFF WAVE sound or a MIDI sequence that the engine plays");
    return f;
}

Findings CheckVideo(const uint8_t* b, size_t n) {
    Findings f;
    if (!(Starts(b, n, "RIFF") && Starts(b, n, "AVI ", 8))) {
        const std::string what = Describe(b, n);
        f.errors.push_back((what.empty() ? std::string("not a video file") : what) +
                           ", not a RIFF AVI video that the engine plays");
    }
    return f;
}

}  // namespace saver::media
