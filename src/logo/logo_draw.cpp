#include "logo/logo_draw.h"

#include <algorithm>
#include <climits>

#include "graphics/blit.h"
#include "graphics/masked_draw.h"

namespace saver {

void DrawLogo(const TLogo& logo, TBitmap& backBuffer) {
    DrawLogo(logo, backBuffer, Rect(0, 0, backBuffer.Width(), backBuffer.Height()));
}

void DrawLogo(const TLogo& logo, TBitmap& backBuffer, const TRect& clip) {
    if (logo.LogoMaskEnabled) {
        // The mask by AND, then the picture by OR, in one pass.
        DrawMasked(backBuffer, logo.X, logo.Y, logo.MaskLayer.Output(), logo.ImageLayer.Output(), clip);
        return;
    }
    const TRect r = Intersect(LogoRect(logo), clip);
    if (r.Empty()) return;
    // Far-off positions were kept inside int by LogoRect: r lies on the layer.
    BitBlt(backBuffer, r.Left, r.Top, r.Width(), r.Height(), &logo.ImageLayer.Output(), r.Left - logo.X, r.Top - logo.Y,
           RasterOp::SrcCopy);
}

void DrawLogos(const LogoTable& table, TBitmap& backBuffer) {
    DrawLogos(table, backBuffer, Rect(0, 0, backBuffer.Width(), backBuffer.Height()));
}

void DrawLogos(const LogoTable& table, TBitmap& backBuffer, const TRect& clip) {
    for (int n = 0; n < table.NumberOfLogos; ++n)
        if (const TLogo* logo = table.At(n)) DrawLogo(*logo, backBuffer, clip);
}

TRect LogoRect(const TLogo& logo) {
    const TBitmap& image = logo.ImageLayer.Output();
    const TBitmap& mask = logo.MaskLayer.Output();
    int w = image.Width(), h = image.Height();
    if (logo.LogoMaskEnabled) {
        w = std::max(w, mask.Width());
        h = std::max(h, mask.Height());
    }
    if (w <= 0 || h <= 0) return TRect();
    const auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    return Rect(logo.X, logo.Y, clamp(static_cast<long long>(logo.X) + w), clamp(static_cast<long long>(logo.Y) + h));
}

void DrawnLogoAreas::Collect(const LogoTable& table, ChangedAreas& areas) {
    for (int n = 0; n < kMaxLogos; ++n) {
        TLogo* logo = n < table.NumberOfLogos ? table.At(n) : nullptr;
        const TRect now = logo ? LogoRect(*logo) : TRect();
        TRect layers;
        if (logo) {
            layers = Bounds(logo->ImageLayer.TakeChanged(), logo->MaskLayer.TakeChanged());
        }
        if (now != shown_[n]) {
            areas.Add(shown_[n]);
            areas.Add(now);
        } else if (!layers.Empty()) {
            const auto move = [](int v, int by) {
                return static_cast<int>(std::clamp<long long>(static_cast<long long>(v) + by, INT_MIN, INT_MAX));
            };
            areas.Add(Rect(move(layers.Left, logo->X), move(layers.Top, logo->Y), move(layers.Right, logo->X),
                           move(layers.Bottom, logo->Y)));
        }
        shown_[n] = now;
    }
}

}  // namespace saver
