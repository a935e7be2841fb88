// The engine's entry point.
#include <windows.h>

#include <cstdlib>

#include "ports/win32/win32_application.h"
#include "ports/win32/win32_mutex.h"
#include "framework/program_entry.h"
#include "framework/run_modes.h"

// The runtime's default end for an unhandled error prints the error's type to a
// console that a GUI program does not have, and brings a name demangler of some
// 45 KB into the image for it. Ending at once is all that is left to do here.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    saver::Win32NamedMutex mutex;
    saver::Win32Application application;
    return saver::ProgramMain(application, mutex, saver::CommandLineArgument(GetCommandLineA(), 1));
}
