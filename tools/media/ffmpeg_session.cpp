#include "media/ffmpeg_session.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace saver::media {

int MemoryInput::Read(void* opaque, uint8_t* into, int most) {
    auto* in = static_cast<MemoryInput*>(opaque);
    const size_t n = std::min(size_t(most), in->size - in->at);
    if (n == 0) return AVERROR_EOF;
    std::memcpy(into, in->bytes + in->at, n);
    in->at += n;
    return int(n);
}

int64_t MemoryInput::Seek(void* opaque, int64_t offset, int whence) {
    auto* in = static_cast<MemoryInput*>(opaque);
    if (whence & AVSEEK_SIZE) return int64_t(in->size);
    int64_t to = offset;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        to += int64_t(in->at);
        break;
    case SEEK_END:
        to += int64_t(in->size);
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (to < 0 || to > int64_t(in->size)) return AVERROR(EINVAL);
    in->at = size_t(to);
    return to;
}

FfmpegSession::FfmpegSession(const uint8_t* bytes, size_t size)
    : input{bytes, size}, packet(av_packet_alloc()), frame(av_frame_alloc()) {}

FfmpegSession::~FfmpegSession() {
    swr_free(&swr);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
}

bool FfmpegSession::OpenInput(int bufferBytes) {
    auto* buffer = static_cast<uint8_t*>(av_malloc(size_t(bufferBytes)));
    if (!buffer) return false;
    io = avio_alloc_context(buffer, bufferBytes, 0, &input, MemoryInput::Read, nullptr, MemoryInput::Seek);
    if (!io) {
        av_free(buffer);
        return false;
    }
    format = avformat_alloc_context();
    if (!format || !packet || !frame) return false;
    format->pb = io;
    return true;
}

}  // namespace saver::media
