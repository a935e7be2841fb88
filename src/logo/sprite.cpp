// The logo's sprite renderer: pictures prepared once as frames of the logo's size,
// and the cycle that brings them in through the two layers. The cycle is either
// holding a picture (DisplayTimer on) or running a transition (TransitionTimer on).
#include <algorithm>

#include "graphics/blit.h"
#include "graphics/stretch.h"
#include "logo/logo.h"
#include "transitions/bgeffect.h"

namespace saver {
namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

TRect TLogo::PictureRect(int i) const {
    // Each half truncated on its own; the sums cannot leave int.
    const int left = BigWidth / 2 - LogoWidth[i] / 2;
    const int top = BigHeight / 2 - LogoHeight[i] / 2;
    return Rect(left, top, left + LogoWidth[i], top + LogoHeight[i]);
}

void TLogo::PrepareImage(const TBitmap& picture, int i) {
    if (i < 0 || i >= kMaxLogoPictures) return;
    const TRect r = PictureRect(i);
    Images[i] = std::make_unique<TBitmap>(BigWidth, BigHeight);  // black
    StretchDraw(*Images[i], r, picture);
    if (LogoMaskEnabled) {
        // White is transparent, black opaque: without a mask picture the rectangle.
        Masks[i] = std::make_unique<TBitmap>(BigWidth, BigHeight);
        Fill(*Masks[i], kWhite);
        FillRect(*Masks[i], r, kBlack);
    }
}

void TLogo::PrepareMask(const TBitmap& picture, int i) {
    if (i < 0 || i >= kMaxLogoPictures || !MaskEnabled[i] || !Masks[i]) return;
    StretchDraw(*Masks[i], PictureRect(i), picture);
}

void TLogo::SetupTransition() {
    const int c = Current;
    const int type = TransitionType[c];
    // A frame narrower than 10 pixels still fills in blocks of one pixel.
    const int step = IsBlockFill(type) ? std::max(1, BigWidth / 10) : 2;
    // The mask layer follows the image layer also while masks are off.
    for (TBgEffect* layer : {&ImageLayer, &MaskLayer}) {
        layer->SetPosX(0);
        layer->SetPosY(0);
        layer->SetEffectType(type);
        layer->SetTiled(false);
        layer->SetMoved(false);
        layer->SetMovedHV(false);
        layer->SetFullScreen(false);
        layer->SetBgColor(kBlack);
        layer->SetStepX(step);
        layer->SetStepY(step);
    }
    // Copies: the prepared frames serve every later round.
    if (Images[c]) ImageLayer.Source() = *Images[c];
    if (LogoMaskEnabled && Masks[c]) MaskLayer.Source() = *Masks[c];
}

void TLogo::StartImages() {
    SetupTransition();
    // The first picture shows at once, whatever its own transition.
    ImageLayer.SetEffectType(1);
    MaskLayer.SetEffectType(1);
    DisplayTimer->SetInterval(static_cast<std::uint32_t>(DisplayTime[Current]));
    if (ImageCount != 1) ++Current;
    OnTransitionTick();
}

void TLogo::OnDisplayTick() {
    DisplayTimer->SetEnabled(false);
    SetupTransition();
    DisplayTimer->SetInterval(static_cast<std::uint32_t>(DisplayTime[Current]));
    TransitionTimer->SetInterval(static_cast<std::uint16_t>(TransitionSpeed[Current]));
    if (++Current >= ImageCount) Current = 0;
    TransitionTimer->SetEnabled(true);
}

void TLogo::OnTransitionTick() {
    // The image layer alone decides when the transition has ended.
    if (LogoMaskEnabled) MaskLayer.Step();
    const bool running = ImageLayer.Step();
    TransitionTimer->SetEnabled(running);
    DisplayTimer->SetEnabled(!TransitionTimer->Enabled());
}

}  // namespace saver
