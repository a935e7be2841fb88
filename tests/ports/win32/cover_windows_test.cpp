// The saver window's covers over the other monitors, with a monitor list that the
// test sets: a one-monitor session cannot change its monitors while a run goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <windows.h>

#include "ports/win32/cover_windows.h"
#include "ports/win32/saver_window.h"
#include "message_pump.h"

namespace saver {

// gtest finds this printer by argument-dependent lookup, which does not look into the anonymous
// namespace, so it stands outside it. Without it a failed comparison would not show the edges in
// this form.
static std::ostream& operator<<(std::ostream& out, const TRect& r) {
    return out << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}

namespace {

using e2e::Pump;
using e2e::QuitWithin;

// The class name separates covers from the form's window and any other window of the thread.
// Returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectCover(HWND window, LPARAM data) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) == "SaverCoverWindow") reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

// This thread's cover windows, visible or not.
std::vector<HWND> Covers() {
    std::vector<HWND> covers;
    // This lists the thread's top-level windows only, so it relies on the covers being created on
    // the test's thread.
    EnumThreadWindows(GetCurrentThreadId(), &CollectCover, reinterpret_cast<LPARAM>(&covers));
    return covers;
}

std::vector<TRect> VisibleCoverRects() {
    std::vector<TRect> rects;
    for (HWND w : Covers()) {
        if (!IsWindowVisible(w)) continue;
        RECT r{};
        GetWindowRect(w, &r);
        rects.push_back(Rect(r.left, r.top, r.right, r.bottom));
    }
    // The enumeration's order is not one to rely on, so the rectangles are sorted by left edge,
    // then by top. Expected lists must be written in that order.
    std::sort(rects.begin(), rects.end(),
              [](const TRect& a, const TRect& b) { return a.Left != b.Left ? a.Left < b.Left : a.Top < b.Top; });
    return rects;
}

// Records what the window tells its form: the screen size at the show, as in "1024x768", and
// whether the form was destroyed. Nothing here clears the flag, so a test that opens several runs
// resets it.
class Form : public SaverFormHost {
public:
    void FormShow(Screen& screen) override {
        shown = std::to_string(screen.Width()) + "x" + std::to_string(screen.Height());
    }
    void FormDestroy() override { destroyed = true; }
    std::string shown;
    bool destroyed = false;
};

// The window asks for its monitors through a function that returns the monitors member. A test
// changes that list and then sends WM_DISPLAYCHANGE to play a change of displays.
class CoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        width = GetSystemMetrics(SM_CXSCREEN);
        height = GetSystemMetrics(SM_CYSCREEN);
        // The primary has the real screen's size, and the second monitor, 640 by 480, is made up
        // and adjoins its right edge.
        primary = {Rect(0, 0, width, height), true};
        right = {Rect(width, 0, width + 640, 480), false};
        monitors = {primary, right};
    }
    void Open(int threshold = 200) {
        MSG msg;
        // Empties the queue of what an earlier run left, a WM_QUIT included, which would otherwise
        // look like the end of the new run.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        window = std::make_unique<SaverWindow>(form, threshold, [this] { return monitors; });
        // A failed assertion here leaves Open only, not the test that called it.
        ASSERT_TRUE(window->Show("Aqua"));
        Pump([] { return false; }, 200);
    }
    void TearDown() override {
        // The pointer is null where a test gave the object up. Tests that already called Destroy
        // reach it a second time here, so a repeated call must do no harm.
        if (window) window->Destroy();
        EXPECT_TRUE(Covers().empty());
    }
    HWND OnlyCover() {
        const std::vector<HWND> covers = Covers();
        // Null stands for no cover and for more than one, so a caller's check of the handle also
        // checks the count.
        return covers.size() == 1 ? covers[0] : nullptr;
    }

    int width = 0, height = 0;
    MonitorArea primary, right;
    std::vector<MonitorArea> monitors;
    Form form;
    // Declared last and so destroyed first, while the form and the monitor list that it uses still
    // exist.
    std::unique_ptr<SaverWindow> window;
};

