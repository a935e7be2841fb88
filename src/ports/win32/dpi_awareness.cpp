/*
 * Looks the call up in user32.dll at run time, once per process, so the program still starts on
 * systems that lack it.
 */
#include "ports/win32/dpi_awareness.h"

namespace saver {

DPI_AWARENESS_CONTEXT SetThreadDpiAwareness(DPI_AWARENESS_CONTEXT awareness) {
    using Set = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
    static const FARPROC entry = GetProcAddress(GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext");
    if (!entry) return nullptr;
    return reinterpret_cast<Set>(reinterpret_cast<void*>(entry))(awareness);
}

}  // namespace saver
