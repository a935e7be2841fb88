// The Windows pieces that need a display: presentation, the preview child, the
// saver window's input rules, and the named mutex.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "config/f_preview.h"
#include "ports/win32/preview_window.h"
#include "ports/win32/saver_window.h"
#include "ports/win32/win32_mutex.h"
#include "ports/win32/win32_screen.h"
#include "message_pump.h"
#include "ports/win32/window_class.h"

namespace saver {
namespace {

using e2e::Pump;
using e2e::QuitWithin;

// The client area's pixels as 0x00RRGGBB, read back through a DIB section.
std::vector<uint32_t> ReadClient(HWND window, int w, int h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, w, h, dc, 0, 0, SRCCOPY);
    GdiFlush();
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + w * h);
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(window, dc);
    return pixels;
}

// A plain top-level window of an own-DC class, white.
HWND MakeWindow(int x, int y, int w, int h) {
    RegisterWindowClass(
        {"SaverTestWindow", DefWindowProcA, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), nullptr, CS_OWNDC});
    HWND window = CreateWindowExA(0, "SaverTestWindow", "test", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    UpdateWindow(window);
    Pump([] { return false; }, 300);
    return window;
}

TEST(Win32NamedMutex, ExistsWhileAnyHandleIsKeptAndOpensWithoutAccessRights) {
    const std::string name = "MivaneTest" + std::to_string(GetCurrentProcessId());
    Win32NamedMutex saver, second, third;
    EXPECT_FALSE(second.Exists(name));
    saver.Create(name);
    EXPECT_TRUE(second.Exists(name));
    saver.Release();
    // The second run's handle keeps the name alive.
    EXPECT_TRUE(third.Exists(name));
    second.Release();
    third.Release();
    EXPECT_FALSE(third.Exists(name));
}

