// Pictures prepared on several workers: the same bytes, lines and first failure as on
// one, each file read when its turn comes and at its size.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/streams.h"
#include "packaging/manifest.h"
#include "packaging/prepare.h"
#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"

namespace saver::packaging {
namespace {

using Bytes = std::vector<uint8_t>;

class PrepareWorkers : public ::testing::Test {
protected:
    void SetUp() override {
        // Of every kind a job takes: scaled by the fit, turned upright, packed as it is,
        // and the first one again as the start-up picture.
        for (int i = 0; i < 12; ++i) {
            const bool large = i % 3 == 0;
            Bytes jpeg = test::EncodeJpeg(test::PhotoPattern(large ? 900 : 300, large ? 700 : 200, uint32_t(i + 1)));
            if (i % 4 == 1) jpeg = test::WithOrientation(std::move(jpeg), 6);
            Write("p" + std::to_string(i) + ".jpg", jpeg);
        }
    }

    void Write(const std::string& name, const Bytes& bytes) { WriteWholeFile(dir.File(name), bytes); }

    std::string Manifest() const {
        std::string text = R"({"fit": "640x480", "startup": {"picture": "p0.jpg"}, "backgrounds": [)";
        for (int i = 0; i < 12; ++i)
            text += std::string(i ? ", " : "") + R"({"picture": "p)" + std::to_string(i) + R"(.jpg"})";
        return text + "]}";
    }

    // The prepared saver's picture bytes, in packing order.
    static std::vector<Bytes> Pictures(const SaverDescription& saver) {
        std::vector<Bytes> all{saver.startupPicture->bytes};
        for (const Background& bg : saver.backgrounds) all.push_back(bg.picture.bytes);
        return all;
    }

    // The message of the first failure, "" when none.
    std::string Failure(int workers) const {
        SaverDescription saver = ParseManifest(Manifest(), dir.Path(), PictureBytes::WhenPrepared);
        try {
            Prepare(saver, {}, workers);
        } catch (const EManifestError& e) {
            return e.Message();
        }
        return std::string();
    }

    test::TempDir dir;
};

TEST_F(PrepareWorkers, MakeTheSameSaverAsOne) {
    SaverDescription one = ParseManifest(Manifest(), dir.Path(), PictureBytes::WhenPrepared);
    // The manifest checked the files but read none of the pictures.
    ASSERT_TRUE(one.backgrounds[5].picture.pending.has_value());
    EXPECT_TRUE(one.backgrounds[5].picture.bytes.empty());
    size_t calls = 0, last = 0;
    const Preparation alone = Prepare(one, {}, 1);
    SaverDescription four = ParseManifest(Manifest(), dir.Path(), PictureBytes::WhenPrepared);
    const Preparation together = Prepare(
        four,
        [&](size_t done, size_t total) {
            ++calls;
            EXPECT_GT(done, last);
            EXPECT_EQ(total, 13u);
            last = done;
        },
        4);
    EXPECT_EQ(together.lines, alone.lines);
    EXPECT_EQ(together.changes, alone.changes);
    EXPECT_EQ(Pictures(four), Pictures(one));
    EXPECT_EQ(last, 13u);
    EXPECT_EQ(calls, 13u);  // twelve pictures prepared, the repeated one at the end
    // One line a file prepared, in packing order: the start-up picture's also stands
    // for the first background.
    ASSERT_EQ(alone.lines.size(), 12u);
    EXPECT_EQ(alone.lines[0], "prepared p0.jpg (startup.picture): 900x700 to 617x480");
    EXPECT_EQ(alone.lines[1], "prepared p1.jpg (backgrounds[1].picture): turned upright (orientation 6)");
    EXPECT_EQ(alone.lines[2], "p2.jpg (backgrounds[2].picture): packed as it is");
    for (const Background& bg : four.backgrounds) EXPECT_FALSE(bg.picture.pending.has_value());
    // Packed as it is: the file byte for byte, in a vector of its size.
    EXPECT_EQ(four.backgrounds[2].picture.bytes, ReadWholeFile(dir.File("p2.jpg")));
    EXPECT_EQ(four.backgrounds[2].picture.bytes.capacity(), four.backgrounds[2].picture.bytes.size());
    // Scaled: the input's memory is gone with it.
    EXPECT_EQ(four.backgrounds[3].picture.bytes.capacity(), four.backgrounds[3].picture.bytes.size());
    EXPECT_NE(four.backgrounds[3].picture.bytes, ReadWholeFile(dir.File("p3.jpg")));
}

TEST_F(PrepareWorkers, ReportTheFirstFailureInPackingOrder) {
    const Bytes p4 = ReadWholeFile(dir.File("p4.jpg"));
    const Bytes p9 = ReadWholeFile(dir.File("p9.jpg"));
    Write("p4.jpg", Bytes(p4.begin(), p4.begin() + long(p4.size() / 2)));
    Write("p9.jpg", Bytes(p9.begin(), p9.begin() + 100));
    const std::string alone = Failure(1);
    EXPECT_EQ(alone.rfind("p4.jpg (backgrounds[4].picture): the JPEG is cut short", 0), 0u) << alone;
    for (int workers : {2, 4, 8}) EXPECT_EQ(Failure(workers), alone) << workers << " workers";

    // A file that goes between the manifest and its turn is named as the manifest names it.
    Write("p4.jpg", p4);
    SaverDescription saver = ParseManifest(Manifest(), dir.Path(), PictureBytes::WhenPrepared);
    std::filesystem::remove(dir.File("p7.jpg"));
    try {
        Prepare(saver, {}, 4);
        ADD_FAILURE() << "a missing file was prepared";
    } catch (const EManifestError& e) {
        EXPECT_EQ(e.Message(), "missing input file 'p7.jpg' (backgrounds[7].picture)");
    }
}

}  // namespace
}  // namespace saver::packaging
