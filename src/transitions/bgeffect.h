#pragma once
// TBgEffect: an off-screen image of a Width x Height area that changes, one frame per
// Step, from what it shows to a new picture by one of 39 transition effects. The
// caller fills Source, sets the properties and calls Step once per tick until it
// returns false; between calls others read Output.
#include <cstdint>

#include "graphics/bitmap.h"
#include "graphics/pattern.h"
#include "transitions/effect_state.h"

namespace saver {

// The type number of a transition as a package stores it: the value plus 1, wrapping
// at 32 bits instead of overflowing (the largest value gives a type outside 1 to 39,
// which never ends, as any other).
constexpr int32_t TransitionTypeOf(int32_t stored) { return static_cast<int32_t>(static_cast<uint32_t>(stored) + 1u); }

// The block fills, which take their block size as their steps.
constexpr bool IsBlockFill(int type) { return type >= 29 && type <= 32; }

class TBgEffect {
public:
    // Default properties, empty bitmaps, the sixteen pattern brushes.
    TBgEffect();

    int EffectType() const { return s_.EffectType; }
    void SetEffectType(int v) { s_.EffectType = v; }
    int StepX() const { return s_.StepX; }
    void SetStepX(int v) { s_.StepX = v; }
    int StepY() const { return s_.StepY; }
    void SetStepY(int v) { s_.StepY = v; }
    int Width() const { return s_.Width; }
    void SetWidth(int v);  // also sizes Base, Output and Composed
    int Height() const { return s_.Height; }
    void SetHeight(int v);  // likewise
    bool Tiled() const { return s_.Tiled; }
    void SetTiled(bool v) { s_.Tiled = v; }
    bool Moved() const { return s_.Moved; }
    void SetMoved(bool v) { s_.Moved = v; }
    bool MovedHV() const { return s_.MovedHV; }
    void SetMovedHV(bool v) { s_.MovedHV = v; }
    int PosX() const { return s_.PosX; }
    void SetPosX(int v) { s_.PosX = v; }
    int PosY() const { return s_.PosY; }
    void SetPosY(int v) { s_.PosY = v; }
    uint32_t BgColor() const { return s_.BgColor; }  // 0x00BBGGRR
    void SetBgColor(uint32_t v) { s_.BgColor = v; }
    bool FullScreen() const { return s_.FullScreen; }
    void SetFullScreen(bool v) { s_.FullScreen = v; }

    // One frame of the current transition into Output; false when it was the last.
    bool Step();

    // Callers fill Source, may paint Base before the first transition, and read Output.
    // Paint Base through the reference just returned, before the next Step: taking it
    // tells the component that all of Base may change.
    TBitmap& Source() { return s_.Source; }
    const TBitmap& Source() const { return s_.Source; }
    TBitmap& Base();
    const TBitmap& Output() const { return s_.Output; }
    // Between transitions the caller may draw Output itself (a held picture's pan and
    // zoom) from Held, the last transition's frame, through the reference DrawOutput
    // returns: all of Output counts as changed, and the next transition starts from
    // the Output so drawn.
    const TBitmap& Held() const { return s_.Base; }
    TBitmap& DrawOutput();
    // The part of Output (area coordinates) that may differ from what it was at the
    // last TakeChanged, which returns it and starts afresh: the frame loop shows only
    // what changed.
    const TRect& Changed() const { return changed_; }
    TRect TakeChanged();

    // The rest of the state, for reading.
    bool Running() const { return s_.Running; }
    bool RestoreBase() const { return s_.RestoreBase; }
    int CountX() const { return s_.CountX; }
    int CountY() const { return s_.CountY; }
    int PictureWidth() const { return s_.PictureWidth; }
    int PictureHeight() const { return s_.PictureHeight; }
    const TBitmap& Picture() const { return s_.Picture; }
    const TBitmap& Composed() const { return s_.Composed; }
    const Pattern& Brushes(int i) const { return s_.Brushes[i]; }
    const Pattern& InverseBrushes(int i) const { return s_.InverseBrushes[i]; }

private:
    void PrepareTransition();
    void Compose();
    void BuildTiledPicture();

    EffectState s_;
    TRect changed_;
    bool outputDrawn_ = false;  // Output was drawn by the caller since the last transition
};

}  // namespace saver
