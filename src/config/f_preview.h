#pragma once
// The form of the preview run: the desktop colour with the monitor icon in the
// middle, whatever the size of the preview window.
#include <cstdint>

#include "graphics/bitmap.h"
#include "framework/scr_form.h"

namespace saver {

class TPreviewForm : public TScrForm {
public:
    static constexpr int kDesignWidth = 260;
    static constexpr int kDesignHeight = 199;

    TPreviewForm() { Purpose = smSPreview; }

    // Paints the whole of a pf32bit client area: desktopColor (0x00BBGGRR) with
    // Image1's icon at its own size, centred; an area smaller than the icon shows
    // its middle part.
    void Paint(TBitmap& client, uint32_t desktopColor) const;
};

}  // namespace saver
