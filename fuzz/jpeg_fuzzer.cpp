// TJPEGImage on arbitrary data in every decoder configuration.
//
// The first two bytes choose the configuration (colours, DCT method, dither and the
// four options: 432 in all) and what happens around the decode: a progress step, a
// progress handler that changes a setting or drops the data in the middle of a
// decode, and a second decode after a change of a setting. The rest is the data.
// A decode either gives a picture of 8 or 24 bits within the size limit, or fails
// with EJPEGException and a message, leaving the picture as it was.
#include <cstdint>
#include <vector>

#include "base/streams.h"
#include "fuzz_support.h"
#include "imaging/jpg_img.h"
#include "jpeg_header.h"

using namespace saver;

namespace {

uint32_t pixelSum = 0;  // keeps the reads below

void CheckPicture(const TBitmap& b) {
    if (b.Empty()) return;
    if (b.Format() == PixelFormat::pf32bit) fuzz::Finding("a decoded picture of 32 bits");
    if (uint64_t(b.Width()) * uint64_t(b.Height()) > kMaxJpegPixels) fuzz::Finding("a picture over the size limit");
    // Every pixel is read, so that a short row or a colour index past the table shows.
    uint32_t sum = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) sum += b.PixelAt(x, y);
    pixelSum += sum;
}

// Decodes through work; on failure the picture must stay as it was, unless a decode
// inside it may have set it.
template <class Work>
void DecodeThrough(TJPEGImage& image, bool nested, Work&& work) {
    const TBitmap before = image.Picture.Bitmap;
    if (fuzz::Guarded(work)) {
        CheckPicture(image.Picture.Bitmap);
        return;
    }
    if (nested) return;
    const TBitmap& after = image.Picture.Bitmap;
    if (after.Width() != before.Width() || after.Height() != before.Height() || after.Data() != before.Data())
        fuzz::Finding("a failed decode changed the picture");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const unsigned config = data[0] | data[1] << 8;
    const uint8_t* jpeg = data + 2;
    const size_t length = size - 2;
    const uint64_t claimed = fuzz::ClaimedPixels(jpeg, length);
    if (claimed > fuzz::kSlowPictureMin && claimed <= fuzz::kSlowPictureMax) return 0;

    TJPEGImage image;
    unsigned c = config;
    auto take = [&c](unsigned n) {
        const unsigned v = c % n;
        c /= n;
        return v;
    };
    image.SetNumOfColors(static_cast<TNumOfColors>(take(3)));
    image.SetDCTMethod(static_cast<TDCTMethod>(take(3)));
    image.SetDither(static_cast<TDither>(take(3)));
    for (int option = 0; option < 4; ++option) image.SetOption(option, take(2) != 0);
    const unsigned around = take(8);  // bits 0-1 progress, bit 2 a second decode
    image.SetProgressStep(static_cast<int>(c % 101));

    int progress = 0;
    if ((around & 3) == 1) {
        image.OnProgress = [&progress](TJPEGImage&) { ++progress; };
    } else if ((around & 3) == 2) {
        // Drops the data in the middle: the running decode keeps its own bytes.
        image.OnProgress = [](TJPEGImage& sender) { sender.LoadFromData(nullptr); };
    } else if ((around & 3) == 3) {
        // A decode inside the decode, once.
        image.OnProgress = [&progress](TJPEGImage& sender) {
            if (progress++ == 0) sender.SetGrayScale(!sender.GrayScale());
        };
    }

    TMemoryStream stream(std::vector<uint8_t>(jpeg, jpeg + length));
    stream.SetPosition(static_cast<int64_t>(length / 2));  // the data start at the first byte whatever the position
    DecodeThrough(image, (around & 3) == 3, [&] { image.LoadFromData(&stream); });
    if (around & 4) {
        image.OnProgress = nullptr;
        DecodeThrough(image, false, [&] { image.SetFastProcessing(!image.FastProcessing()); });
    }
    return 0;
}
