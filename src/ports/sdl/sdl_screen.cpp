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
    return renderer ? renderer : SDL_CreateRenderer(window, -1, 0);
}
}  // namespace

SdlScreen::SdlScreen(SDL_Window* window, int width, int height, bool scaled)
    : window_(window), renderer_(NewRenderer(window)), width_(width), height_(height) {
    if (!renderer_) return;
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (scaled) SDL_RenderSetLogicalSize(renderer_, width, height);
    // 32-bit pixels blue, green, red, unused in memory: the bitmaps' own order.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) return;
    // The window starts black, as the form does.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
        for (int y = 0; y < height; ++y) std::fill_n(static_cast<Uint8*>(pixels) + y * pitch, width * 4, Uint8{0});
        SDL_UnlockTexture(texture_);
    }
    Repaint();
}

SdlScreen::~SdlScreen() {
    for (SdlPanel* panel : panels_) {
        if (panel->picture_) panel->picture_->RendererGone();
        panel->screen_ = nullptr;
    }
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

void SdlScreen::Present(const TBitmap& frame) {
    const TRect all = Rect(0, 0, frame.Width(), frame.Height());
    Present(frame, &all, 1);
}

void SdlScreen::Present(const TBitmap& frame, const TRect* areas, int count) {
    if (!texture_ || frame.Format() != PixelFormat::pf32bit || frame.Empty()) return;
    const TRect show = Intersect(Rect(0, 0, frame.Width(), frame.Height()), Rect(0, 0, width_, height_));
    const int stride = frame.StrideBytes();
    updates_.clear();
    for (int i = 0; i < count; ++i) {
        const TRect r = Intersect(areas[i], show);
        if (r.Empty()) continue;
        const SDL_Rect place{r.Left, r.Top, r.Width(), r.Height()};
        SDL_UpdateTexture(texture_, &place, frame.Row32(r.Top) + r.Left, stride);
        updates_.push_back(place);
    }
    if (panelsMoved_ || !Direct()) {
        if (!updates_.empty() || panelsMoved_) Repaint();
        return;
    }
    if (updates_.empty()) return;
    for (const SDL_Rect& place : updates_) SDL_RenderCopy(renderer_, texture_, &place, &place);
    // A panel in front of a changed area is drawn again over it.
    const size_t areasDrawn = updates_.size();
    for (SdlPanel* panel : panels_) {
        if (!panel->Visible()) continue;
        const SDL_Rect place{panel->Left(), panel->Top(), panel->Width(), panel->Height()};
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
    updates_.push_back(SDL_Rect{panel.Left(), panel.Top(), panel.Width(), panel.Height()});
    DrawPanel(panel);
    Update();
}

bool SdlScreen::Direct() const {
    if (!software_) return false;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w == width_ && h == height_;
}

void SdlScreen::DrawPanel(SdlPanel& panel) {
    const SDL_Rect place{panel.Left(), panel.Top(), panel.Width(), panel.Height()};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer_, &place);
    if (PanelPicture* picture = panel.Picture()) picture->Draw(renderer_, place);
}

void SdlScreen::Update() {
    ++paints_;
    // The software renderer draws into the window's surface: what it drew goes out
    // in the changed rectangles alone, not the whole window.
    SDL_RenderFlush(renderer_);
    const SDL_Rect show{0, 0, width_, height_};
    for (SDL_Rect& r : updates_)
        if (!SDL_IntersectRect(&r, &show, &r)) r = SDL_Rect{0, 0, 0, 0};
    SDL_UpdateWindowSurfaceRects(window_, updates_.data(), static_cast<int>(updates_.size()));
}

std::unique_ptr<TPanel> SdlScreen::CreatePanel() { return std::make_unique<SdlPanel>(*this); }

void SdlScreen::Repaint() {
    if (!texture_) return;
    panelsMoved_ = false;
    ++paints_;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect show{0, 0, width_, height_};
    SDL_RenderCopy(renderer_, texture_, nullptr, &show);
    for (SdlPanel* panel : panels_)
        if (panel->Visible()) DrawPanel(*panel);
    SDL_RenderPresent(renderer_);
}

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
