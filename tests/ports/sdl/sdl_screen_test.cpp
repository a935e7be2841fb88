// The SDL screen on SDL's dummy video driver with the software renderer: what the
// window shows after each present, read back from the renderer.
#include "ports/sdl/sdl_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/pictures.h"

namespace saver {
namespace {

// Every test gets a fresh hidden window and screen, while the video driver is started once for the
// suite. Tests present a frame, read the window back with Shown and compare it with what Pixels or
// a hand-made picture expects.
class SdlScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SDL picks its driver during initialization, so the variable has to be set before it.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    void SetUp() override {
        window = SDL_CreateWindow("screen", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        screen = std::make_unique<SdlScreen>(window, kW, kH);
        ASSERT_TRUE(screen->Ok()) << SDL_GetError();
    }
    void TearDown() override {
        // The screen draws through a renderer that belongs to the window, so it goes before the
        // window does.
        screen.reset();
        SDL_DestroyWindow(window);
    }

    // The window's pixels as 0x00RRGGBB.
    std::vector<Uint32> Shown() {
        std::vector<Uint32> pixels(kW * kH);
        EXPECT_EQ(SDL_RenderReadPixels(screen->Renderer(), nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), kW * 4), 0);
        // The format leaves the top byte unused; clearing it keeps it out of the comparisons.
        for (Uint32& p : pixels) p &= 0xFFFFFF;
        return pixels;
    }
    static std::vector<Uint32> Pixels(const TBitmap& b, int w, int h) {
        // Starts black, so what a smaller frame does not cover is expected black, and the loops
        // cut a larger frame at the window's edge.
        std::vector<Uint32> out(kW * kH, 0);
        for (int y = 0; y < std::min(h, kH); ++y)
            for (int x = 0; x < std::min(w, kW); ++x) out[y * kW + x] = b.Row32(y)[x] & kColorBits;
        return out;
    }

    static constexpr int kW = 16;
    static constexpr int kH = 12;
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlScreen> screen;
};

TEST_F(SdlScreenTest, AWholeFrameShowsWholeAndAreasShowOnlyThemselves) {
    EXPECT_EQ(Shown(), std::vector<Uint32>(kW * kH, 0)) << "starts black";
    // Paints are counted from here, so it does not matter what the screen painted while it was set
    // up.
    const int paints = screen->PaintCount();

    TBitmap frame(kW, kH);
    // Each of the 192 pixels gets a color of its own, so a shifted or mirrored picture would show.
    // The largest, 191 times 0x010203, still fits in 24 bits.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) frame.Row32(y)[x] = PixelOf(static_cast<uint32_t>(0x010203 * (x + y * kW)));
    screen->Present(frame);
    EXPECT_EQ(Shown(), Pixels(frame, kW, kH));
    EXPECT_EQ(screen->PaintCount(), paints + 1);

    screen->Present(frame, nullptr, 0);
    EXPECT_EQ(screen->PaintCount(), paints + 1) << "no area paints nothing";

    // Two places change; only the areas given reach the window, one of them partly
    // off the show.
    std::vector<Uint32> expected = Pixels(frame, kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) frame.Row32(y)[x] = PixelOf(0x00FF00);
    // Right and Bottom are exclusive: the first area is 3 by 2 pixels. The second runs from 14,9
    // to 20,21 and is cut to 2 by 3. The whole frame is green by now, so anything painted outside
    // the areas would show.
    const TRect areas[] = {Rect(2, 1, 5, 3), Rect(kW - 2, kH - 3, kW + 4, kH + 9)};
    screen->Present(frame, areas, 2);
    for (const TRect& a : areas)
        for (int y = a.Top; y < std::min(a.Bottom, kH); ++y)
            for (int x = a.Left; x < std::min(a.Right, kW); ++x) expected[y * kW + x] = 0x00FF00;
    EXPECT_EQ(Shown(), expected);
    // Two areas in one call count as one paint.
    EXPECT_EQ(screen->PaintCount(), paints + 2);

    // Begins at column 16, the first one beyond the show.
    const TRect off = Rect(kW, 0, kW + 5, kH);
    screen->Present(frame, &off, 1);
    EXPECT_EQ(screen->PaintCount(), paints + 2) << "an area off the show paints nothing";
}

TEST_F(SdlScreenTest, FramesOfOtherSizesAndFormatsDrawTheirPartOrNothing) {
    // A frame of another size is not scaled: this one lands in the top left corner, and the larger
    // one below is cropped.
    TBitmap small(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) small.Row32(y)[x] = PixelOf(0xFFFFFF);
    screen->Present(small);
    EXPECT_EQ(Shown(), Pixels(small, 5, 4));

    TBitmap large(kW + 7, kH + 3);
    for (int y = 0; y < kH + 3; ++y)
        for (int x = 0; x < kW + 7; ++x) large.Row32(y)[x] = PixelOf(0x123456);
    screen->Present(large);
    EXPECT_EQ(Shown(), Pixels(large, kW, kH));

    const int paints = screen->PaintCount();
    // The size is right but the pixel format is not 32-bit, so this frame is passed over like the
    // empty bitmap after it.
    screen->Present(TBitmap(kW, kH, PixelFormat::pf24bit));
    screen->Present(TBitmap());
    EXPECT_EQ(screen->PaintCount(), paints);
}

TEST_F(SdlScreenTest, APanelIsBlackInFrontOfTheFrameAndItsMoveShows) {
    TBitmap frame(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) frame.Row32(y)[x] = PixelOf(0xFFFFFF);
    screen->Present(frame);
    std::unique_ptr<TPanel> panel = screen->CreatePanel();
    // Left, top, width and height, unlike Rect, which takes corners: the panel covers columns 2 to
    // 5 and rows 3 to 7.
    panel->SetBounds(2, 3, 4, 5);
    panel->SetVisible(true);
    screen->Present(frame);
    std::vector<Uint32> expected(kW * kH, 0xFFFFFF);
    for (int y = 3; y < 8; ++y)
        for (int x = 2; x < 6; ++x) expected[y * kW + x] = 0;
    EXPECT_EQ(Shown(), expected);

    // An area that changes under the panel leaves the panel in front.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) frame.Row32(y)[x] = PixelOf(0x0000FF);
    // Overlaps the panel in columns 2 and 3 of rows 3 to 5; those six pixels have to stay black.
    const TRect under = Rect(0, 0, 4, 6);
    screen->Present(frame, &under, 1);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x)
            if (!(x >= 2 && y >= 3)) expected[y * kW + x] = 0xFF0000;  // red, as shown
    EXPECT_EQ(Shown(), expected);
    const int paints = screen->PaintCount();
    // Counts as a paint although the picture stays the same.
    screen->RepaintPanel(static_cast<SdlPanel&>(*panel));
    EXPECT_EQ(screen->PaintCount(), paints + 1);
    EXPECT_EQ(Shown(), expected);

