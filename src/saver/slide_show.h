#pragma once
// The background slide show: the pictures' settings and places read into their slots
// (bg_slots.h), then the pictures shown one after the other through the screen-sized
// transition component, each by its own transition and pause, and each decoded on a
// worker (bg_decoder) while the one before it pauses. The start-up image has the
// table's last slot; the start-up sequence places it here.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/scr_timer.h"
#include "app/timer.h"
#include "config/user_overrides.h"
#include "graphics/bitmap.h"
#include "graphics/pan_zoom.h"
#include "imaging/jpg_img.h"
#include "package/package.h"
#include "platform/event_loop.h"
#include "saver/bg_decoder.h"
#include "saver/bg_slots.h"
#include "saver/frame_loop.h"
#include "transitions/bgeffect.h"

namespace saver {

class SlideShow final : private BackgroundMotion {
public:
    // Shows into transition, which covers a screen of width x height and which frames
    // puts on the screen: the slide show tells it when a transition begins and ends.
    // The pictures come from reader and are decoded with jpeg's settings as they are
    // when each decode starts.
    SlideShow(EventLoop& loop, PackageReader& reader, const TJPEGImage& jpeg, TBgEffect& transition, int32_t width,
              int32_t height, FrameLoop& frames);
    SlideShow(const SlideShow&) = delete;
    SlideShow& operator=(const SlideShow&) = delete;

    // The start-up image into slot 100 with its transition's speed and type, loaded and
    // placed at once whatever its type.
    void PlaceStartupImage(TBitmap picture, int32_t speed, int32_t type);
    // While the start-up image shows: the first background's decode begins.
    void PrefetchFirstBackground();
    // Reads the backgrounds' keys and starts the show: the first picture by its own
    // transition over the start-up image when one was shown, otherwise at once.
    // overrides: the user's, null when the user's key does not exist.
    void InitializeBg(UserOverrides* overrides, bool startupImageShown);
    void ShowFirstBgImage();
    void BgStepTimerTimer();
    void BgDisplayTimerTimer();
    // Loads slot CurrentSlot into the transition component.
    void SetBgComponent();
    // Nothing ticks any more.
    void Stop();
    // The decoder's worker goes, with what it holds.
    void EndDecoding();

    const TScrTimer& BgStepTimer() const { return bgStepTimer_; }
    const TTimer& BgDisplayTimer() const { return bgDisplayTimer_; }
    const BackgroundSlots& BgSlots() const { return slots_; }
    int32_t CurrentSlot() const { return currentSlot_; }
    int32_t BgImgCount() const { return bgImgCount_; }
    bool BgStretch() const { return bgStretch_; }
    // The held picture's view in its last frame of pan and zoom; whether one moves now.
    const PanZoomView& HeldView() const { return heldView_; }
    bool HeldPictureMoves() const { return holdLength_ > 0; }
    // Null until the first decode.
    const BackgroundDecoder* BgDecoder() const { return decoder_.get(); }

private:
    // The slot after slot n in the show's order.
    int32_t NextSlot(int32_t n) const;
    // Starts decoding slot n on the worker unless it is decoded or on its way.
    void PrepareSlot(int32_t n);
    // Hands slot n's bytes to the decoder's worker.
    void RequestPicture(int32_t n);
    // Slot n's picture decoded, and every other background released but the next.
    void HoldPictures(int32_t n);
    // The picture just placed by its transition: its pan and zoom begins, if it has one.
    void BeginHold();
    // One frame of the held picture's pan and zoom, at the moment of the loop's tick.
    void Move() override;
    void EndHold();
    // The JPEG bytes of slot n; empty when its place cannot be read.
    std::vector<uint8_t> BlobOf(const BackgroundSlot& slot);

    EventLoop& loop_;
    PackageReader& reader_;
    const TJPEGImage& jpeg_;
    TBgEffect& transition_;
    const int32_t width_;
    const int32_t height_;
    FrameLoop& frames_;

    BackgroundSlots slots_;
    int32_t currentSlot_ = 0;
    bool bgStretch_ = false;
    int32_t bgImgCount_ = 0;
    std::unique_ptr<BackgroundDecoder> decoder_;

    // Pan and zoom of the held picture.
    int32_t shownSlot_ = -1;  // the slot of the last transition
    Millis holdStart_ = 0;
    uint32_t holdLength_ = 0;  // 0: the held picture stands still
    int zoom_ = 0;
    int driftX_ = 0;
    int driftY_ = 0;
    // The show's own seed for the drifts chosen afresh, the same in every run, so that
    // a headless render repeats.
    uint32_t driftSeed_ = 0x2F6B3C1Du;
    PanZoomView heldView_;
    PanZoomer panZoomer_;

    // Last, so that they go first.
    TScrTimer bgStepTimer_;
    TTimer bgDisplayTimer_;
};

}  // namespace saver
