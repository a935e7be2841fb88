/*
 * Turns a file's best sound stream into interleaved 16-bit samples of a chosen rate and channel
 * count. Open finds the stream and sets up its decoder; Convert then builds the resampler, without
 * which Next gives nothing. Next pulls packets through both into out_ and hands out a pointer into
 * that buffer, good until the following call. Rewind goes back to the start with the same
 * settings.
 */
#include "ports/sdl/sound_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace saver {

bool SoundDecoder::Open(const std::string& path) {
    Close();
    const AVCodec* decoder = nullptr;
    if (avformat_open_input(&format_, path.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format_, nullptr) < 0 ||
        (stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0)) < 0 || !decoder) {
        Close();
        return false;
    }
    codec_ = avcodec_alloc_context3(decoder);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!codec_ || !frame_ || !packet_ ||
        avcodec_parameters_to_context(codec_, format_->streams[stream_]->codecpar) < 0 ||
        avcodec_open2(codec_, decoder, nullptr) < 0 || codec_->sample_rate <= 0 || codec_->ch_layout.nb_channels <= 0) {
        Close();
        return false;
    }
    // Only the number of channels is known here, so the usual layout for it is taken: 2 becomes
    // stereo.
    if (codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&codec_->ch_layout, codec_->ch_layout.nb_channels);
    rate_ = codec_->sample_rate;
    channels_ = codec_->ch_layout.nb_channels;
    return true;
}

bool SoundDecoder::Convert(int rate, int channels) {
    if (!codec_ || rate <= 0 || channels <= 0) return false;
    swr_free(&swr_);
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    const bool made = swr_alloc_set_opts2(&swr_, &layout, AV_SAMPLE_FMT_S16, rate, &codec_->ch_layout,
                                          codec_->sample_fmt, codec_->sample_rate, 0, nullptr) == 0 &&
                      swr_init(swr_) == 0;
    av_channel_layout_uninit(&layout);
    if (!made) {
        swr_free(&swr_);
        return false;
    }
    // Two bytes a sample for each channel: 4 for stereo.
    frameBytes_ = 2 * channels;
    flushed_ = false;
    return true;
}

int SoundDecoder::ConvertFrame(const AVFrame* frame) {
    // An upper bound that includes samples the resampler still holds from earlier frames, so the
    // output fits in one call.
    const int room = swr_get_out_samples(swr_, frame ? frame->nb_samples : 0);
    if (room <= 0) return 0;
    const size_t need = static_cast<size_t>(room) * static_cast<size_t>(frameBytes_);
    // The buffer only grows, so after the first few frames it is rarely allocated again.
    if (out_.size() < need) out_.resize(need);
    uint8_t* planes[1] = {out_.data()};
    // The result counts samples per channel, negative on failure. A null frame makes the resampler
    // give out what it held back.
    return swr_convert(swr_, planes, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                       frame ? frame->nb_samples : 0);
}

bool SoundDecoder::Next(const uint8_t*& data, size_t& bytes) {
    if (!swr_ || ended_) return false;
    for (;;) {
        const int r = avcodec_receive_frame(codec_, frame_);
        int got = 0;
        if (r == 0) {
            got = ConvertFrame(frame_);
            av_frame_unref(frame_);
        } else if (r != AVERROR_EOF && !draining_) {
            // Wants more, or lost a bad packet: the next packet.
            if (av_read_frame(format_, packet_) < 0) {
                // A null packet tells the decoder that no more input comes, so that it gives out
                // its last frames.
                avcodec_send_packet(codec_, nullptr);
                draining_ = true;
            } else {
                if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);
                av_packet_unref(packet_);
            }
            continue;
        } else {
            // The decoder is through: what the converter still holds is the last.
            if (!flushed_) {
                // Done once per play; a second flush has nothing to add.
                flushed_ = true;
                got = ConvertFrame(nullptr);
            }
            if (got <= 0) {
                ended_ = true;
                return false;
            }
        }
        // A frame may yield nothing while the resampler is still filling; the loop then takes the
        // next one. For stereo, 1024 converted samples make 4096 bytes.
        if (got > 0) {
            data = out_.data();
            bytes = static_cast<size_t>(got) * static_cast<size_t>(frameBytes_);
            return true;
        }
    }
}

bool SoundDecoder::Rewind() {
    if (!codec_) return false;
    draining_ = false;
    flushed_ = false;
    // When the seek fails the sound counts as ended, and Next returns false.
    ended_ = av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD) < 0;
    // A drained decoder takes packets again only after a flush.
    avcodec_flush_buffers(codec_);
    // Starts the converter afresh: nothing of the last play's end is left in it.
    if (swr_ && swr_init(swr_) < 0) swr_free(&swr_);
    return !ended_;
}

// Also clears up after an Open that failed halfway, since these calls accept null pointers. out_
// keeps its memory for the next file.
void SoundDecoder::Close() {
    swr_free(&swr_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
    stream_ = -1;
    rate_ = channels_ = frameBytes_ = 0;
    draining_ = flushed_ = ended_ = false;
}

}  // namespace saver
