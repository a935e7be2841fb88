/*
 * Decodes a sound file held in memory and writes it as 16-bit PCM behind a WAV header.
 * ConvertToWav opens the bytes with FFmpeg, picks one audio stream and passes its packets through
 * decoder and resampler into one growing buffer. That buffer starts with 44 empty bytes, which
 * WriteHeader fills last, when the length is known. Damaged packets are counted and passed over,
 * while a file that gives no frame at all raises ESoundError. Convertible looks at the first bytes
 * alone, so a file it accepts can still be refused.
 */
#include "media/sound_convert.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>

#include "base/wav_header.h"
#include "media/ffmpeg_session.h"
#include "media/media_check.h"

namespace saver::media {

namespace {

// Only these demuxers and decoders ever see the bytes: a playlist or a concatenation
// format would open other files, an image demuxer has no business with a track.
constexpr const char* kFormats = "ogg,mp3,flac,mov,mp4,m4a,3gp,3g2,mj2,aac";
// Read twice: by FFmpeg as its whitelist, and by ConvertToWav for the decoder it opens itself. The
// names are FFmpeg's, parted by commas without blanks, since both match whole entries.
constexpr const char* kDecoders = "vorbis,libvorbis,opus,libopus,mp3float,mp3,flac,aac,aac_fixed,alac";
constexpr int kHighestRate = 48000;
constexpr size_t kHeaderBytes = 44;

bool Starts(const uint8_t* b, size_t n, const char* magic, size_t at = 0) {
    const size_t len = std::strlen(magic);
    return n >= at + len && std::memcmp(b + at, magic, len) == 0;
}

std::string FfmpegSays(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Needs wav to begin with kHeaderBytes of room and to hold all its samples already, as the length
// in the header is taken from its size.
void WriteHeader(std::vector<uint8_t>& wav, int channels, int rate) {
    const uint32_t data = uint32_t(wav.size() - kHeaderBytes);
    const std::vector<uint8_t> header = PcmWavHeader(uint16_t(channels), uint32_t(rate), 16, data);
    std::memcpy(wav.data(), header.data(), kHeaderBytes);
    // RIFF puts a byte of padding after a chunk of odd length and leaves it out of the chunk's
    // length, so it is added after data was taken.
    if (data & 1) wav.push_back(0);
}

std::string ChannelsName(int channels) {
    return channels == 1 ? "mono" : channels == 2 ? "stereo" : std::to_string(channels) + " channels";
}

}  // namespace

// FF FB (MP3) and FF F1 (ADTS) pass the mask, a JPEG's FF D8 does not: D8 & E0 is C0. In MP4 the
// size of the first box comes before its name, so ftyp stands at byte 4.
bool Convertible(const uint8_t* b, size_t n) {
    // MP3 frames start with 11 set bits; AAC's ADTS frames with 12 and layer 0.
    const bool frameSync = n >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;
    return Starts(b, n, "OggS") || Starts(b, n, "fLaC") || Starts(b, n, "ID3") || frameSync || Starts(b, n, "ftyp", 4);
}

// Cuts, does not round: 187450 ms gives 187 s with 450 ms left over, so 3:07.4. From 3600 s on the
// tenths are dropped.
std::string Clock(int64_t ms) {
    const int64_t s = ms / 1000;
    char text[40];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                      static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(s / 60),
                      static_cast<long long>(s % 60), static_cast<long long>(ms % 1000 / 100));
    return text;
}

ConvertedSound ConvertToWav(const uint8_t* bytes, size_t size, int64_t most) {
    static std::once_flag quiet;
    // Its complaints about a damaged packet would scroll past mksaver's own lines.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });
    FfmpegSession s(bytes, size);
    if (!s.OpenInput(1 << 16)) throw ESoundError("out of memory");
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Set before the input is opened, because probing already obeys these lists. FFmpeg frees them
    // with the context, so they must be av_strdup copies and not the constants.
    s.format->format_whitelist = av_strdup(kFormats);
    s.format->codec_whitelist = av_strdup(kDecoders);
    s.format->protocol_whitelist = av_strdup("none");
    std::string what = Describe(bytes, size);
    if (what.empty()) what = "a file";
    // On failure FFmpeg frees the context and sets s.format to null, so nothing that runs after
    // this throw may count on it.
    if (int e = avformat_open_input(&s.format, nullptr, nullptr, nullptr); e < 0)
        throw ESoundError(
            what + " that does not open as a sound; it may be cut short or damaged (FFmpeg: " + FfmpegSays(e) + ")");
    if (int e = avformat_find_stream_info(s.format, nullptr); e < 0)
        throw ESoundError(
            what + " whose streams cannot be read; it may be cut short or damaged (FFmpeg: " + FfmpegSays(e) + ")");
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0) throw ESoundError(what + " that holds no sound");
    const AVCodecParameters* par = s.format->streams[stream]->codecpar;
    const AVCodecDescriptor* described = avcodec_descriptor_get(par->codec_id);
    // "MP3 (MPEG audio layer 3)": its first words.
    std::string codecName = described ? described->long_name ? described->long_name : described->name : "?";
    codecName = codecName.substr(0, codecName.find(" ("));
    // The codec context opened below is not given the whitelist, so the decoder is checked here.
    // The commas on both sides make aac match the entry aac and not the start of aac_fixed.
    if (!decoder ||
        !std::strstr((std::string(",") + kDecoders + ",").c_str(), (std::string(",") + decoder->name + ",").c_str()))
        throw ESoundError("a sound in " + codecName + ", which mksaver does not convert");
    s.codec = avcodec_alloc_context3(decoder);
    if (!s.codec) throw ESoundError("out of memory");
    if (avcodec_parameters_to_context(s.codec, par) < 0 || avcodec_open2(s.codec, decoder, nullptr) < 0)
        throw ESoundError("its " + codecName + " sound cannot be decoded");
    const int inChannels = s.codec->ch_layout.nb_channels;
    if (inChannels < 1 || s.codec->sample_rate < 1) throw ESoundError("its sound names no channels or rate");

