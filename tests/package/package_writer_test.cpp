#include "package/package_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/std_files.h"
#include "package/package.h"
#include "support/temp_dir.h"

namespace saver {
namespace {

using test::TempDir;
using test::UserTempDir;

// Makes repeatable test bytes. The seed tells the blobs apart, and i / 97 keeps the bytes from
// repeating every 256, so a blob at the wrong offset or in the wrong order shows up.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 31 + i / 97);
    return bytes;
}

std::string Slice(const std::vector<uint8_t>& file, size_t from, size_t to) {
    return std::string(file.begin() + static_cast<std::ptrdiff_t>(from),
                       file.begin() + static_cast<std::ptrdiff_t>(to));
}

bool AllZero(const std::vector<uint8_t>& file, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (file[i] != 0) return false;
    return true;
}

class PackageWriterTest : public ::testing::Test {
protected:
    // Writes the package and opens it with the reader.
    void Open(const PackageWriter& writer, PackageReader& reader) {
        const std::string path = dir.File("Written.scr");
        writer.WriteFile(path);
        reader.Open(path);
    }

    TempDir dir;
    UserTempDir temp;
    StdFileSystem files;
};

TEST_F(PackageWriterTest, LaysOutTheExamplePackage) {
    const std::vector<uint8_t> engine = Pattern(54321, 'M');
    const std::vector<uint8_t> config = Pattern(3852, 1), startup = Pattern(14024, 2), bg = Pattern(500, 3);
    PackageWriter writer(engine);
    // Blobs follow each other without gaps: 630000 + 3852 = 633852, + 14024 = 647876, + 500 =
    // 648376, which is also where the settings begin.
    EXPECT_EQ(writer.AddBlob("ConfigPointer", "ConfigSize", config), 630000);
    EXPECT_EQ(writer.AddBlob("StartUpPointer", "StartUpSize", startup), 633852);
    EXPECT_EQ(writer.AddBlob("BgPointer0", "BgSize0", bg), 647876);
    EXPECT_EQ(writer.DataPointer(), 648376);
    writer.Set("Version", "3.1");
    writer.Separator();
    writer.Set("NoneScr", true);
    writer.Set("ImageScr", false);
    writer.Separator();
    writer.Separator();
    writer.Set("BgImgCount", 1);
    writer.Set("StartUpTransitionType", -1);

    const std::vector<uint8_t> file = writer.Build();
    const std::string index =
        "ConfigPointer=630000\r\nConfigSize=3852\r\nStartUpPointer=633852\r\nStartUpSize=14024\r\n"
        "BgPointer0=647876\r\nBgSize0=500\r\nDataPointer=648376\r\n";
    const std::string sep = layout::kSeparator;
    const std::string settings = "Version=3.1\r\n" + sep + "\r\nNoneScr=true\r\nImageScr=false\r\n" + sep + "\r\n" +
                                 sep + "\r\nBgImgCount=1\r\nStartUpTransitionType=-1\r\n";
    EXPECT_EQ(writer.IndexText(), index);
    EXPECT_EQ(writer.SettingsText(), settings);
    // An ASSERT, because the slices below would read past the end of a shorter file.
    ASSERT_EQ(file.size(), 648376 + settings.size());
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 54321), engine);
    EXPECT_TRUE(AllZero(file, 54321, 620000));
    EXPECT_EQ(Slice(file, 620000, 620000 + index.size()), index);
    // At least one zero byte must follow the index text, since the reader stops there.
    EXPECT_TRUE(AllZero(file, 620000 + index.size(), 630000));
    EXPECT_EQ(Slice(file, 630000, 633852), std::string(config.begin(), config.end()));
    EXPECT_EQ(Slice(file, 633852, 647876), std::string(startup.begin(), startup.end()));
    EXPECT_EQ(Slice(file, 647876, 648376), std::string(bg.begin(), bg.end()));
    EXPECT_EQ(Slice(file, 648376, file.size()), settings);

    PackageReader reader(files);
    Open(writer, reader);
    EXPECT_EQ(IntegerOf(reader.PackageIndex, "ConfigPointer"), 630000);
    EXPECT_EQ(IntegerOf(reader.PackageIndex, "ConfigSize"), 3852);
    EXPECT_EQ(IntegerOf(reader.PackageIndex, "StartUpPointer"), 633852);
    EXPECT_EQ(IntegerOf(reader.PackageIndex, "StartUpSize"), 14024);
    EXPECT_EQ(reader.PackageIndex.Count(), 7u);
    EXPECT_EQ(reader.PackageSettings.Lines(),
              (std::vector<std::string>{"Version=3.1", sep, "NoneScr=true", "ImageScr=false", sep, sep, "BgImgCount=1",
                                        "StartUpTransitionType=-1"}));
    EXPECT_TRUE(reader.IsTrue("NoneScr"));
    EXPECT_EQ(IntegerOf(reader.PackageSettings, "StartUpTransitionType"), -1);
    TMemoryStream blob;
    reader.CopyBlob(IntegerOf(reader.PackageIndex, "StartUpPointer"), IntegerOf(reader.PackageIndex, "StartUpSize"),
                    blob);
    EXPECT_EQ(blob.Bytes(), startup);
}

TEST_F(PackageWriterTest, EmptyPackageHasOnlyTheDataPointer) {
    PackageWriter writer;
    const std::vector<uint8_t> file = writer.Build();
    ASSERT_EQ(file.size(), 630000u);
    // The key with its equals sign takes 12 bytes, the digits 6 and CR LF 2, which makes 20.
    // Without blobs DataPointer is 630000, and without settings the file ends right there.
    EXPECT_EQ(Slice(file, 620000, 620020), "DataPointer=630000\r\n");
    EXPECT_TRUE(AllZero(file, 0, 620000));
    EXPECT_TRUE(AllZero(file, 620020, 630000));
}

