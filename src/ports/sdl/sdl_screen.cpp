/*
 * Keeps a copy of the show's picture in memory, uploads it, scaled where needed, to a texture of
 * the fitted size, and draws that texture centred in the window with the panels on top. Present
 * copies the changed areas into the kept frame and, where it can, sends just those rectangles to
 * the window; a resize, a moved panel or a renderer other than the software one leads to a full
 * Repaint instead. Panels and screen hold pointers to each other, and each side clears its link
 * when it is destroyed, so either may go first.
 */
#include "ports/sdl/sdl_screen.h"

#include <algorithm>
#include <cstring>

namespace saver {

SdlPanel::SdlPanel(SdlScreen& screen) : screen_(&screen) { screen.panels_.push_back(this); }

SdlPanel::~SdlPanel() {
    if (picture_) picture_->PanelGone();
    if (!screen_) return;
    auto& panels = screen_->panels_;
    panels.erase(std::remove(panels.begin(), panels.end(), this), panels.end());
}

// Nothing is drawn here: the flag makes the next Present or RepaintPanel repaint the whole window,
// which also clears the place the panel has left.
void SdlPanel::SetBounds(int left, int top, int width, int height) {
    TPanel::SetBounds(left, top, width, height);
    if (screen_) screen_->panelsMoved_ = true;
}

void SdlPanel::SetVisible(bool visible) {
    TPanel::SetVisible(visible);
    if (screen_) screen_->panelsMoved_ = true;
}

namespace {
// The frames are composed in memory: the software renderer sends the changed
// rectangles alone to the window, where a renderer of the graphics card would draw
// the whole window for each frame (on a machine without one, in software). It also
// draws into any window, whatever visual another program chose for it.
SDL_Renderer* NewRenderer(SDL_Window* window) {
    // The window's surface in memory, not a texture of another renderer: SDL takes a
    // software OpenGL for a fast one, and would draw the whole window again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // With this fallback software_ may stay false, and then every drawing goes through Repaint.
    return renderer ? renderer : SDL_CreateRenderer(window, -1, 0);
}
}  // namespace

SdlScreen::SdlScreen(SDL_Window* window, int width, int height)
    : window_(window), renderer_(NewRenderer(window)), width_(width), height_(height) {
    if (!renderer_ || width <= 0 || height <= 0) return;
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The window starts black, as the form does.
    frame_.SetSize(width, height);
    // Present copies changed areas alone, so the pixels it has not reached yet must already hold
    // black.
    for (int y = 0; y < height; ++y) std::fill_n(frame_.Row32(y), width, Pixel{0});
    FollowWindowSize();
    Repaint();
}

SdlScreen::~SdlScreen() {
    // Pictures hear of it before the renderer is destroyed below; a panel that lives on finds a
    // null screen_ and no longer touches this object.
    for (SdlPanel* panel : panels_) {
        if (panel->picture_) panel->picture_->RendererGone();
        panel->screen_ = nullptr;
    }
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

void SdlScreen::FollowWindowSize() {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    w = std::max(w, 1);
    h = std::max(h, 1);
    // A missing texture is tried again even at an unchanged size.
    if (texture_ && w == windowWidth_ && h == windowHeight_) return;
    windowWidth_ = w;
    windowHeight_ = h;
    // The largest size of the show's proportions that the window holds.
    int pw = w;
    // Width first, rounded: a 1920x1080 show in an 800x600 window gives (1080 * 800 + 960) / 1920
    // = 450, so place_ is 0, 75 to 800, 525. In an 800x300 window 450 is too high, so the height
    // becomes 300 and the width (1920 * 300 + 540) / 1080 = 533.
    int ph = static_cast<int>((static_cast<int64_t>(height_) * w + width_ / 2) / width_);
    if (ph > h) {
        ph = h;
        pw = static_cast<int>((static_cast<int64_t>(width_) * h + height_ / 2) / height_);
    }
    pw = std::clamp(pw, 1, w);
    ph = std::clamp(ph, 1, h);
    place_ = Rect((w - pw) / 2, (h - ph) / 2, (w - pw) / 2 + pw, (h - ph) / 2 + ph);
    scaled_ = pw != width_ || ph != height_;
    if (scaled_) scaler_.SetSizes(width_, height_, pw, ph);
    if (texture_) SDL_DestroyTexture(texture_);
    // 32-bit pixels blue, green, red, unused in memory: the bitmaps' own order.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, pw, ph);
    if (!texture_) return;
    SDL_Rect all{};
    // The new texture has no content yet, so it is filled from the kept frame; the flag then
    // forces a full repaint, since what the window shows belongs to the old layout.
    Refresh(Rect(0, 0, width_, height_), all);
    panelsMoved_ = true;
}

// Takes area in the show's pixels and returns in changed the rectangle of the texture it touched,
// which may be empty when scaled.
void SdlScreen::Refresh(const TRect& area, SDL_Rect& changed) {
    if (!scaled_) {
        changed = SDL_Rect{area.Left, area.Top, area.Width(), area.Height()};
        SDL_UpdateTexture(texture_, &changed, frame_.Row32(area.Top) + area.Left, frame_.StrideBytes());
        return;
    }
    const TRect d = scaler_.Affected(area);
    changed = SDL_Rect{d.Left, d.Top, d.Width(), d.Height()};
    if (d.Empty()) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &changed, &pixels, &pitch) != 0) return;
    scaler_.Scale(frame_, d, static_cast<Pixel*>(pixels), pitch);
    SDL_UnlockTexture(texture_);
}