    ConvertedSound out;
    out.channels = std::min(inChannels, 2);
    out.rate = std::min(s.codec->sample_rate, kHighestRate);
    out.from = codecName + ", " + std::to_string(s.codec->sample_rate) + " Hz, " + ChannelsName(inChannels);
    AVChannelLayout layout;
    av_channel_layout_default(&layout, out.channels);
    const bool made = swr_alloc_set_opts2(&s.swr, &layout, AV_SAMPLE_FMT_S16, out.rate, &s.codec->ch_layout,
                                          s.codec->sample_fmt, s.codec->sample_rate, 0, nullptr) == 0 &&
                      swr_init(s.swr) == 0;
    // The resampler has its own copy of the layout, so this one is released here, ahead of the
    // throw.
    av_channel_layout_uninit(&layout);
    if (!made) throw ESoundError("its sound cannot be converted to 16-bit PCM");

    const int64_t frameBytes = int64_t(out.channels) * 2;
    // Room for what the container says the length is, never more than the file can
    // plausibly unpack to: a header that lies does not claim memory.
    int64_t expected = 0;
    // FFmpeg gives the duration in microseconds. Three minutes at 44100 Hz in stereo: 180000 ms *
    // 44100 / 1000 is 7938000 frames of 4 bytes, 31752000 bytes, and one second more of 176400 for
    // slack.
    if (s.format->duration > 0)
        expected = s.format->duration / 1000 * out.rate / 1000 * frameBytes + int64_t(out.rate) * frameBytes;
    out.wav.reserve(size_t(std::min({expected, most, int64_t(size) * 48 + (int64_t(1) << 20)})) + kHeaderBytes + 1);
    out.wav.resize(kHeaderBytes);

    // The frames of one decoded frame (or the resampler's remainder at the end).
    auto append = [&](const AVFrame* frame) {
        // An upper bound that includes what the resampler still holds from earlier frames. The
        // limit is tested on it before the buffer grows.
        const int room = swr_get_out_samples(s.swr, frame ? frame->nb_samples : 0);
        if (room <= 0) return;
        const size_t at = out.wav.size();
        if (int64_t(at - kHeaderBytes) + int64_t(room) * frameBytes > most)
            throw ESoundError("its sound makes more than the " + std::to_string(most) +
                              " bytes of WAV that a saver carries of one file");
        // Grown to the bound, then cut to what swr_convert wrote; an error (below 0) adds nothing.
        // The pointer is taken after this resize, which may move the buffer.
        out.wav.resize(at + size_t(room) * size_t(frameBytes));
        uint8_t* planes[] = {out.wav.data() + at};
        const int done =
            swr_convert(s.swr, planes, room, frame ? const_cast<const uint8_t**>(frame->extended_data) : nullptr,
                        frame ? frame->nb_samples : 0);
        out.wav.resize(at + size_t(std::max(done, 0)) * size_t(frameBytes));
    };
    auto drain = [&] {
        for (;;) {
            const int e = avcodec_receive_frame(s.codec, s.frame);
            // EAGAIN asks for another packet and EOF ends the flush: neither is damage.
            if (e == AVERROR(EAGAIN) || e == AVERROR_EOF) return;
            if (e < 0) {
                ++out.damaged;
                return;
            }
            append(s.frame);
            av_frame_unref(s.frame);
        }
    };
    for (;;) {
        const int e = av_read_frame(s.format, s.packet);
        if (e == AVERROR_EOF) break;
        if (e < 0) {
            // The rest of the file cannot be read: what came before is kept.
            ++out.damaged;
            break;
        }
        if (s.packet->stream_index == stream) {
            if (avcodec_send_packet(s.codec, s.packet) < 0) ++out.damaged;
            drain();
        }
        av_packet_unref(s.packet);
    }
    // A null packet makes the decoder give out the frames it holds back. The resampler is emptied
    // after that, with append(nullptr), since its remainder belongs behind them.
    avcodec_send_packet(s.codec, nullptr);
    drain();
    append(nullptr);
    const int64_t frames = int64_t(out.wav.size() - kHeaderBytes) / frameBytes;
    if (frames == 0) throw ESoundError("its " + codecName + " sound does not decode; it may be cut short or damaged");
    out.milliseconds = frames * 1000 / out.rate;
    WriteHeader(out.wav, out.channels, out.rate);
    // A length that the container overstated leaves room worth giving back.
    if (out.wav.capacity() > out.wav.size() + out.wav.size() / 16) out.wav.shrink_to_fit();
    return out;
}

}  // namespace saver::media