TEST_F(PackageWriterTest, RefusesWhatDoesNotFit) {
    struct Case {
        size_t engineBytes;
        size_t indexLine;  // characters of one extra index line (CR LF and the DataPointer line come on top)
        const char* message;
    } cases[] = {
        {620000, 0, nullptr},
        {620001, 0, "The engine image is 620001 bytes; it must end at or before offset 620000"},
        // 9977 + 2 + 20 ("DataPointer=630000\r\n") = 9999 bytes, the most that fits.
        {100, 9977, nullptr},
        {100, 9978, "The index text is 10000 bytes; at most 9999 fit in the index block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engineBytes + c.indexLine);
        PackageWriter writer(std::vector<uint8_t>(c.engineBytes, 0x4D));
        if (c.indexLine) writer.AddIndexLine("K=" + std::string(c.indexLine - 2, 'v'));
        writer.Set("BgImgCount", 0);
        const std::string path = dir.File("refused.scr");
        if (!c.message) {
            const std::vector<uint8_t> file = writer.Build();
            EXPECT_EQ(file.size(), 630000u + 14u);
            // A full index block still ends in its zero byte, and the reader finds its lines.
            EXPECT_EQ(file[629999], 0);
            PackageReader reader(files);
            Open(writer, reader);
            EXPECT_EQ(IntegerOf(reader.PackageSettings, "BgImgCount"), 0);
            continue;
        }
        try {
            writer.WriteFile(path);
            ADD_FAILURE() << "no error";
        } catch (const EPackageWriteError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_THROW(writer.Build(), EPackageWriteError);
        EXPECT_EQ(TempDir::List(dir.Path()).find("refused.scr"), std::string::npos)
            << "a refused package leaves no file";
    }
}

TEST_F(PackageWriterTest, RefusesLineBreaksAndZeroBytesInLines) {
    PackageWriter writer;
    // The error names the key or, where the line has no equals sign, its text without the break.
    // The length 2 passed to std::string keeps the zero byte, at which a plain literal would end.
    struct Case {
        std::function<void()> add;
        const char* message;
    } cases[] = {
        {[&] { writer.Set("Text1", "two\r\nlines"); }, "The settings line 'Text1' holds a line break or a zero byte"},
        {[&] { writer.Set("Text2", "cut\rhere"); }, "The settings line 'Text2' holds a line break or a zero byte"},
        {[&] { writer.AddSettingsLine("no key\n"); }, "The settings line 'no key' holds a line break or a zero byte"},
        {[&] { writer.AddIndex("BgPointer0", std::string("1\0", 2)); },
         "The index line 'BgPointer0' holds a line break or a zero byte"},
    };
    // The lambdas all add to the one writer they capture by reference, so the checks after the
    // loop show that a refused line leaves nothing behind.
    for (const auto& c : cases) {
        try {
            c.add();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EPackageWriteError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_EQ(writer.SettingsText(), "");
    EXPECT_EQ(writer.IndexText(), "DataPointer=630000\r\n");
}

TEST_F(PackageWriterTest, WritesOddPackagesAsTold) {
    PackageWriter writer;
    writer.SetDataPointerKey("dataPOINTER");
    writer.AddBlob("bgpointer0", "", "JPEG?");  // no size line
    writer.AddBlob("", "", "xyz");              // a blob no entry describes
    writer.AddIndex("VideoPointer", "99999999");
    writer.AddIndexLine("a stray line");
    writer.Set("quality", "True");
    writer.Set("StartUpImage", "False");
    writer.AddSettingsLine("");
    writer.Set("Text1", "a=b=c");
    EXPECT_EQ(writer.IndexText(),
              "bgpointer0=630000\r\nVideoPointer=99999999\r\na stray line\r\ndataPOINTER=630008\r\n");

    PackageReader reader(files);
    Open(writer, reader);
    EXPECT_EQ(IntegerOf(reader.PackageIndex, "BgPointer0"), 630000);
    EXPECT_EQ(Value(reader.PackageIndex, "BgSize0"), "");
    EXPECT_FALSE(reader.IsTrue("Quality"));
    EXPECT_TRUE(reader.IsNotFalse("StartUpImage"));
    EXPECT_EQ(Value(reader.PackageSettings, "Text1"), "a=b=c");
    EXPECT_EQ(reader.PackageSettings.Count(), 4u);
    TMemoryStream blobs;
    reader.CopyBlob(630000, 8, blobs);
    EXPECT_EQ(std::string(blobs.Bytes().begin(), blobs.Bytes().end()), "JPEG?xyz");
}

TEST_F(PackageWriterTest, WithoutDataPointerTheReaderFails) {
    PackageWriter writer;
    // An empty key drops the DataPointer line altogether, and the writer accepts that. The reader
    // then converts an empty value and fails, with the two index lines already loaded.
    writer.SetDataPointerKey("");
    writer.AddBlob("ConfigPointer", "ConfigSize", "abc");
    writer.Set("AudioNo", 0);
    EXPECT_EQ(writer.IndexText(), "ConfigPointer=630000\r\nConfigSize=3\r\n");
    PackageReader reader(files);
    try {
        Open(writer, reader);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid integer value");
    }
    EXPECT_EQ(reader.PackageIndex.Count(), 2u);
}

}  // namespace
}  // namespace saver
