#include "runtime/memory_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_store_env.h"
#include "support/registry_contract.h"

namespace saver {
namespace {

struct MemoryEnv : test::MemoryStoreEnv {
    MemoryEnv() : MemoryStoreEnv(registry) {}
    MemoryRegistry registry;
};

}  // namespace

namespace test {
INSTANTIATE_TYPED_TEST_SUITE_P(Memory, RegistryContract, ::testing::Types<MemoryEnv>);
}

namespace {

using Log = std::vector<std::string>;

TEST(MemoryRegistry, DeniedKeyNeitherExistsNorOpens) {
    MemoryRegistry registry;
    registry.SetInteger("\\Software\\ScreenSaver\\Aqua", "AudioMute", 1);
    registry.DenyAccess("\\Software\\ScreenSaver\\Aqua");
    EXPECT_FALSE(registry.KeyExists("\\Software\\ScreenSaver\\Aqua"));
    EXPECT_FALSE(registry.OpenKey("\\Software\\ScreenSaver\\Aqua", false));
    EXPECT_FALSE(registry.OpenKey("\\Software\\ScreenSaver\\Aqua", true));
    EXPECT_TRUE(registry.KeyExists("\\Software\\ScreenSaver"));
}

TEST(MemoryRegistry, FailingWritesRaiseWithTheValueName) {
    MemoryRegistry registry;
    ASSERT_TRUE(registry.OpenKey("\\Software\\ScreenSaver\\Aqua", true));
    registry.FailWrites(true);
    try {
        registry.WriteBool("BgFullScreen", true);
        FAIL() << "no error";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Failed to set data for 'BgFullScreen'");
    }
    EXPECT_FALSE(registry.HasValue("\\Software\\ScreenSaver\\Aqua", "BgFullScreen"));
    // A missing key cannot be made either.
    EXPECT_FALSE(registry.OpenKey("\\Software\\ScreenSaver\\Other", true));
}

TEST(MemoryRegistry, LogsOperationsWithResolvedPaths) {
    MemoryRegistry registry;
    registry.KeyExists("\\Software\\ScreenSaver\\Aqua");
    registry.OpenKey("\\Software\\ScreenSaver", true);
    registry.OpenKey("Aqua", true);
    registry.WriteInteger("Option8Logo0", 266);
    registry.ReadInteger("Option8Logo0");
    registry.CloseKey();
    EXPECT_EQ(registry.Log(),
              (Log{"exists \\Software\\ScreenSaver\\Aqua", "create \\Software\\ScreenSaver",
                   "create \\Software\\ScreenSaver\\Aqua", "write Option8Logo0=266", "read Option8Logo0", "close"}));
    EXPECT_EQ(registry.ValueNames("Software\\ScreenSaver\\Aqua"), Log{"Option8Logo0"});
}

TEST(MemoryRegistry, WithoutACurrentKeyValuesAreTheRoots) {
    MemoryRegistry registry;
    registry.WriteInteger("TopLevel", 5);
    EXPECT_EQ(registry.IntegerAt("", "TopLevel"), 5u);
    ASSERT_TRUE(registry.OpenKey("\\Software", true));
    EXPECT_FALSE(registry.ValueExists("TopLevel"));
    registry.CloseKey();
    EXPECT_EQ(registry.ReadInteger("TopLevel"), 5);
}

TEST(MemoryRegistry, RewritingAValueChangesItsTypeAndKeepsItsPlace) {
    MemoryRegistry registry;
    registry.SetString("\\K", "a", "text");
    registry.SetInteger("\\K", "b", 2);
    ASSERT_TRUE(registry.OpenKey("\\K", false));
    registry.WriteInteger("A", 9);
    EXPECT_EQ(registry.ReadInteger("a"), 9);
    EXPECT_EQ(registry.ValueNames("\\K"), (Log{"a", "b"}));
}

// Parents are not stored on their own: they exist through their children, and the
// first open makes one a key of its own, spelt as its child spells it.
TEST(MemoryRegistry, AParentExistsThroughItsChildren) {
    MemoryRegistry registry;
    registry.SetInteger("\\Software\\ScreenSaver\\Aqua", "AudioMute", 1);
    EXPECT_EQ(registry.KeyPaths(), Log{"Software\\ScreenSaver\\Aqua"});
    for (const char* parent : {"\\Software", "\\SOFTWARE\\screensaver", "\\"}) {
        EXPECT_TRUE(registry.KeyExists(parent)) << parent;
        EXPECT_TRUE(registry.HasKey(parent)) << parent;
    }
    // A name that only begins like a key is none of its parents.
    for (const char* none : {"\\Soft", "\\Software\\Screen", "\\Software\\ScreenSaver\\Aqua\\Deeper"}) {
        EXPECT_FALSE(registry.KeyExists(none)) << none;
        EXPECT_FALSE(registry.OpenKey(none, false)) << none;
    }
    ASSERT_TRUE(registry.OpenKey("\\software\\SCREENSAVER", false));
    EXPECT_FALSE(registry.ValueExists("AudioMute"));
    registry.CloseKey();
    EXPECT_EQ(registry.KeyPaths(), (Log{"Software\\ScreenSaver", "Software\\ScreenSaver\\Aqua"}));
}

TEST(MemoryRegistry, ARemovedValueIsGoneAndTheOthersKeepTheirOrder) {
    MemoryRegistry registry;
    for (const char* name : {"a", "b", "c"}) registry.SetInteger("\\K", name, 1);
    registry.RemoveValue("\\K", "B");
    EXPECT_EQ(registry.ValueNames("\\K"), (Log{"a", "c"}));
    EXPECT_FALSE(registry.HasValue("\\K", "b"));
    EXPECT_EQ(registry.IntegerAt("\\K", "c"), 1u);
    registry.SetString("\\K", "b", "again");
    EXPECT_EQ(registry.ValueNames("\\K"), (Log{"a", "c", "b"}));
}

}  // namespace
}  // namespace saver
