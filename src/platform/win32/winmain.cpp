// The engine's entry point.
#include <windows.h>

#include <cstdio>

extern "C" {
#include <jpeglib.h>
}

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

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return kDecoder[0] ? 0 : 1;
}
