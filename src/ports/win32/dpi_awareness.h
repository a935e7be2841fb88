#pragma once
// The calling thread's DPI awareness. The manifest makes the process per-monitor
// aware (version 2) where the system has it: the saver form and its covers then
// work in every monitor's real pixels. The dialog and the preview keep the system
// awareness that they always had. Systems before Windows 10 have no such call and
// keep what the manifest gave.
#include <windows.h>

namespace saver {

// The previous awareness, or null when the system cannot set this one.
DPI_AWARENESS_CONTEXT SetThreadDpiAwareness(DPI_AWARENESS_CONTEXT awareness);

}  // namespace saver
