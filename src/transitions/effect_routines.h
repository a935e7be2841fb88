#pragma once
// The frame routines of the 39 transition types and the table that finds them by type
// number. A routine draws one frame into Output for the current counters, then tests
// its end condition on those same counters (Finish), then advances them; accumulating
// effects call Accumulate on every frame.
#include "transitions/effect_state.h"

namespace saver {

using FrameRoutine = void (*)(EffectState& e);

struct EffectInfo {
    int Type;  // 1 to 39; the package stores Type - 1
    const char* Name;
    FrameRoutine Routine;
    bool UsesComposed;  // reads Composed, so the transition must compose it
    // Draws Source itself when the picture is placed in its rectangle (neither full
    // screen nor tiled), where Picture would be a plain copy of it: Picture is not built.
    bool PlacesSource = false;
};

constexpr int kFirstEffectType = 1;
constexpr int kLastEffectType = 39;

// The entry of a type number; nullptr outside 1 to 39.
const EffectInfo* FindEffect(int type);

// Steps and block sizes as the routines use them. No package value may stall or
// overflow a transition: a step below 1 counts as 4, the step the slide show and the
// start-up image use; a block size below 1 as a tenth of the picture's side, rounded
// up, so that a fill still takes about ten blocks a side. Values beyond kMaxStep,
// larger than any picture, act exactly like kMaxStep and keep the counters' sums
// inside int.
constexpr int kMaxStep = 1 << 24;
constexpr int kStepBelowOne = 4;
inline int PixelStep(int step) { return step < 1 ? kStepBelowOne : step > kMaxStep ? kMaxStep : step; }
inline int BlockSize(int size, int side) {
    if (size < 1) return side > 0 ? (side + 9) / 10 : 1;
    return size > kMaxStep ? kMaxStep : size;
}

namespace effects {

// 1, immediate.cpp
void Immediate(EffectState& e);

// wipes.cpp
void WipeRight(EffectState& e);                // 2
void WipeLeft(EffectState& e);                 // 3
void WipeDown(EffectState& e);                 // 4
void WipeUp(EffectState& e);                   // 5
void DiagonalFromTopLeft(EffectState& e);      // 6
void DiagonalFromBottomRight(EffectState& e);  // 7
void DiagonalFromBottomLeft(EffectState& e);   // 8
void DiagonalFromTopRight(EffectState& e);     // 9
void OpenFromMiddleRow(EffectState& e);        // 11
void CloseToMiddleRow(EffectState& e);         // 12
void OpenFromMiddleColumn(EffectState& e);     // 13
void CloseToMiddleColumn(EffectState& e);      // 14
void BoxIn(EffectState& e);                    // 15
void BoxOut(EffectState& e);                   // 16

// blocks.cpp
void BlocksByRows(EffectState& e);               // 29
void BlocksByRowsFromRight(EffectState& e);      // 30
void BlocksByColumns(EffectState& e);            // 31
void BlocksByColumnsFromBottom(EffectState& e);  // 32

// 10, masked.cpp
void Dissolve(EffectState& e);

// slides.cpp
void SlideInFromLeft(EffectState& e);    // 17
void SlideInFromRight(EffectState& e);   // 18
void SlideInFromTop(EffectState& e);     // 19
void SlideInFromBottom(EffectState& e);  // 20
void StretchFromLeft(EffectState& e);    // 21
void StretchFromRight(EffectState& e);   // 22
void StretchFromTop(EffectState& e);     // 23
void StretchFromBottom(EffectState& e);  // 24
void PushRight(EffectState& e);          // 25
void PushLeft(EffectState& e);           // 26
void PushDown(EffectState& e);           // 27
void PushUp(EffectState& e);             // 28
void ZoomIn(EffectState& e);             // 33

// masked.cpp
void EllipseOut(EffectState& e);       // 34
void SweepFromLeft(EffectState& e);    // 35
void SweepFromTop(EffectState& e);     // 36
void SweepFromRight(EffectState& e);   // 37
void SweepFromBottom(EffectState& e);  // 38
void Clock(EffectState& e);            // 39

}  // namespace effects
}  // namespace saver
