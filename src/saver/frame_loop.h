#pragma once
// The frame loop of a saver run: on every tick of FrameTimer it puts the background
// (the transition component's Output) and the logos over it on the screen, composing
// into BackBuffer and presenting only what changed since the last frame (the
// background's steps, the logos' old and new places and their pictures' steps); a
// frame without a change presents nothing. While nothing can change (no logos, no
// transition on its way) it rests, and wakes in the rhythm of its frames.
#include <cstdint>

#include "app/scr_timer.h"
#include "graphics/bitmap.h"
#include "graphics/changed_areas.h"
#include "logo/logo_draw.h"
#include "logo/logo_table.h"
#include "platform/event_loop.h"
#include "platform/screen.h"
#include "transitions/bgeffect.h"

namespace saver {

// A background that moves by itself between transitions (a held picture's pan and
// zoom): Move draws it into the transition component's Output.
class BackgroundMotion {
public:
    virtual void Move() = 0;

protected:
    ~BackgroundMotion() = default;
};

class FrameLoop {
public:
    // Frames of width x height on screen, of background's Output and, withLogos, the
    // logos of logos over it.
    FrameLoop(EventLoop& loop, Screen& screen, int32_t width, int32_t height, TBgEffect& background,
              const LogoTable& logos, bool withLogos);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The first frame at once, then one every 25 ms: the rhythm starts now.
    void Start();
    // Nothing ticks any more.
    void Stop();

    // FrameTimer's tick.
    void FrameTimerTimer();
    // A resting loop takes up its rhythm again.
    void WakeFrameLoop();
    // Only a transition changes the background by itself: while one is on its way (from
    // its start to its last step) the loop does not rest; when it starts, the loop wakes.
    void TransitionBegins();
    void TransitionEnds() { transitionOnItsWay_ = false; }
    // The background's motion moves it at the start of every tick, before the frame is
    // composed, and the loop does not rest while one is set. Null: nothing moves.
    void SetMotion(BackgroundMotion* motion);

    const TScrTimer& FrameTimer() const { return frameTimer_; }
    bool Resting() const { return resting_; }
    bool WithLogos() const { return withLogos_; }

private:
    EventLoop& loop_;
    Screen& screen_;
    TBgEffect& background_;
    const LogoTable& logos_;
    const bool withLogos_;
    bool transitionOnItsWay_ = false;
    BackgroundMotion* motion_ = nullptr;

    // Frames are composed only under logos; without them the background goes out as it is.
    TBitmap backBuffer_;
    // What changed since the last present, and where the logos were drawn.
    ChangedAreas areas_;
    DrawnLogoAreas logoAreas_;
    bool wholeFrame_ = true;  // the next frame is composed and presented whole
    bool resting_ = false;
    Millis start_ = 0;  // the rhythm's first frame

    // Last, so that it goes first.
    TScrTimer frameTimer_;
};

}  // namespace saver