    // A panel the form keeps after the screen has gone does no harm.
    screen.reset();
    panel->SetBounds(0, 0, 1, 1);
}

TEST_F(SdlScreenTest, AShowOfAnotherSizeIsScaledIntoTheMiddleWithBlackAround) {
    // A wide show in the 16 x 12 window: 16 x 6 in the middle rows, black above and below.
    constexpr int kShowW = 40;
    constexpr int kShowH = 15;
    screen.reset();  // one renderer a window
    SdlScreen wide(window, kShowW, kShowH);
    ASSERT_TRUE(wide.Ok()) << SDL_GetError();
    EXPECT_EQ(wide.Width(), kShowW);
    // The width decides the scale: 16 / 40 = 0.4, so 15 rows become 6, and (12 - 6) / 2 = 3 rows
    // stay free above.
    EXPECT_EQ(wide.Place(), Rect(0, 3, 16, 9));
    // Noise has hardly any equal neighbors, so a scaled picture that is off by a pixel would not
    // match.
    const TBitmap frame = test::Noise(kShowW, kShowH, 5);
    wide.Present(frame);
    SmoothScaler scaler;
    scaler.SetSizes(kShowW, kShowH, 16, 6);
    TBitmap small(16, 6);
    scaler.Scale(frame, Rect(0, 0, 16, 6), small.Row32(0), small.StrideBytes());
    // Reads small by reference, so a call after the next Scale expects the new picture. The 3
    // added to y is the top of Place.
    auto expected = [&] {
        std::vector<Uint32> out(kW * kH, 0);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 16; ++x) out[(y + 3) * kW + x] = small.Row32(y)[x] & kColorBits;
        return out;
    };
    std::vector<Uint32> pixels(kW * kH);
    auto shown = [&] {
        EXPECT_EQ(SDL_RenderReadPixels(wide.Renderer(), nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), kW * 4), 0);
        for (Uint32& p : pixels) p &= 0xFFFFFF;
        return pixels;
    };
    EXPECT_EQ(shown(), expected());

    // A changed area reaches the window scaled, as the whole frame scaled would.
    TBitmap changed = frame;
    for (int y = 4; y < 9; ++y)
        for (int x = 10; x < 17; ++x) changed.Row32(y)[x] = PixelOf(0x00FF00);
    // Scaled by 0.4 the area spans 4 to 6.8 across and 1.6 to 3.6 down. Its edges fall inside
    // window pixels, which have to blend changed and unchanged parts just as scaling the whole
    // frame does.
    const TRect area = Rect(10, 4, 17, 9);
    const int paints = wide.PaintCount();
    wide.Present(changed, &area, 1);
    EXPECT_EQ(wide.PaintCount(), paints + 1);
    scaler.Scale(changed, Rect(0, 0, 16, 6), small.Row32(0), small.StrideBytes());
    EXPECT_EQ(shown(), expected());

    // A window of another size takes a new layout at the next repaint.
    SDL_SetWindowSize(window, 20, 30);
    wide.Repaint();
    // The scale is now 20 / 40 = 0.5: 7.5 rows are rounded to 8, and (30 - 8) / 2 = 11 stay free
    // above.
    EXPECT_EQ(wide.Place(), Rect(0, 11, 20, 19));
}

}  // namespace
}  // namespace saver
