#pragma once
// The masked merge of the masked transitions, row by row: the new picture goes into
// Output where the mask lets it through and every other pixel keeps its value. Picture
// lies in Output with its top-left corner at (posX, posY); everything clips to both.
#include "graphics/bitmap.h"
#include "graphics/pattern.h"

namespace saver {

// One white span of a mask: columns x0 <= x < x1 of Picture's row y.
void CopyPictureSpan(TBitmap& output, const TBitmap& picture, int posX, int posY, int y, int x0, int x1);

// Output := (Output AND keep) OR (Picture AND take) over Picture's rectangle, both
// patterns laid from the picture's corner: a dissolve frame's pattern AND, pattern
// merge and OR in a single pass (take is keep inverted, so each pixel is either kept
// or taken from the picture). Picture has 32 bits per pixel, as PrepareTransition
// makes it.
void PatternMerge(TBitmap& output, const TBitmap& picture, int posX, int posY, const Pattern& keep,
                  const Pattern& take);

}  // namespace saver
