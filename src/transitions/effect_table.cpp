#include "transitions/effect_routines.h"

namespace saver {
namespace {

using namespace effects;

// Indexed by type - 1.
constexpr TEffectInfo kEffects[] = {
    {1, "Immediate", Immediate, false},
    {2, "WipeRight", WipeRight, false},
    {3, "WipeLeft", WipeLeft, false},
    {4, "WipeDown", WipeDown, false},
    {5, "WipeUp", WipeUp, false},
    {6, "DiagonalFromTopLeft", DiagonalFromTopLeft, false},
    {7, "DiagonalFromBottomRight", DiagonalFromBottomRight, false},
    {8, "DiagonalFromBottomLeft", DiagonalFromBottomLeft, false},
    {9, "DiagonalFromTopRight", DiagonalFromTopRight, false},
    {10, "Dissolve", Pending, false},  // PENDING
    {11, "OpenFromMiddleRow", OpenFromMiddleRow, false},
    {12, "CloseToMiddleRow", CloseToMiddleRow, false},
    {13, "OpenFromMiddleColumn", OpenFromMiddleColumn, false},
    {14, "CloseToMiddleColumn", CloseToMiddleColumn, false},
    {15, "BoxIn", BoxIn, false},
    {16, "BoxOut", BoxOut, false},
    {17, "SlideInFromLeft", Pending, false},    // PENDING
    {18, "SlideInFromRight", Pending, false},   // PENDING
    {19, "SlideInFromTop", Pending, false},     // PENDING
    {20, "SlideInFromBottom", Pending, false},  // PENDING
    {21, "StretchFromLeft", Pending, false},    // PENDING
    {22, "StretchFromRight", Pending, false},   // PENDING
    {23, "StretchFromTop", Pending, false},     // PENDING
    {24, "StretchFromBottom", Pending, false},  // PENDING
    {25, "PushRight", Pending, true},           // PENDING
    {26, "PushLeft", Pending, true},            // PENDING
    {27, "PushDown", Pending, true},            // PENDING
    {28, "PushUp", Pending, true},              // PENDING
    {29, "BlocksByRows", BlocksByRows, false},
    {30, "BlocksByRowsFromRight", BlocksByRowsFromRight, false},
    {31, "BlocksByColumns", BlocksByColumns, false},
    {32, "BlocksByColumnsFromBottom", BlocksByColumnsFromBottom, false},
    {33, "ZoomIn", Pending, false},           // PENDING
    {34, "EllipseOut", Pending, false},       // PENDING
    {35, "SweepFromLeft", Pending, false},    // PENDING
    {36, "SweepFromTop", Pending, false},     // PENDING
    {37, "SweepFromRight", Pending, false},   // PENDING
    {38, "SweepFromBottom", Pending, false},  // PENDING
    {39, "Clock", Pending, false},            // PENDING
};
static_assert(sizeof(kEffects) / sizeof(kEffects[0]) == kLastEffectType, "one entry per type");

}  // namespace

const TEffectInfo* FindEffect(int type) {
    if (type < kFirstEffectType || type > kLastEffectType) return nullptr;
    return &kEffects[type - kFirstEffectType];
}

namespace effects {

void Pending(TEffectState&) {}

}  // namespace effects
}  // namespace saver
