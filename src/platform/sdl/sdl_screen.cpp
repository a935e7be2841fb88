#include "platform/sdl/sdl_screen.h"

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
SDL_Renderer* NewRenderer(SDL_Window* window, bool software) {
    // A window of another program has the visual that program chose: only the
    // software renderer draws into any window.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : 0);
    if (!renderer && !software) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}
}  // namespace

SdlScreen::SdlScreen(SDL_Window* window, int width, int height, bool scaled, bool software)
    : renderer_(NewRenderer(window, software)), width_(width), height_(height), shown_(width, height) {
    if (!renderer_) return;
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
    if (!texture_ || frame.Format() != PixelFormat::pf32bit || frame.Empty()) return;
    const int w = std::min(frame.Width(), width_);
    const int h = std::min(frame.Height(), height_);
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    const uint8_t* from = frame.Data().data();
    uint8_t* kept = shown_.Data().data();
    const size_t fromStride = static_cast<size_t>(frame.StrideBytes());
    const size_t keptStride = static_cast<size_t>(shown_.StrideBytes());
    auto same = [&](int y) { return std::memcmp(from + y * fromStride, kept + y * keptStride, rowBytes) == 0; };
    int top = 0;
    while (top < h && same(top)) ++top;
    int bottom = h;
    while (bottom > top && same(bottom - 1)) --bottom;
    if (top < bottom) {
        for (int y = top; y < bottom; ++y) std::memcpy(kept + y * keptStride, from + y * fromStride, rowBytes);
        const SDL_Rect band{0, top, w, bottom - top};
        SDL_UpdateTexture(texture_, &band, from + top * fromStride, static_cast<int>(fromStride));
    } else if (!panelsMoved_) {
        return;
    }
    Repaint();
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
    for (SdlPanel* panel : panels_) {
        if (!panel->Visible()) continue;
        const SDL_Rect place{panel->Left(), panel->Top(), panel->Width(), panel->Height()};
        SDL_RenderFillRect(renderer_, &place);
        if (PanelPicture* picture = panel->Picture()) picture->Draw(renderer_, place);
    }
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
