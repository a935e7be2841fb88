#include "transitions/effect_routines.h"

namespace saver {
namespace {

using namespace effects;

// Indexed by type - 1.
constexpr EffectInfo kEffects[] = {
    {1, "Immediate", Immediate, false, true},
    {2, "WipeRight", WipeRight, false},
    {3, "WipeLeft", WipeLeft, false},
    {4, "WipeDown", WipeDown, false},
    {5, "WipeUp", WipeUp, false},
    {6, "DiagonalFromTopLeft", DiagonalFromTopLeft, false},
    {7, "DiagonalFromBottomRight", DiagonalFromBottomRight, false},
    {8, "DiagonalFromBottomLeft", DiagonalFromBottomLeft, false},
    {9, "DiagonalFromTopRight", DiagonalFromTopRight, false},
    {10, "Dissolve", Dissolve, false},
    {11, "OpenFromMiddleRow", OpenFromMiddleRow, false},
    {12, "CloseToMiddleRow", CloseToMiddleRow, false},
    {13, "OpenFromMiddleColumn", OpenFromMiddleColumn, false},
    {14, "CloseToMiddleColumn", CloseToMiddleColumn, false},
    {15, "BoxIn", BoxIn, false},
    {16, "BoxOut", BoxOut, false},
    {17, "SlideInFromLeft", SlideInFromLeft, false},
    {18, "SlideInFromRight", SlideInFromRight, false},
    {19, "SlideInFromTop", SlideInFromTop, false},
    {20, "SlideInFromBottom", SlideInFromBottom, false},
    {21, "StretchFromLeft", StretchFromLeft, false},
    {22, "StretchFromRight", StretchFromRight, false},
    {23, "StretchFromTop", StretchFromTop, false},
    {24, "StretchFromBottom", StretchFromBottom, false},
    {25, "PushRight", PushRight, true},
    {26, "PushLeft", PushLeft, true},
    {27, "PushDown", PushDown, true},
    {28, "PushUp", PushUp, true},
    {29, "BlocksByRows", BlocksByRows, false},
    {30, "BlocksByRowsFromRight", BlocksByRowsFromRight, false},
    {31, "BlocksByColumns", BlocksByColumns, false},
    {32, "BlocksByColumnsFromBottom", BlocksByColumnsFromBottom, false},
    {33, "ZoomIn", ZoomIn, false},
    {34, "EllipseOut", EllipseOut, false},
    {35, "SweepFromLeft", SweepFromLeft, false},
    {36, "SweepFromTop", SweepFromTop, false},
    {37, "SweepFromRight", SweepFromRight, false},
    {38, "SweepFromBottom", SweepFromBottom, false},
    {39, "Clock", Clock, false},
};
static_assert(sizeof(kEffects) / sizeof(kEffects[0]) == kLastEffectType, "one entry per type");

}  // namespace

const EffectInfo* FindEffect(int type) {
    if (type < kFirstEffectType || type > kLastEffectType) return nullptr;
    return &kEffects[type - kFirstEffectType];
}

}  // namespace saver
