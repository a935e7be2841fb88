// UTF-8 and UTF-16 conversions at the platform edge.
#include <gtest/gtest.h>

#include <string>

#include "base/unicode.h"

namespace saver {
namespace {

TEST(Unicode, RoundTripsEveryPlane) {
    const struct {
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"", u""},
        {"C:\\Savers\\Aqua.scr", u"C:\\Savers\\Aqua.scr"},
        {"\xC3\x9Cn\xC3\xAF"
         "code saver",
         u"\u00DCn\u00EFcode saver"},
        {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80 \xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0",
         u"\u041F\u0440\u0438\u043C\u0435\u0440 \u043F\u0430\u043F\u043A\u0430"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},  // a surrogate pair
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16Of(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf8Of(c.utf16), c.utf8) << c.utf8;
        EXPECT_TRUE(IsUtf8(c.utf8)) << c.utf8;
    }
}

TEST(Unicode, MalformedInputBecomesReplacementCharacters) {
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},                                      // not a lead byte
        {"\xC3", u"\uFFFD"},                                // cut short at the end
        {"\xC3(", u"\uFFFD("},                              // continuation missing
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong "/"
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"caf\xE9", u"caf\uFFFD"},                          // a code-page text, not UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16Of(c.utf8), c.utf16);
        EXPECT_FALSE(IsUtf8(c.utf8));
    }
    EXPECT_TRUE(IsUtf8("\xEF\xBF\xBD")) << "a real U+FFFD is well formed";
    // A lone surrogate in UTF-16 has no UTF-8 form of its own.
    EXPECT_EQ(Utf8Of(std::u16string(1, u'\xD800') + u"x"), "\xEF\xBF\xBDx");
    EXPECT_EQ(Utf8Of(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace saver
