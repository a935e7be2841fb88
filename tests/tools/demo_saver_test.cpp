// The demo saver: its generated pictures decode, and its manifest shows what the
// engine can do and makes a clean saver.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "graphics/blit.h"
#include "imaging/jpeg_error.h"
#include "logo/logo_draw.h"
#include "packaging/layout.h"
#include "ports/headless/headless_saver_run.h"
#include "packaging/manifest.h"
#include "runtime/std_files.h"
#include "saver-check/package_check.h"
#include "package/package_writer.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

namespace saver {
namespace {

namespace fs = std::filesystem;
using packaging::SaverDescription;
using test::TempDir;
using test::UserTempDir;

struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bool ok = false;
};

// Kept apart from DecodeJpeg so that the error exit's jump leaves no local of ours
// in doubt.
bool DecodeInto(const std::vector<uint8_t>& bytes, Decoded& out) {
    jpeg_decompress_struct cinfo;
    JpegErrorManager err;
    cinfo.err = UseJpegErrorManager(err);
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    out.rgb.resize(size_t(out.width) * out.height * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.rgb.data() + size_t(cinfo.output_scanline) * out.width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    const bool clean = err.pub.num_warnings == 0;
    jpeg_destroy_decompress(&cinfo);
    return clean;
}

Decoded DecodeJpeg(const std::vector<uint8_t>& bytes) {
    Decoded out;
    out.ok = DecodeInto(bytes, out);
    return out;
}

// The three effect families of the transition types.
std::string FamilyOf(int type) {
    if (type == 10 || (type >= 34 && type <= 39)) return "masked";
    if ((type >= 2 && type <= 16) || (type >= 29 && type <= 32)) return "wipes and block fills";
    if (type >= 17 && type <= 33) return "slides, stretches, pushes and zoom";
    return "none";
}

class DemoSaverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempDir;
        const std::string pictures = folder_->File("pictures");
        const std::string command = std::string("\"") + DEMO_PICTURES + "\" \"" + pictures + "\" >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        fs::copy_file(DEMO_MANIFEST, folder_->File("demo.json"));
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    static SaverDescription Demo() { return packaging::ReadManifest(folder_->File("demo.json")); }
    // The demo as a saver file of that name in the folder, behind a stub engine.
    static std::string WriteDemo(const std::string& name) {
        PackageWriter writer(std::vector<uint8_t>{'M', 'Z'});
        packaging::LayOut(Demo(), writer);
        const std::string path = folder_->File(name);
        writer.WriteFile(path);
        return path;
    }

    static TempDir* folder_;
};

TempDir* DemoSaverTest::folder_ = nullptr;

TEST_F(DemoSaverTest, PicturesDecodeAtTheirSizes) {
    const SaverDescription demo = Demo();
    ASSERT_TRUE(demo.configPicture && demo.startupPicture);
    const Decoded config = DecodeJpeg(demo.configPicture->bytes);
    EXPECT_TRUE(config.ok);
    EXPECT_EQ(config.width, 311);
    EXPECT_EQ(config.height, 69);
    EXPECT_TRUE(DecodeJpeg(demo.startupPicture->bytes).ok);

    std::set<std::pair<int, int>> sizes;
    for (const auto& bg : demo.backgrounds) {
        const Decoded picture = DecodeJpeg(bg.picture.bytes);
        EXPECT_TRUE(picture.ok) << bg.picture.name;
        sizes.insert({picture.width, picture.height});
    }
    EXPECT_GE(sizes.size(), 6u) << "backgrounds of different sizes";
}

TEST_F(DemoSaverTest, MasksAreBlackWhereTheLogoIs) {
    const SaverDescription demo = Demo();
    size_t masks = 0;
    for (const auto& logo : demo.logos) {
        for (const auto& p : logo.pictures) {
            ASSERT_TRUE(p.mask) << p.picture.name;
            ++masks;
            const Decoded picture = DecodeJpeg(p.picture.bytes), mask = DecodeJpeg(p.mask->bytes);
            ASSERT_TRUE(picture.ok && mask.ok);
            ASSERT_EQ(mask.width, picture.width);
            ASSERT_EQ(mask.height, picture.height);
            size_t black = 0, white = 0, litUnderBlack = 0;
            for (size_t i = 0; i < mask.rgb.size(); i += 3) {
                const int m = mask.rgb[i] + mask.rgb[i + 1] + mask.rgb[i + 2];
                const int v = picture.rgb[i] + picture.rgb[i + 1] + picture.rgb[i + 2];
                if (m < 3 * 40) {
                    ++black;
                    if (v > 3 * 40) ++litUnderBlack;
                } else if (m > 3 * 215) {
                    ++white;
                }
            }
            const size_t pixels = mask.rgb.size() / 3;
            EXPECT_GE(black + white, pixels * 97 / 100) << "a mask is black and white";
            EXPECT_GE(black, pixels / 10);
            EXPECT_GE(white, pixels / 10);
            EXPECT_GE(litUnderBlack, black * 95 / 100) << "the logo is drawn where its mask is black";
        }
    }
    EXPECT_GE(masks, 2u);
}

TEST_F(DemoSaverTest, ShowsPlacementTilingFullScreenAndEveryTransitionFamily) {
    const SaverDescription demo = Demo();
    bool offset = false, tiled = false, rows = false, columns = false, fullScreen = false;
    std::set<std::string> families;
    for (const auto& bg : demo.backgrounds) {
        const auto& v = bg.values;
        offset = offset || v.at("BgPosX") != "0" || v.at("BgPosY") != "0";
        const bool tile = v.at("BgTiled") == "true", moved = tile && v.at("BgMoved") == "true";
        tiled = tiled || (tile && !moved);
        rows = rows || (moved && v.at("BgHV") == "true");
        columns = columns || (moved && v.at("BgHV") == "false");
        fullScreen = fullScreen || v.at("UseFullScreen") == "true";
        // A placed picture is narrower than some screen; brought in only over its own
        // rectangle it would leave a strip of the previous background beside it.
        EXPECT_TRUE(tile || v.at("UseFullScreen") == "true")
            << bg.picture.source << " leaves a strip of the previous one";
        families.insert(FamilyOf(std::stoi(v.at("BgTranstype")) + 1));
    }
    EXPECT_TRUE(offset);
    EXPECT_TRUE(tiled);
    EXPECT_TRUE(rows);
    EXPECT_TRUE(columns);
    EXPECT_TRUE(fullScreen);
    EXPECT_EQ(families,
              (std::set<std::string>{"masked", "wipes and block fills", "slides, stretches, pushes and zoom"}));
}

TEST_F(DemoSaverTest, MakesACleanSaver) {
    UserTempDir temp;
    const std::string path = WriteDemo("Demo.scr");

    StdFileSystem files;
    PackageReader reader(files);
    reader.Open(path);
    EXPECT_EQ(check::Problems(reader, reader.PackageStream->Size(), ""), std::vector<std::string>{});
    EXPECT_TRUE(reader.IsTrue("ImageScr"));
    EXPECT_TRUE(reader.IsTrue("BgEnabled"));
    EXPECT_TRUE(reader.IsNotFalse("StartUpImage"));
    EXPECT_GE(IntegerOf(reader.PackageSettings, "BgImgCount"), 6);
}

// The whole demo played headless, every 13 ms a frame (besides the loop's own): the
// screen, given only the changed areas of each frame, always equals the frame
// composed whole from the background and every logo; and the frames present far
// less than whole screens.
TEST_F(DemoSaverTest, EveryFrameOfARunEqualsTheWholeFrame) {
    UserTempDir temp;
    const std::string path = WriteDemo("Frames.scr");

    HeadlessSaverRun run;
    run.Show(path, 320, 240);
    const BitmapScreen& screen = *run.screen;
    TBitmap whole(320, 240);
    int frames = 0;
    for (Millis t = 0; t <= 46000; t += 13) {
        run.loop.AdvanceTo(t);
        const SaverRunView view = run.View();
        if (!view.Frames().FrameTimer().Enabled()) continue;
        run.Frame();
        ++frames;
        Draw(whole, 0, 0, view.BgTransition().Output(), RasterOp::SrcCopy);
        DrawLogos(view.Logos(), whole);
        ASSERT_TRUE(test::SamePixels(screen.Image(), whole)) << "at " << t << " ms";
    }
    EXPECT_GT(frames, 3000);
    EXPECT_TRUE(run.loop.ErrorsShown().empty());
    EXPECT_LT(screen.PresentedPixels(), 320LL * 240 * screen.PresentCount() / 2);
    run.Close();
}

}  // namespace
}  // namespace saver
