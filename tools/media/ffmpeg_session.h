#pragma once
// Bytes in memory as FFmpeg's input, and everything FFmpeg allocates to decode them,
// freed in every case.
#include <cstddef>
#include <cstdint>

struct AVIOContext;
struct AVFormatContext;
struct AVCodecContext;
struct SwrContext;
struct AVPacket;
struct AVFrame;

namespace saver::media {

// Read and sought in memory; the bytes must outlive it.
struct MemoryInput {
    const uint8_t* bytes;
    size_t size;
    size_t at = 0;

    static int Read(void* opaque, uint8_t* into, int most);
    static int64_t Seek(void* opaque, int64_t offset, int whence);
};

struct FfmpegSession {
    MemoryInput input;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet;
    AVFrame* frame;

    FfmpegSession(const uint8_t* bytes, size_t size);
    ~FfmpegSession();
    FfmpegSession(const FfmpegSession&) = delete;
    FfmpegSession& operator=(const FfmpegSession&) = delete;

    // The input through a buffer of bufferBytes and a format context that reads it;
    // false when out of memory (what was made is freed with the session).
    bool OpenInput(int bufferBytes);
};

}  // namespace saver::media
