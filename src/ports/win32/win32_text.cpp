#include "ports/win32/win32_text.h"

#include <vector>

#include "base/unicode.h"

namespace saver {

WideString WideText(const std::string& text) {
    if (IsUtf8(text)) return WideOf(text);
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(n > 0 ? n : 0), u'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<wchar_t*>(&wide[0]),
                            n);
    return WideString(std::move(wide));
}

std::string ModuleFileName() {
    std::vector<wchar_t> path(MAX_PATH + 1);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return std::string();
        if (n < path.size() - 1) return Utf8OfWide(path.data());
        path.resize(path.size() * 2);
    }
}

}  // namespace saver
