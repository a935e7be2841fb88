/*
 * Checks how a user's saved values take precedence over those a package supplies. Each reader
 * takes the package's value as its fallback and returns it when the user's key is absent or the
 * single value is missing. Whether the key exists is settled once, when the object is built, but
 * the values are read afresh at every call. The registry held in memory logs each access, which
 * lets the tests check the order of reads and that the key is closed again.
 */
#include "config/user_overrides.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/memory_registry.h"
#include "package/package.h"

namespace saver {
namespace {

using Log = std::vector<std::string>;
const char* const kKey = "\\Software\\ScreenSaver\\Aqua";

TEST(UserOverridesKey, IsNamedAfterTheSaverFile) {
    // The folder is dropped and four characters are cut from the end, whatever they are:
    // "Aqua.scrx" loses "scrx" and keeps its dot.
    const struct {
        const char* file;
        const char* key;
    } cases[] = {
        {"C:\\SAVERS\\Aqua.scr", "\\Software\\ScreenSaver\\Aqua"},
        {"C:\\SAVERS\\Aqua.scrx", "\\Software\\ScreenSaver\\Aqua."},
        {"Sea Life.SCR", "\\Software\\ScreenSaver\\Sea Life"},
    };
    for (const auto& c : cases) EXPECT_EQ(UserOverridesKey(SaverNameOf(c.file)), c.key) << c.file;
}

TEST(UserOverridesKey, ValueNamesCarryTheLogoNumberInDecimal) {
    EXPECT_EQ(overrides::Option8Logo(0), "Option8Logo0");
    EXPECT_EQ(overrides::Option3Logo(9), "Option3Logo9");
    EXPECT_EQ(overrides::Option4Logo(10), "Option4Logo10");
}

class UserOverridesTest : public ::testing::Test {
protected:
    // Every number differs by option and logo, so a mix-up shows: logo 1 must give 11, 21 and 301.
    void SaveAll() {
        registry.SetInteger(kKey, "BgFullScreen", 1);
        registry.SetInteger(kKey, "AudioMute", 1);
        for (int n = 0; n < 2; ++n) {
            registry.SetInteger(kKey, overrides::Option3Logo(n), 10 + n);
            registry.SetInteger(kKey, overrides::Option4Logo(n), 20 + n);
            registry.SetInteger(kKey, overrides::Option8Logo(n), 300 + n);
        }
    }
    static void ExpectLogo(const LogoOverride& v, int o3, int o4, int o8) {
        EXPECT_EQ(v.Option3, o3);
        EXPECT_EQ(v.Option4, o4);
        EXPECT_EQ(v.Option8, o8);
    }

