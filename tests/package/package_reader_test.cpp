/*
 * Checks how PackageReader opens a saver file, splits it into index and settings lines, and copies
 * blobs out by absolute file offset. Layout composes the bytes, Write stores them in a test
 * folder, and Open reads the index at its fixed place and then follows the DataPointer found there
 * to the settings. Readers given StdFileSystem are expected to read the saver file itself, while
 * CopyOnlyFileSystem drives them to the fallback, a private copy in the user's temporary folder.
 * That copy has to vanish on Close or destruction, which the tests see by listing the folder.
 */
#include "package/package.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "base/errors.h"
#include "package/package_writer.h"
#include "runtime/std_files.h"
#include "support/temp_dir.h"

namespace saver {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::UserTempDir;

// A saver file laid out by hand: engine bytes, the index text at 620000 padded with
// padByte after its zero byte, blobs from 630000, then the settings text.
std::vector<uint8_t> Layout(const std::string& index, const std::string& blobs, const std::string& settings,
                            uint8_t padByte = 0) {
    // Sizing the vector to the index offset first makes the index text, appended below, start
    // exactly there.
    std::vector<uint8_t> file(layout::kIndexOffset, 0);
    const char engine[] = "MZ engine";
    // Overwrites the first zeros without changing the size; the minus one leaves out the zero byte
    // that ends the literal.
    std::copy(engine, engine + sizeof engine - 1, file.begin());
    file.insert(file.end(), index.begin(), index.end());
    file.push_back(0);
    // Fills from the index's zero byte up to the blobs. The index text must stay under the 10000
    // bytes between the two offsets, zero byte included, because resize would cut off a longer
    // one.
    file.resize(layout::kBlobOffset, padByte);
    file.insert(file.end(), blobs.begin(), blobs.end());
    file.insert(file.end(), settings.begin(), settings.end());
    return file;
}

// The value for DataPointer when blobBytes bytes of blobs precede the settings: Pointer(10) is
// "630010", counted from the start of the file.
std::string Pointer(size_t blobBytes) { return std::to_string(layout::kBlobOffset + blobBytes); }

class PackageReaderTest : public ::testing::Test {
protected:
    // The name matters to tests that check SaverName, because the reader derives that from the
    // file's path.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const std::string path = dir.File(name);
        WriteWholeFile(path, bytes);
        return path;
    }

    TempDir dir;
    UserTempDir temp;  // the user's temporary folder for the reader's private copy
    StdFileSystem files;
};

TEST_F(PackageReaderTest, ReadsBothBlocksWithAnyLineEnds) {
    const std::string blobs = "ABCDEFGHIJ";
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        const std::string e(eol);
        const std::string index =
            "StartUpPointer=630000" + e + "StartUpSize=10" + e + "DataPointer=" + Pointer(blobs.size()) + e;
        const std::string settings = "Version=3" + e + layout::kSeparator + e + e + "Quality=true" + e;
        PackageReader reader(files);
        reader.Open(Write("Aqua.scr", Layout(index, blobs, settings)));
        ASSERT_EQ(reader.PackageIndex.Count(), 3u);
        // The key is asked for in lower case on purpose: lookups in the index ignore letter case.
        EXPECT_EQ(IntegerOf(reader.PackageIndex, "startupsize"), 10);
        // The separator and the blank line are kept as lines of their own, and the line end after
        // the last setting adds no empty line.
        EXPECT_EQ(reader.PackageSettings.Lines(),
                  (std::vector<std::string>{"Version=3", layout::kSeparator, "", "Quality=true"}));
        EXPECT_TRUE(reader.IsTrue("Quality"));
        EXPECT_EQ(reader.SaverName, "Aqua");
    }
}

TEST_F(PackageReaderTest, StrayBytesAfterTheIndexZeroAreNotRead) {
    const std::string index = "DataPointer=" + Pointer(0) + "\r\n";
    PackageReader clean(files), stray(files);
    clean.Open(Write("a.scr", Layout(index, "", "K=1\r\n", 0)));
    // Here the gap after the zero byte is full of Z. A reader that ran on past the zero would get
    // a further index line, while the count must stay at one.
    stray.Open(Write("b.scr", Layout(index, "", "K=1\r\n", 'Z')));
    EXPECT_EQ(clean.PackageIndex.Lines(), stray.PackageIndex.Lines());
    EXPECT_EQ(stray.PackageIndex.Count(), 1u);
}

