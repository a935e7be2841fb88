#include "logo/logo_draw.h"

#include "graphics/blit.h"
#include "graphics/masked_draw.h"

namespace saver {

void DrawLogo(const TLogo& logo, TBitmap& backBuffer) {
    if (logo.LogoMaskEnabled) {
        // The mask by AND, then the picture by OR, in one pass.
        DrawMasked(backBuffer, logo.X, logo.Y, logo.MaskLayer.Output(), logo.ImageLayer.Output());
    } else {
        Draw(backBuffer, logo.X, logo.Y, logo.ImageLayer.Output(), TRop::SrcCopy);
    }
}

void DrawLogos(const LogoTable& table, TBitmap& backBuffer) {
    for (int n = 0; n < table.NumberOfLogos; ++n)
        if (const TLogo* logo = table.At(n)) DrawLogo(*logo, backBuffer);
}

}  // namespace saver
