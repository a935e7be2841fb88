#pragma once
// The logos' part of a frame: each logo's layers copied over the back buffer at the
// logo's position, clipped to it.
#include "graphics/bitmap.h"
#include "logo/logo.h"
#include "logo/logo_table.h"

namespace saver {

// Through its masks, the mask layer by AND and then the image layer by OR; otherwise
// the image layer opaque. A logo that was never started has empty layers and draws
// nothing.
void DrawLogo(const TLogo& logo, TBitmap& backBuffer);

// Every logo below NumberOfLogos in table order, so that later logos cover earlier
// ones; empty entries are skipped.
void DrawLogos(const LogoTable& table, TBitmap& backBuffer);

}  // namespace saver
