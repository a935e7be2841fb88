// mksaver on inputs chosen to hurt: names that are not UTF-8, numbers beyond a double,
// devices, pipes and folders where files belong, damaged and oversized pictures,
// transitions that never end, an output that cannot be written. Each is refused with
// a message that names it and exit code 1, within a bounded time, and the saver that
// was there before is still there.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "base/streams.h"
#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"

namespace saver {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A grey JPEG of any size, encoded a row at a time (the whole picture is never held).
Bytes GreyJpeg(int width, int height) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    // The handler from jpeg_std_error ends the process on a fatal error, so an encoding failure
    // stops the test program instead of giving back a damaged picture.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, libjpeg allocates its own and grows it as rows arrive; out and
    // size hold their final values only after jpeg_finish_compress.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 50, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        // A chequerboard of 512-pixel squares: at (600, 100) the sum is 1 + 0, odd, so 200; at
        // (600, 600) it is 1 + 1, even, so 60.
        for (int x = 0; x < width; ++x) row[size_t(x)] = JSAMPLE((x / 512 + y / 512) % 2 ? 200 : 60);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes bytes(out, out + size);
    jpeg_destroy_compress(&cinfo);
    // jpeg_destroy_compress leaves the memory destination's buffer alone, so it is freed here,
    // after the copy into bytes.
    free(out);
    return bytes;
}

// libpng calls this with one piece of output after another, so it appends; the io pointer is the
// vector that OneBitPng gave to png_set_write_fn.
void AppendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<Bytes*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

// A white 1-bit PNG: a few hundred kilobytes that claim billions of pixels.
Bytes OneBitPng(int width, int height) {
    Bytes bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Eight pixels share a byte, rounded up: 64 pixels need 71 / 8 = 8 bytes, 60000 need 7500. All
    // bits set is white in a 1-bit grey picture.
    std::vector<png_byte> row(size_t(width + 7) / 8, 0xFF);
    // With no error functions given, libpng reports a fatal error by jumping back here with a
    // value other than 0, and the caller then gets an empty vector. The vectors are built before
    // this point, so the jump skips neither their construction nor their destruction.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, &bytes, AppendPng, nullptr);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // The same row serves for the whole height; 60000 rows of 7500 bytes would take 450 MB if
        // held at once.
        for (int y = 0; y < height; ++y) png_write_row(png, row.data());
        png_write_end(png, nullptr);
    } else {
        bytes.clear();
    }
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// n must not exceed bytes.size(), since the end iterator is not checked.
Bytes First(const Bytes& bytes, size_t n) { return Bytes(bytes.begin(), bytes.begin() + long(n)); }

// Adds the JPEG end marker FF D9, so that a look at the last two bytes alone does not show that
// the picture was cut. The parameter is a copy; the caller's bytes stay as they are.
Bytes WithEnd(Bytes bytes) {
    bytes.push_back(0xFF);
    bytes.push_back(0xD9);
    return bytes;
}

// Every 97th byte of the second half flipped: still a JPEG that ends in FF D9, whose
// entropy-coded data libjpeg repairs with warnings.
Bytes Flipped(Bytes bytes) {
    // FF and 00 are passed over because they make up markers and the stuffed pair FF 00, and the
    // bound i + 2 spares the closing FF D9. In a picture of 1000 bytes the candidates are 500,
    // 597, 694, 791, 888 and 985.
    for (size_t i = bytes.size() / 2; i + 2 < bytes.size(); i += 97)
        if (bytes[i] != 0xFF && bytes[i] != 0x00) bytes[i] ^= 0x5A;
    return bytes;
}

// The code is mksaver's exit code, or 128 plus the signal number if a signal ended it; err is all
// it wrote to stderr.
struct Outcome {
    int code = -1;
    std::string err;
};

