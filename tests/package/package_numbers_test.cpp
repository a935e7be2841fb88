// Sums of package integers that wrap at 32 bits instead of overflowing.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/integer.h"
#include "transitions/bgeffect.h"

namespace saver {
namespace {

// Each stored number comes back plus one; INT32_MAX has no successor in 32 bits and wraps to
// INT32_MIN.
TEST(PackageNumbers, StoredTransitionNumbersGainOneAndWrap) {
    const struct {
        int32_t stored, type;
    } cases[] = {{-1, 0}, {0, 1}, {38, 39}, {39, 40}, {-6, -5}, {INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MIN + 1}};
    for (const auto& c : cases) EXPECT_EQ(TransitionTypeOf(c.stored), c.type) << c.stored;
}

TEST(PackageNumbers, WiderResultsKeepTheirLow32Bits) {
    // 2 x 2147483647 is 2^32 - 2, and its low 32 bits, read as a signed number, are -2.
    EXPECT_EQ(Wrap32(int64_t{2} * INT32_MAX), -2);
    EXPECT_EQ(Wrap32(int64_t{2} * INT32_MIN), 0);
    EXPECT_EQ(Wrap32(int64_t{32} + INT32_MAX), INT32_MIN + 31);
    EXPECT_EQ(Wrap32(-5), -5);
    EXPECT_EQ(Wrap32(int64_t{6} * 2147483647), -6);  // 3 x 2^32 - 6
}

}  // namespace
}  // namespace saver
