// The configuration dialog's window in-process: the controls meet the same contract
// as the headless ones, sit at their scaled bounds, raise the user's changes, and
// carry the dialog's logic on a real saver file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/f_config.h"
#include "runtime/std_files.h"
#include "ports/headless/headless_loop.h"
#include "ports/win32/config_dialog.h"
#include "ports/win32/config_window.h"
#include "ports/win32/win32_screen_saver_system.h"
#include "ports/win32/window_class.h"
#include "package/package_writer.h"
#include "support/config_controls_contract.h"
#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"

#include <commctrl.h>
#include <windows.h>
#undef FormatMessage

namespace saver {
namespace {

using C = ConfigControl;

// Adapts the real window to the typed contract suite, which reaches the controls through
// Controls(). Each environment makes its own window with no parent. A failed creation is recorded
// as a test failure but does not stop the constructor.
struct WindowEnv {
    WindowEnv() { EXPECT_NE(window.Create(nullptr), nullptr); }
    ConfigControls& Controls() { return window; }
    ConfigWindow window;
};

}  // namespace

namespace test {
// The anonymous namespace is closed before this line and reopened after it, because gtest needs a
// typed suite instantiated in the namespace that declares it.
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, ConfigControlsContract, ::testing::Types<WindowEnv>);
}

