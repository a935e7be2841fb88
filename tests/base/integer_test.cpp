#include "base/integer.h"

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/string_list.h"

namespace saver {
namespace {

struct IntCase {
    const char* text;
    bool ok;
    int value;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class IntegerRule : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntegerRule, ParsesOrRejects) {
    const IntCase& c = GetParam();
    int value = 12345;
    EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << "'" << c.text << "'";
    if (c.ok) {
        EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerRule,
    ::testing::Values(IntCase{"0", true, 0}, IntCase{"42", true, 42}, IntCase{"$FF", true, 255},
                      IntCase{"0xFF", true, 255}, IntCase{"0XfF", true, 255}, IntCase{"xff", true, 255},
                      IntCase{"Xff", true, 255}, IntCase{"-1", true, -1}, IntCase{"+7", true, 7},
                      IntCase{"  7", true, 7}, IntCase{"-$10", true, -16}, IntCase{"2147483647", true, 2147483647},
                      IntCase{"-2147483648", true, -2147483647 - 1}, IntCase{"$7FFFFFFF", true, 2147483647},
                      IntCase{"007", true, 7},
                      // Rejected
                      IntCase{"", false, 0}, IntCase{"7 ", false, 0}, IntCase{"1.5", false, 0},
                      IntCase{"   ", false, 0}, IntCase{"-", false, 0}, IntCase{"$", false, 0}, IntCase{"0x", false, 0},
                      IntCase{"2147483648", false, 0}, IntCase{"-2147483649", false, 0}, IntCase{"$80000000", false, 0},
                      IntCase{"99999999999999999999", false, 0}, IntCase{"12a", false, 0}, IntCase{"$FG", false, 0},
                      IntCase{"\t7", false, 0}, IntCase{"- 7", false, 0}, IntCase{"true", false, 0}));

TEST(IntegerRule, ErrorNamesTheText) {
    try {
        StrToInt("1.5");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'1.5' is not a valid integer value");
    }
}

TEST(IntegerRule, AbsentKeyGivesEmptyText) {
    TStringList list;
    list.Add("Other=1");
    try {
        IntegerOf(list, "AudioNo");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid integer value");
    }
}

}  // namespace
}  // namespace saver
