// The native player's registry file: the registry contract, and what survives in
// the file from one run to the next.
#include "ports/sdl/file_registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/streams.h"

#include "support/memory_store_env.h"
#include "support/registry_contract.h"
#include "support/temp_dir.h"

namespace saver {
namespace {

// The base is built before the members, so its constructor may bind the reference to registry but
// not use the object yet. The folder is declared before the registry: its path is needed to build
// the registry, and it is removed after the registry has gone.
struct FileEnv : test::MemoryStoreEnv {
    FileEnv() : MemoryStoreEnv(registry) {}
    test::TempDir dir;
    FileRegistry registry{dir.File("registry")};
};

}  // namespace

namespace test {
INSTANTIATE_TYPED_TEST_SUITE_P(File, RegistryContract, ::testing::Types<FileEnv>);
}  // namespace test

namespace {

TEST(FileRegistry, WritesSurviveInTheFile) {
    test::TempDir dir;
    // Neither config nor saver-play is made here, so the registry has to make the folders on the
    // way to its file.
    const std::string path = dir.File("config/saver-play/registry");
    {
        // The block ends this registry before the next one opens the path, so what is read back
        // can have come from the file alone.
        FileRegistry registry(path);
        ASSERT_TRUE(registry.OpenKey("\\Software\\ScreenSaver\\Demo", true));
        registry.WriteBool("BgFullScreen", true);
        registry.WriteInteger("Option8Logo0", -7);
        // Quotes, a backslash and line breaks would each break a format of one quoted value a line
        // if they were written as they are.
        registry.WriteString("Text", "say \"hi\"\\ now\nand\r\nthen");
        registry.CloseKey();
        ASSERT_TRUE(registry.OpenKey("\\Software\\ScreenSaver\\Empty", true));
        registry.CloseKey();
    }
    FileRegistry again(path);
    EXPECT_EQ(again.IntegerAt("Software\\ScreenSaver\\Demo", "BgFullScreen"), 1u);
    // Integers are kept as 32 unsigned bits: -7 comes back as 0xFFFFFFF9.
    EXPECT_EQ(again.IntegerAt("Software\\ScreenSaver\\Demo", "Option8Logo0"), static_cast<uint32_t>(-7));
    EXPECT_EQ(again.StringAt("Software\\ScreenSaver\\Demo", "Text"), "say \"hi\"\\ now\nand\r\nthen");
    EXPECT_EQ(again.ValueNames("Software\\ScreenSaver\\Demo"),
              (std::vector<std::string>{"BgFullScreen", "Option8Logo0", "Text"}));
    // A key made without values still tells that the user has chosen.
    EXPECT_TRUE(again.KeyExists("\\Software\\ScreenSaver\\Empty"));
}

TEST(FileRegistry, ReadsWhatItUnderstandsAndSkipsTheRest) {
    test::TempDir dir;
    const std::string path = dir.File("registry");
    // One fault a line: a value before any key, a number of one digit instead of eight, a letter
    // that is no hex digit, text without quotes, an empty name, no equals sign. AudioMute ends in
    // CR LF and is still read, and Title shows that the bad lines before it do not end the key.
    std::ofstream(path) << "Stray=dword:00000001\n"
                           "[Software\\ScreenSaver\\Demo]\r\n"
                           "AudioMute=dword:00000001\r\n"
                           "Short=dword:1\n"
                           "Word=dword:0000000z\n"
                           "Name=unquoted\n"
                           "=dword:00000002\n"
                           "no equals sign\n"
                           "Title=\"x\"\n";
    FileRegistry registry(path);
    EXPECT_EQ(registry.ValueNames("Software\\ScreenSaver\\Demo"), (std::vector<std::string>{"AudioMute", "Title"}));
    EXPECT_EQ(registry.IntegerAt("Software\\ScreenSaver\\Demo", "AudioMute"), 1u);
    EXPECT_FALSE(registry.HasValue("", "Stray"));
}

TEST(FileRegistry, AMissingFileIsAnEmptyRegistry) {
    test::TempDir dir;
    FileRegistry registry(dir.File("none/registry"));
    EXPECT_FALSE(registry.KeyExists("\\Software\\ScreenSaver\\Demo"));
    // With false, OpenKey does not make the key that is missing.
    EXPECT_FALSE(registry.OpenKey("\\Software\\ScreenSaver\\Demo", false));
}

TEST(FileRegistry, AWriteThatCannotReachTheFileRaises) {
    test::TempDir dir;
    std::ofstream(dir.File("plain")) << "a file, not a folder";
    FileRegistry registry(dir.File("plain/registry"));
    // The key can be made although the path runs through a plain file; it is the write of a value
    // that raises.
    ASSERT_TRUE(registry.OpenKey("\\Software\\ScreenSaver\\Demo", true));
    try {
        registry.WriteInteger("AudioMute", 1);
        FAIL() << "no error";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Failed to set data for 'AudioMute'");
    }
}

std::string Contents(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// The permission bits with set-id and sticky bits, without the file type; 0 if stat fails. stat
// follows links, so a link gives its target's mode.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// What is there instead of a registry is refused with its name, at once (a FIFO or an
// endless device would otherwise hold the reader), and left as it is.
TEST(FileRegistry, WhatIsNoRegistryFileIsRefusedByName) {
    // Each case makes something at the path and gives the end of the message expected for it. The
    // size case is one byte over the limit.
    const struct {
        const char* what;
        // Returns void because an ASSERT inside it returns from the function it stands in; a
        // failed one leaves the lambda, not the test.
        std::function<void(const std::string& path)> make;
        const char* problem;
    } cases[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }, "is not a plain file"},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is not a plain file"},
        {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "is not a plain file"},
        {"a link to /dev/urandom", [](const std::string& p) { std::filesystem::create_symlink("/dev/urandom", p); },
         "is not a plain file"},
        {"a file without read permission",
         [](const std::string& p) {
             // The text is a valid registry, so the missing permission is the one reason to refuse
             // it.
             std::ofstream(p) << "[Software\\ScreenSaver\\Demo]\nAudioMute=dword:00000001\n";
             ::chmod(p.c_str(), 0200);
         },
         "is not readable"},
        {"a file beyond 1 MB",
         [](const std::string& p) { std::ofstream(p) << std::string(FileRegistry::kMaxBytes + 1, '\n'); },
         "is larger than 1 MB"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string path = dir.File("registry");
        c.make(path);
        // Read just for regular files: opening the FIFO would wait for a writer, and the devices
        // have no end. is_regular_file follows links, so the links to devices are left out too.
        const std::string before = std::filesystem::is_regular_file(path) ? Contents(path) : "";
        try {
            FileRegistry registry(path);
            // ADD_FAILURE lets the remaining cases run, where FAIL would end the test.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "the registry " + path + " " + c.problem) << c.what;
        }
        if (std::filesystem::is_regular_file(path)) {
            EXPECT_EQ(Contents(path), before) << c.what;
        }
    }
}

// A write that cannot reach the file raises, tells why with the file's name, and the
// file keeps what it held.
TEST(FileRegistry, ASaveThatFailsRaisesAndTellsWhy) {
    const std::string held = "[Software\\ScreenSaver\\Demo]\nAudioMute=dword:00000001\n";
    const struct {
        const char* what;
        const char* name;  // the registry's path in the test's folder, beside a file "plain"
        // Makes the registry at path and then what stops the save.
        std::function<void(const std::string& path)> before;
        // Runs once the registry has been read, so that opening succeeds and the obstacle is met
        // by the save.
        std::function<void(const std::string& path)> after;
        // The part of SaveError in parentheses. The last case expects the system's own text for
        // ENOTDIR.
        const char* cause;
    } cases[] = {
        {"a read-only registry", "registry", [&](const std::string& p) { std::ofstream(p) << held; },
         [](const std::string& p) { ::chmod(p.c_str(), 0444); }, "read-only"},
        {"a folder where the file was", "registry", [&](const std::string& p) { std::ofstream(p) << held; },
         [](const std::string& p) {
             std::filesystem::remove(p);
             std::filesystem::create_directories(p + "/inside");
         },
         "not a plain file"},
        {"a folder that is a file", "plain/registry", [](const std::string&) {}, [](const std::string&) {},
         "Not a directory"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        std::ofstream(dir.File("plain")) << "a file, not a folder";
        const std::string path = dir.File(c.name);
        c.before(path);
        FileRegistry registry(path);
        c.after(path);
        // The mode and the listing are taken after the obstacle is in place, since that is the
        // state the failed save has to leave behind.
        const mode_t mode = ModeOf(path);
        const std::string listed = test::TempDir::List(dir.Path());
        // The key is created if missing, because the case under "plain" has no file to load it
        // from.
        ASSERT_TRUE(registry.OpenKey("\\Software\\ScreenSaver\\Demo", true)) << c.what;
        try {
            // The file holds 1, so writing 0 would show in its contents if the save went through
            // after all.
            registry.WriteInteger("AudioMute", 0);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ERegistryException& e) {
            EXPECT_EQ(e.Message(), "Failed to set data for 'AudioMute'") << c.what;
        }
        // The exception names the value and SaveError names the file and the cause, as in "cannot
        // write the registry <path> (read-only)".
        EXPECT_EQ(registry.SaveError(), "cannot write the registry " + path + " (" + c.cause + ")") << c.what;
        // True for the read-only case; in the other two the path is a folder or cannot exist.
        if (std::filesystem::is_regular_file(path)) {
            EXPECT_EQ(Contents(path), held) << c.what;
            EXPECT_EQ(ModeOf(path), mode) << c.what;
        }
        // No temporary file is left beside it.
        EXPECT_EQ(test::TempDir::List(dir.Path()), listed) << c.what;
    }
}

TEST(FileRegistry, ASaveKeepsTheFilesModeAndTheLinkToIt) {
    test::TempDir dir;
    const std::string file = dir.File("kept");
    const std::string link = dir.File("registry");
    std::ofstream(file) << "[Software\\ScreenSaver\\Demo]\n";
    ::chmod(file.c_str(), 0640);
    // The registry is opened through the link, so a save has to find the file behind it. Renaming
    // a new file onto the link's own path would replace the link and leave "kept" as it was.
    std::filesystem::create_symlink(file, link);
    FileRegistry registry(link);
    ASSERT_TRUE(registry.OpenKey("\\Software\\ScreenSaver\\Demo", false));
    registry.WriteInteger("AudioMute", 1);
    EXPECT_EQ(registry.SaveError(), "");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // A new file under the usual umask would get another mode, so 0640 has to be carried over on
    // purpose.
    EXPECT_EQ(ModeOf(file), 0640u);
    EXPECT_EQ(Contents(file), "[Software\\ScreenSaver\\Demo]\nAudioMute=dword:00000001\n");
}

// A key of 20000 components is one key, not 20000 copies of ever longer paths, and
// 20000 values in one key are found by name: reading and rewriting stay as large as
// the file.
TEST(FileRegistry, LongKeysAndManyValuesStayAsLargeAsTheFile) {
    test::TempDir dir;
    std::string longKey = "k0";
    // Each step adds three characters, which makes a key of 59999. Storing every parent path as a
    // string of its own would take about 600 million characters.
    for (int n = 1; n < 20000; ++n) longKey += "\\k" + std::to_string(n % 10);
    std::string many = "[Software\\ScreenSaver\\Demo]\n";
    for (int n = 0; n < 20000; ++n) many += "V" + std::to_string(n) + "=dword:00000001\n";
    const std::string text = "[" + longKey + "]\nX=dword:00000002\n" + many;
    const std::string path = dir.File("registry");
    std::ofstream(path) << text;

    FileRegistry registry(path);
    // A parent of the long key exists although no header names it, while KeyPaths below counts
    // just the two keys that the file lists.
    EXPECT_TRUE(registry.KeyExists("\\k0\\k1\\k2"));
    EXPECT_EQ(registry.IntegerAt(longKey, "X"), 2u);
    EXPECT_EQ(registry.KeyPaths().size(), 2u);
    EXPECT_EQ(registry.ValueNames("Software\\ScreenSaver\\Demo").size(), 20000u);
    ASSERT_TRUE(registry.OpenKey("\\Software\\ScreenSaver\\Demo", false));
    // Names match without regard to case: this changes V19999 and adds no second value.
    registry.WriteInteger("v19999", 7);
    registry.WriteInteger("Option8Logo0", 60);
    // The changed value keeps its eight digits and so its length. The file grows by the one new
    // line alone, 28 bytes, with 60 written as 0000003c.
    EXPECT_EQ(Contents(path).size(), text.size() + std::string("Option8Logo0=dword:0000003c\n").size());
    FileRegistry again(path);
    EXPECT_EQ(again.IntegerAt("Software\\ScreenSaver\\Demo", "V19999"), 7u);
    EXPECT_EQ(again.ValueNames("Software\\ScreenSaver\\Demo").size(), 20001u);
}

TEST(FileRegistry, TheDefaultPathFollowsXdgConfigHome) {
    {
        // The inner block drops this setting before the next case makes its own.
        test::ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(FileRegistry::DefaultPath(), "/cfg/saver-play/registry");
    }
    test::ScopedEnv config("XDG_CONFIG_HOME", "");
    // HOME is set because the path is now built from it, with .config added.
    test::ScopedEnv home("HOME", "/home/u");
    EXPECT_EQ(FileRegistry::DefaultPath(), "/home/u/.config/saver-play/registry");
}

}  // namespace
}  // namespace saver
