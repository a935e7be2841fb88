#pragma once
// The logos' part of a frame: each logo's layers copied over the back buffer at the
// logo's position, clipped to it; and what the logos changed since the last frame.
#include <array>

#include "graphics/bitmap.h"
#include "graphics/changed_areas.h"
#include "logo/logo.h"
#include "logo/logo_table.h"

namespace saver {

// Through its masks, the mask layer by AND and then the image layer by OR; otherwise
// the image layer opaque. A logo that was never started has empty layers and draws
// nothing.
void DrawLogo(const TLogo& logo, TBitmap& backBuffer);
// The same, changing only the pixels inside clip.
void DrawLogo(const TLogo& logo, TBitmap& backBuffer, const TRect& clip);

// Every logo below NumberOfLogos in table order, so that later logos cover earlier
// ones; empty entries are skipped.
void DrawLogos(const LogoTable& table, TBitmap& backBuffer);
void DrawLogos(const LogoTable& table, TBitmap& backBuffer, const TRect& clip);

// Where the logo's frame lies on the screen now (its larger layer at (X, Y)), kept
// inside the int range.
TRect LogoRect(const TLogo& logo);

// Where each logo of a table was drawn last, to tell a frame what the logos changed.
class DrawnLogoAreas {
public:
    // Adds what changed since the last call: for a logo that moved, was resized,
    // came or went, where it was and where it is; for one that stayed, what its
    // layers changed. Takes the layers' changes.
    void Collect(const LogoTable& table, ChangedAreas& areas);

private:
    std::array<TRect, kMaxLogos> shown_{};
};

}  // namespace saver
