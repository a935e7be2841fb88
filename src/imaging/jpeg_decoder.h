#pragma once
// One JPEG decode through libjpeg: decoder options in, a bitmap out. The control
// TJPEGImage drives it; nothing here knows about controls.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "base/errors.h"
#include "graphics/bitmap.h"

namespace saver {

// A decoding failure, with libjpeg's own message text where libjpeg gave one.
class EJPEGException : public Exception {
public:
    using Exception::Exception;
};

enum class TNumOfColors { _16, _256, TrueColor };
enum class TDCTMethod { Integ, FastInteg, FloatingPoint };
enum class TDither { None, FS, Ordered };

struct JpegSettings {
    TNumOfColors NumOfColors = TNumOfColors::_256;
    TDCTMethod DCTMethod = TDCTMethod::Integ;
    TDither Dither = TDither::FS;
    bool FastProcessing = false;
    bool GrayScale = false;
    bool NoSmooth = false;
    bool OnePass = false;
    // Full colour as 32-bit pixels instead of 24-bit ones: ready to draw, for a
    // caller that would convert the picture at once anyway.
    bool Wide = false;
    // Shown at the size of a box keeping its proportions: whole inside it, or with
    // Cover covering it and cut to it. Decoded at the smallest of libjpeg's scales
    // that is no smaller, then filtered to the exact size, always as 32-bit pixels.
    // A box of 0 shows the picture as stored.
    int BoxWidth = 0;
    int BoxHeight = 0;
    bool Cover = false;
};

// The size of a width x height picture scaled to lie inside a box, or with cover to
// cover it, keeping its proportions (each side rounded, at least 1).
void ShownSize(int width, int height, int boxWidth, int boxHeight, bool cover, int& shownWidth, int& shownHeight);

// What libjpeg really ran with, read back from the decompression object once
// decompression has started (libjpeg adjusts some requests, for example a two-pass
// quantiser never dithers in order, and grey output is always reduced in one pass).
struct JpegDecoderState {
    bool Started = false;
    int Width = 0;
    int Height = 0;
    bool QuantizeColors = false;
    int DesiredColors = 0;
    int ActualColors = 0;  // entries of the colour map; 0 without colour reduction
    bool TwoPassQuantize = false;
    TDither Dither = TDither::None;
    TDCTMethod DCTMethod = TDCTMethod::Integ;
    bool FancyUpsampling = false;
    bool GreyOutput = false;
};

// Decoded pictures are limited to 2^26 pixels (for example 8192 x 8192). A decode
// of that size needs at most 10 bytes a pixel, 640 MiB: a progressive picture's
// coefficients (6), the two-pass quantiser's full-colour copy (3) and the 8-bit
// output (1), or the coefficients and the 24-bit output. That leaves room in the
// 2 GiB that a 32-bit process can address for the caller's copy and the rest of the
// run. Anything larger is refused after the header, before libjpeg allocates.
constexpr uint64_t kMaxJpegPixels = uint64_t{1} << 26;

// Told after each batch of decoded rows: rows done before the batch and after it.
using RowsDecoded = std::function<void(int rowsBefore, int rowsDone, int height)>;

// Decodes one complete JPEG file of size bytes into out: 8 bits a pixel with a colour
// table when colours are reduced or the output is grey, 24 bits (B, G, R) otherwise,
// or 32 bits (B, G, R, 0) with Wide.
// Returns the number of warnings that libjpeg counted (repaired damage). A fatal
// error raises EJPEGException after libjpeg's object has been released; out may then be
// partly written and is not to be used. state is filled once decompression starts.
int DecodeJpeg(const uint8_t* data, size_t size, const JpegSettings& settings, const RowsDecoded& rowsDecoded,
               TBitmap& out, JpegDecoderState& state);

}  // namespace saver