namespace {

// A control's rectangle in the form's client coordinates.
RECT InForm(const ConfigWindow& w, C c) {
    RECT r{};
    GetWindowRect(w.ControlWindow(c), &r);
    // A null source window means screen coordinates. The RECT is passed as two points, left/top
    // and right/bottom, so both corners move by the same call.
    MapWindowPoints(nullptr, w.Window(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST(ConfigWindow, ComponentsSitAtTheirScaledBoundsInTheDialogsFont) {
    ConfigWindow w;
    ASSERT_NE(w.Create(nullptr), nullptr);
    RECT client{};
    GetClientRect(w.Window(), &client);
    EXPECT_EQ(client.right, w.Scale(373));
    EXPECT_EQ(client.bottom, w.Scale(425));
    // A left of -1 marks a control whose place is not compared, only its size. The page control
    // and the two buttons are the rows with a place.
    const struct {
        C control;
        int left, top, width, height;  // in the form, at 96 pixels per inch
    } cases[] = {
        {C::PageControl, 4, 4, 365, 385},  {C::BtnOk, 210, 396, 75, 23},      {C::BtnCancel, 294, 396, 75, 23},
        {C::BitmapPanel, -1, -1, 313, 71}, {C::ConfigImage, -1, -1, 311, 69}, {C::Speed, -1, -1, 201, 33},
        {C::LogoNrBar, -1, -1, 35, 82},    {C::BgFull, -1, -1, 201, 17},      {C::GenCornersMonitor, -1, -1, 184, 170},
    };
    for (const auto& c : cases) {
        const RECT r = InForm(w, c.control);
        const char* name = LayoutOf(c.control).Name;
        if (c.left >= 0) {
            EXPECT_EQ(r.left, w.Scale(c.left)) << name;
            EXPECT_EQ(r.top, w.Scale(c.top)) << name;
        }
        // Width and height are expected to be scaled by themselves. The difference of two scaled
        // edges could be a pixel off through rounding.
        EXPECT_EQ(r.right - r.left, w.Scale(c.width)) << name;
        EXPECT_EQ(r.bottom - r.top, w.Scale(c.height)) << name;
    }
    // Offsets through nested panels add up: the picture 1 pixel inside its panel.
    const RECT panel = InForm(w, C::BitmapPanel);
    const RECT picture = InForm(w, C::ConfigImage);
    EXPECT_EQ(picture.left - panel.left, w.Scale(1));
    // A control inside the group box sits at the group box's place plus its own.
    const RECT group = InForm(w, C::GenGrpOptions);
    const RECT list = InForm(w, C::GenCmbSensitivity);
    EXPECT_EQ(list.left - group.left, w.Scale(100));

    LOGFONTA font{};
    const HFONT used = reinterpret_cast<HFONT>(SendMessageA(w.ControlWindow(C::BtnOk), WM_GETFONT, 0, 0));
    // A control that was never given a font answers WM_GETFONT with null, so this also shows that
    // the form's font reached the button.
    ASSERT_NE(used, nullptr);
    GetObjectA(used, sizeof font, &font);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
    // A negative height asks for the character height without the internal leading. MulDiv rounds
    // to the nearest: at 96 dots per inch this is -11, at 120 it is -13.75 and so -14.
    EXPECT_EQ(font.lfHeight, MulDiv(-11, w.Dpi(), 96));
    const HFONT boldFont = reinterpret_cast<HFONT>(SendMessageA(w.ControlWindow(C::Label2), WM_GETFONT, 0, 0));
    GetObjectA(boldFont, sizeof font, &font);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_TRUE(font.lfUnderline);

    // The two pages, Information current.
    const HWND tabs = w.ControlWindow(C::PageControl);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);
    char text[32] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(tabs, TCM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "General");
    SendMessageA(tabs, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "Information");
    // IsWindowVisible also looks at the parents, so a page of a hidden form counts as hidden. The
    // second half lets the check pass while the form itself is not shown.
    EXPECT_TRUE(IsWindowVisible(w.ControlWindow(C::OptionsTab)) || !IsWindowVisible(w.Window()));
    // This reads the page's own style bit, because IsWindowVisible would be false under a hidden
    // form whatever the page's state.
    EXPECT_EQ(GetWindowLongA(w.ControlWindow(C::GeneralTab), GWL_STYLE) & WS_VISIBLE, 0);
    EXPECT_NE(GetWindowLongA(w.ControlWindow(C::BtnOk), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
    // The button's style only draws it as the default. The form's answer to DM_GETDEFID is what
    // makes Enter press OK: the identifier in the low word, DC_HASDEFID in the high word.
    EXPECT_EQ(SendMessageA(w.Window(), DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
}

TEST(ConfigWindow, TheUsersChangesRaiseTheirEvents) {
    ConfigWindow w;
    ASSERT_NE(w.Create(nullptr), nullptr);
    test::EventLog log;
    w.SetEvents(&log);
    // TBM_SETPOS moves the thumb without telling the parent, so the lambda also sends the scroll
    // message that a dragged track bar would send. The caller picks the horizontal or vertical
    // message to suit the bar.
    auto scroll = [&](C c, int position, UINT message) {
        SendMessageA(w.ControlWindow(c), TBM_SETPOS, TRUE, position);
        SendMessageA(GetParent(w.ControlWindow(c)), message, MAKEWPARAM(TB_THUMBPOSITION, position),
                     reinterpret_cast<LPARAM>(w.ControlWindow(c)));
    };
    scroll(C::Speed, 300, WM_HSCROLL);
    scroll(C::Speed, 300, WM_HSCROLL);  // no movement, no change
    scroll(C::LogoNrBar, 3, WM_VSCROLL);
    // BM_CLICK runs the button's own click handling, which notifies the parent, so nothing has to
    // be sent by hand here.
    SendMessageA(w.ControlWindow(C::BgFull), BM_CLICK, 0, 0);
    EXPECT_TRUE(w.Checked(C::BgFull));
    const HWND list = w.ControlWindow(C::GenCmbWait);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification that a user's choice would cause
    // follows by hand.
    SendMessageA(list, CB_SETCURSEL, 1, 0);
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(ConfigControlId(C::GenCmbWait), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    SetWindowTextA(w.ControlWindow(C::GenEdtWait), "7");
    // The comparison covers order and number: the second scroll to 300 must leave no second Speed
    // entry.
    EXPECT_EQ(log.events, (std::vector<C>{C::Speed, C::LogoNrBar, C::BgFull, C::GenCmbWait, C::GenEdtWait}));
    EXPECT_EQ(w.Position(C::Speed), 300);

    // The program's own writes raise nothing but a check box's click.
    log.events.clear();
    w.SetCaption(C::GenEdtWait, "9");
    w.SetPosition(C::GenUpdWait, 4);
    // Moving the up-down control rewrites the edit beside it, so the 9 becomes 4. That indirect
    // write has to stay silent too.
    EXPECT_EQ(w.Caption(C::GenEdtWait), "4");
    w.SetPosition(C::StepH, 5);
    EXPECT_TRUE(log.events.empty());
}

TEST(ConfigWindow, OkCancelAndTheCloseBoxReachTheirHandlers) {
    ConfigWindow w;
    ASSERT_NE(w.Create(nullptr), nullptr);
    int ok = 0;
    int cancel = 0;
    w.SetHandlers({[&] { ++ok; }, [&] { ++cancel; }, nullptr});
    SendMessageA(w.ControlWindow(C::BtnOk), BM_CLICK, 0, 0);
    SendMessageA(w.ControlWindow(C::BtnCancel), BM_CLICK, 0, 0);
    SendMessageA(w.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(ok, 1);
    // One call comes from the Cancel button and one from WM_CLOSE, which counts as a cancel.
    EXPECT_EQ(cancel, 2);
    EXPECT_TRUE(IsWindow(w.Window()));  // the handlers decide
    w.Destroy();
    EXPECT_EQ(w.Window(), nullptr);
}

TEST(ConfigDialog, ShowsThePackageOnTheRealControls) {
    test::TempDir dir;
    PackageWriter p(std::vector<uint8_t>{'M', 'Z'});
    p.AddBlob("ConfigPointer", "ConfigSize", test::EncodeJpeg(test::PhotoPattern(200, 50)));
    p.Set("NumberOfLogos", 2);
    p.Set("BgEnabled", true);
    p.Set("ImageScr", true);
    p.Set("AudioEnabled", true);
    // The two logos differ only in Option8Logo, 300 and 301. The Speed bar shows that value, so
    // its position later tells which logo is selected.
    for (int n = 0; n < 2; ++n) {
        const std::string k = std::to_string(n);
        p.Set("NumberLogo" + k, 1);
        p.Set("EffectLogo" + k, 2);
        p.Set("Option8Logo" + k, 300 + n);
        p.Set("Option3Logo" + k, 4);
        p.Set("Option4Logo" + k, 5);
    }
    // Windows controls can take an ampersand for a shortcut mark. The caption read back below must
    // still hold it once, as written here.
    p.Set("Text1", "First & only");
    const std::string path = dir.File("Win Test.scr");
    p.WriteFile(path);

    HeadlessLoop loop;  // records what goes to the error box
    ConfigDialog dialog(path, loop);
    ASSERT_NE(dialog.Create(nullptr), nullptr);
    EXPECT_TRUE(loop.ErrorsShown().empty());
    ConfigWindow& w = dialog.Window();
    // The title is the file's name without folder and extension, so "Win Test.scr" gives "Win
    // Test". The window's own text is then read as well, past the Caption method.
    EXPECT_EQ(w.Caption(C::ConfigForm), "Win Test");
    char title[64] = {};
    GetWindowTextA(w.Window(), title, sizeof title);
    EXPECT_STREQ(title, "Win Test");
    EXPECT_EQ(w.Caption(C::ScrTypeLabel), "ScreenSaver Type: BackGround + Logos");
    EXPECT_EQ(w.Caption(C::Label2), "First & only");
    EXPECT_TRUE(w.Visible(C::LogoPanel));
    EXPECT_TRUE(w.Visible(C::StepH));
    EXPECT_FALSE(w.Visible(C::StepV));
    EXPECT_EQ(w.Caption(C::Label6), "  Step");
    EXPECT_EQ(w.Position(C::Speed), 300);
    // Bar positions count from zero, so two logos give a maximum of 1, while the label under the
    // selector counts from one.
    EXPECT_EQ(w.Max(C::LogoNrBar), 1);
    EXPECT_TRUE(w.Visible(C::GenChkMute));
    // The width of 200 is that of the encoded test picture, so the JPEG was read from the package
    // and decoded.
    EXPECT_EQ(dialog.Form()->ConfigImage.Picture.Bitmap.Width(), 200);

    // The user picks the second logo: its values on the bars, "2" under the selector.
    const HWND bar = w.ControlWindow(C::LogoNrBar);
    SendMessageA(bar, TBM_SETPOS, TRUE, 1);
    SendMessageA(GetParent(bar), WM_VSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 1), reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(w.Caption(C::LabelLogoNo), "2");
    EXPECT_EQ(w.Position(C::Speed), 301);
    // Cancel stores nothing and ends the window.
    SendMessageA(w.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(w.Window(), nullptr);
    EXPECT_FALSE(dialog.Accepted());
}

TEST(ConfigDialog, AShowStepErrorGoesToTheReportAndTheDialogStillOpens) {
    test::TempDir dir;
    PackageWriter p(std::vector<uint8_t>{'M', 'Z'});
    p.Set("TextUnderBitmap", "never read");
    const std::string path = dir.File("Broken.scr");
    p.WriteFile(path);
    HeadlessLoop loop;  // records what goes to the error box
    ConfigDialog dialog(path, loop);
    ASSERT_NE(dialog.Create(nullptr), nullptr);
    // Exactly one error is expected, and Create has still returned a window. The title is filled
    // in, while Label1 keeps its own name as its text.
    EXPECT_EQ(loop.ErrorsShown(), std::vector<std::string>{"'' is not a valid integer value"});
    EXPECT_EQ(dialog.Window().Caption(C::ConfigForm), "Broken");
    EXPECT_EQ(dialog.Window().Caption(C::Label1), "Label1");
}

int agentMessages = 0;

// Counts WM_USER and passes every message on to the default procedure. It runs on the test's own
// thread, which created the window.
LRESULT CALLBACK AgentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) ++agentMessages;
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(Win32ScreenSaverSystem, TakesTheAgentOnlyFromTheSystemFolderOrByItsWindow) {
    // Proves the premise of the check below: a plain load by this name does find a DLL. It is
    // released again first, so the agent's absence cannot be put down to a missing file.
    const HMODULE beside = LoadLibraryA("Sage.DLL");
    ASSERT_NE(beside, nullptr) << "the stand-in beside the tests is on the search path";
    FreeLibrary(beside);
    Win32ScreenSaverSystem system;
    EXPECT_TRUE(system.IsWindowsNT());  // as Wine reports itself
    EXPECT_FALSE(system.SystemAgentPresent());

    ASSERT_TRUE(RegisterWindowClass({"ScrHots", &AgentProcedure}));
    // The window is made without WS_VISIBLE, so finding it must not depend on its being visible.
    const HWND shown =
        CreateWindowExA(0, "ScrHots", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(system.SystemAgentPresent());
    system.SettingsChanged();
    // The test runs no message loop, so the count can be 1 right after the call only if the
    // message was sent, not posted.
    EXPECT_EQ(agentMessages, 1);
    DestroyWindow(shown);
    // The answer follows the window's life: it must not be remembered from the earlier call.
    EXPECT_FALSE(system.SystemAgentPresent());
    system.SettingsChanged();
    EXPECT_EQ(agentMessages, 1);
}

}  // namespace
}  // namespace saver
