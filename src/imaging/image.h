#pragma once
// The picture control: a bitmap holder with a place on its form. Whoever shows the
// control draws Picture.Bitmap into its rectangle (stretched when Stretch is set).
#include "graphics/bitmap.h"

namespace saver {

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

struct TPicture {
    TBitmap Bitmap;
};

class TImage {
public:
    TImage() = default;
    virtual ~TImage() = default;
    TImage(const TImage&) = delete;
    TImage& operator=(const TImage&) = delete;

    int Left = 0;
    int Top = 0;
    int Width = 105;
    int Height = 105;
    TAlign Align = TAlign::alNone;
    bool Stretch = false;
    bool Visible = true;
    TPicture Picture;

    // True while the control takes its properties from its form's layout; the form
    // loader sets it around that and clears it after.
    bool Loading() const { return loading_; }
    void SetLoading(bool loading) { loading_ = loading; }

private:
    bool loading_ = false;
};

}  // namespace saver
