#pragma once
// A panel: a plain child window of a form, with black colour and no bevel, that
// stands in front of the form's drawing. The video plays inside one.
#include "platform/media_player.h"

namespace saver {

class TPanel {
public:
    virtual ~TPanel() = default;
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Visible() const { return visible_; }

    virtual void SetBounds(int left, int top, int width, int height) {
        left_ = left;
        top_ = top;
        width_ = width;
        height_ = height;
    }
    virtual void SetVisible(bool visible) { visible_ = visible; }
    // The native window a media player shows its picture in; none headless.
    virtual MediaWindow Window() const { return nullptr; }

private:
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = false;
};

}  // namespace saver
