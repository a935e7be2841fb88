/*
 * Decodes a video file with FFmpeg and shows its frames in an SDL panel, timed by the event loop's
 * clock. During a play a timer calls Tick, which decodes the frames that are due, converts them
 * into pixels_ and asks the panel's screen for a repaint; Draw then uploads pixels_ to a texture
 * and copies it into the panel. The sound runs beside this in VideoSound and is only opened,
 * started, stopped and closed from here. Play needs a successful Open first, while setting the
 * panel does not.
 */
#include "ports/sdl/sdl_video_player.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <string>
#include <vector>

#include "ports/sdl/sdl_screen.h"
#include "ports/sdl/sdl_video_sound.h"

namespace saver {

namespace {

// How often the player looks for the next frame: finer than any video's frame rate.
constexpr std::uint32_t kTickMs = 10;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

class VideoPlayer final : public TMediaPlayer, public PanelPicture {
public:
    // The loop is kept by reference, so it must outlive the player.
    explicit VideoPlayer(EventLoop& loop) : loop_(loop) {}
    // Close repaints through the panel, so the panel is let go only afterwards. SetPanel(nullptr)
    // then clears the panel's pointer to this player, which would otherwise dangle.
    ~VideoPlayer() override {
        Close();
        SetPanel(nullptr);
    }

    void Open() override {
        Close();
        if (int r = avformat_open_input(&format_, FileName().c_str(), nullptr, nullptr); r < 0)
            Fail("The file cannot be opened: " + AvError(r));
        if (int r = avformat_find_stream_info(format_, nullptr); r < 0) Fail("The file cannot be read: " + AvError(r));
        const AVCodec* codec = nullptr;
        stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (stream_ < 0 || !codec) Fail("The file has no video that can be played");
        codec_ = avcodec_alloc_context3(codec);
        if (!codec_ || avcodec_parameters_to_context(codec_, format_->streams[stream_]->codecpar) < 0)
            Fail("The video cannot be decoded");
        if (int r = avcodec_open2(codec_, codec, nullptr); r < 0) Fail("The video cannot be decoded: " + AvError(r));
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!frame_ || !packet_) Fail("Out of memory for the video");
        const AVStream* s = format_->streams[stream_];
        timeBase_ = s->time_base;
        const AVRational rate = av_guess_frame_rate(format_, format_->streams[stream_], nullptr);
        // Length of one frame in whole milliseconds: a rate of 25/1 gives 40, 30000/1001 gives 33.
        // An unknown rate counts as 40, and the minimum of 1 keeps guessed moments moving forward.
        frameMs_ = rate.num > 0 ? std::max<Millis>(1, 1000 * Millis{rate.den} / rate.num) : 40;
        // Set only after the last step that can Fail. Until then Close would return at once, which
        // is why Fail frees the half-made decoder itself.
        open_ = true;
        Rewind();
        // Without a sound that plays the picture plays alone.
        sound_.Open(FileName());
    }

    void SetDisplay(MediaWindow window) override { SetPanel(static_cast<SdlPanel*>(window)); }
    void SetDisplayRect(const MediaRect& rect) override { rect_ = rect; }

    void Play() override {
        if (!open_) throw EMCIDeviceError(msg::MciNotOpen);
        const bool wasPlaying = playing_;
        if (atEnd_) Rewind();
        // The sound starts from its beginning with the picture: Start returns once
        // its first samples are ready, and the picture's clock starts then.
        if (!wasPlaying) sound_.Start();
        // Places the clock's zero so that position_ is reached right now. After a rewind that is
        // the present moment; a Play during a play at 3000 ms puts it 3000 ms back, and the
        // picture goes on without a jump.
        start_ = loop_.Time().Now() - position_;
        playing_ = true;
        if (timer_ == 0) timer_ = loop_.StartTimer(kTickMs, [this] { Tick(); });
        if (wasPlaying) Notify(MediaNotify::Superseded);
    }

