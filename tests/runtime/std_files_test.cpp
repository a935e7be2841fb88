// The runtime's file system: names outside any code page, failures that name the
// folder and the reason, and the removal of what dead runs left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/streams.h"
#include "runtime/std_files.h"
#include "support/temp_dir.h"

namespace saver {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::TempDir;

// A Cyrillic folder with a space, and an accented file name.
const char* const kFolder = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80 \xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0";
// The literal is split because a hex escape takes every hex digit after it: joined up, the c of
// "code" would be read as part of \xAF.
const char* const kSaver =
    "\xC3\x9Cn\xC3\xAF"
    "code saver.scr";

class StdFilesTest : public ::testing::Test {
protected:
    TempDir dir;
    StdFileSystem files;
};

TEST_F(StdFilesTest, PathsOutsideTheCodePageWorkEndToEnd) {
    // Names are held as UTF-8 strings and go through u8path wherever the standard library needs a
    // path; on Windows a plain narrow string would be read in the code page and these letters
    // lost.
    const std::string folder = dir.File(kFolder);
    fs::create_directories(fs::u8path(folder));
    // Both variables are set so that the lookup lands in this folder whichever of them the
    // platform reads.
    ScopedEnv tmp("TMP", folder), tmpdir("TMPDIR", folder);
    EXPECT_EQ(StdFileSystem::TempFolder(), folder);

    const std::string saver = (fs::u8path(folder) / fs::u8path(kSaver)).u8string();
    WriteWholeFile(saver, {'M', 'Z', 1, 2, 3});
    const std::string copy = files.CreateTempFile(".scr");
    ASSERT_FALSE(copy.empty()) << files.LastFailure();
    // rfind with position 0 can match only at the very start, so this asks whether the copy's path
    // begins with the folder.
    EXPECT_EQ(copy.rfind(folder, 0), 0u) << copy;
    ASSERT_TRUE(files.CopyWholeFile(saver, copy)) << files.LastFailure();
    EXPECT_EQ(ReadWholeFile(copy), (std::vector<uint8_t>{'M', 'Z', 1, 2, 3}));
    {
        // The inner block closes this stream before the copy is removed, since Windows can refuse
        // to delete a file that is still open.
        TFileStream privateCopy(copy, TFileStream::Mode::ReadPrivate);
        EXPECT_EQ(privateCopy.Size(), 5);
    }
    // The result is not checked here; a copy left behind would show up in the listing of the
    // folder below.
    files.RemoveFile(copy);
    EXPECT_TRUE(files.RemoveFile(saver));
    EXPECT_EQ(TempDir::List(folder), "");
}

TEST_F(StdFilesTest, FailuresNameThePathAndTheReason) {
    // Only the name is made, never the folder, so every attempt to create something under it has
    // to fail.
    const std::string missing = dir.File("gone");
    {
        ScopedEnv tmp("TMP", missing), tmpdir("TMPDIR", missing);
        // Failure is an empty name, not an exception; the text for the user is then read from
        // LastFailure.
        EXPECT_EQ(files.CreateTempFile(".scr"), "");
        EXPECT_EQ(files.LastFailure(),
                  "Cannot create a file in the temporary folder " + missing + ": no such file or folder");
    }
    const std::string source = dir.File("saver.scr");
    // Here the destination folder exists and the source does not, so the message must blame the
    // source.
    EXPECT_FALSE(files.CopyWholeFile(source, dir.File("copy.scr")));
    EXPECT_EQ(files.LastFailure(), "Cannot open file " + source) << "the saver file, not the copy";

    // Now that the source exists, the next failures can come only from the destination, and their
    // message names its folder rather than the file.
    WriteWholeFile(source, std::vector<uint8_t>(100, 'x'));
    const std::string into = (fs::u8path(missing) / "copy.scr").u8string();
    EXPECT_FALSE(files.CopyWholeFile(source, into));
    EXPECT_EQ(files.LastFailure(), "Cannot write to the temporary folder " + missing + ": no such file or folder");
#ifndef _WIN32
    // A full disk, as the kernel's always-full device gives it.
    EXPECT_FALSE(files.CopyWholeFile(source, "/dev/full"));
    EXPECT_EQ(files.LastFailure(), "Cannot write to the temporary folder /dev: there is not enough space on the disk");
    TFileStream full("/dev/full", TFileStream::Mode::Create);
    const std::vector<uint8_t> bytes(70000, 'x');
    // The write itself is not judged: the error may arise in it or only when buffered bytes go
    // out. Either way Flush must return false and Error must still hold the code for the full
    // disk.
    full.Write(bytes.data(), bytes.size());
    EXPECT_FALSE(full.Flush());
    EXPECT_EQ(FileFailureReason(full.Error()), "there is not enough space on the disk");
#endif
}

TEST(FileFailureReason, SaysWhatTheSystemMeant) {
    EXPECT_EQ(FileFailureReason(ENOSPC), "there is not enough space on the disk");
    EXPECT_EQ(FileFailureReason(EACCES), "access is denied");
    EXPECT_EQ(FileFailureReason(ENOENT), "no such file or folder");
    EXPECT_EQ(FileFailureReason(EROFS), "the disk is read-only");
    // For a code without a wording fixed here, it is enough that some text comes back.
    EXPECT_FALSE(FileFailureReason(EINVAL).empty());
    // Both kinds of separator are expected to work on every platform, as this line and the next
    // run everywhere; a bare name gives an empty folder.
    EXPECT_EQ(FolderOf("C:\\users\\me\\Temp\\saver-1.wav"), "C:\\users\\me\\Temp");
    EXPECT_EQ(FolderOf("/tmp/saver-1.wav"), "/tmp");
    EXPECT_EQ(FolderOf("saver-1.wav"), "");
}

TEST(OwnTempNames, OnlyTheNamesWeMakeCount) {
    // An accepted name is "saver-", then process, seed and a last number, all in hex and joined by
    // dashes, then a dot and an extension that may be empty. So "saver-3c-1a2b3-0.scr" gives
    // process 0x3c, which is 60. The seed fffff just fits in 20 bits, while 123456 needs 21 and is
    // refused.
    const struct {
        const char* name;
        bool ours;
        unsigned process;
    } cases[] = {
        {"saver-3c-1a2b3-0.scr", true, 0x3c},
        {"saver-ffffffff-fffff-ffffffff.wav", true, 0xffffffff},
        {"saver-10-0-7.avi", true, 0x10},
        {"saver-10-0-7.", true, 0x10},
        {"saver-10-0-7", false, 0},    // no extension
        {"saver-10-0.scr", false, 0},  // a part missing
        {"saver-1x-0-7.scr", false, 0},
        {"saver-10-123456-7.scr", false, 0},  // a seed of more than 20 bits
        {"saver-10-0-7.wav-x", false, 0},
        {"saver-soak-AbCdEf", false, 0},
        {"Saver-10-0-7.scr", false, 0},
        {"other.scr", false, 0},
        {"saver-10-0-7.scr.dir.more.than.sixteen", false, 0},
    };
    for (const auto& c : cases) {
        unsigned process = 0;
        EXPECT_EQ(StdFileSystem::IsOwnName(c.name, process), c.ours) << c.name;
        // The process number counts only for accepted names; the 0 in the other rows is a filler
        // and is not compared.
        if (c.ours) {
            EXPECT_EQ(process, c.process) << c.name;
        }
    }
    // What CreateTempFile makes is ours, with this process's id.
    test::UserTempDir temp;
    StdFileSystem files;
    const std::string made = files.CreateTempFile(".wav");
    unsigned process = 0;
    // IsOwnName judges a bare file name, so the folder is cut off first.
    EXPECT_TRUE(StdFileSystem::IsOwnName(fs::u8path(made).filename().u8string(), process)) << made;
    EXPECT_EQ(process, StdFileSystem::ProcessId());
}

TEST(StaleFiles, OnlyFilesOfDeadRunsGo) {
    TempDir dir;
    const std::vector<std::string> names = {
        "saver-10-1-0.scr",  // process 0x10 is gone
        "saver-10-1-1.wav",
        "saver-20-1-0.wav",  // process 0x20 still runs
        "other-program.tmp", "saver-soak-x", "saver-10.log",
    };
    for (const std::string& name : names) WriteWholeFile(dir.File(name), {1});
    // The name fits the pattern and its process 0x10 counts as dead, so only its being a folder
    // keeps it.
    fs::create_directories(fs::u8path(dir.File("saver-10-1-2.dir")));  // a folder is never ours to remove
    std::set<std::string> asked;
    // The callback answers whether the process still runs: true keeps the file, false lets it be
    // removed. Here only 0x20 is alive, so the two files of 0x10 go and the count is 2.
    const int removed = StdFileSystem::RemoveStaleFiles(dir.Path(), [&](unsigned process, const std::string& path) {
        asked.insert(fs::u8path(path).filename().u8string());
        return process == 0x20;
    });
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(TempDir::List(dir.Path()),
              "other-program.tmp\nsaver-10-1-2.dir\nsaver-10.log\nsaver-20-1-0.wav\nsaver-soak-x\n");
    // The callback is asked only about files with a name of the right form; "saver-10.log",
    // foreign names and the folder never reach it.
    EXPECT_EQ(asked, (std::set<std::string>{"saver-10-1-0.scr", "saver-10-1-1.wav", "saver-20-1-0.wav"}));
    // A folder that does not exist counts as nothing removed, not as an error.
    EXPECT_EQ(
        StdFileSystem::RemoveStaleFiles(dir.File("no such folder"), [](unsigned, const std::string&) { return false; }),
        0);
}

}  // namespace
}  // namespace saver
