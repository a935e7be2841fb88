#include "framework/saver_input.h"

#include <cstdint>
#include <cstdlib>

namespace saver {

int ReadMouseThreshold(Registry& registry) {
    int threshold = screen_savers::kDefaultMouseThreshold;
    RegistryKeyScope key(registry, screen_savers::Key, false);
    if (!key.IsOpen()) return threshold;
    try {
        if (registry.ValueExists(screen_savers::MouseThreshold))
            threshold = registry.ReadInteger(screen_savers::MouseThreshold);
        // A REG_DWORD is unsigned: what reads as negative is beyond any threshold.
        if (threshold < 0) threshold = screen_savers::kIgnoreMovement;
    } catch (const ERegistryException&) {
        // a value of another type: the system's own dialog would not have written it
    }
    return threshold;
}

bool PointerWatch::MovedBeyond(int x, int y) const {
    if (threshold_ >= screen_savers::kIgnoreMovement) return false;
    // 64 bits: screen coordinates far apart must not overflow the difference.
    const int64_t dx = std::llabs(static_cast<int64_t>(x) - x0_);
    const int64_t dy = std::llabs(static_cast<int64_t>(y) - y0_);
    return dx > threshold_ || dy > threshold_;
}

}  // namespace saver
