#pragma once
// The frame routines of the 39 transition types and the table that finds them by type
// number. A routine draws one frame into Output for the current counters, then tests
// its end condition on those same counters (Finish), then advances them; accumulating
// effects call Accumulate on every frame.
#include "transitions/effect_state.h"

namespace saver {

using TFrameRoutine = void (*)(TEffectState& e);

struct TEffectInfo {
    int Type;               // 1 to 39; the package stores Type - 1
    const char* Name;
    TFrameRoutine Routine;
    bool UsesComposed;      // reads Composed, so the transition must compose it
    // Draws Source itself when the picture is placed in its rectangle (neither full
    // screen nor tiled), where Picture would be a plain copy of it: Picture is not built.
    bool PlacesSource = false;
};

constexpr int kFirstEffectType = 1;
constexpr int kLastEffectType = 39;

// The entry of a type number; nullptr outside 1 to 39.
const TEffectInfo* FindEffect(int type);

// Steps and block sizes as the routines use them. No package value may stall or
// overflow a transition: a step below 1 counts as 4, the step the slide show and the
// start-up image use; a block size below 1 as a tenth of the picture's side, rounded
// up, so that a fill still takes about ten blocks a side. Values beyond kMaxStep,
// larger than any picture, act exactly like kMaxStep and keep the counters' sums
// inside int.
constexpr int kMaxStep = 1 << 24;
constexpr int kStepBelowOne = 4;
inline int PixelStep(int step) {
    return step < 1 ? kStepBelowOne : step > kMaxStep ? kMaxStep : step;
}
inline int BlockSize(int size, int side) {
    if (size < 1) return side > 0 ? (side + 9) / 10 : 1;
    return size > kMaxStep ? kMaxStep : size;
}

namespace effects {

// 1, immediate.cpp
void Immediate(TEffectState& e);

// wipes.cpp
void WipeRight(TEffectState& e);                // 2
void WipeLeft(TEffectState& e);                 // 3
void WipeDown(TEffectState& e);                 // 4
void WipeUp(TEffectState& e);                   // 5
void DiagonalFromTopLeft(TEffectState& e);      // 6
void DiagonalFromBottomRight(TEffectState& e);  // 7
void DiagonalFromBottomLeft(TEffectState& e);   // 8
void DiagonalFromTopRight(TEffectState& e);     // 9
void OpenFromMiddleRow(TEffectState& e);        // 11
void CloseToMiddleRow(TEffectState& e);         // 12
void OpenFromMiddleColumn(TEffectState& e);     // 13
void CloseToMiddleColumn(TEffectState& e);      // 14
void BoxIn(TEffectState& e);                    // 15
void BoxOut(TEffectState& e);                   // 16

// blocks.cpp
void BlocksByRows(TEffectState& e);               // 29
void BlocksByRowsFromRight(TEffectState& e);      // 30
void BlocksByColumns(TEffectState& e);            // 31
void BlocksByColumnsFromBottom(TEffectState& e);  // 32

// 10, masked.cpp
void Dissolve(TEffectState& e);

// slides.cpp
void SlideInFromLeft(TEffectState& e);    // 17
void SlideInFromRight(TEffectState& e);   // 18
void SlideInFromTop(TEffectState& e);     // 19
void SlideInFromBottom(TEffectState& e);  // 20
void StretchFromLeft(TEffectState& e);    // 21
void StretchFromRight(TEffectState& e);   // 22
void StretchFromTop(TEffectState& e);     // 23
void StretchFromBottom(TEffectState& e);  // 24
void PushRight(TEffectState& e);          // 25
void PushLeft(TEffectState& e);           // 26
void PushDown(TEffectState& e);           // 27
void PushUp(TEffectState& e);             // 28
void ZoomIn(TEffectState& e);             // 33

// masked.cpp
void EllipseOut(TEffectState& e);       // 34
void SweepFromLeft(TEffectState& e);    // 35
void SweepFromTop(TEffectState& e);     // 36
void SweepFromRight(TEffectState& e);   // 37
void SweepFromBottom(TEffectState& e);  // 38
void Clock(TEffectState& e);            // 39

}  // namespace effects
}  // namespace saver