// Rounds edges, not widths, so that neighbours still meet: with 1920 drawn as 800, the spans 0 to
// 101 and 101 to 200 become 0 to 42 and 42 to 83.
SDL_Rect SdlScreen::InWindow(const TRect& r) const {
    auto x = [&](int v) {
        return place_.Left + static_cast<int>((static_cast<int64_t>(v) * place_.Width() + width_ / 2) / width_);
    };
    auto y = [&](int v) {
        return place_.Top + static_cast<int>((static_cast<int64_t>(v) * place_.Height() + height_ / 2) / height_);
    };
    const int left = x(r.Left);
    const int top = y(r.Top);
    return SDL_Rect{left, top, x(r.Right) - left, y(r.Bottom) - top};
}

void SdlScreen::Present(const TBitmap& frame) {
    const TRect all = Rect(0, 0, frame.Width(), frame.Height());
    Present(frame, &all, 1);
}

void SdlScreen::Present(const TBitmap& frame, const TRect* areas, int count) {
    // The row copy below counts four bytes a pixel, so other formats are turned away.
    if (!texture_ || frame.Format() != PixelFormat::pf32bit || frame.Empty()) return;
    const TRect show = Intersect(Rect(0, 0, frame.Width(), frame.Height()), Rect(0, 0, width_, height_));
    updates_.clear();
    for (int i = 0; i < count; ++i) {
        const TRect r = Intersect(areas[i], show);
        if (r.Empty()) continue;
        for (int y = r.Top; y < r.Bottom; ++y)
            std::memcpy(frame_.Row32(y) + r.Left, frame.Row32(y) + r.Left, static_cast<size_t>(r.Width()) * 4);
        updates_.push_back(SDL_Rect{r.Left, r.Top, r.Width(), r.Height()});
    }
    // A moved panel needs a repaint even when no pixel of the show changed.
    if (updates_.empty() && !panelsMoved_) return;
    // A window of another size takes a new layout, which draws the whole frame.
    const int before = windowWidth_;
    const int beforeHeight = windowHeight_;
    FollowWindowSize();
    if (!texture_) return;
    // FollowWindowSize has by now filled the new texture from the frame with these areas in it, so
    // they need no Refresh of their own.
    if (before != windowWidth_ || beforeHeight != windowHeight_) {
        Repaint();
        return;
    }
    // Each rectangle goes from the show's pixels to the texture's, then to the window's.
    for (SDL_Rect& u : updates_) {
        Refresh(Rect(u.x, u.y, u.x + u.w, u.y + u.h), u);
        u.x += place_.Left;
        u.y += place_.Top;
    }
    if (panelsMoved_ || !Direct()) {
        Repaint();
        return;
    }
    // Fixed before the panels append their own rectangles, so panels are tested against the show's
    // changed areas alone.
    const size_t areasDrawn = updates_.size();
    for (size_t i = 0; i < areasDrawn; ++i) {
        SDL_Rect from = updates_[i];
        from.x -= place_.Left;
        from.y -= place_.Top;
        SDL_RenderCopy(renderer_, texture_, &from, &updates_[i]);
    }
    // A panel in front of a changed area is drawn again over it.
    for (SdlPanel* panel : panels_) {
        if (!panel->Visible()) continue;
        const SDL_Rect place =
            InWindow(Rect(panel->Left(), panel->Top(), panel->Left() + panel->Width(), panel->Top() + panel->Height()));
        for (size_t i = 0; i < areasDrawn; ++i) {
            if (!SDL_HasIntersection(&place, &updates_[i])) continue;
            DrawPanel(*panel);
            updates_.push_back(place);
            break;
        }
    }
    Update();
}

