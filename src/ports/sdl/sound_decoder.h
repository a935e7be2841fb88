#pragma once
// The first sound stream of a media file, decoded with FFmpeg's libraries and
// converted by libswresample to interleaved signed 16-bit samples in the machine's
// byte order, at the rate and channel count the output takes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace saver {

class SoundDecoder {
public:
    SoundDecoder() = default;
    ~SoundDecoder() { Close(); }
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // False when the file has no sound stream that a decoder takes.
    bool Open(const std::string& path);
    // The stream's own rate and channel count, once open.
    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    // The samples from here on at that rate and channel count; false when they
    // cannot be converted.
    bool Convert(int rate, int channels);
    // The next samples, valid until the next call; false at the end of the stream.
    // A packet that does not decode is left out.
    bool Next(const uint8_t*& data, size_t& bytes);
    // Back to the stream's start; false when the file cannot seek.
    bool Rewind();
    void Close();

private:
    // frame (null: what the converter still holds) converted into out_.
    int ConvertFrame(const AVFrame* frame);

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwrContext* swr_ = nullptr;
    int stream_ = -1;
    int rate_ = 0;
    int channels_ = 0;
    int frameBytes_ = 0;  // of one converted sample frame
    bool draining_ = false;
    bool flushed_ = false;
    bool ended_ = false;
    std::vector<uint8_t> out_;  // grows to the largest frame's samples, then stays
};

}  // namespace saver
