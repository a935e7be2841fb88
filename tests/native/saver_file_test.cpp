// What saver-play takes for a saver before it opens a window, and the name it shows.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "package/package_writer.h"
#include "saver_file.h"
#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"

namespace saver {
namespace {

// Writes files of known bytes and compares the text WhyNoSaver returns for them, then checks
// ShownSaverName on plain strings for which no file is made. Saver builds a small package in
// memory, and each case of the first test puts its bytes over the same file, so a different answer
// can come only from the bytes. An empty answer means a saver; anything else is a reason, compared
// by its start.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A saver of one blob; dataPointerKey "" leaves its DataPointer out.
std::vector<uint8_t> Saver(const std::string& dataPointerKey = "DataPointer") {
    // The cases below cut this result, so keep the blob well above 20000 bytes: one case drops
    // that many from the end and must still hit the blobs.
    PackageWriter writer(std::vector<uint8_t>(4096, 0));
    writer.AddBlob("BgPointer0", "BgCount0", std::vector<uint8_t>(50000, 7));
    writer.Set("BgImgCount", 1);
    // The key may carry more than a name: "DataPointer=x; Old" yields a DataPointer whose value is
    // x.
    writer.SetDataPointerKey(dataPointerKey);
    return writer.Build();
}

TEST(SaverFile, WhatIsNoSaverIsNamedWithItsReason) {
    test::TempDir dir;
    const std::vector<uint8_t> saver = Saver();
    // A photo's JPEG, its compressed data where a saver's index would be.
    const std::vector<uint8_t> jpeg = test::EncodeJpeg(test::PhotoPattern(2400, 1800));
    // A smaller JPEG could be refused as too short and never reach the search for DataPointer.
    ASSERT_GT(jpeg.size(), 640000u);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;  // the start of it; "" for a saver
    } cases[] = {
        {"a saver", saver, ""},
        {"an empty file", {}, "is empty"},
        {"a text file", std::vector<uint8_t>(1287, 'a'), "is too short for a saver (1287 bytes"},
        {"a saver cut inside its engine", std::vector<uint8_t>(saver.begin(), saver.begin() + 5000),
         "is too short for a saver"},
        {"a saver cut inside its blobs", std::vector<uint8_t>(saver.begin(), saver.end() - 20000),
         "is cut short or damaged: its settings would start at byte"},
        {"a large JPEG", jpeg, "holds no saver package (no DataPointer"},
        {"an index without DataPointer", Saver(""), "holds no saver package (no DataPointer"},
        {"a DataPointer that is no number", Saver("DataPointer=x; Old"), "holds no saver package (its DataPointer"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File("file");
        WriteBytes(path, c.bytes);
        const std::string why = WhyNoSaver(path);
        // rfind from position 0 can match only at the start. An empty reason matches every answer,
        // so the next check is what proves that a saver gets none.
        EXPECT_EQ(why.rfind(c.reason, 0), 0u) << c.what << ": " << why;
        EXPECT_EQ(why.empty(), *c.reason == '\0') << c.what << ": " << why;
    }
    EXPECT_EQ(WhyNoSaver(dir.Path()), "is a folder");
    EXPECT_EQ(WhyNoSaver(dir.File("missing.scr")), "does not exist");
}

TEST(SaverFile, OnlyAFinalScrInAnyCaseLeavesTheName) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/u/Holiday.scr", "Holiday"},
        {"Holiday", "Holiday"},
        {"/a/Holiday.SCR", "Holiday"},
        {"/a/Holiday.Scr", "Holiday"},
        {"/a/Holiday.jpg", "Holiday.jpg"},
        {"/a/.scr", ".scr"},
        {"/a/my.scr.bak", "my.scr.bak"},
        {"/a/b.scr/Tour", "Tour"},
        {"Hol.scr", "Hol"},
    };
    // Only the last path component counts, so "/a/b.scr/Tour" gives "Tour"; ".scr" alone stays,
    // since cutting it would leave no name.
    for (const auto& c : cases) EXPECT_EQ(ShownSaverName(c.path), c.name) << c.path;
}

}  // namespace
}  // namespace saver
