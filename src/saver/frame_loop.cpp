#include "saver/frame_loop.h"

#include <algorithm>

#include "graphics/blit.h"

namespace saver {

FrameLoop::FrameLoop(EventLoop& loop, Screen& screen, int32_t width, int32_t height, TBgEffect& background,
                     const LogoTable& logos, bool withLogos)
    : loop_(loop), screen_(screen), background_(background), logos_(logos), withLogos_(withLogos), frameTimer_(loop) {
    areas_.SetBounds(Rect(0, 0, width, height));
    if (withLogos_) backBuffer_.SetSize(width, height);
    frameTimer_.SetEnabled(false);
    frameTimer_.SetInterval(25);
    frameTimer_.SetOnTimer([this](TScrTimer&) { FrameTimerTimer(); });
}

void FrameLoop::Start() {
    start_ = loop_.Time().Now();
    // With logos the frame loop never rests, but only ticks and posted work change
    // what a frame shows: a moment after none of them is left out.
    frameTimer_.SetSkipWhenIdle(withLogos_ && logos_.NumberOfLogos > 0);
    frameTimer_.SetEnabled(true);
}

void FrameLoop::Stop() { frameTimer_.SetEnabled(false); }

void FrameLoop::FrameTimerTimer() {
    if (motion_) motion_->Move();
    areas_.Clear();
    areas_.Add(background_.TakeChanged());
    if (withLogos_) logoAreas_.Collect(logos_, areas_);
    // The first frame replaces what the start-up phase left on the screen.
    if (wholeFrame_) {
        wholeFrame_ = false;
        areas_.AddAll();
    }
    if (areas_.Empty()) {
        // Only a transition can change a show without logos; the next one wakes it.
        const bool logos = withLogos_ && logos_.NumberOfLogos > 0;
        if (!logos && !transitionOnItsWay_ && !motion_) {
            frameTimer_.SetEnabled(false);
            resting_ = true;
        }
        return;
    }
    const TBitmap& background = background_.Output();
    // Without logos nothing is drawn over the background: it goes out as it is.
    if (!withLogos_) {
        screen_.Present(background, areas_.Areas(), areas_.Count());
        return;
    }
    for (int i = 0; i < areas_.Count(); ++i) {
        const TRect& a = areas_[i];
        BitBlt(backBuffer_, a.Left, a.Top, a.Width(), a.Height(), &background, a.Left, a.Top, RasterOp::SrcCopy);
        DrawLogos(logos_, backBuffer_, a);
    }
    screen_.Present(backBuffer_, areas_.Areas(), areas_.Count());
}

void FrameLoop::TransitionBegins() {
    transitionOnItsWay_ = true;
    WakeFrameLoop();
}

void FrameLoop::SetMotion(BackgroundMotion* motion) {
    motion_ = motion;
    if (motion_) WakeFrameLoop();
}

void FrameLoop::WakeFrameLoop() {
    if (!resting_) return;
    resting_ = false;
    // The next moment of the rhythm after now: the frame that would have come now
    // ran before the transition began, and saw nothing.
    const Millis interval = std::max<Millis>(frameTimer_.Interval(), 1);
    const Millis now = loop_.Time().Now();
    frameTimer_.EnableFrom(start_ + ((now - start_) / interval + 1) * interval);
}

}  // namespace saver
