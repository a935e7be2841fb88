// The slide show's decoder: one picture at a time, on its worker or on the caller.
#include "saver/bg_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "ports/headless/headless_loop.h"
#include "runtime/std_clock.h"
#include "support/jpeg_fixture.h"

namespace saver {
namespace {

JpegSettings Colors(TNumOfColors colors) {
    JpegSettings s;
    s.NumOfColors = colors;
    return s;
}

const std::vector<uint8_t>& Photo() {
    static const std::vector<uint8_t> jpeg = test::EncodeJpeg(test::PhotoPattern(48, 32));
    return jpeg;
}

TEST(BgDecoder, WhatATakeGives) {
    std::vector<uint8_t> cut = Photo();
    cut.resize(cut.size() * 2 / 3);  // decodes only with warnings
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        TNumOfColors colors;
        int width;
        PixelFormat format;
    } cases[] = {
        {"true colour", Photo(), TNumOfColors::TrueColor, 48, PixelFormat::pf24bit},
        {"256 colours", Photo(), TNumOfColors::_256, 48, PixelFormat::pf8bit},
        {"not a JPEG", {'n', 'o', 'p', 'e'}, TNumOfColors::TrueColor, 0, PixelFormat::pf32bit},
        {"cut short", cut, TNumOfColors::TrueColor, 0, PixelFormat::pf32bit},
        {"no bytes", {}, TNumOfColors::TrueColor, 0, PixelFormat::pf32bit},
    };
    StdClock clock;
    BackgroundDecoder decoder(clock);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        decoder.Request(7, c.bytes, Colors(c.colors));
        EXPECT_EQ(decoder.Pending(), 7);
        const TBitmap picture = decoder.Take();
        EXPECT_EQ(decoder.Pending(), -1);
        EXPECT_EQ(picture.Width(), c.width);
        if (c.width > 0) {
            EXPECT_EQ(picture.Height(), 32);
            EXPECT_EQ(picture.Format(), c.format);
        }
    }
}

TEST(BgDecoder, ANewRequestReplacesOneNotTaken) {
    StdClock clock;
    BackgroundDecoder decoder(clock);
    decoder.Request(1, {'b', 'a', 'd'}, Colors(TNumOfColors::TrueColor));
    decoder.Request(2, Photo(), Colors(TNumOfColors::TrueColor));
    EXPECT_EQ(decoder.Pending(), 2);
    EXPECT_EQ(decoder.Take().Width(), 48);
    EXPECT_TRUE(decoder.Take().Empty()) << "nothing pending gives nothing";
}

TEST(BgDecoder, TheWorkerDecodesWhileTheMainLoopRuns) {
    HeadlessLoop loop;
    BackgroundDecoder decoder(loop);
    decoder.Request(0, Photo(), Colors(TNumOfColors::TrueColor));
    // The worker runs once the main thread is back in the loop and comes to rest
    // before the loop goes on: by then the picture is done.
    loop.AdvanceBy(0);
    EXPECT_TRUE(decoder.LastState().Started) << "decoded on the worker";
    EXPECT_EQ(decoder.Take().Width(), 48);

    // Taken before the worker could begin: decoded by the caller, the same picture.
    decoder.Request(1, Photo(), Colors(TNumOfColors::TrueColor));
    const TBitmap here = decoder.Take();
    EXPECT_EQ(here.Width(), 48);
    loop.AdvanceBy(0);
    EXPECT_EQ(decoder.Pending(), -1) << "the worker found nothing left to do";
}

}  // namespace
}  // namespace saver
