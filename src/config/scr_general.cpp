#include "config/scr_general.h"

#include <climits>
#include <string>

namespace saver {

namespace {
using C = ConfigControl;

// The leading digits of an edit's text; what is not a number counts as 0, and a
// number too large for the delay in seconds is held at the largest.
int NumberOf(const std::string& text) {
    constexpr int kMax = INT_MAX / 60;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    int n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        if (n > kMax) return kMax;
    }
    return n;
}
}  // namespace

WaitDisplay WaitDisplayOf(int seconds) {
    if (seconds < 0) seconds = 0;
    if (seconds >= 60 && seconds % 60 == 0) return {seconds / 60, true};
    return {seconds, false};
}

void TScrGeneral::Load() {
    if (agentPresent_ < 0) agentPresent_ = system_.SystemAgentPresent() ? 1 : 0;
    const bool nt = system_.IsWindowsNT();
    controls_.SetVisible(C::GenTxtCornersOk, agentPresent_ == 1);
    controls_.SetVisible(C::GenTxtCornersNT, agentPresent_ == 0 && nt);
    controls_.SetVisible(C::GenTxtCornersBad, agentPresent_ == 0 && !nt);

    // The saver itself honours the mouse threshold on every system; the password
    // delay only where the system leaves the password to the saver.
    for (C c : {C::GenTxtSensitivity, C::GenCmbSensitivity}) controls_.SetEnabled(c, true);
    for (C c : {C::GenTxtWait, C::GenEdtWait, C::GenUpdWait, C::GenCmbWait, C::GenTxtWaitTwo})
        controls_.SetEnabled(c, !nt);

    const int index = settings_.MouseThresholdIndex;
    controls_.SetPosition(C::GenCmbSensitivity, index >= 0 && index <= 3 ? index : 1);
    const WaitDisplay wait = WaitDisplayOf(settings_.PasswordDelay);
    controls_.SetCaption(C::GenEdtWait, std::to_string(wait.Number));
    controls_.SetPosition(C::GenUpdWait, wait.Number);
    controls_.SetPosition(C::GenCmbWait, wait.Minutes ? 1 : 0);
    monitor_.SetCorners(settings_.MouseCorners);
    controls_.Invalidate(C::GenCornersMonitor);
}

int TScrGeneral::WaitSeconds() const {
    const int number = NumberOf(controls_.Caption(C::GenEdtWait));
    return controls_.Position(C::GenCmbWait) == 1 ? number * 60 : number;
}

bool TScrGeneral::Changed(ConfigControl control) {
    switch (control) {
    case C::GenCmbSensitivity:
        settings_.SetMouseSensitivity(controls_.Position(C::GenCmbSensitivity));
        break;
    case C::GenEdtWait:
    case C::GenUpdWait:
    case C::GenCmbWait:
        settings_.SetPasswordDelay(WaitSeconds());
        break;
    case C::GenCornersMonitor:
        settings_.MouseCorners = monitor_.Corners();
        break;
    default:
        return false;
    }
    if (OnChange) OnChange();
    return true;
}

void TScrGeneral::MonitorClick(int x, int y) {
    const int corner = TScrMonitor::CornerAt(x, y);
    if (corner < 0) return;
    monitor_.Cycle(corner);
    controls_.Invalidate(C::GenCornersMonitor);
    Changed(C::GenCornersMonitor);
}

}  // namespace saver