    void Close() override {
        if (!open_) return;
        const bool wasPlaying = playing_;
        sound_.Close();
        StopTimer();
        playing_ = false;
        open_ = false;
        FreeDecoder();
        // Draw shows nothing from here on, so the repaint takes the last frame off the panel.
        shown_ = false;
        Repaint();
        if (wasPlaying) Notify(MediaNotify::Aborted);
    }

    bool IsOpen() const override { return open_; }

    void Draw(SDL_Renderer* renderer, const SDL_Rect& target) override {
        if (!shown_ || width_ <= 0) return;
        // A texture belongs to the renderer that made it, so another renderer needs a new one.
        // Setting changed_ gets the last frame into it even when no new frame was decoded.
        if (renderer != renderer_ || !texture_) {
            RendererGone();
            renderer_ = renderer;
            texture_ =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
            if (!texture_) return;
            changed_ = true;
        }
        if (changed_) {
            SDL_UpdateTexture(texture_, nullptr, pixels_.data(), width_ * 4);
            changed_ = false;
        }
        // rect_ counts from the panel's corner: with the panel at 100,50 and rect_ at 10,5 the
        // picture starts at 110,55. Without a width or height it fills the panel.
        const SDL_Rect place = rect_.Width > 0 && rect_.Height > 0
                                   ? SDL_Rect{target.x + rect_.Left, target.y + rect_.Top, rect_.Width, rect_.Height}
                                   : target;
        // The picture stays inside its panel, as inside a child window.
        SDL_RenderSetClipRect(renderer, &target);
        SDL_RenderCopy(renderer, texture_, nullptr, &place);
        SDL_RenderSetClipRect(renderer, nullptr);
    }

    void RendererGone() override {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        renderer_ = nullptr;
    }

    void PanelGone() override {
        RendererGone();
        // The panel itself is not touched here, as it is going; with panel_ null a later Repaint
        // does nothing.
        panel_ = nullptr;
    }

private:
    [[noreturn]] void Fail(const std::string& message) {
        FreeDecoder();
        throw EMCIDeviceError(message);
    }

    // Works after any step of Open: these calls accept null, and those given an address null the
    // pointer themselves. Only sws_ has to be cleared by hand.
    void FreeDecoder() {
        sws_freeContext(sws_);
        sws_ = nullptr;
        av_packet_free(&packet_);
        av_frame_free(&frame_);
        avcodec_free_context(&codec_);
        avformat_close_input(&format_);
    }

    void SetPanel(SdlPanel* panel) {
        // Another player may have taken the panel meanwhile, and its picture must stay.
        if (panel_ && panel_->Picture() == this) panel_->SetPicture(nullptr);
        RendererGone();
        panel_ = panel;
        if (panel_) panel_->SetPicture(this);
    }

    void StopTimer() {
        if (timer_ != 0) loop_.StopTimer(timer_);
        timer_ = 0;
    }

    void Repaint() {
        if (panel_ && panel_->Screen()) panel_->Screen()->RepaintPanel(*panel_);
    }

    void Rewind() {
        // Goes to a key frame at or before the start. The flush drops what the decoder still holds
        // from the old position and lets it take packets again after draining.
        av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(codec_);
        draining_ = false;
        pending_ = false;
        atEnd_ = false;
        endAt_ = kNever;
        position_ = 0;
    }

    // The next frame into frame_; false at the end of the video.
    bool DecodeNext() {
        // Takes a frame if one is ready and otherwise feeds packets until one is. At the end of
        // the file a null packet makes the decoder give out the frames it held back; after the
        // last of them it reports the end. A decoding error other than EAGAIN ends the video too.
        for (;;) {
            const int r = avcodec_receive_frame(codec_, frame_);
            if (r == 0) return true;
            if (r != AVERROR(EAGAIN) || draining_) return false;
            if (av_read_frame(format_, packet_) < 0) {
                avcodec_send_packet(codec_, nullptr);
                draining_ = true;
                continue;
            }
            if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);
            av_packet_unref(packet_);
        }
    }

