#pragma once
// The bounds of the package's limited keys in numbers: the sizes of the engine's own
// tables, for mksaver and saver-inspect to hold savers to.
#include <climits>

#include "logo/logo.h"
#include "logo/logo_table.h"
#include "package/package_keys.h"
#include "saver/bg_slots.h"
#include "transitions/effect_routines.h"

namespace saver {

struct KeyRange {
    int low;
    int high;
    bool Holds(int value) const { return value >= low && value <= high; }
};

constexpr KeyRange RangeOf(keys::Limit limit) {
    switch (limit) {
    case keys::Limit::None:
        break;
    case keys::Limit::NotNegative:
        return {0, INT_MAX};
    case keys::Limit::Backgrounds:
        return {0, kMaxBackgrounds};
    case keys::Limit::Logos:
        return {0, kMaxLogos};
    case keys::Limit::LogoPictures:
        return {0, kMaxLogoPictures};
    case keys::Limit::TransitionType:
        return {kFirstEffectType - 1, kLastEffectType - 1};
    }
    return {INT_MIN, INT_MAX};
}

}  // namespace saver