TEST_F(PackageReaderTest, IndexWithoutZeroByteRunsToTheEnd) {
    // A file that ends inside the index text: the text is cut at the end of the file.
    std::vector<uint8_t> file(layout::kIndexOffset, 0);
    const std::string index = "DataPointer=630000\r\nTail=x";
    file.insert(file.end(), index.begin(), index.end());
    PackageReader reader(files);
    // The 26 characters of index text end the file at offset 620026, so the DataPointer of 630000
    // lies past the end. That yields empty settings, not an error.
    reader.Open(Write("short.scr", file));
    EXPECT_EQ(Value(reader.PackageIndex, "Tail"), "x");
    EXPECT_EQ(reader.PackageSettings.Count(), 0u);
}

// IsTrue accepts the exact text "true" and IsNotFalse rejects the exact text "false"; another case
// or a trailing blank, which the reader keeps, is neither. An absent key is therefore off for
// IsTrue and on for IsNotFalse, so the choice of function sets a setting's default.
TEST_F(PackageReaderTest, BooleanTestsAreExact) {
    const std::string settings =
        "Quality=true \r\nImageScr=True\r\nAudioEnabled=TRUE\r\nVideoScr=true\r\n"
        "StartUpImage=False\r\nAllowBgFullScreen=false\r\n";
    PackageReader reader(files);
    reader.Open(Write("b.scr", Layout("DataPointer=" + Pointer(0), "", settings)));
    EXPECT_FALSE(reader.IsTrue("Quality"));
    EXPECT_FALSE(reader.IsTrue("ImageScr"));
    EXPECT_FALSE(reader.IsTrue("AudioEnabled"));
    EXPECT_TRUE(reader.IsTrue("VideoScr"));
    EXPECT_FALSE(reader.IsTrue("Absent"));
    EXPECT_TRUE(reader.IsNotFalse("StartUpImage"));
    EXPECT_FALSE(reader.IsNotFalse("AllowBgFullScreen"));
    EXPECT_TRUE(reader.IsNotFalse("Absent"));
}