    // Milliseconds into the video: a timestamp of 3600 in a time base of 1/90000 gives 40. A frame
    // without a timestamp follows the last converted one by one frame length.
    Millis FrameMoment() const {
        const int64_t pts = frame_->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) return lastMoment_ + frameMs_;
        return av_rescale_q(pts, timeBase_, AVRational{1, 1000});
    }

    // The decoded frame in the screen's pixel format, into the same buffer each time.
    void Convert() {
        if (frame_->width != width_ || frame_->height != height_) {
            width_ = frame_->width;
            height_ = frame_->height;
            pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
            // The texture still has the old size; the next Draw makes a new one.
            RendererGone();
        }
        // Size in and out are equal, so only the pixel format changes. BGR0 lies in memory as
        // blue, green, red and an unused byte, which is SDL's RGB888 on a little-endian machine.
        // The context is reused while size and format stay the same.
        sws_ = sws_getCachedContext(sws_, width_, height_, static_cast<AVPixelFormat>(frame_->format), width_, height_,
                                    AV_PIX_FMT_BGR0, SWS_POINT, nullptr, nullptr, nullptr);
        if (!sws_) return;
        uint8_t* planes[1] = {pixels_.data()};
        const int strides[1] = {width_ * 4};
        sws_scale(sws_, frame_->data, frame_->linesize, 0, height_, planes, strides);
        shown_ = true;
        changed_ = true;
    }

    void Tick() {
        if (!playing_) return;
        position_ = loop_.Time().Now() - start_;
        bool changed = false;
        // Catches up after a late tick: at position 90, unshown frames at 40 and 80 are both
        // converted, but the panel is repainted once, with the later one. A frame not yet due
        // waits in frame_ with pending_ set. Once endAt_ is set nothing more is decoded.
        while (endAt_ == kNever) {
            if (!pending_) {
                if (!DecodeNext()) {
                    // The last frame stays for its own time.
                    endAt_ = lastMoment_ + frameMs_;
                    break;
                }
                pending_ = true;
            }
            const Millis moment = FrameMoment();
            if (moment > position_) break;
            Convert();
            lastMoment_ = moment;
            pending_ = false;
            changed = true;
        }
        if (changed) Repaint();
        // With the last frame at 960 and 40 ms a frame, the play ends at 1000.
        if (position_ >= endAt_) {
            // The picture's end is the play's: a longer sound ends with it.
            sound_.Stop();
            // The state is settled before Notify, so a Play in answer to it finds the player
            // stopped at its end and rewinds.
            playing_ = false;
            atEnd_ = true;
            StopTimer();
            Notify(MediaNotify::Successful);
        }
    }

    EventLoop& loop_;
    SdlPanel* panel_ = nullptr;
    MediaRect rect_;
    bool open_ = false;
    bool playing_ = false;
    bool atEnd_ = false;
    unsigned timer_ = 0;
    Millis start_ = 0;     // the clock's time at the video's start
    Millis position_ = 0;  // into the video
    // kNever until the decoder has run out of frames.
    Millis endAt_ = kNever;
    Millis lastMoment_ = 0;
    Millis frameMs_ = 40;

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* sws_ = nullptr;
    AVRational timeBase_{1, 1000};
    int stream_ = -1;
    bool draining_ = false;
    bool pending_ = false;  // frame_ holds a frame not shown yet

    // The last converted frame, 4 bytes a pixel with no padding between rows; kept so that a new
    // texture can be filled without decoding again.
    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    bool shown_ = false;
    // pixels_ is newer than texture_.
    bool changed_ = false;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;

    VideoSound sound_;
};

}  // namespace

MediaPlayerPtr CreateVideoPlayer(EventLoop& loop) { return MediaPlayerPtr(new VideoPlayer(loop)); }

}  // namespace saver
