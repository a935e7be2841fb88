#pragma once
// A window's drawing as the surface a form draws on: frames go into one streaming
// texture and from there to the window; the video panels are drawn over them.
#include <SDL.h>

#include <memory>
#include <vector>

#include "graphics/smooth_scale.h"
#include "platform/screen.h"

namespace saver {

class SdlScreen;

// What a video player shows inside a panel; drawn on the main thread.
class PanelPicture {
public:
    virtual void Draw(SDL_Renderer* renderer, const SDL_Rect& target) = 0;
    // The renderer is about to go: what the picture made with it goes first.
    virtual void RendererGone() = 0;
    // The panel has gone; the picture shows nowhere until it is given another.
    virtual void PanelGone() = 0;

protected:
    ~PanelPicture() = default;
};

// A black rectangle in front of the frames, with the picture of the player that
// plays into it. Its native window (for SetDisplay) is the panel itself. The form
// may keep it after the screen has gone; it then shows nowhere.
class SdlPanel : public TPanel {
public:
    explicit SdlPanel(SdlScreen& screen);
    ~SdlPanel() override;
    SdlPanel(const SdlPanel&) = delete;
    SdlPanel& operator=(const SdlPanel&) = delete;

    MediaWindow Window() const override { return const_cast<SdlPanel*>(this); }
    // Both show at the screen's next present.
    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    void SetPicture(PanelPicture* picture) { picture_ = picture; }
    PanelPicture* Picture() const { return picture_; }
    // The screen it shows on; null once the screen has gone.
    SdlScreen* Screen() const { return screen_; }

private:
    friend class SdlScreen;
    SdlScreen* screen_;
    PanelPicture* picture_ = nullptr;
};

class SdlScreen : public Screen {
public:
    // The show is width x height, whatever the window's size: it lies in the middle
    // of the window at the largest size that keeps its proportions, black around it,
    // scaled smoothly unless that size is its own. The layout follows the window's
    // size at each present and repaint.
    SdlScreen(SDL_Window* window, int width, int height);
    ~SdlScreen() override;
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    // False when the window has no renderer or texture; SDL_GetError says why.
    bool Ok() const { return texture_ != nullptr; }

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    int ColorCount() const override { return -1; }
    // The frame's part on the show goes into the texture, then to the window.
    void Present(const TBitmap& frame) override;
    // Only the given areas go into the texture and, with the panels in front of
    // them, to the window; with none (and no panel that moved) nothing is drawn.
    void Present(const TBitmap& frame, const TRect* areas, int count) override;
    std::unique_ptr<TPanel> CreatePanel() override;

    // The last frame and the panels again, for a window that was uncovered or a
    // video picture that changed.
    void Repaint();
    // The panel's picture changed: the panel again.
    void RepaintPanel(SdlPanel& panel);
    SDL_Renderer* Renderer() const { return renderer_; }
    // How often the window was drawn.
    int PaintCount() const { return paints_; }
    // Where the show lies in the window.
    TRect Place() const { return place_; }

private:
    friend class SdlPanel;

    // Whether changed rectangles can go to the window alone: the software renderer,
    // and the layout made for the window's size.
    bool Direct() const;
    // Lays the show out anew when the window's size is not the one it was made for:
    // a texture of the placed size, filled from the last frame.
    void FollowWindowSize();
    // The texture's area from a changed area of the show.
    void Refresh(const TRect& area, SDL_Rect& changed);
    // A rectangle of the show in the window.
    SDL_Rect InWindow(const TRect& r) const;
    void DrawPanel(SdlPanel& panel);
    // Sends what was drawn in updates_ to the window.
    void Update();

    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool software_ = false;
    int width_;
    int height_;
    TBitmap frame_;        // the last frame, for a new layout
    int windowWidth_ = 0;  // the window's size that the layout is for
    int windowHeight_ = 0;
    TRect place_;          // the show in the window
    bool scaled_ = false;  // place_ is not the show's own size
    SmoothScaler scaler_;
    std::vector<SDL_Rect> updates_;  // kept: a present allocates nothing
    bool panelsMoved_ = false;
    int paints_ = 0;
    std::vector<SdlPanel*> panels_;
};

// Paints a window black once and again on every expose: the other monitors of a
// full-screen run.
class BlackWindow {
public:
    explicit BlackWindow(SDL_Window* window);
    ~BlackWindow();
    BlackWindow(const BlackWindow&) = delete;
    BlackWindow& operator=(const BlackWindow&) = delete;
    void Repaint();
    SDL_Window* Window() const { return window_; }

private:
    SDL_Window* window_;
    SDL_Renderer* renderer_;
};

}  // namespace saver
