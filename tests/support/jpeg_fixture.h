#pragma once
// JPEG data for tests and benchmarks, made by libjpeg's own compressor, and libjpeg's
// decompressor called directly as the reference that decoded pictures are held to.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "graphics/bitmap.h"
#include "imaging/jpeg_decoder.h"

namespace saver::test {

// A photograph-like picture (24 bits): soft shading, a few blurred shapes, hard edges
// and grain. The same arguments give the same pixels.
TBitmap PhotoPattern(int width, int height, uint32_t seed = 1);

struct JpegOptions {
    int quality = 90;
    bool grey = false;      // one grey component (luminance of the picture)
    bool cmyk = false;      // four components, with the Adobe marker
    bool inverted = false;  // CMYK stored inverted, as Adobe's programs and cameras' software write it
    bool progressive = false;
    bool subsampled = true;  // colour planes at half size both ways; false keeps them full
    int restartRows = 0;     // a restart marker every so many MCU rows; 0 for none
    std::string comment;     // a COM marker with this text after the header, when not empty

    JpegOptions& Quality(int q) {
        quality = q;
        return *this;
    }
    JpegOptions& Grey() {
        grey = true;
        return *this;
    }
    JpegOptions& Cmyk() {
        cmyk = true;
        return *this;
    }
    JpegOptions& AdobeCmyk() {
        cmyk = inverted = true;
        return *this;
    }
    JpegOptions& Progressive() {
        progressive = true;
        return *this;
    }
    JpegOptions& FullColourPlanes() {
        subsampled = false;
        return *this;
    }
    JpegOptions& RestartEvery(int rows) {
        restartRows = rows;
        return *this;
    }
    JpegOptions& Comment(std::string text) {
        comment = std::move(text);
        return *this;
    }
};

// Encodes a bitmap of any format (8-bit ones through their colour table).
std::vector<uint8_t> EncodeJpeg(const TBitmap& picture, const JpegOptions& options = {});

// A copy of jpeg with the frame header claiming another size.
std::vector<uint8_t> WithClaimedSize(std::vector<uint8_t> jpeg, int width, int height);
// A copy of jpeg whose first restart marker in the scan carries the wrong number:
// damage that libjpeg repairs with a warning.
std::vector<uint8_t> WithWrongRestartMarker(std::vector<uint8_t> jpeg);

// A copy of jpeg with an EXIF block holding one tag, Orientation, after its JFIF segment.
std::vector<uint8_t> WithOrientation(std::vector<uint8_t> jpeg, uint16_t orientation);
// A 12-bit grey JPEG (extended sequential) of a 24-bit picture, flat 8 x 8 blocks.
std::vector<uint8_t> TwelveBitGrey(const TBitmap& picture);

// libjpeg's own parameters for a direct decode; those not named keep libjpeg's defaults.
struct DirectParams {
    bool quantize = false;
    int colors = 256;
    bool twoPass = true;
    TDither dither = TDither::FS;
    TDCTMethod dct = TDCTMethod::Integ;
    bool fancyUpsampling = true;
    bool grey = false;
};

struct DirectResult {
    std::string error;  // libjpeg's message of a fatal error; empty when decoded
    int width = 0;
    int height = 0;
    int components = 0;            // 1 (indices or grey) or 3 (R, G, B)
    std::vector<uint8_t> pixels;   // rows without padding
    std::vector<uint32_t> colors;  // the colour map as 0x00RRGGBB; empty without reduction
    long warnings = 0;
};

// Decodes jpeg with libjpeg's memory source into out, reusing its buffers.
void DecodeDirect(const std::vector<uint8_t>& jpeg, const DirectParams& params, DirectResult& out);

}  // namespace saver::test
