// The engine's entry point.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

extern "C" {
#include <jpeglib.h>
}

#include "platform/win32/scr_application.h"
#include "platform/win32/win32_mutex.h"
#include "saver/program_entry.h"
#include "saver/run_modes.h"

namespace {
// The decoder stays linked until the saver form decodes through it, so that the
// image size check measures the real engine.
using Entry = void (*)();
volatile Entry kDecoder[] = {
    reinterpret_cast<Entry>(&jpeg_std_error),       reinterpret_cast<Entry>(&jpeg_CreateDecompress),
    reinterpret_cast<Entry>(&jpeg_read_header),     reinterpret_cast<Entry>(&jpeg_start_decompress),
    reinterpret_cast<Entry>(&jpeg_read_scanlines),  reinterpret_cast<Entry>(&jpeg_finish_decompress),
    reinterpret_cast<Entry>(&jpeg_destroy_decompress),
};
}  // namespace

// The runtime's default end for an unhandled error prints the error's type to a
// console that a GUI program does not have, and brings a name demangler of some
// 45 KB into the image for it. Ending at once is all that is left to do here.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    (void)kDecoder[0];
    saver::Win32NamedMutex mutex;
    saver::Win32Application application;
    return saver::ProgramMain(application, mutex, saver::CommandLineArgument(GetCommandLineA(), 1));
}