// Runs mksaver with args in folder; a run that outlasts a minute is ended (and fails
// the case through its exit code).
Outcome RunMksaver(const std::string& folder, const std::vector<std::string>& args) {
    const std::string errFile = folder + "/.stderr";
    // Made before the fork: the child calls only what is safe between fork and exec.
    std::vector<char*> argv{const_cast<char*>(MKSAVER)};
    // argv borrows the strings of args, which outlive the call; execv takes pointers to non-const
    // char but does not write through them.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Opened before chdir, so that a relative folder would still lead to the same file that
        // the parent reads afterwards.
        const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_WRONLY);
        // _exit leaves out the exit handlers and the stdio buffers copied from the test program,
        // which would otherwise run or be flushed twice. 126 (no set-up) and 127 (no exec) cannot
        // be mistaken for the 1 of a refusal.
        if (fd < 0 || null < 0 || chdir(folder.c_str()) != 0) _exit(126);
        dup2(fd, 2);
        dup2(null, 1);
        // A pending alarm survives execv, and SIGALRM ends a program that does not handle it; on
        // Linux that is signal 14, reported as 128 + 14 = 142.
        alarm(60);
        execv(MKSAVER, argv.data());
        _exit(127);
    }
    int status = 0;
    // The error file is complete only once the child has ended, so the wait has to come before the
    // reading.
    waitpid(pid, &status, 0);
    Outcome outcome;
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const Bytes err = ReadWholeFile(errFile);
    outcome.err.assign(err.begin(), err.end());
    fs::remove(errFile);
    return outcome;
}

void Write(const std::string& path, const Bytes& bytes) { WriteWholeFile(path, bytes); }
void Write(const std::string& path, const std::string& text) { WriteWholeFile(path, Bytes(text.begin(), text.end())); }

class HostileInputs : public ::testing::Test {
protected:
    // The fake engine is enough for a whole run: the last check of the test expects exit code 0
    // with it. The good picture is kept in memory too, as the source of the damaged ones.
    void SetUp() override {
        Write(dir.File("engine.scr"), std::string("MZ stub engine"));
        good = test::EncodeJpeg(test::PhotoPattern(400, 300));
        Write(dir.File("good.jpg"), good);
    }

    // A manifest of one background with these members besides its picture.
    std::string Background(const std::string& picture, const std::string& more = "", const std::string& fit = "") {
        // Background("good.jpg", "", "200x200") gives {"fit": "200x200", "backgrounds":
        // [{"picture": "good.jpg"}]}. The arguments go in unescaped, so a quote or backslash in
        // them would break the JSON.
        return R"({)" + (fit.empty() ? "" : R"("fit": ")" + fit + R"(", )") + R"("backgrounds": [{"picture": ")" +
               picture + R"(")" + (more.empty() ? "" : ", " + more) + "}]}";
    }

    // A folder with the one picture in it, for mksaver --from.
    std::string Folder(const std::string& name, const std::string& picture, const Bytes& bytes) {
        // On POSIX, u8path takes the bytes unchanged, so names that are not valid UTF-8 can be
        // made. The returned name is relative, which works because RunMksaver changes into the
        // test folder.
        fs::create_directories(fs::u8path(dir.File(name)));
        Write(dir.File(name + "/" + picture), bytes);
        return name;
    }

    test::TempDir dir;
    Bytes good;
};