TEST(SystemMonitors, TheSessionsOneMonitorIsThePrimaryScreen) {
    const std::vector<MonitorArea> monitors = SystemMonitors();
    // Holds only in a session with a single monitor, which these tests expect.
    ASSERT_EQ(monitors.size(), 1u);
    EXPECT_TRUE(monitors[0].Primary);
    EXPECT_EQ(monitors[0].Bounds, Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
}

TEST_F(CoverTest, ASecondMonitorGetsABlackBorderlessTopmostCoverAndTheFormKeepsThePrimary) {
    Open();
    EXPECT_EQ(form.shown, std::to_string(width) + "x" + std::to_string(height));
    RECT r{};
    GetWindowRect(window->Handle(), &r);
    EXPECT_EQ(Rect(r.left, r.top, r.right, r.bottom), primary.Bounds);
    EXPECT_EQ(VisibleCoverRects(), std::vector<TRect>{right.Bounds});
    HWND cover = OnlyCover();
    ASSERT_TRUE(cover);
    EXPECT_TRUE(GetWindowLongA(cover, GWL_EXSTYLE) & WS_EX_TOPMOST);
    const LONG style = GetWindowLongA(cover, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_BORDER | WS_CAPTION | WS_THICKFRAME));
    EXPECT_EQ(static_cast<uintptr_t>(GetClassLongPtrA(cover, GCLP_HBRBACKGROUND)),
              reinterpret_cast<uintptr_t>(GetStockObject(BLACK_BRUSH)));
    // The form keeps the activation, and the pointer stays hidden over the cover.
    EXPECT_EQ(GetActiveWindow(), window->Handle());
    // A visible pointer is set first, so the null found afterwards must come from the cover's
    // answer to WM_SETCURSOR.
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(SendMessageA(cover, WM_SETCURSOR, reinterpret_cast<WPARAM>(cover), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    EXPECT_EQ(GetCursor(), nullptr);
}

TEST_F(CoverTest, InputOverACoverEndsTheRunAndTheCoverGoesWithTheWindow) {
    // What ends a run over the form's window, posted to the cover instead.
    const UINT messages[] = {WM_KEYDOWN,     WM_SYSKEYDOWN,  WM_LBUTTONDOWN, WM_RBUTTONDOWN,
                             WM_MBUTTONDOWN, WM_XBUTTONDOWN, WM_CLOSE};
    for (const UINT message : messages) {
        // The form is shared by all rounds of the loop, so the flag from the last round has to be
        // cleared.
        form.destroyed = false;
        Open();
        HWND cover = OnlyCover();
        ASSERT_TRUE(cover) << message;
        PostMessageA(cover, message, message == WM_KEYDOWN ? 'A' : 0, 0);
        EXPECT_TRUE(QuitWithin(3000)) << message;
        EXPECT_TRUE(form.destroyed) << message;
        // Not hidden: under Wine that waits for a window manager.
        EXPECT_TRUE(IsWindowVisible(cover)) << message;
        window->Destroy();
        // The covers outlive the end of the run and go only with Destroy.
        EXPECT_FALSE(IsWindow(cover)) << message;
    }
}

TEST_F(CoverTest, MovementOverACoverCountsFromWhereThePointerWas) {
    const struct {
        int dx;
        bool ends;
    } cases[] = {{150, false}, {250, true}};
    for (const auto& c : cases) {
        // The pointer is put in place and its messages are pumped before the window opens, so the
        // movement is measured from 400. With a threshold of 200, a step of 150 goes on and one of
        // 250 ends the run.
        SetCursorPos(400, 300);
        Pump([] { return false; }, 200);
        Open(200);
        SetCursorPos(400 + c.dx, 300);
        // The 5,5 in the message has nothing to do with the pointer's real place. The expected
        // results follow the distance moved on the screen, the same for both cases' messages.
        PostMessageA(OnlyCover(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        // A run that should go on uses up its whole wait, so that wait is short. The longer one is
        // only an upper limit.
        EXPECT_EQ(QuitWithin(c.ends ? 3000 : 500), c.ends) << c.dx;
        window->Destroy();
    }
}

TEST_F(CoverTest, ActivatingACoverIsNoLossOfActivationAndOtherInputEndsNothing) {
    Open();
    HWND cover = OnlyCover();
    ASSERT_TRUE(cover);
    SetActiveWindow(cover);
    // Nor do the input messages that end no run over the form's window.
    PostMessageA(cover, WM_KEYUP, 'A', 0);
    PostMessageA(cover, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_FALSE(QuitWithin(500));
    EXPECT_TRUE(IsWindowVisible(window->Handle()));
    EXPECT_TRUE(IsWindowVisible(cover));
    // Another program's thread taking it still ends the run.
    PostMessageA(window->Handle(), WM_ACTIVATEAPP, FALSE, static_cast<LPARAM>(GetCurrentThreadId() + 4));
    // The thread named in the message is this one's number plus 4, so it is not the thread that
    // owns the covers.
    EXPECT_TRUE(QuitWithin(3000));
}

TEST_F(CoverTest, ADisplayChangeCoversTheMonitorsAgainAndAChangedPrimaryEndsTheRun) {
    Open();
    HWND kept = OnlyCover();
    ASSERT_TRUE(kept);
    const MonitorArea left{Rect(-800, 100, 0, 700), false};
    monitors = {left, primary, right};
    // Sent, not posted, so the covers are already rearranged when the call returns.
    SendMessageA(window->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(width, height));
    EXPECT_EQ(VisibleCoverRects(), (std::vector<TRect>{left.Bounds, right.Bounds}));
    EXPECT_TRUE(IsWindow(kept));  // the right monitor's cover stays as it was

    monitors = {primary, {Rect(width, -200, width + 640, 280), false}};
    SendMessageA(window->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(width, height));
    EXPECT_EQ(VisibleCoverRects(), std::vector<TRect>{Rect(width, -200, width + 640, 280)});
    // The monitor kept its size but moved up by 200, and its old cover is replaced, not moved.
    EXPECT_FALSE(IsWindow(kept));

    monitors = {primary};
    SendMessageA(window->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(width, height));
    EXPECT_TRUE(Covers().empty());
    // Losing every other monitor is no reason to end: the primary's bounds are unchanged.
    EXPECT_FALSE(QuitWithin(300));
    EXPECT_FALSE(form.destroyed);

    // The primary itself changed: the run ends as on input.
    monitors = {{Rect(0, 0, width / 2, height / 2), true}, right};
    SendMessageA(window->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(width / 2, height / 2));
    EXPECT_TRUE(QuitWithin(3000));
    EXPECT_TRUE(form.destroyed);
}

TEST_F(CoverTest, TheRunsEndLeavesTheWindowsOnTheScreenForTheProcessToTake) {
    Open();
    // The handles are kept apart because the window object is released further down while its
    // windows live on.
    const HWND formWindow = window->Handle();
    const HWND cover = OnlyCover();
    ASSERT_TRUE(cover);
    window->LeaveToProcessEnd();
    EXPECT_TRUE(QuitWithin(3000));  // as a close does
    EXPECT_TRUE(form.destroyed);
    // Starts as TRUE, so a query that fails cannot pass for a cleared flag.
    BOOL running = TRUE;
    SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
    EXPECT_FALSE(running);
    EXPECT_TRUE(IsWindowVisible(formWindow));
    EXPECT_TRUE(IsWindowVisible(cover));
    // With the object gone, input still reaching the windows ends nothing more.
    form.destroyed = false;
    // Releasing the object leaves both windows standing. The messages sent next run their window
    // procedures at once, which must then work without the object.
    window.reset();
    SendMessageA(formWindow, WM_KEYDOWN, 'A', 0);
    SendMessageA(cover, WM_LBUTTONDOWN, 0, 0);
    EXPECT_FALSE(QuitWithin(300));
    EXPECT_FALSE(form.destroyed);
    // This process goes on: the test takes them away itself.
    DestroyWindow(formWindow);
    // Only the form's window was destroyed by hand, and the cover has to go with it. TearDown
    // checks again that none is left.
    EXPECT_FALSE(IsWindow(cover));
}

}  // namespace
}  // namespace saver
