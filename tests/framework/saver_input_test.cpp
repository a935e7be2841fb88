#include "framework/saver_input.h"

#include <gtest/gtest.h>

#include <climits>

#include "runtime/memory_registry.h"

namespace saver {
namespace {

TEST(ReadMouseThreshold, TakesTheSystemsValueOrTheDefault) {
    const char* key = screen_savers::Key;
    {
        MemoryRegistry registry;
        EXPECT_EQ(ReadMouseThreshold(registry), 200);
    }
    const struct {
        uint32_t stored;
        int threshold;
    } cases[] = {{0, 0}, {200, 200}, {400, 400}, {999999, 999999}, {0xFFFFFFFFu, 100000}, {0x80000000u, 100000}};
    for (const auto& c : cases) {
        MemoryRegistry registry;
        registry.SetInteger(key, "Mouse Threshold", c.stored);
        EXPECT_EQ(ReadMouseThreshold(registry), c.threshold) << c.stored;
    }
    MemoryRegistry wrongType;
    wrongType.SetString(key, "Mouse Threshold", "5");
    EXPECT_EQ(ReadMouseThreshold(wrongType), 200);
    MemoryRegistry keyOnly;
    keyOnly.AddKey(key);
    EXPECT_EQ(ReadMouseThreshold(keyOnly), 200);
    keyOnly.ClearLog();
    ReadMouseThreshold(keyOnly);
    EXPECT_EQ(keyOnly.Log().back(), "close");
}

TEST(PointerWatch, EndsOnlyBeyondTheThresholdFromTheStart) {
    const struct {
        int threshold, x, y;
        bool beyond;
    } cases[] = {
        {200, 500, 400, false},  // where it started
        {200, 501, 400, false},  // one pixel
        {200, 700, 400, false},  // exactly the threshold
        {200, 701, 400, true},        {200, 299, 400, true},         {200, 500, 601, true},
        {200, 500, 199, true},        {200, 690, 590, false},  // diagonal within on both axes
        {0, 500, 400, false},         {0, 501, 400, true},           {0, 500, 399, true},
        {99999, 100500, 400, true},   {100000, 100501, 400, false},  // movement ignored
        {999999, -5000, 5000, false}, {200, INT_MIN, INT_MAX, true},
    };
    for (const auto& c : cases) {
        PointerWatch watch(c.threshold, 500, 400);
        EXPECT_EQ(watch.MovedBeyond(c.x, c.y), c.beyond) << c.threshold << " " << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace saver
