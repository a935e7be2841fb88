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
    EXPECT_EQ(registry.Log(), (Log{"exists \\Software\\ScreenSaver\\Aqua", "create \\Software\\ScreenSaver",
                                   "create \\Software\\ScreenSaver\\Aqua", "write Option8Logo0=266",
                                   "read Option8Logo0", "close"}));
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

}  // namespace
}  // namespace saver
