#include "video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/errors.h"
#include "media/ffmpeg_session.h"

namespace saver {

namespace {

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

}  // namespace

struct VideoWriter::State {
    std::string path;
    std::string temp;  // where the video is written until it is whole
    bool named = false;
    VideoOptions options;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* sws = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* audioFrame = nullptr;
    AVPacket* packet = nullptr;
    int64_t frames = 0;
    bool headerWritten = false;
    // The sound mixed and not yet encoded: samples sent + first on, up to mixed.
    std::vector<float> left, right;
    size_t first = 0;
    int64_t sent = 0;
    int64_t mixed = 0;

    void Fail(const std::string& what, int code) {
        throw Exception(path + ": " + what + (code ? " (" + AvError(code) + ")" : std::string()));
    }

    void Drain(AVCodecContext* codec, AVStream* stream) {
        for (;;) {
            const int r = avcodec_receive_packet(codec, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
            if (r < 0) Fail("encoding failed", r);
            // Every frame lasts one tick: the last one too, so the file is as long as asked.
            if (codec->codec_type == AVMEDIA_TYPE_VIDEO && packet->duration == 0) packet->duration = 1;
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int w = av_interleaved_write_frame(format, packet);
            if (w < 0) Fail("writing failed", w);
        }
    }

    void Send(AVCodecContext* codec, AVStream* stream, AVFrame* f) {
        const int r = avcodec_send_frame(codec, f);
        if (r < 0) Fail("encoding failed", r);
        Drain(codec, stream);
    }

    // Adds the clips' sound from mixed up to the sample upTo.
    void Mix(const std::vector<AudioClip>& clips, int64_t upTo) {
        if (upTo <= mixed) return;
        const size_t base = left.size();
        left.resize(base + size_t(upTo - mixed), 0.0f);
        right.resize(left.size(), 0.0f);
        for (const AudioClip& clip : clips) {
            const int64_t start = clip.FirstSample();
            const int64_t from = std::max({start, mixed, int64_t(0)});
            const int64_t to = std::min(upTo, clip.EndSample());
            const int16_t* samples = clip.samples->data();
            for (int64_t at = from; at < to; ++at) {
                const size_t i = size_t(at - start) * 2;
                const size_t out = base + size_t(at - mixed);
                left[out] += samples[i] / 32768.0f;
                right[out] += samples[i + 1] / 32768.0f;
            }
        }
        mixed = upTo;
    }

    // Encodes the mixed sound in the encoder's frame size; with all, the rest too.
    void Encode(bool all) {
        const size_t size = audio->frame_size > 0 ? size_t(audio->frame_size) : 1024;
        while (left.size() - first >= size || (all && left.size() > first)) {
            const int n = int(std::min(size, left.size() - first));
            AVFrame* f = audioFrame;
            f->nb_samples = n;
            f->format = audio->sample_fmt;
            f->sample_rate = audio->sample_rate;
            av_channel_layout_copy(&f->ch_layout, &audio->ch_layout);
            if (av_frame_get_buffer(f, 0) < 0) Fail("out of memory", 0);
            float* l = reinterpret_cast<float*>(f->data[0]);
            float* r = reinterpret_cast<float*>(f->data[1]);
            for (int i = 0; i < n; ++i) {
                l[i] = std::clamp(left[first + size_t(i)], -1.0f, 1.0f);
                r[i] = std::clamp(right[first + size_t(i)], -1.0f, 1.0f);
            }
            f->pts = sent;
            Send(audio, audioStream, f);
            av_frame_unref(f);
            sent += n;
            first += size_t(n);
        }
        left.erase(left.begin(), left.begin() + std::ptrdiff_t(first));
        right.erase(right.begin(), right.begin() + std::ptrdiff_t(first));
        first = 0;
    }

    ~State() {
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_frame_free(&audioFrame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
        if (!temp.empty() && !named) std::remove(temp.c_str());
    }
};

VideoWriter::VideoWriter(const std::string& path, const VideoOptions& options, bool withAudio)
    : s_(std::make_unique<State>()) {
    State& s = *s_;
    s.path = path;
    s.options = options;
    av_log_set_level(AV_LOG_ERROR);
    int r = avformat_alloc_output_context2(&s.format, nullptr, nullptr, path.c_str());
    if (r < 0 || !s.format) s.Fail("no container for this file name", r);

    const char* encoder = options.lossless ? "libx264rgb" : "libx264";
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder);
    if (!codec) s.Fail(std::string("FFmpeg has no ") + encoder + " encoder", 0);
    s.video = avcodec_alloc_context3(codec);
    s.video->width = options.width;
    s.video->height = options.height;
    s.video->time_base = AVRational{1, options.fps};
    s.video->framerate = AVRational{options.fps, 1};
    s.video->gop_size = options.fps * 2;
    s.video->pix_fmt = options.lossless ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_YUV420P;
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* settings = nullptr;
    av_dict_set(&settings, "preset", "veryfast", 0);
    av_dict_set(&settings, options.lossless ? "qp" : "crf", options.lossless ? "0" : "18", 0);
    r = avcodec_open2(s.video, codec, &settings);
    av_dict_free(&settings);
    if (r < 0) s.Fail("the video encoder does not open", r);
    s.videoStream = avformat_new_stream(s.format, nullptr);
    s.videoStream->time_base = s.video->time_base;
    avcodec_parameters_from_context(s.videoStream->codecpar, s.video);

    if (withAudio) {
        const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (aac && avformat_query_codec(s.format->oformat, AV_CODEC_ID_AAC, FF_COMPLIANCE_NORMAL) == 1) {
            s.audio = avcodec_alloc_context3(aac);
            s.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
            s.audio->sample_rate = AudioClip::kSampleRate;
            s.audio->bit_rate = 160000;
            av_channel_layout_default(&s.audio->ch_layout, 2);
            s.audio->time_base = AVRational{1, AudioClip::kSampleRate};
            if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            r = avcodec_open2(s.audio, aac, nullptr);
            if (r < 0) s.Fail("the sound encoder does not open", r);
            s.audioStream = avformat_new_stream(s.format, nullptr);
            s.audioStream->time_base = s.audio->time_base;
            avcodec_parameters_from_context(s.audioStream->codecpar, s.audio);
        }
    }

    // A private name beside the file, with the mode that a new file gets.
    s.temp = path + ".XXXXXX";
    const int fd = ::mkstemp(s.temp.data());
    if (fd < 0) {
        const int error = errno;
        s.temp.clear();
        s.Fail("cannot create the file", AVERROR(error));
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    r = avio_open(&s.format->pb, ("file:" + s.temp).c_str(), AVIO_FLAG_WRITE);
    if (r < 0) s.Fail("cannot create the file", r);
    r = avformat_write_header(s.format, nullptr);
    if (r < 0) s.Fail("cannot write the header", r);
    s.headerWritten = true;

    s.packet = av_packet_alloc();
    s.audioFrame = av_frame_alloc();
    s.frame = av_frame_alloc();
    s.frame->format = s.video->pix_fmt;
    s.frame->width = options.width;
    s.frame->height = options.height;
    if (av_frame_get_buffer(s.frame, 0) < 0) s.Fail("out of memory", 0);
    if (!options.lossless) {
        s.sws = sws_getContext(options.width, options.height, AV_PIX_FMT_BGR0, options.width, options.height,
                               AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!s.sws) s.Fail("no colour conversion", 0);
    }
}

VideoWriter::~VideoWriter() = default;

void VideoWriter::AddFrame(const TBitmap& bitmap) {
    State& s = *s_;
    if (av_frame_make_writable(s.frame) < 0) s.Fail("out of memory", 0);
    // The bitmap's rows are blue, green, red, unused: FFmpeg's BGR0.
    const size_t rowBytes = size_t(s.options.width) * 4;
    if (s.options.lossless) {
        for (int y = 0; y < s.options.height; ++y)
            std::memcpy(s.frame->data[0] + size_t(y) * s.frame->linesize[0], bitmap.Row(y), rowBytes);
    } else {
        // 32-bit rows have no padding: the stride is the row.
        const uint8_t* source[1] = {bitmap.Row(0)};
        const int stride[1] = {int(rowBytes)};
        sws_scale(s.sws, source, stride, 0, s.options.height, s.frame->data, s.frame->linesize);
    }
    s.frame->pts = s.frames++;
    s.Send(s.video, s.videoStream, s.frame);
}

void VideoWriter::AddSound(const std::vector<AudioClip>& clips, int64_t ms) {
    State& s = *s_;
    if (!s.audio) return;
    s.Mix(clips, ms * AudioClip::kSampleRate / 1000);
    s.Encode(false);
}

int64_t VideoWriter::SoundMixed() const { return s_->mixed; }

void VideoWriter::Finish(const std::vector<AudioClip>& clips) {
    State& s = *s_;
    s.Send(s.video, s.videoStream, nullptr);
    if (s.audio) {
        // As long as the frames.
        s.Mix(clips, s.frames * AudioClip::kSampleRate / s.options.fps);
        s.Encode(true);
        s.Send(s.audio, s.audioStream, nullptr);
    }
    int r = av_write_trailer(s.format);
    if (r < 0) s.Fail("cannot finish the file", r);
    r = avio_closep(&s.format->pb);
    if (r < 0) s.Fail("cannot finish the file", r);
    if (std::rename(s.temp.c_str(), s.path.c_str()) != 0) s.Fail("cannot write the file", AVERROR(errno));
    s.named = true;
}

std::vector<int16_t> DecodeSound(const std::vector<uint8_t>& file) {
    std::vector<int16_t> out;
    media::FfmpegSession s(file.data(), file.size());
    if (!s.OpenInput(32768)) return out;
    int stream = -1;
    if (avformat_open_input(&s.format, nullptr, nullptr, nullptr) != 0 ||
        avformat_find_stream_info(s.format, nullptr) < 0 ||
        (stream = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0)) < 0)
        return out;
    const AVCodecParameters* par = s.format->streams[stream]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    s.codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    if (!s.codec || avcodec_parameters_to_context(s.codec, par) < 0 || avcodec_open2(s.codec, decoder, nullptr) != 0)
        return out;
    if (s.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&s.codec->ch_layout, s.codec->ch_layout.nb_channels);
    AVChannelLayout stereo;
    av_channel_layout_default(&stereo, 2);
    if (swr_alloc_set_opts2(&s.swr, &stereo, AV_SAMPLE_FMT_S16, AudioClip::kSampleRate, &s.codec->ch_layout,
                            s.codec->sample_fmt, s.codec->sample_rate, 0, nullptr) != 0 ||
        swr_init(s.swr) != 0)
        return out;
    auto take = [&](const AVFrame* f) {
        const int room = swr_get_out_samples(s.swr, f ? f->nb_samples : 0);
        if (room <= 0) return;
        const size_t at = out.size();
        out.resize(at + size_t(room) * 2);
        uint8_t* target[1] = {reinterpret_cast<uint8_t*>(out.data() + at)};
        const int got = swr_convert(s.swr, target, room, f ? const_cast<const uint8_t**>(f->extended_data) : nullptr,
                                    f ? f->nb_samples : 0);
        out.resize(at + size_t(std::max(got, 0)) * 2);
    };
    while (av_read_frame(s.format, s.packet) >= 0) {
        if (s.packet->stream_index == stream && avcodec_send_packet(s.codec, s.packet) >= 0)
            while (avcodec_receive_frame(s.codec, s.frame) == 0) take(s.frame);
        av_packet_unref(s.packet);
    }
    avcodec_send_packet(s.codec, nullptr);
    while (avcodec_receive_frame(s.codec, s.frame) == 0) take(s.frame);
    take(nullptr);
    return out;
}

}  // namespace saver