// Makes the inputs once, then runs mksaver for each row of the table and compares exit code,
// message and the output file that was there before.
TEST_F(HostileInputs, AreRefusedNamingTheCauseAndTheSaverThereIsKept) {
    const Bytes cutWithEnd = WithEnd(First(good, good.size() / 2));
    const Bytes flipped = Flipped(good);
    Write(dir.File("cut-with-end.jpg"), cutWithEnd);
    Write(dir.File("flipped.jpg"), flipped);
    const Bytes png = OneBitPng(20000, 20000);
    Write(dir.File("20000.png"), png);
    // Half of the file still holds the header with its 3.6 billion pixels. Two cases use it:
    // without a fit the size is refused, with a fit the loading fails.
    const Bytes hugePng = OneBitPng(60000, 60000);
    Write(dir.File("60000-cut.png"), First(hugePng, hugePng.size() / 2));
    // Forty bytes are the signature (8), the whole header chunk (25) and 7 bytes of what follows:
    // a valid size, but no pixels.
    Write(dir.File("40-bytes.png"), First(OneBitPng(64, 64), 40));
    // A TIFF cut short before its directory.
    Write(dir.File("cut.tif"), Bytes{'I', 'I', '*', 0, 0xE8, 0x03, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    // Nobody writes to this pipe, so an ordinary open for reading would block until the alarm; it
    // has to be recognised by its type.
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    fs::create_directories(fs::u8path(dir.File("folder")));
    // E9 announces a three-byte UTF-8 sequence but a dot follows; the F6 below never occurs in
    // UTF-8.
    const std::string latin1 = Folder("latin1", "caf\xE9.jpg", good);
    const std::string latin1Folder = Folder("f\xF6tos", "a.jpg", good);
    const std::string hugeJpeg = Folder("huge-jpeg", "16000.jpg", GreyJpeg(16000, 16000));

    using Args = std::vector<std::string>;
    const Args engine = {"--engine", "engine.scr"};
    const auto manifest = [&](const std::string& text) {
        Write(dir.File("saver.json"), text);
        return Args{"saver.json", "out.scr", "--engine", "engine.scr"};
    };
    const auto from = [&](const std::string& folder, const Args& more = {}) {
        Args args = {"--from", folder, "out.scr", "--engine", "engine.scr"};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    const std::string tooLarge = "more than the engine shows (67108864 pixels";
    const struct {
        const char* what;
        // A function rather than a ready list: the manifest cases write the same saver.json, so
        // each must do so just before its own run, or all would read the last text.
        std::function<Args()> args;
        const char* says;
    } cases[] = {
        {"a file name that is not UTF-8", [&] { return from(latin1); },
         "the file 'latin1/caf\\xE9.jpg' is not named in UTF-8"},
        {"a folder name that is not UTF-8", [&] { return from(latin1Folder); }, "f\\xF6tos' is not named in UTF-8"},
        {"a number beyond a double", [&] { return manifest(Background("good.jpg", R"("BgImgTrnTime": 1e400)")); },
         "'backgrounds[0].BgImgTrnTime' holds the number 1e400, beyond the range of any field"},
        {"a number beyond a double in a list",
         [&] { return manifest(R"({"logos": [{"pictures": [{"picture": "good.jpg", "DisplayTime": -1e999}]}]})"); },
         "'logos[0].pictures[0].DisplayTime' holds the number -1e999"},
        {"a picture that is /dev/zero", [&] { return manifest(Background("/dev/zero")); },
         "'/dev/zero' (backgrounds[0].picture) is a character device, not a file"},
        {"a sound track that is a named pipe", [&] { return manifest(R"({"audio": [{"file": "pipe"}]})"); },
         "'pipe' (audio[0].file) is a named pipe, not a file"},
        {"a video that is a folder", [&] { return manifest(R"({"video": {"file": "folder"}})"); },
         "'folder' (video.file) is a folder, not a file"},
        {"a manifest that is /dev/zero",
         [&] {
             // /dev/zero never ends, so the manifest has to be refused at a length bound.
             return Args{"/dev/zero", "out.scr", "--engine", "engine.scr"};
         },
         "/dev/zero: longer than a manifest can be"},
        {"a JPEG cut short that ends in FF D9, with a fit",
         [&] { return manifest(Background("cut-with-end.jpg", "", "200x200")); },
         "cut-with-end.jpg (backgrounds[0].picture): the JPEG is cut short or damaged"},
        {"the same without a fit", [&] { return manifest(Background("cut-with-end.jpg")); },
         "cut-with-end.jpg (backgrounds[0].picture): the JPEG is cut short or damaged"},
        {"a JPEG with flipped bits, with a fit", [&] { return manifest(Background("flipped.jpg", "", "200x200")); },
         "flipped.jpg (backgrounds[0].picture): the JPEG is cut short or damaged: libjpeg says \"Corrupt JPEG data"},
        {"the same without a fit", [&] { return manifest(Background("flipped.jpg")); },
         "flipped.jpg (backgrounds[0].picture): the JPEG is cut short or damaged"},
        {"a PNG of 20000 x 20000 without a fit", [&] { return manifest(Background("20000.png")); },
         "the picture is 20000x20000, more than the engine shows (67108864 pixels"},
        {"a whole JPEG of 16000 x 16000 without a fit", [&] { return from(hugeJpeg); },
         "the picture is 16000x16000, more than the engine shows (67108864 pixels, such as 8192x8192); a fit scales "
         "it down (mksaver --fit WxH"},
        {"a dialog picture of 20000 x 20000, which takes no fit",
         [&] { return manifest(R"({"dialog": {"picture": "20000.png"}})"); }, "; scale it down"},
        {"a PNG of 60000 x 60000 cut short, without a fit", [&] { return manifest(Background("60000-cut.png")); },
         "the picture is 60000x60000, more than the engine shows"},
        {"a PNG of 60000 x 60000 cut short, with a fit",
         [&] { return manifest(Background("60000-cut.png", "", "100x100")); },
         "the PNG picture does not load; it may be cut short or damaged"},
        {"a PNG of 40 bytes", [&] { return manifest(Background("40-bytes.png")); },
         "40-bytes.png (backgrounds[0].picture): the PNG picture does not load; it may be cut short or damaged"},
        {"a TIFF cut short", [&] { return manifest(Background("cut.tif")); },
         "cut.tif (backgrounds[0].picture): the TIFF picture does not load"},
        {"a stored transition of -1", [&] { return manifest(Background("good.jpg", R"("BgTranstype": -1)")); },
         "'backgrounds[0].BgTranstype' is -1, not 0 to 38 (a stored transition is its type 1 to 39 less one): the "
         "transition of good.jpg would never end"},
        {"a stored transition of 2147483647",
         [&] { return manifest(Background("good.jpg", R"("BgTranstype": 2147483647)")); },
         "'backgrounds[0].BgTranstype' is 2147483647, not 0 to 38"},
        {"a logo picture's transition of -7",
         [&] { return manifest(R"({"logos": [{"pictures": [{"picture": "good.jpg", "TransitionType": -7}]}]})"); },
         "'logos[0].pictures[0].TransitionType' is -7, not 0 to 38"},
        {"an output that cannot be written",
         [&] { return Args{"--from", hugeJpeg, "/dev/full", "--fit", "1920x1080", "--engine", "engine.scr"}; },
         "cannot write '/dev/full': No space left on device"},
    };
    const Bytes kept = {'a', ' ', 's', 'a', 'v', 'e', 'r'};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, so a saver replaced in one does not fail those after it.
        Write(dir.File("out.scr"), kept);
        const Outcome outcome = RunMksaver(dir.Path(), c.args());
        EXPECT_EQ(outcome.code, 1) << outcome.err;
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        EXPECT_TRUE(ReadWholeFile(dir.File("out.scr")) == kept) << "the saver there was replaced";
        // rfind at position 0 gives 0 only for a name that begins with ".out.scr", so a temporary
        // file left beside the output is found.
        for (const auto& entry : fs::directory_iterator(fs::u8path(dir.Path())))
            EXPECT_NE(entry.path().filename().u8string().rfind(".out.scr", 0), 0u) << "left " << entry.path();
    }
    // The JPEG that was merely too large is taken with the fit that was suggested.
    const Outcome fitted = RunMksaver(dir.Path(), from(hugeJpeg, {"--fit", "1920x1080"}));
    EXPECT_EQ(fitted.code, 0) << fitted.err;
    // out.scr still holds the bytes from the last pass of the loop, so a difference shows that
    // this run wrote it.
    EXPECT_TRUE(ReadWholeFile(dir.File("out.scr")) != kept) << "no saver written";
}

}  // namespace
}  // namespace saver
