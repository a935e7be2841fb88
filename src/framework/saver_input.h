#pragma once
// When pointer movement ends a saver run: the system's mouse threshold and the
// watch that measures movement from where the pointer was at the start.
#include "platform/registry.h"

namespace saver {

namespace screen_savers {
constexpr const char* Key = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers";
constexpr const char* MouseThreshold = "Mouse Threshold";
// "Normal" sensitivity, for a system that has no setting yet.
constexpr int kDefaultMouseThreshold = 200;
// At or above this, movement never ends the saver.
constexpr int kIgnoreMovement = 100000;
}  // namespace screen_savers

// "Mouse Threshold" under the system's screen-saver settings; the default when the
// key or the value is missing or the value is not a 32-bit integer. Never negative.
int ReadMouseThreshold(Registry& registry);

class PointerWatch {
public:
    PointerWatch(int threshold, int x, int y) : threshold_(threshold), x0_(x), y0_(y) {}
    // True when the pointer at (x, y) lies more than the threshold away from the
    // start along either axis; never for a threshold of kIgnoreMovement or more.
    bool MovedBeyond(int x, int y) const;

private:
    int threshold_;
    int x0_;
    int y0_;
};

}  // namespace saver
