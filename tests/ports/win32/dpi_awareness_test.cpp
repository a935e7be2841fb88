// The engine's manifest as the system reads it, and the thread's awareness that the
// engine sets for its windows. This program carries the engine's manifest.
#include <gtest/gtest.h>

#include <windows.h>

#include "ports/win32/dpi_awareness.h"

namespace saver {
namespace {

template <class F>
F Entry(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}

// DPI_AWARENESS: 0 unaware, 1 system, 2 per monitor (either version); -1 invalid.
int AwarenessOf(DPI_AWARENESS_CONTEXT context) {
    static const auto of = Entry<int(WINAPI*)(DPI_AWARENESS_CONTEXT)>("GetAwarenessFromDpiAwarenessContext");
    return of && context ? of(context) : -1;
}

int ThreadAwareness() {
    static const auto current = Entry<DPI_AWARENESS_CONTEXT(WINAPI*)()>("GetThreadDpiAwarenessContext");
    return current ? AwarenessOf(current()) : -1;
}

// The awareness of a window made now.
int WindowAwareness() {
    static const auto of = Entry<DPI_AWARENESS_CONTEXT(WINAPI*)(HWND)>("GetWindowDpiAwarenessContext");
    HWND window = CreateWindowExA(0, "STATIC", "dpi", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    const int awareness = of && window ? AwarenessOf(of(window)) : -1;
    DestroyWindow(window);
    return awareness;
}

bool HasSecondVersion() {
    static const auto valid = Entry<BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT)>("IsValidDpiAwarenessContext");
    return valid && valid(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

// Wine 8 reads the manifest's list but knows no second version: its processes are
// per-monitor aware in the first.
TEST(DpiAwareness, TheManifestMakesTheProcessPerMonitorAware) {
    EXPECT_EQ(ThreadAwareness(), DPI_AWARENESS_PER_MONITOR_AWARE);
    EXPECT_EQ(WindowAwareness(), DPI_AWARENESS_PER_MONITOR_AWARE);
}

TEST(DpiAwareness, TheFormsAreSystemAwareAndTheSaverPerMonitorWhereTheSecondVersionIs) {
    ASSERT_TRUE(SetThreadDpiAwareness(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE));
    EXPECT_EQ(ThreadAwareness(), DPI_AWARENESS_SYSTEM_AWARE);
    EXPECT_EQ(WindowAwareness(), DPI_AWARENESS_SYSTEM_AWARE);
    const DPI_AWARENESS_CONTEXT before = SetThreadDpiAwareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (HasSecondVersion()) {
        EXPECT_EQ(AwarenessOf(before), DPI_AWARENESS_SYSTEM_AWARE);
        EXPECT_EQ(WindowAwareness(), DPI_AWARENESS_PER_MONITOR_AWARE);
    } else {
        // Refused: the saver's window stays system aware.
        EXPECT_EQ(before, nullptr);
        EXPECT_EQ(WindowAwareness(), DPI_AWARENESS_SYSTEM_AWARE);
    }
}

}  // namespace
}  // namespace saver
