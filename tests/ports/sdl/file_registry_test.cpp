// The native player's registry file: the registry contract, and what survives in
// the file from one run to the next.
#include "ports/sdl/file_registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/memory_store_env.h"
#include "support/registry_contract.h"
#include "support/temp_dir.h"

namespace saver {
namespace {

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
    const std::string path = dir.File("config/saver-play/registry");
    {
        FileRegistry registry(path);
        ASSERT_TRUE(registry.OpenKey("\\Software\\ScreenSaver\\Demo", true));
        registry.WriteBool("BgFullScreen", true);
        registry.WriteInteger("Option8Logo0", -7);
        registry.WriteString("Text", "say \"hi\"\\ now\nand\r\nthen");
        registry.CloseKey();
        ASSERT_TRUE(registry.OpenKey("\\Software\\ScreenSaver\\Empty", true));
        registry.CloseKey();
    }
    FileRegistry again(path);
    EXPECT_EQ(again.IntegerAt("Software\\ScreenSaver\\Demo", "BgFullScreen"), 1u);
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
    EXPECT_FALSE(registry.OpenKey("\\Software\\ScreenSaver\\Demo", false));
}

TEST(FileRegistry, AWriteThatCannotReachTheFileRaises) {
    test::TempDir dir;
    std::ofstream(dir.File("plain")) << "a file, not a folder";
    FileRegistry registry(dir.File("plain/registry"));
    ASSERT_TRUE(registry.OpenKey("\\Software\\ScreenSaver\\Demo", true));
    try {
        registry.WriteInteger("AudioMute", 1);
        FAIL() << "no error";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Failed to set data for 'AudioMute'");
    }
}

TEST(FileRegistry, TheDefaultPathFollowsXdgConfigHome) {
    {
        test::ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(FileRegistry::DefaultPath(), "/cfg/saver-play/registry");
    }
    test::ScopedEnv config("XDG_CONFIG_HOME", "");
    test::ScopedEnv home("HOME", "/home/u");
    EXPECT_EQ(FileRegistry::DefaultPath(), "/home/u/.config/saver-play/registry");
}

}  // namespace
}  // namespace saver