TEST(Win32Screen, PresentsTopDownRowsInOneTransferClippedToTheClientArea) {
    HWND window = MakeWindow(40, 40, 64, 48);
    ASSERT_TRUE(window);
    {
        Win32Screen screen(window);
        EXPECT_EQ(screen.Width(), 64);
        EXPECT_EQ(screen.Height(), 48);
        EXPECT_EQ(screen.ColorCount(), -1);  // a true-colour display
        TBitmap frame(80, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x)
                frame.Row32(y)[x] = static_cast<Pixel>((x * 3) | (y * 5) << 8 | ((x ^ y) & 0xFF) << 16);
        screen.Present(frame);
        screen.Present(TBitmap(64, 48, PixelFormat::pf24bit));  // not drawn
        const std::vector<uint32_t> shown = ReadClient(window, 64, 48);
        int wrong = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint32_t want = y < 40 ? frame.Row32(y)[x] : 0xFFFFFFu;
                if (shown[static_cast<size_t>(y * 64 + x)] != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
    DestroyWindow(window);
}

// Only the given rectangles change; the screen repaints any part from the frame
// presented last, black beyond it.
TEST(Win32Screen, PresentsOnlyTheAreasAndRepaintsFromTheLastFrame) {
    HWND window = MakeWindow(40, 40, 64, 48);
    ASSERT_TRUE(window);
    {
        Win32Screen screen(window);
        TBitmap frame(64, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 64; ++x) frame.Row32(y)[x] = static_cast<Pixel>((x * 3) | (y * 5) << 8 | 0x400000);
        const TRect areas[] = {Rect(2, 3, 10, 9), Rect(30, 20, 64, 40), Rect(60, 0, 90, 2)};
        EXPECT_FALSE(screen.HasFrame());
        screen.Present(frame, areas, 3);
        EXPECT_TRUE(screen.HasFrame());
        const auto inside = [&](int x, int y) {
            for (const TRect& r : areas)
                if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) return true;
            return false;
        };
        std::vector<uint32_t> shown = ReadClient(window, 64, 48);
        int wrong = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint32_t want = y < 40 && inside(x, y) ? frame.Row32(y)[x] : 0xFFFFFFu;
                if (shown[static_cast<size_t>(y * 64 + x)] != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0);

        HDC dc = GetDC(window);
        EXPECT_TRUE(screen.Repaint(dc, RECT{0, 0, 64, 48}));
        ReleaseDC(window, dc);
        shown = ReadClient(window, 64, 48);
        wrong = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                if (shown[static_cast<size_t>(y * 64 + x)] != (y < 40 ? frame.Row32(y)[x] : 0u)) ++wrong;
        EXPECT_EQ(wrong, 0);
        screen.ForgetFrame();
        EXPECT_FALSE(screen.HasFrame());
    }
    DestroyWindow(window);
}

TEST(PreviewWindow, FillsTheHostsClientAreaPaintsTheFormFollowsTheSizeAndEndsWithTheHost) {
    HWND host = MakeWindow(100, 100, 152, 112);
    ASSERT_TRUE(host);
    TPreviewForm form;
    PreviewWindow preview(form);
    ASSERT_TRUE(preview.Show(host));
    HWND child = preview.Handle();
    EXPECT_EQ(GetParent(child), host);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_FALSE(style & (WS_BORDER | WS_CAPTION | WS_THICKFRAME));
    RECT r{};
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(r.right - r.left, 152);
    EXPECT_EQ(r.bottom - r.top, 112);

    Pump([] { return false; }, 300);
    TBitmap expected(152, 112);
    form.Paint(expected, GetSysColor(COLOR_BACKGROUND));
    const std::vector<uint32_t> shown = ReadClient(child, 152, 112);
    int wrong = 0;
    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 152; ++x)
            if (shown[static_cast<size_t>(y * 152 + x)] != expected.Row32(y)[x]) ++wrong;
    EXPECT_EQ(wrong, 0);

    // The host grows: the child follows.
    SetWindowPos(host, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(Pump(
        [&] {
            RECT c{};
            GetClientRect(child, &c);
            return c.right == 200 && c.bottom == 150;
        },
        5000));

    // The host goes: the run is asked to end.
    DestroyWindow(host);
    EXPECT_TRUE(QuitWithin(5000));
    EXPECT_FALSE(IsWindow(child));
    preview.Destroy();
}

// A saver form that records its events and shows one colour.
class RecordingForm : public SaverFormHost {
public:
    void FormShow(Screen& screen) override {
        events.push_back("show " + std::to_string(screen.Width()) + "x" + std::to_string(screen.Height()));
        // As the composition leaves a show that failed: stopped at the failing step.
        if (stopEarly) return;
        if (withPanel) {
            panel = screen.CreatePanel();
            EXPECT_FALSE(IsWindowVisible(static_cast<HWND>(panel->Window())));
            panel->SetBounds(10, 8, 20, 16);
            panel->SetVisible(true);
        }
        // Kept: the window repaints from the frame presented last.
        frame.SetSize(screen.Width(), screen.Height());
        for (int y = 0; y < frame.Height(); ++y) std::fill_n(frame.Row32(y), frame.Width(), 0x00336699u);
        screen.Present(frame);
        // Then a patch at (100, 50) alone, as a frame presents what changed.
        for (int y = 50; y < 70; ++y) std::fill_n(frame.Row32(y) + 100, 30, 0x00CC2211u);
        const TRect patch = Rect(100, 50, 130, 70);
        screen.Present(frame, &patch, 1);
    }
    void FormDestroy() override { events.push_back("destroy"); }

    std::vector<std::string> events;
    TBitmap frame;
    bool stopEarly = false;
    bool withPanel = false;
    std::unique_ptr<TPanel> panel;
};

class SaverWindowTest : public ::testing::Test {
protected:
    void Open(int threshold = 200) {
        // Any earlier end of a run must not count for this one.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        window = std::make_unique<SaverWindow>(form, threshold);
        ASSERT_TRUE(window->Show("Aqua"));
        Pump([] { return false; }, 200);
    }
    bool Running() {
        BOOL running = FALSE;
        SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
        return running != FALSE;
    }
    void TearDown() override {
        if (window) window->Destroy();
    }

    RecordingForm form;
    std::unique_ptr<SaverWindow> window;
};

TEST_F(SaverWindowTest, CoversThePrimaryScreenTopmostAndBorderless) {
    Open();
    HWND w = window->Handle();
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    RECT r{};
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, sw);
    EXPECT_EQ(r.bottom, sh);
    EXPECT_TRUE(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
    const LONG style = GetWindowLongA(w, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_BORDER | WS_CAPTION | WS_THICKFRAME));
    EXPECT_TRUE(IsWindowVisible(w));
    EXPECT_EQ(form.events, std::vector<std::string>{"show " + std::to_string(sw) + "x" + std::to_string(sh)});
    EXPECT_EQ(ReadClient(w, 4, 4)[0], 0x336699u);
    EXPECT_TRUE(Running());
    window->Destroy();
    EXPECT_EQ(form.events.back(), "destroy");
    EXPECT_FALSE(Running());
}

