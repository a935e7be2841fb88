#include "logo/logo.h"

#include "logo/motion_numbers.h"

namespace saver {

TLogo::TLogo(EventLoop& loop)
    : MotionTimer(std::make_unique<TThreadedTimer>(loop)),
      DisplayTimer(std::make_unique<TTimer>(loop)),
      TransitionTimer(std::make_unique<TThreadedTimer>(loop)) {
    // Disabled before the handlers go in, so that none can tick before Start.
    MotionTimer->SetEnabled(false);
    MotionTimer->SetOnTimer([this](TThreadedTimer&) { OnMotionTick(); });
    DisplayTimer->SetEnabled(false);
    DisplayTimer->SetOnTimer([this](TTimer&) { OnDisplayTick(); });
    TransitionTimer->SetEnabled(false);
    TransitionTimer->SetOnTimer([this](TThreadedTimer&) { OnTransitionTick(); });
}

TLogo::~TLogo() {
    // The handlers use the motion, the frames and the layers: no tick may come once
    // these start to go.
    MotionTimer.reset();
    DisplayTimer.reset();
    TransitionTimer.reset();
}

void TLogo::Start() {
    Motion.SetArea(TruncToInt(AreaWidth), TruncToInt(AreaHeight));
    Motion.SetObjectSize(BigWidth, BigHeight);
    Motion.SetEffect(Effect);
    for (TBgEffect* layer : {&ImageLayer, &MaskLayer}) {
        layer->SetWidth(BigWidth);
        layer->SetHeight(BigHeight);
        layer->SetStepX(2);
        layer->SetStepY(2);
    }
    // Positions in 1/281 of the width and 1/193 of the height: the product rounded to
    // single precision, then truncated.
    const int sx = TruncToInt(static_cast<float>(static_cast<double>(AreaWidth) * (1.0 / 281.0) * Option1));
    const int sy = TruncToInt(static_cast<float>(static_cast<double>(AreaHeight) * (1.0 / 193.0) * Option2));
    Motion.SetOrigin(sx, sy);
    Motion.SetOptionSpeeds(Option3, Option4, Option5);
    // The sweep line is laid out with the flags as they are now: flags first.
    Motion.SetFlags(Option10, Option11, Option12);
    Motion.SetSweepLine(sx, sy);
    Motion.Step();
    // Published at once, so that the first frames do not show the logo at (0, 0).
    X = Motion.X;
    Y = Motion.Y;
    MotionTimer->SetInterval(static_cast<std::uint16_t>(Option8));
    MotionTimer->SetEnabled(true);
    StartImages();
}

void TLogo::OnMotionTick() {
    Motion.Step();
    X = Motion.X;
    Y = Motion.Y;
}

}  // namespace saver
