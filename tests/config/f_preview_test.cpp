#include "config/f_preview.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ports/headless/bitmap_screen.h"
#include "resources/monitor_icon.h"

namespace saver {
namespace {

constexpr uint32_t kDesktop = 0x00A56E3A;  // a blue-grey desktop, 0x00BBGGRR

// The icon's colour at an icon pixel, or the desktop where it is transparent.
Pixel Expected(int ix, int iy) {
    const int index = kMonitorIconLarge.IndexAt(ix, iy);
    return index < 0 ? PixelOf(kDesktop) : PixelOf(kIconPalette[index]);
}

TEST(MonitorIcon, RowsAreWholeAndUseTheSixteenColoursAndTransparency) {
    for (const IconImage* icon : {&kMonitorIconLarge, &kMonitorIconSmall}) {
        std::set<int> used;
        for (int y = 0; y < icon->Height; ++y) {
            ASSERT_EQ(std::string(icon->Rows[y]).size(), static_cast<size_t>(icon->Width)) << y;
            for (int x = 0; x < icon->Width; ++x) {
                const char c = icon->Rows[y][x];
                ASSERT_TRUE(c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << x << "," << y;
                used.insert(icon->IndexAt(x, y));
            }
        }
        // Transparent surroundings, a black screen, a light-grey frame and a green lamp.
        for (int index : {-1, 0, 7, 10}) EXPECT_TRUE(used.count(index)) << icon->Width << ": " << index;
        EXPECT_EQ(icon->IndexAt(0, icon->Height - 1), -1);
        EXPECT_EQ(icon->IndexAt(icon->Width / 2, icon->Height / 3), 0);  // the screen
    }
    EXPECT_EQ(kMonitorIconLarge.Width, 32);
    EXPECT_EQ(kMonitorIconSmall.Width, 16);
    EXPECT_EQ(kIconPalette[7], 0xC0C0C0u);
    EXPECT_EQ(kIconPalette[9], 0x0000FFu);  // red
}

TEST(TPreviewForm, HasThePreviewRole) { EXPECT_EQ(TPreviewForm().Purpose, smSPreview); }

TEST(TPreviewForm, PaintsTheIconCentredOnTheDesktopColourAtAnySize) {
    const struct {
        int w, h, left, top;
    } cases[] = {
        {260, 199, 114, 83}, {152, 112, 60, 40}, {33, 33, 0, 0},    {32, 32, 0, 0},     {31, 30, 0, -1},
        {20, 10, -6, -11},   {1, 1, -15, -15},   {1, 200, -15, 84}, {500, 1, 234, -15},
    };
    const TPreviewForm form;
    for (const auto& c : cases) {
        TBitmap client(c.w, c.h);
        client.Row32(0)[0] = 0x123456;  // whatever was there before is painted over
        form.Paint(client, kDesktop);
        int mismatches = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int ix = x - c.left, iy = y - c.top;
                const bool inIcon = ix >= 0 && iy >= 0 && ix < 32 && iy < 32;
                const Pixel want = inIcon ? Expected(ix, iy) : PixelOf(kDesktop);
                if (client.Row32(y)[x] != want) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0) << c.w << "x" << c.h;
    }
}

TEST(TPreviewForm, SmallerThanTheIconShowsItsMiddle) {
    TBitmap client(2, 2);
    TPreviewForm().Paint(client, kDesktop);
    // Icon pixels 15 and 16 of rows 15 and 16: the black screen.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(client.Row32(y)[x], Expected(15 + x, 15 + y));
    EXPECT_EQ(client.Row32(0)[0], PixelOf(kIconPalette[0]));
}

TEST(TPreviewForm, LeavesEmptyAndOtherFormatBitmapsAlone) {
    TBitmap empty;
    TPreviewForm().Paint(empty, kDesktop);
    TBitmap indexed(4, 4, PixelFormat::pf8bit);
    TPreviewForm().Paint(indexed, kDesktop);
    EXPECT_EQ(indexed.Row(0)[0], 0);
}

TEST(BitmapScreen, PresentsClippedAtTheTopLeftCorner) {
    BitmapScreen screen(4, 3, 256);
    EXPECT_EQ(screen.ColorCount(), 256);
    TBitmap frame(6, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x) frame.Row32(y)[x] = static_cast<Pixel>(y * 10 + x + 1);
    screen.Present(frame);
    EXPECT_EQ(screen.PresentCount(), 1);
    const Pixel want[3][4] = {{1, 2, 3, 4}, {11, 12, 13, 14}, {0, 0, 0, 0}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(screen.Image().Row32(y)[x], want[y][x]) << x << "," << y;
    screen.Present(TBitmap(2, 2, PixelFormat::pf24bit));
    EXPECT_EQ(screen.PresentCount(), 1);
    EXPECT_EQ(screen.Image().Row32(0)[0], 1u);
}

}  // namespace
}  // namespace saver