TEST_F(SaverWindowTest, InputEndsTheRun) {
    const struct {
        const char* what;
        UINT message;
        WPARAM wParam;
    } cases[] = {
        {"key", WM_KEYDOWN, 'A'},
        {"system key", WM_SYSKEYDOWN, VK_MENU},
        {"left button", WM_LBUTTONDOWN, 0},
        {"right button", WM_RBUTTONDOWN, 0},
        {"middle button", WM_MBUTTONDOWN, 0},
        {"lost activation", WM_ACTIVATEAPP, FALSE},
        {"close", WM_CLOSE, 0},
    };
    for (const auto& c : cases) {
        form.events.clear();
        Open();
        PostMessageA(window->Handle(), c.message, c.wParam, 0);
        EXPECT_TRUE(QuitWithin(3000)) << c.what;
        // The form lets go of its sound and video with the input already.
        EXPECT_EQ(form.events.back(), "destroy") << c.what;
        // The window stays until it is destroyed or the process ends: hidden, under
        // Wine it would wait for a window manager.
        EXPECT_TRUE(IsWindowVisible(window->Handle())) << c.what;
        EXPECT_FALSE(Running()) << c.what;
        window->Destroy();
        EXPECT_EQ(form.events.size(), 2u) << c.what;
    }
}

TEST_F(SaverWindowTest, TheSystemsSaverCommandAndMovesThatDidNotHappenDoNot) {
    Open();
    HWND w = window->Handle();
    EXPECT_EQ(SendMessageA(w, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 0);
    // A move reported at a place far away while the pointer stays where it was.
    PostMessageA(w, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    PostMessageA(w, WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_FALSE(QuitWithin(500));
    EXPECT_TRUE(IsWindowVisible(w));
}

TEST_F(SaverWindowTest, PointerMovementCountsBeyondTheThresholdFromWhereItWas) {
    const struct {
        int threshold, dx, dy;
        bool ends;
    } cases[] = {
        {200, 1, 0, false}, {200, 200, 0, false}, {200, 0, -201, true}, {0, 1, 0, true}, {100000, 300, 300, false},
    };
    for (const auto& c : cases) {
        SetCursorPos(400, 300);
        Pump([] { return false; }, 200);
        Open(c.threshold);
        SetCursorPos(400 + c.dx, 300 + c.dy);
        PostMessageA(window->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(400 + c.dx, 300 + c.dy));
        EXPECT_EQ(QuitWithin(c.ends ? 3000 : 500), c.ends) << c.threshold << " " << c.dx << "," << c.dy;
        window->Destroy();
    }
}

TEST_F(SaverWindowTest, APanelStandsInFrontOfTheFramesBlack) {
    form.withPanel = true;
    Open();
    HWND panel = static_cast<HWND>(form.panel->Window());
    EXPECT_EQ(GetParent(panel), window->Handle());
    EXPECT_TRUE(IsWindowVisible(panel));
    RECT r{};
    GetWindowRect(panel, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 8);
    EXPECT_EQ(r.right - r.left, 20);
    EXPECT_EQ(r.bottom - r.top, 16);
    const std::vector<uint32_t> shown = ReadClient(window->Handle(), 40, 30);
    EXPECT_EQ(shown[static_cast<size_t>(12 * 40 + 20)], 0u);       // inside the panel
    EXPECT_EQ(shown[static_cast<size_t>(2 * 40 + 2)], 0x336699u);  // the frame around it
    EXPECT_EQ(shown[static_cast<size_t>(26 * 40 + 35)], 0x336699u);
    form.panel->SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(panel));
    form.panel.reset();
    EXPECT_FALSE(IsWindow(panel));
}

// Another window over the saver's, then gone: the uncovered part is drawn again from
// the last frame, although no frame was presented since.
TEST_F(SaverWindowTest, AnUncoveredPartIsDrawnAgainFromTheLastFrame) {
    Open();
    HWND w = window->Handle();
    const auto wrongPixels = [&] {
        const std::vector<uint32_t> shown = ReadClient(w, 200, 120);
        int wrong = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x)
                if (shown[static_cast<size_t>(y * 200 + x)] != form.frame.Row32(y)[x]) ++wrong;
        return wrong;
    };
    EXPECT_EQ(wrongPixels(), 0);
    HWND cover = MakeWindow(20, 10, 150, 90);  // white
    SetWindowPos(cover, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Pump([] { return false; }, 200);
    DestroyWindow(cover);
    Pump([] { return false; }, 300);
    EXPECT_EQ(wrongPixels(), 0);
    // The whole client area asked for again, its background erased first.
    InvalidateRect(w, nullptr, TRUE);
    UpdateWindow(w);
    EXPECT_EQ(wrongPixels(), 0);
}

TEST_F(SaverWindowTest, AShowThatStopsEarlyLeavesTheWindowUpAndBlack) {
    form.stopEarly = true;
    Open();
    EXPECT_EQ(form.events, std::vector<std::string>{"show " + std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" +
                                                    std::to_string(GetSystemMetrics(SM_CYSCREEN))});
    EXPECT_TRUE(IsWindowVisible(window->Handle()));
    EXPECT_EQ(ReadClient(window->Handle(), 4, 4)[0], 0u);  // black
    EXPECT_FALSE(QuitWithin(300));
}

}  // namespace
}  // namespace saver