TEST_F(PackageReaderTest, DataPointerMissingOrNotANumber) {
    struct Case {
        // A missing key reads as empty text, which is why the first message has nothing between
        // its quotes.
        std::string index;
        const char* message;
    } cases[] = {
        {"ConfigSize=0\r\n", "'' is not a valid integer value"},
        {"DataPointer=63x\r\n", "'63x' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        PackageReader reader(files);
        try {
            reader.Open(Write("d.scr", Layout(c.index, "", "K=1\r\n")));
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // The index is filled before DataPointer is converted, so it is still there after the
        // error, while the settings have not been reached.
        EXPECT_GE(reader.PackageIndex.Count(), 1u);
        EXPECT_EQ(reader.PackageSettings.Count(), 0u);
    }
}

TEST_F(PackageReaderTest, DataPointerPastTheEndGivesNoSettings) {
    PackageReader reader(files);
    // A well-formed number beyond the end of the file is accepted and gives no settings, unlike
    // one that cannot be converted.
    reader.Open(Write("p.scr", Layout("DataPointer=99999999", "", "K=1\r\n")));
    EXPECT_EQ(reader.PackageSettings.Count(), 0u);
}

TEST_F(PackageReaderTest, CopyBlob) {
    const std::string blobs = "0123456789";
    PackageReader reader(files);
    reader.Open(Write("c.scr", Layout("DataPointer=" + Pointer(blobs.size()), blobs, "K=1\r\n")));

    TMemoryStream out;
    // Offsets count from the start of the file, so 630002 is the third blob byte and three bytes
    // from there are "234". The second call adds "01" behind them, giving "23401".
    reader.CopyBlob(630002, 3, out);
    reader.CopyBlob(630000, 2, out);  // appends
    EXPECT_EQ(std::string(out.Bytes().begin(), out.Bytes().end()), "23401");

    TMemoryStream empty;
    reader.CopyBlob(630000, 0, empty);
    EXPECT_EQ(empty.Size(), 0);

    // Past the end: the error, and the bytes up to the end stay.
    TMemoryStream partial;
    const int64_t size = reader.PackageStream->Size();
    try {
        // The file ends with the five bytes K=1 and CR LF, so four bytes before the end leaves
        // "=1" and the line end. Ten are asked for, four arrive, and the error follows.
        reader.CopyBlob(size - 4, 10, partial);
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
    EXPECT_EQ(std::string(partial.Bytes().begin(), partial.Bytes().end()), "=1\r\n");

    TMemoryStream beyond;
    // An offset past the end or below zero fails before a single byte reaches the target.
    EXPECT_THROW(reader.CopyBlob(size + 100, 1, beyond), EReadError);
    EXPECT_THROW(reader.CopyBlob(-1, 1, beyond), EReadError);
    EXPECT_EQ(beyond.Size(), 0);
}

// By index keys: the offset key is read first, so with both keys bad its value is
// the one the error names.
TEST_F(PackageReaderTest, CopyBlobByIndexKeys) {
    const std::string blobs = "0123456789";
    const std::string index = "DataPointer=" + Pointer(blobs.size()) + "\r\nP=630003\r\nS=4\r\nBadP=1x\r\nBadS=2y\r\n";
    PackageReader reader(files);
    reader.Open(Write("k.scr", Layout(index, blobs, "K=1\r\n")));

    TMemoryStream out;
    // P is 630003 and S is 4, so the blob bytes at positions 3 to 6 are copied.
    reader.CopyBlob("P", "S", out);
    EXPECT_EQ(std::string(out.Bytes().begin(), out.Bytes().end()), "3456");
    for (const auto& [offsetKey, lengthKey, value] :
         {std::tuple{"BadP", "BadS", "1x"}, std::tuple{"P", "BadS", "2y"}, std::tuple{"Missing", "S", ""}}) {
        TMemoryStream none;
        try {
            reader.CopyBlob(offsetKey, lengthKey, none);
            ADD_FAILURE() << offsetKey << " " << lengthKey << ": no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), "'" + std::string(value) + "' is not a valid integer value");
        }
        // Both values are converted before copying starts, so a bad length with a good offset also
        // leaves the target empty.
        EXPECT_EQ(none.Size(), 0);
    }
}

TEST_F(PackageReaderTest, BigBlobCopiesInPieces) {
    std::string blobs(200000, '\0');
    // The multiple of 7 alone would repeat after 256 bytes; adding i / 251 shifts each repeat, so
    // byte 0 is 0 while byte 256 is 1. A piece copied twice or from the wrong place would
    // therefore show.
    for (size_t i = 0; i < blobs.size(); ++i) blobs[i] = static_cast<char>(i * 7 + i / 251);
    PackageReader reader(files);
    reader.Open(Write("big.scr", Layout("DataPointer=" + Pointer(blobs.size()), blobs, "K=1\r\n")));
    TMemoryStream out;
    reader.CopyBlob(630000, static_cast<int64_t>(blobs.size()), out);
    EXPECT_EQ(std::string(out.Bytes().begin(), out.Bytes().end()), blobs);
}

TEST_F(PackageReaderTest, ReadsTheSaverFileItselfWithoutACopy) {
    const std::vector<uint8_t> bytes = Layout("DataPointer=" + Pointer(5), "BLOBS", "K=1\r\n");
    const std::string path = Write("itself.scr", bytes);
    {
        PackageReader first(files), second(files);
        first.Open(path);
        // Opened while the first reader still holds the file, so this fails if either open were
        // exclusive.
        second.Open(path);  // shared: a second reader of the same file opens it too
        EXPECT_EQ(first.CopyPath(), "");
        EXPECT_EQ(TempDir::List(temp.Path()), "") << "nothing is copied";
        TMemoryStream out;
        first.CopyBlob(630000, 5, out);
        EXPECT_EQ(std::string(out.Bytes().begin(), out.Bytes().end()), "BLOBS");
        first.Close();
        // Closing one reader must not disturb the other's settings.
        EXPECT_EQ(Value(second.PackageSettings, "K"), "1");
    }
    EXPECT_EQ(ReadWholeFile(path), bytes) << "the saver file stays as it was";
}

// Where the saver file cannot be opened shared, a private copy is read instead.
class PackageCopyTest : public PackageReaderTest {
protected:
    test::CopyOnlyFileSystem copyOnly;
};

TEST_F(PackageCopyTest, PrivateCopyIsGoneAfterClose) {
    const std::string path = Write("gone.scr", Layout("DataPointer=" + Pointer(0), "", "K=1\r\n"));
    {
        PackageReader reader(copyOnly);
        reader.Open(path);
        EXPECT_NE(reader.CopyPath(), "");
        EXPECT_NE(reader.CopyPath(), path);
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the copy's path begins with the temporary folder.
        EXPECT_EQ(reader.CopyPath().rfind(temp.Path(), 0), 0u) << reader.CopyPath();
        EXPECT_EQ(Value(reader.PackageSettings, "K"), "1");
        reader.Close();
        EXPECT_EQ(TempDir::List(temp.Path()), "");
    }
    {
        // A failed open leaves nothing either once closed (here: by the destructor).
        PackageReader reader(copyOnly);
        // With no DataPointer in the index, Open throws partway through. The reader ends with this
        // block, so the listing after it sees what the destructor left.
        EXPECT_THROW(reader.Open(Write("bad.scr", Layout("NoPointer=1", "", ""))), EConvertError);
    }
    EXPECT_EQ(TempDir::List(temp.Path()), "");
}

TEST_F(PackageCopyTest, TwoReadersOfOneFileKeepTheirOwnCopies) {
    const std::string path = Write("two.scr", Layout("DataPointer=" + Pointer(0), "", "K=1\r\n"));
    PackageReader first(copyOnly), second(copyOnly);
    first.Open(path);
    second.Open(path);
    EXPECT_NE(first.CopyPath(), second.CopyPath());
    first.Close();
    EXPECT_EQ(Value(second.PackageSettings, "K"), "1");
    TMemoryStream out;
    // Reads from the second copy after the first reader has removed its own; a shared copy would
    // be gone by now.
    second.CopyBlob(620000, 11, out);
    EXPECT_EQ(out.Size(), 11);
}

TEST_F(PackageReaderTest, MissingSaverFileCannotBeOpened) {
    test::CopyOnlyFileSystem copyOnly;
    // Both ways of opening must name the path the caller gave, even where the file would have been
    // read through a copy.
    for (FileSystem* fs : {static_cast<FileSystem*>(&files), static_cast<FileSystem*>(&copyOnly)}) {
        PackageReader reader(*fs);
        try {
            reader.Open(dir.File("missing.scr"));
            FAIL() << "no error";
        } catch (const EFOpenError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir.File("missing.scr")) << "the saver, not a copy";
        }
        EXPECT_FALSE(reader.PackageStream);
        // Close must be harmless on a reader whose Open failed and which holds no stream.
        reader.Close();
        EXPECT_EQ(TempDir::List(temp.Path()), "");
    }
}

TEST_F(PackageReaderTest, AnUnusableTemporaryFolderIsNamedWithTheReason) {
    const std::string saver = dir.File("Aqua.scr");
    PackageWriter w;
    w.Set("AudioNo", 0);
    w.WriteFile(saver);
    // This folder is not created, so making the private copy inside it has to fail.
    const std::string gone = temp.File("gone");
    // Windows programs look for the temporary folder in TMP and POSIX ones in TMPDIR, so both
    // point to the missing folder.
    ScopedEnv tmp("TMP", gone), tmpdir("TMPDIR", gone);
    test::CopyOnlyFileSystem copyOnly;  // the fallback, where the file cannot be shared
    PackageReader reader(copyOnly);
    try {
        reader.Open(saver);
        FAIL() << "no error";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot create a file in the temporary folder " + gone + ": no such file or folder");
    }
    // The copy comes before any reading, so its failure leaves the index empty.
    EXPECT_EQ(reader.PackageIndex.Count(), 0u);
    reader.Close();
}

TEST_F(PackageReaderTest, OpenInPlaceReadsTheFileItselfWithoutACopy) {
    const std::string saver = dir.File("Aqua.scr");
    PackageWriter w;
    w.Set("AudioNo", 3);
    w.WriteFile(saver);
    PackageReader reader(files);
    reader.OpenInPlace(saver);
    // The file comes from PackageWriter here, not Layout, so this also shows that the reader
    // understands what the writer puts out.
    EXPECT_EQ(Value(reader.PackageSettings, "AudioNo"), "3");
    EXPECT_EQ(reader.SaverName, "Aqua");
    EXPECT_EQ(TempDir::List(temp.Path()), "") << "no copy made";
    reader.Close();
    // The listing gives the saver alone, so Close did not delete it as it would a private copy,
    // and no other file was left beside it.
    EXPECT_EQ(TempDir::List(dir.Path()), "Aqua.scr\n") << "the file itself stays";
}

// Four characters are cut whatever they are, so "Aqua.scrx" keeps its dot and becomes "Aqua.".
// Slashes and backslashes both end the folder part, and a name shorter than four characters, such
// as "a.b", gives an empty name.
TEST(SaverName, DropsFolderAndLastFourCharacters) {
    EXPECT_EQ(SaverNameOf("C:\\SAVERS\\Aqua.scr"), "Aqua");
    EXPECT_EQ(SaverNameOf("C:\\SAVERS\\Aqua.scrx"), "Aqua.");
    EXPECT_EQ(SaverNameOf("C:\\SAVERS\\My Saver.SCR"), "My Saver");
    EXPECT_EQ(SaverNameOf("Aqua.scr"), "Aqua");
    EXPECT_EQ(SaverNameOf("/home/u/Aqua.scr"), "Aqua");
    EXPECT_EQ(SaverNameOf("C:\\a.b"), "");
    EXPECT_EQ(SaverNameOf(""), "");
}

}  // namespace
}  // namespace saver
