/*
 * Builds the configuration dialog out of native controls from a layout table and gives the form's
 * logic access to them by control id. Create makes the fonts and the form, then MakeControl once
 * for each further id. Notifications climb from a control through its panel to HandleForm, which
 * finds the id with ControlOf and calls Raise or one of the handlers. Two pieces of state keep the
 * program's own changes apart from the user's: writing_, up while text is set, and each control's
 * last known position. Handles are dropped when the form is destroyed, after which the accessors
 * return plain defaults.
 */
#include "ports/win32/config_window.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "graphics/raster.h"
#include "base/unicode.h"
#include "ports/win32/win32_screen.h"
#include "ports/win32/win32_text.h"
#include "ports/win32/window_class.h"
#include "ports/win32/window_procedure.h"

namespace saver {

namespace {

using C = ConfigControl;
using K = ControlKind;
using namespace layout_flags;

const char* const kFormClass = "SaverConfigForm";
const char* const kPanelClass = "SaverConfigPanel";
const char* const kPictureClass = "SaverConfigPicture";
constexpr int kIdBase = 1000;

bool IsContainer(K kind) {
    // These kinds can be the parent window of other controls. The form is among them, so the climb
    // through parents in MakeControl ends there at the latest.
    return kind == K::Form || kind == K::TabSheet || kind == K::Panel || kind == K::PageControl;
}

std::string TextOf(HWND window) {
    // The length leaves out the terminating null, which GetWindowTextA writes as well: a text of 5
    // characters gets 6 bytes and is then cut back to 5.
    const int n = GetWindowTextLengthA(window);
    std::string text(static_cast<size_t>(n) + 1, '\0');
    GetWindowTextA(window, &text[0], n + 1);
    text.resize(static_cast<size_t>(n));
    return text;
}

// The form's colours on a static or check box that sits on a panel.
LRESULT FaceColours(WPARAM wParam) {
    const HDC dc = reinterpret_cast<HDC>(wParam);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // A system brush belongs to Windows, so nobody has to delete it although a new message asks
    // for it at each repaint.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace

int ConfigControlId(C id) {
    // With the standard ids, IsDialogMessage turns Enter and Esc into the commands of these two
    // buttons. The other ids start at 1000, well clear of IDOK and IDCANCEL, which are 1 and 2.
    if (id == C::BtnOk) return IDOK;
    if (id == C::BtnCancel) return IDCANCEL;
    return kIdBase + static_cast<int>(id);
}

ConfigWindow::ConfigWindow() = default;

ConfigWindow::~ConfigWindow() {
    // The windows go before the fonts: WM_SETFONT gives a control the handle but not its
    // ownership, so a living control would draw with a deleted font.
    Destroy();
    for (HFONT f : {normal_, bold_, boldUnderlined_})
        if (f) DeleteObject(f);
}

void ConfigWindow::Destroy() {
    // The form's children go with it, and OnMessage already clears the handles on WM_NCDESTROY.
    // Clearing them again below covers a form that was gone before, so a repeated call does
    // nothing.
    if (form_ && IsWindow(form_)) DestroyWindow(form_);
    form_ = nullptr;
    for (Control& c : controls_) c.window = nullptr;
}

HWND ConfigWindow::Create(HWND owner) {
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    const HBRUSH face = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    // The form is a wide window: its caption, the saver's name, may lie outside the
    // code page.
    RegisterWindowClass({kFormClass, &ObjectWindowProcedure<ConfigWindow>, face, arrow, 0,
                         LoadIconA(GetModuleHandleA(nullptr), "MAINICON"), true});
    RegisterWindowClass({kPanelClass, &PanelProcedure, face, arrow});
    RegisterWindowClass({kPictureClass, &PictureProcedure, nullptr, arrow});
    const HDC screen = GetDC(nullptr);
    dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (dpi_ <= 0) dpi_ = 96;

    // The dialog's font: 8 points, so its height follows the pixels per inch.
    LOGFONTA font{};
    font.lfHeight = MulDiv(kConfigFontHeight, dpi_, 96);
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, kConfigFontName, LF_FACESIZE);
    normal_ = CreateFontIndirectA(&font);
    font.lfWeight = FW_BOLD;
    bold_ = CreateFontIndirectA(&font);
    font.lfUnderline = TRUE;
    boldUnderlined_ = CreateFontIndirectA(&font);

    const ControlLayout& layout = LayoutOf(C::ConfigForm);
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_CONTROLPARENT;
    RECT r{0, 0, Scale(layout.Width), Scale(layout.Height)};
    // The layout gives the client area, to which this adds the caption and borders. The left and
    // top turn negative, hence the differences below: with sides of 3 pixels, a client width of
    // 400 becomes -3 to 403, 406 in all.
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    form_ = CreateWindowExW(exStyle, WideOf(kFormClass).c_str(), WideText(layout.Caption).c_str(), style, CW_USEDEFAULT,
                            CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, owner, nullptr,
                            GetModuleHandleA(nullptr), this);
    if (!form_) return nullptr;
    At(C::ConfigForm).window = form_;
    const HICON big = LoadIconA(GetModuleHandleA(nullptr), "MAINICON");
    if (big) {
        SendMessageA(form_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        SendMessageA(form_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(big));
    }
    // Goes by the order of the enumeration, from the id after the form's. A parent must come
    // before its children and an edit field before its up-down, since MakeControl reads their
    // handles. One failure takes down all that was built.
    for (int i = 1; i < kConfigControlCount; ++i) {
        if (!MakeControl(static_cast<C>(i))) {
            Destroy();
            return nullptr;
        }
    }
    SetCurrentTab(C::OptionsTab);
    return form_;
}

HFONT ConfigWindow::FontFor(C id) const {
    const ControlLayout& l = LayoutOf(id);
    // Underlining counts only together with bold; a control that is underlined alone gets the
    // normal font.
    if (l.Has(Bold) && l.Has(Underline)) return boldUnderlined_;
    if (l.Has(Bold)) return bold_;
    return normal_;
}

// Works in two steps around CreateWindowExA: the first switch picks the window class, styles and
// place, the second fills in what can only be sent to an existing window, such as ranges, items
// and positions. False means that the window could not be made.
bool ConfigWindow::MakeControl(C id) {
    const ControlLayout& l = LayoutOf(id);
    // Controls inside a group box are the group box's parent's children, moved by
    // the group box's place: a group box passes no notifications on.
    int left = l.Left;
    int top = l.Top;
    C parent = l.Parent;
    // Adds up the offsets of parents that hold no windows: a check box at 8, 16 in a group box at
    // 10, 20 is made at 18, 36 in the group box's own parent.
    while (!IsContainer(LayoutOf(parent).Kind)) {
        left += LayoutOf(parent).Left;
        top += LayoutOf(parent).Top;
        parent = LayoutOf(parent).Parent;
    }
    const HWND parentWindow = At(parent).window;
    int x = Scale(left);
    int y = Scale(top);
    int w = Scale(l.Width);
    int h = Scale(l.Height);
    const char* className = "STATIC";
    DWORD style = WS_CHILD | (l.Has(Hidden) ? 0 : WS_VISIBLE) | (l.Has(Disabled) ? WS_DISABLED : 0);
    DWORD exStyle = 0;
    switch (l.Kind) {
    case K::PageControl:
        className = WC_TABCONTROLA;
        style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP;
        exStyle = WS_EX_CONTROLPARENT;
        break;
    case K::TabSheet: {
        className = kPanelClass;
        // Replaces the style from above, WS_VISIBLE included: a page stays hidden until
        // SetCurrentTab shows it.
        style = WS_CHILD | WS_CLIPCHILDREN;
        exStyle = WS_EX_CONTROLPARENT;
        const HWND tabs = At(C::PageControl).window;
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(l.Caption);
        SendMessageA(tabs, TCM_INSERTITEMA, id == C::GeneralTab ? 0 : 1, reinterpret_cast<LPARAM>(&item));
        RECT area{};
        GetClientRect(tabs, &area);
        // Turns the tab control's client area into the part below its tabs. The page takes this
        // place instead of the one in its layout, and the tab is inserted first so that the row of
        // tabs is there to be measured.
        SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        x = area.left;
        y = area.top;
        w = area.right - area.left;
        h = area.bottom - area.top;
        break;
    }
    case K::Panel:
        // No clipping of children: a group box paints only its frame and caption, so
        // its panel must paint what lies under it.
        className = kPanelClass;
        exStyle = WS_EX_CONTROLPARENT;
        break;
    case K::Button:
        className = "BUTTON";
        style |= WS_TABSTOP | (l.Has(DefaultBtn) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        break;
    case K::GroupBox:
        className = "BUTTON";
        style |= BS_GROUPBOX;
        break;
    case K::CheckBox:
        className = "BUTTON";
        style |= WS_TABSTOP | BS_AUTOCHECKBOX | (l.Has(TextLeft) ? BS_LEFTTEXT : 0);
        break;
    case K::Label:
        style |= l.Has(Centred) ? SS_CENTER : l.Has(WordWrap) ? SS_LEFT : SS_LEFTNOWORDWRAP;
        break;
    case K::TrackBar:
        className = TRACKBAR_CLASSA;
        style |= WS_TABSTOP | TBS_AUTOTICKS | (l.Has(Vertical) ? TBS_VERT | TBS_RIGHT : TBS_HORZ | TBS_BOTTOM);
        break;
    case K::DropDownList:
        className = WC_COMBOBOXA;
        style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        h += Scale(120);  // the list below the field
        break;
    case K::Edit:
        className = WC_EDITA;
        style |= WS_TABSTOP | ES_AUTOHSCROLL;
        exStyle = WS_EX_CLIENTEDGE;
        break;
    case K::UpDown:
        className = UPDOWN_CLASSA;
        // UDS_SETBUDDYINT lets the up-down write its position into the edit field, which answers
        // with EN_CHANGE as if typed; UDS_NOTHOUSANDS keeps separators out of the number.
        style |= UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;
        break;
    case K::Picture:
    case K::CornersMonitor:
        className = kPictureClass;
        break;
    case K::Form:
        return true;
    }
    // A page's caption is already on its tab, and a panel shows no text, so both windows get an
    // empty one.
    const char* caption = l.Kind == K::TabSheet || l.Kind == K::Panel ? "" : l.Caption;
    const HWND window = CreateWindowExA(exStyle, className, caption, style, x, y, w, h, parentWindow,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ConfigControlId(id))),
                                        GetModuleHandleA(nullptr), this);
    if (!window) return false;
    Control& c = At(id);
    c.window = window;
    // PanelProcedure and PictureProcedure find the object through this value. Messages sent while
    // CreateWindowExA still runs come before it is set, which is why both check for null.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(id)), FALSE);

    switch (l.Kind) {
    case K::Label:
        if (l.Has(AutoSize)) FitToText(id);
        break;
    case K::CheckBox:
        SendMessageA(window, BM_SETCHECK, l.Has(layout_flags::Checked) ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case K::TrackBar:
        SendMessageA(window, TBM_SETRANGEMIN, FALSE, l.Min);
        SendMessageA(window, TBM_SETRANGEMAX, FALSE, l.Max);
        SendMessageA(window, TBM_SETTICFREQ, static_cast<WPARAM>(l.Frequency), 0);
        SendMessageA(window, TBM_SETPAGESIZE, 0, 2);
        SendMessageA(window, TBM_SETPOS, TRUE, l.Position);
        c.position = l.Position;
        break;
    case K::DropDownList:
        for (const std::string& item : ItemsOf(l))
            SendMessageA(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        // The same value that CB_GETCURSEL gives for no selection, so the first choice, even of
        // item 0, counts as a change.
        c.position = -1;
        break;
    case K::UpDown:
        SendMessageA(window, UDM_SETBUDDY, reinterpret_cast<WPARAM>(At(l.Buddy).window), 0);
        SendMessageA(window, UDM_SETRANGE32, static_cast<WPARAM>(l.Min), l.Max);
        // Setting the position rewrites the edit field, and its EN_CHANGE reaches HandleForm
        // before the call returns; the flag keeps it from being raised as a change by the user.
        // The layout's own text then replaces the number in the field.
        writing_ = true;
        SendMessageA(window, UDM_SETPOS32, 0, l.Position);
        SetWindowTextA(At(l.Buddy).window, LayoutOf(l.Buddy).Caption);
        writing_ = false;
        c.position = l.Position;
        break;
    default:
        break;
    }
    return true;
}

void ConfigWindow::FitToText(C id) {
    const HWND window = At(id).window;
    const std::string text = TextOf(window);
    const HDC dc = GetDC(window);
    // A fresh device context has the system font, so the control's own is selected for measuring
    // and the old one put back before release.
    const HGDIOBJ old = SelectObject(dc, FontFor(id));
    RECT r{0, 0, 0, 0};
    // An empty text is measured as a space, which keeps the height of one line while the width
    // becomes 0.
    DrawTextA(dc, text.empty() ? " " : text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    SetWindowPos(window, nullptr, 0, 0, text.empty() ? 0 : r.right, r.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window, nullptr, TRUE);
}

C ConfigWindow::ControlOf(HWND window) const {
    // A null window matches nothing, although controls not yet made hold null too. Without that
    // check, a command that comes from no control would be taken for the first of them.
    for (int i = 0; i < kConfigControlCount; ++i)
        if (controls_[static_cast<size_t>(i)].window == window && window) return static_cast<C>(i);
    return C::Count;
}

bool ConfigWindow::Visible(C control) const {
    const ControlKind kind = LayoutOf(control).Kind;
    if (kind == K::TabSheet) return control == tab_;
    const HWND w = At(control).window;
    // Reads the control's own style bit, where IsWindowVisible would also ask its parents: a
    // control on the page that is not in front still counts as visible.
    return w && (GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE) != 0;
}

void ConfigWindow::SetVisible(C control, bool visible) {
    // Pages are shown by SetCurrentTab alone, and the form by whoever runs the dialog.
    if (LayoutOf(control).Kind == K::TabSheet || control == C::ConfigForm) return;
    if (const HWND w = At(control).window) ShowWindow(w, visible ? SW_SHOWNA : SW_HIDE);
}

bool ConfigWindow::Enabled(C control) const {
    const HWND w = At(control).window;
    return w && (GetWindowLongA(w, GWL_STYLE) & WS_DISABLED) == 0;
}

void ConfigWindow::SetEnabled(C control, bool enabled) {
    if (const HWND w = At(control).window) EnableWindow(w, enabled ? TRUE : FALSE);
}

std::string ConfigWindow::Caption(C control) const {
    const HWND w = At(control).window;
    // The form is a wide window, so its caption is read as UTF-16 and returned as UTF-8; the other
    // controls' texts come in the ANSI code page.
    if (w && control == C::ConfigForm) {
        std::vector<wchar_t> text(static_cast<size_t>(GetWindowTextLengthW(w)) + 1);
        GetWindowTextW(w, text.data(), static_cast<int>(text.size()));
        return Utf8OfWide(text.data());
    }
    return w ? TextOf(w) : std::string();
}

void ConfigWindow::SetCaption(C control, const std::string& text) {
    const HWND w = At(control).window;
    if (!w) return;
    // Setting an edit field's text sends EN_CHANGE at once, which HandleForm passes over while
    // this is up. So a caption set by the program raises no event.
    writing_ = true;
    // The form's caption is the saver's name, taken from its path.
    if (control == C::ConfigForm) SetWindowTextW(w, WideText(text).c_str());
    else SetWindowTextA(w, text.c_str());
    writing_ = false;
    if (LayoutOf(control).Has(AutoSize)) FitToText(control);
}

bool ConfigWindow::Checked(C control) const {
    const HWND w = At(control).window;
    return w && SendMessageA(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void ConfigWindow::SetChecked(C control, bool checked) {
    const HWND w = At(control).window;
    if (!w || Checked(control) == checked) return;
    SendMessageA(w, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    // BM_SETCHECK sends no BN_CLICKED, so the event is raised by hand. Setting the state that the
    // box already has returns above and raises nothing.
    Raise(control);
}

int ConfigWindow::Position(C control) const {
    // Asks the control itself, not the remembered position. A missing window gives 0, a list
    // without a selection -1.
    const HWND w = At(control).window;
    if (!w) return 0;
    switch (LayoutOf(control).Kind) {
    case K::TrackBar:
        return static_cast<int>(SendMessageA(w, TBM_GETPOS, 0, 0));
    case K::UpDown:
        return static_cast<int>(SendMessageA(w, UDM_GETPOS32, 0, 0));
    case K::DropDownList:
        return static_cast<int>(SendMessageA(w, CB_GETCURSEL, 0, 0));
    default:
        return 0;
    }
}

// Raises no event, unlike SetChecked. An up-down's value is held to its range, so 15 in 1 to 10
// becomes 10; a list index out of bounds clears the selection, as 3 does among three items.
void ConfigWindow::SetPosition(C control, int position) {
    const HWND w = At(control).window;
    if (!w) return;
    switch (LayoutOf(control).Kind) {
    case K::TrackBar:
        SendMessageA(w, TBM_SETPOS, TRUE, position);
        break;
    case K::UpDown:
        writing_ = true;
        SendMessageA(w, UDM_SETPOS32, 0, std::clamp(position, Min(control), Max(control)));
        writing_ = false;
        break;
    case K::DropDownList: {
        const int count = static_cast<int>(SendMessageA(w, CB_GETCOUNT, 0, 0));
        SendMessageA(w, CB_SETCURSEL, position >= 0 && position < count ? position : -1, 0);
        break;
    }
    default:
        return;
    }
    // Remembers what the control really took, so that a later notification with the same position
    // is no change to PositionNotified.
    At(control).position = Position(control);
}

int ConfigWindow::Min(C control) const {
    const HWND w = At(control).window;
    if (!w) return 0;
    if (LayoutOf(control).Kind == K::TrackBar) return static_cast<int>(SendMessageA(w, TBM_GETRANGEMIN, 0, 0));
    int low = 0;
    int high = 0;
    // The up-down writes both limits through the pointers, so the one not asked for needs a
    // variable as well.
    SendMessageA(w, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    return low;
}

int ConfigWindow::Max(C control) const {
    const HWND w = At(control).window;
    if (!w) return 0;
    if (LayoutOf(control).Kind == K::TrackBar) return static_cast<int>(SendMessageA(w, TBM_GETRANGEMAX, 0, 0));
    int low = 0;
    int high = 0;
    SendMessageA(w, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    return high;
}

void ConfigWindow::SetRange(C control, int min, int max) {
    const HWND w = At(control).window;
    if (!w) return;
    // A maximum below the minimum is raised to it: 5 and 2 give the range 5 to 5, and std::clamp
    // never gets its limits crossed.
    max = std::max(min, max);
    if (LayoutOf(control).Kind == K::TrackBar) {
        // Read before the limits change, since the track bar may move its position to fit them.
        // Going from 0 to 100 down to 0 to 20, a position of 50 ends at 20.
        const int position = Position(control);
        SendMessageA(w, TBM_SETRANGEMIN, FALSE, min);
        SendMessageA(w, TBM_SETRANGEMAX, FALSE, max);
        SendMessageA(w, TBM_SETPOS, TRUE, std::clamp(position, min, max));
    } else if (LayoutOf(control).Kind == K::UpDown) {
        SendMessageA(w, UDM_SETRANGE32, static_cast<WPARAM>(min), max);
        // Looks idle but is not: SetPosition clamps to the new limits and writes the number into
        // the edit field again, with its EN_CHANGE muted.
        SetPosition(control, Position(control));
    }
    At(control).position = Position(control);
}

void ConfigWindow::SetCurrentTab(C tab) {
    if (tab != C::GeneralTab && tab != C::OptionsTab) return;
    tab_ = tab;
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so the pages are switched here by hand, and a call
    // from HandleForm's own TCN_SELCHANGE does not come round again.
    if (const HWND tabs = At(C::PageControl).window) SendMessageA(tabs, TCM_SETCURSEL, tab == C::GeneralTab ? 0 : 1, 0);
    for (C page : {C::GeneralTab, C::OptionsTab})
        if (const HWND w = At(page).window) ShowWindow(w, page == tab ? SW_SHOWNA : SW_HIDE);
}

void ConfigWindow::Invalidate(C control) {
    if (const HWND w = At(control).window) InvalidateRect(w, nullptr, FALSE);
}

void ConfigWindow::Raise(C control) {
    if (events_) events_->ControlChanged(control);
}

void ConfigWindow::PositionNotified(C control) {
    Control& c = At(control);
    const int now = Position(control);
    // One gesture can send several scroll messages with the same position, such as the closing one
    // of a drag. Only a difference from the remembered position is raised: a move from 5 to 7
    // followed by that message gives one event.
    if (now == c.position) return;
    // Stored before the event, so that a handler which calls SetPosition does not have its value
    // overwritten afterwards.
    c.position = now;
    Raise(control);
}

void ConfigWindow::Paint(C control, HDC dc) {
    RECT client{};
    GetClientRect(At(control).window, &client);
    const int w = client.right;
    const int h = client.bottom;
    if (w <= 0 || h <= 0) return;
    // The picture is put together off screen at the size of the client area and copied in one go.
    // Both sources are stretched to fill it, whatever their proportions.
    scaled_.Resize(w, h);
    const uint32_t face = GetSysColor(COLOR_BTNFACE);  // 0x00BBGGRR, as our colours
    if (control == C::GenCornersMonitor && monitor_) {
        monitor_->Paint(canvas_, face);
        StretchDraw(scaled_, Rect(0, 0, w, h), canvas_);
    } else if (control == C::ConfigImage && picture_ && !picture_->Empty()) {
        StretchDraw(scaled_, Rect(0, 0, w, h), *picture_);
    } else {
        Fill(scaled_, face);  // no picture: the panel stays empty
    }
    DrawBitmap(dc, scaled_);
}

LRESULT ConfigWindow::HandleForm(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        // BN_CLICKED is 0, the code that IsDialogMessage sends for Enter and Esc too, so keys and
        // buttons both arrive here. The handler may destroy the form, hence the return straight
        // after it.
        if (id == IDOK && code == BN_CLICKED) {
            if (handlers_.Ok) handlers_.Ok();
            return 0;
        }
        if (id == IDCANCEL && code == BN_CLICKED) {
            if (handlers_.Cancel) handlers_.Cancel();
            return 0;
        }
        const C control = ControlOf(reinterpret_cast<HWND>(lParam));
        if (control == C::Count) break;
        const ControlKind kind = LayoutOf(control).Kind;
        // A BS_AUTOCHECKBOX has already switched its state when BN_CLICKED arrives, so the handler
        // reads the new one.
        if (kind == K::CheckBox && code == BN_CLICKED) Raise(control);
        else if (kind == K::DropDownList && code == CBN_SELCHANGE) PositionNotified(control);
        else if (kind == K::Edit && code == EN_CHANGE && !writing_) Raise(control);
        return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const C control = ControlOf(reinterpret_cast<HWND>(lParam));
        // Track bars and up-downs both report by scroll messages, with their handle in lParam. A
        // click on an up-down thus raises its own event here and, through the number it writes,
        // the edit field's as well.
        if (control != C::Count && !writing_) PositionNotified(control);
        return 0;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == At(C::PageControl).window && header->code == TCN_SELCHANGE) {
            const LRESULT index = SendMessageA(header->hwndFrom, TCM_GETCURSEL, 0, 0);
            SetCurrentTab(index == 0 ? C::GeneralTab : C::OptionsTab);
        }
        return 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return FaceColours(wParam);
    case DM_GETDEFID:
        // The form has a window class of its own, not that of a dialog, so it must itself tell
        // IsDialogMessage which button Enter presses.
        return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_CLOSE:
        // Closing by the caption is a cancel. The message does not go on to DefWindowProcW, which
        // would destroy the window without the handler.
        if (handlers_.Cancel) handlers_.Cancel();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(form_, message, wParam, lParam);
}

LRESULT ConfigWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        // The last message a window gets. Its handle is kept for the final call, while the member
        // is cleared so that Destroy and the accessors find nothing left to work on.
        const HWND window = form_;
        form_ = nullptr;
        for (Control& c : controls_) c.window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return HandleForm(message, wParam, lParam);
}

LRESULT CALLBACK ConfigWindow::PanelProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ConfigWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // Panels only group: their controls' notifications are the form's.
        if (self && self->form_) return SendMessageA(self->form_, message, wParam, lParam);
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint run even when there is no bevel to draw: they mark the area as
        // painted, and without them WM_PAINT would come again and again.
        const HDC dc = BeginPaint(window, &ps);
        const C control = self ? self->ControlOf(window) : C::Count;
        if (control != C::Count) {
            RECT r{};
            GetClientRect(window, &r);
            switch (LayoutOf(control).Bevel) {
            case BevelKind::Raised:
                DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
                break;
            case BevelKind::Lowered:
                DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
                break;
            case BevelKind::RaisedInsideLoweredOutside:
                DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
                break;
            case BevelKind::None:
                break;
            }
        }
        EndPaint(window, &ps);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ConfigWindow::PictureProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ConfigWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    const C control = self ? self->ControlOf(window) : C::Count;
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(window, &ps);
        if (control != C::Count) self->Paint(control, dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Paint covers the whole client area, so erasing it first would only cause flicker.
        return 1;
    case WM_LBUTTONDOWN:
        if (control == C::GenCornersMonitor && self->handlers_.MonitorClick) {
            const int x = static_cast<short>(LOWORD(lParam));
            const int y = static_cast<short>(HIWORD(lParam));
            // Brings the click from device pixels back to the layout's 96 per inch: at 120 dpi, a
            // click at 150, 75 is reported as 120, 60.
            self->handlers_.MonitorClick(MulDiv(x, 96, self->dpi_), MulDiv(y, 96, self->dpi_));
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace saver
