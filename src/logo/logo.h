#pragma once
// TLogo: one floating logo. A frame of BigWidth x BigHeight pixels moves by its TMotion
// on MotionTimer and shows up to 11 pictures in turn, each brought in by a transition
// of two layers (image and mask) stepped by TransitionTimer and then held by
// DisplayTimer. The logo never draws on the screen: the frame loop copies the layers'
// Output at (X, Y).
#include <array>
#include <cstdint>
#include <memory>

#include "platform/event_loop.h"
#include "app/thdtimer.h"
#include "app/timer.h"
#include "graphics/bitmap.h"
#include "graphics/geometry.h"
#include "logo/motion.h"
#include "transitions/bgeffect.h"

namespace saver {

constexpr int kMaxLogoPictures = 11;

class TLogo {
public:
    // Everything 0 or false, no bitmaps; the three timers disabled, each with its
    // handler. The loop must outlive the logo.
    explicit TLogo(EventLoop& loop);
    // Stops the motion, display and transition timers, in that order, before
    // anything they use goes; then frees the frames that were made.
    ~TLogo();
    TLogo(const TLogo&) = delete;
    TLogo& operator=(const TLogo&) = delete;

    int ImageCount = 0;
    std::array<std::unique_ptr<TBitmap>, kMaxLogoPictures> Images;  // prepared image frames
    std::array<std::unique_ptr<TBitmap>, kMaxLogoPictures> Masks;   // only with LogoMaskEnabled
    TMotion Motion;
    float AreaWidth = 0.0f;  // the saver form's client size
    float AreaHeight = 0.0f;
    int BigWidth = 0;  // the frame: every image and mask frame and both layers
    int BigHeight = 0;
    // Package options; what they mean depends on Effect.
    int Option1 = 0;  // in 1/281 of the area's width
    int Option2 = 0;  // in 1/193 of the area's height
    int Option3 = 0;
    int Option4 = 0;
    int Option5 = 0;
    int Option8 = 0;  // motion tick in ms (low 16 bits)
    int Effect = 0;   // motion effect
    int X = 0;        // where the frame loop draws the frame
    int Y = 0;
    bool Option10 = false;
    bool Option11 = false;
    bool Option12 = false;
    // Per picture.
    std::array<int, kMaxLogoPictures> TransitionType{};   // layer effect number: package value + 1
    std::array<int, kMaxLogoPictures> TransitionSpeed{};  // ms between two steps (low 16 bits)
    std::array<int, kMaxLogoPictures> DisplayTime{};      // ms held after its transition
    std::array<int, kMaxLogoPictures> LogoWidth{};        // the rectangle, centred in the frame,
    std::array<int, kMaxLogoPictures> LogoHeight{};       // that the picture is stretched into
    std::array<bool, kMaxLogoPictures> MaskEnabled{};     // the package has a mask picture
    bool LogoMaskEnabled = false;
    // The layers compose the shown frames; the mask layer runs step for step with the
    // image layer.
    TBgEffect ImageLayer;
    TBgEffect MaskLayer;
    int Current = 0;  // the picture that the next display tick brings in
    std::unique_ptr<TThreadedTimer> MotionTimer;
    std::unique_ptr<TTimer> DisplayTimer;
    std::unique_ptr<TThreadedTimer> TransitionTimer;

    // Once all pictures are prepared, and only with at least one: sets the motion and
    // the layers up, takes the first motion step and publishes its position, starts
    // the motion timer and the picture cycle.
    void Start();
    void OnMotionTick();

    // The sprite renderer (sprite.cpp).

    // Picture i's rectangle, centred in the frame.
    TRect PictureRect(int i) const;
    // Images[i] from a decoded picture, and with masks on Masks[i] with the picture's
    // rectangle opaque; needs BigWidth, BigHeight, LogoWidth[i], LogoHeight[i] and
    // LogoMaskEnabled.
    void PrepareImage(const TBitmap& picture, int i);
    // A decoded mask picture into Masks[i]'s rectangle, when MaskEnabled[i].
    void PrepareMask(const TBitmap& picture, int i);
    // Loads both layers for the picture at Current.
    void SetupTransition();
    // Shows the first picture at once and holds it.
    void StartImages();
    void OnDisplayTick();
    void OnTransitionTick();
};

}  // namespace saver