    MemoryRegistry registry;
    // None of these equals a saved number, so a result always reveals whether it came from the
    // package or the user.
    const LogoOverride package{5, 6, 266};
};

TEST_F(UserOverridesTest, WithoutTheKeyThePackageDecidesAndTheKeyIsNeverOpened) {
    UserOverrides user(registry, "Aqua");
    EXPECT_FALSE(user.Exist());
    EXPECT_FALSE(user.BgFullScreen(false));
    EXPECT_TRUE(user.BgFullScreen(true));
    EXPECT_FALSE(user.AudioMute(false));
    ExpectLogo(user.Logo(0, package), 5, 6, 266);
    // A single entry for five calls: the answer about the key is remembered, and without a key the
    // readers return their fallback at once. Reading must not create the key either.
    EXPECT_EQ(registry.Log(), Log{"exists \\Software\\ScreenSaver\\Aqua"});
    EXPECT_FALSE(registry.HasKey(kKey));
}

TEST_F(UserOverridesTest, TheUsersValuesReplaceThePackagesReadInOrderWithTheKeyClosedAfter) {
    SaveAll();
    UserOverrides user(registry, "Aqua");
    ASSERT_TRUE(user.Exist());
    // Drops the existence query from the log, leaving only what the readers do.
    registry.ClearLog();
    EXPECT_TRUE(user.BgFullScreen(false));
    EXPECT_TRUE(user.AudioMute(false));
    ExpectLogo(user.Logo(1, package), 11, 21, 301);
    // Each reader opens and closes the key for itself, while the three values of a logo share one
    // opening.
    EXPECT_EQ(registry.Log(), (Log{"open \\Software\\ScreenSaver\\Aqua", "read BgFullScreen", "close",
                                   "open \\Software\\ScreenSaver\\Aqua", "read AudioMute", "close",
                                   "open \\Software\\ScreenSaver\\Aqua", "read Option3Logo1", "read Option4Logo1",
                                   "read Option8Logo1", "close"}));
}

TEST_F(UserOverridesTest, AMissingValueKeepsThePackagesValueForThatValueOnly) {
    const struct {
        const char* present[3];
        int o3, o4, o8;
    } cases[] = {
        {{nullptr, nullptr, nullptr}, 5, 6, 266},
        {{"Option3Logo2", nullptr, nullptr}, 7, 6, 266},
        {{"Option4Logo2", nullptr, nullptr}, 5, 7, 266},
        {{"Option8Logo2", nullptr, nullptr}, 5, 6, 7},
        {{"Option3Logo2", "Option8Logo2", nullptr}, 7, 6, 7},
    };
    for (const auto& c : cases) {
        MemoryRegistry reg;
        // The key has to exist even in the row without values. Otherwise the test would pass
        // through the absent-key path and prove nothing about single missing values.
        reg.AddKey(kKey);
        for (const char* name : c.present)
            if (name) reg.SetInteger(kKey, name, 7);
        UserOverrides user(reg, "Aqua");
        ASSERT_TRUE(user.Exist());
        ExpectLogo(user.Logo(2, package), c.o3, c.o4, c.o8);
        EXPECT_EQ(user.BgFullScreen(true), true);
        EXPECT_EQ(user.AudioMute(false), false);
    }
}

TEST_F(UserOverridesTest, AnyNonZeroIntegerIsTrue) {
    const struct {
        uint32_t stored;
        bool value;
    } cases[] = {{0, false}, {1, true}, {2, true}, {0xFFFFFFFFu, true}};
    for (const auto& c : cases) {
        registry.SetInteger(kKey, "BgFullScreen", c.stored);
        registry.SetInteger(kKey, "AudioMute", c.stored);
        UserOverrides user(registry, "Aqua");
        // The fallback is the opposite of the expected result, so returning it by mistake would
        // fail.
        EXPECT_EQ(user.BgFullScreen(!c.value), c.value) << c.stored;
        EXPECT_EQ(user.AudioMute(!c.value), c.value) << c.stored;
    }
}

TEST_F(UserOverridesTest, AValueOfAnotherTypeRaisesAndStillClosesTheKey) {
    SaveAll();
    // The wrong type sits on the second of three reads. The first still succeeds, the third is not
    // reached, and the log must nevertheless end with the close.
    registry.SetString(kKey, overrides::Option4Logo(1), "fast");
    UserOverrides user(registry, "Aqua");
    registry.ClearLog();
    try {
        user.Logo(1, package);
        FAIL() << "no error";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Invalid data type for 'Option4Logo1'");
    }
    EXPECT_EQ(registry.Log(),
              (Log{"open \\Software\\ScreenSaver\\Aqua", "read Option3Logo1", "read Option4Logo1", "close"}));
}

TEST_F(UserOverridesTest, ExistenceIsAskedOnceForTheWholeRun) {
    // Built before the values are saved, and that order is the point: the key is missing at
    // construction, so the object keeps using the package's values although the key appears right
    // after.
    UserOverrides user(registry, "Aqua");
    SaveAll();  // the dialog saves while the saver runs
    EXPECT_FALSE(user.Exist());
    EXPECT_FALSE(user.AudioMute(false));
    ExpectLogo(user.Logo(0, package), 5, 6, 266);
}

TEST_F(UserOverridesTest, MuteIsReadAgainAtEveryCall) {
    SaveAll();
    UserOverrides user(registry, "Aqua");
    EXPECT_TRUE(user.AudioMute(false));
    // Once the key was found at construction, a later change to a value takes effect at the next
    // call.
    registry.SetInteger(kKey, "AudioMute", 0);
    EXPECT_FALSE(user.AudioMute(true));
}

TEST_F(UserOverridesTest, AKeyThatCannotBeOpenedCountsAsAbsent) {
    SaveAll();
    // The key and its values are still there. Refused access alone makes the object report that
    // nothing exists, so the package's values apply without an error.
    registry.DenyAccess(kKey);
    UserOverrides user(registry, "Aqua");
    EXPECT_FALSE(user.Exist());
    EXPECT_FALSE(user.BgFullScreen(false));
}

TEST(ReadOr, FallsBackOnlyForMissingValues) {
    MemoryRegistry registry;
    // A stored 0 is a real value and must win over the fallback of 9, and likewise over true when
    // read as a flag.
    registry.SetInteger("\\K", "n", 0);
    registry.SetString("\\K", "s", "1");
    ASSERT_TRUE(registry.OpenKey("\\K", false));
    EXPECT_EQ(ReadIntegerOr(registry, "n", 9), 0);
    EXPECT_EQ(ReadIntegerOr(registry, "missing", 9), 9);
    EXPECT_FALSE(ReadBoolOr(registry, "n", true));
    EXPECT_TRUE(ReadBoolOr(registry, "missing", true));
    // A value of the wrong type is not treated as missing: the error reaches the caller instead of
    // the fallback.
    EXPECT_THROW(ReadIntegerOr(registry, "s", 9), ERegistryException);
}

}  // namespace
}  // namespace saver
