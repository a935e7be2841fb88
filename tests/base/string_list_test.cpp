#include "base/string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace saver {
namespace {

std::vector<std::string> Split(const std::string& text) {
    TStringList list;
    list.AddText(text.data(), text.size());
    return list.Lines();
}

using Lines = std::vector<std::string>;

TEST(StringList, LineEnds) {
    const Lines expected{"a=1", "b=2", "c=3"};
    EXPECT_EQ(Split("a=1\r\nb=2\r\nc=3\r\n"), expected);
    EXPECT_EQ(Split("a=1\nb=2\nc=3\n"), expected);
    EXPECT_EQ(Split("a=1\rb=2\rc=3\r"), expected);
    EXPECT_EQ(Split("a=1\r\nb=2\nc=3"), expected);
}

TEST(StringList, EmptyLinesAreKept) {
    EXPECT_EQ(Split("a\r\n\r\nb\n\nc"), (Lines{"a", "", "b", "", "c"}));
    // LF CR is two line ends, CR LF is one.
    EXPECT_EQ(Split("a\n\rb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(Split(""), Lines{});
    EXPECT_EQ(Split("\r\n"), Lines{""});
}

TEST(StringList, EndsAtFirstZeroByte) {
    const std::string text("a=1\r\nb=2\0c=3\r\n", 15);
    EXPECT_EQ(Split(text), (Lines{"a=1", "b=2"}));
}

TEST(StringList, ValueMatchesKeyWithoutCaseAndFirstWins) {
    TStringList list;
    list.AddText(
        "*******************************************\r\n"
        "no separator here\r\n"
        "dataPOINTER=first\r\n"
        "DataPointer=second\r\n"
        "Text1=a=b=c\r\n"
        "Blank= x \r\n"
        "Empty=\r\n"
        "\xe9t\xe9=accent\r\n");
    EXPECT_EQ(Value(list, "DataPointer"), "first");
    EXPECT_EQ(Value(list, "DATAPOINTER"), "first");
    EXPECT_EQ(Value(list, "Text1"), "a=b=c");
    EXPECT_EQ(Value(list, "Blank"), " x ");
    EXPECT_EQ(Value(list, "Empty"), "");
    EXPECT_EQ(Value(list, "Missing"), "");
    EXPECT_EQ(Value(list, "no separator here"), "");
    EXPECT_EQ(Value(list, "Data"), "");
    EXPECT_EQ(Value(list, "DataPointerX"), "");
    // ANSI letters beyond ASCII compare without case as well.
    EXPECT_EQ(Value(list, "\xc9T\xc9"), "accent");
}

TEST(StringList, TextJoinsWithCrLf) {
    TStringList list;
    list.Add("a=1");
    list.Add("");
    EXPECT_EQ(list.Text(), "a=1\r\n\r\n");
}

}  // namespace
}  // namespace saver
