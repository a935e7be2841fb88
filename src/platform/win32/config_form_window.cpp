// Stands in for the configuration dialog until it exists: a small window with the
// saver's name as its caption and an OK button; Enter, Esc and the close box end it.
#include "platform/win32/config_host.h"

namespace saver {

namespace {

const char* const kClassName = "SaverConfigWindow";

class PlainConfigWindow : public ConfigFormWindow {
public:
    explicit PlainConfigWindow(std::string caption) : caption_(std::move(caption)) {}

    HWND Create(HWND owner) override {
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = &Procedure;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
            wc.hIcon = LoadIconA(GetModuleHandleA(nullptr), "MAINICON");
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            wc.lpszClassName = kClassName;
            registered = RegisterClassA(&wc) != 0;
        }
        const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        RECT r{0, 0, 260, 90};
        AdjustWindowRectEx(&r, style, FALSE, WS_EX_DLGMODALFRAME);
        const HWND window = CreateWindowExA(WS_EX_DLGMODALFRAME, kClassName, caption_.c_str(), style, CW_USEDEFAULT,
                                            CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, owner, nullptr,
                                            GetModuleHandleA(nullptr), nullptr);
        if (!window) return nullptr;
        const HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        const HWND text = CreateWindowExA(0, "STATIC", "No settings to change.", WS_CHILD | WS_VISIBLE, 16, 16, 228,
                                          20, window, nullptr, GetModuleHandleA(nullptr), nullptr);
        const HWND ok = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 92,
                                        52, 76, 24, window, reinterpret_cast<HMENU>(IDOK), GetModuleHandleA(nullptr),
                                        nullptr);
        SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SendMessageA(ok, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return window;
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            DestroyWindow(window);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    std::string caption_;
};

}  // namespace

std::unique_ptr<ConfigFormWindow> CreateConfigFormWindow(const std::string& saverName) {
    return std::make_unique<PlainConfigWindow>(saverName);
}

}  // namespace saver