void SdlScreen::RepaintPanel(SdlPanel& panel) {
    if (!texture_ || !panel.Visible()) return;
    if (panelsMoved_ || !Direct()) {
        Repaint();
        return;
    }
    updates_.clear();
    updates_.push_back(
        InWindow(Rect(panel.Left(), panel.Top(), panel.Left() + panel.Width(), panel.Top() + panel.Height())));
    DrawPanel(panel);
    Update();
}

// Partial drawing relies on the window's surface still holding the last picture, which a resize
// ends.
bool SdlScreen::Direct() const {
    if (!software_) return false;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w == windowWidth_ && h == windowHeight_;
}

void SdlScreen::DrawPanel(SdlPanel& panel) {
    const SDL_Rect place =
        InWindow(Rect(panel.Left(), panel.Top(), panel.Left() + panel.Width(), panel.Top() + panel.Height()));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // Black shows where the picture leaves the panel uncovered, or when it has none.
    SDL_RenderFillRect(renderer_, &place);
    if (PanelPicture* picture = panel.Picture()) picture->Draw(renderer_, place);
}

void SdlScreen::Update() {
    ++paints_;
    // The software renderer draws into the window's surface: what it drew goes out
    // in the changed rectangles alone, not the whole window.
    SDL_RenderFlush(renderer_);
    const SDL_Rect window{0, 0, windowWidth_, windowHeight_};
    // Parts outside the window are cut off; a rectangle wholly outside becomes empty.
    for (SDL_Rect& r : updates_)
        if (!SDL_IntersectRect(&r, &window, &r)) r = SDL_Rect{0, 0, 0, 0};
    SDL_UpdateWindowSurfaceRects(window_, updates_.data(), static_cast<int>(updates_.size()));
}

std::unique_ptr<TPanel> SdlScreen::CreatePanel() { return std::make_unique<SdlPanel>(*this); }

void SdlScreen::Repaint() {
    if (!renderer_) return;
    FollowWindowSize();
    if (!texture_) return;
    // Cleared after FollowWindowSize, which may set it; before, the next Present would repaint
    // everything again.
    panelsMoved_ = false;
    ++paints_;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect place{place_.Left, place_.Top, place_.Width(), place_.Height()};
    SDL_RenderCopy(renderer_, texture_, nullptr, &place);
    for (SdlPanel* panel : panels_)
        if (panel->Visible()) DrawPanel(*panel);
    SDL_RenderPresent(renderer_);
}

// Takes over the window and destroys it at the end, after its renderer.
BlackWindow::BlackWindow(SDL_Window* window)
    : window_(window), renderer_(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
    Repaint();
}

BlackWindow::~BlackWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void BlackWindow::Repaint() {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
}

}  // namespace saver
