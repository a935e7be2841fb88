#pragma once
// What every Registry implementation must do, as a typed test suite. An Env gives
// the registry under test, an absolute base path of its own (cleaned up by Env),
// and direct access to the store behind it:
//   Registry& Reg();  std::string Base();
//   void SetString(path, name, text);  void SetInteger(path, name, uint32_t);
//   bool HasKey(path);  std::optional<uint32_t> IntegerAt(path, name);
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/registry.h"

namespace saver::test {

template <class Env>
class RegistryContract : public ::testing::Test {
protected:
    Registry& Reg() { return env.Reg(); }
    std::string P(const std::string& rest) { return env.Base() + rest; }

    template <class F>
    std::string ErrorOf(F&& f) {
        try {
            f();
        } catch (const ERegistryException& e) {
            return e.Message();
        }
        return "(no error)";
    }

    Env env;
};

TYPED_TEST_SUITE_P(RegistryContract);

TYPED_TEST_P(RegistryContract, MissingKeyNeitherExistsNorOpensWithoutCreate) {
    EXPECT_FALSE(this->Reg().KeyExists(this->P("\\Aqua")));
    EXPECT_FALSE(this->Reg().OpenKey(this->P("\\Aqua"), false));
    EXPECT_FALSE(this->env.HasKey(this->P("\\Aqua")));
}

TYPED_TEST_P(RegistryContract, CreateMakesTheKeyAndItsParents) {
    ASSERT_TRUE(this->Reg().OpenKey(this->P("\\A\\B"), true));
    this->Reg().CloseKey();
    EXPECT_TRUE(this->Reg().KeyExists(this->P("\\A\\B")));
    EXPECT_TRUE(this->Reg().KeyExists(this->P("\\A")));
    EXPECT_TRUE(this->Reg().OpenKey(this->P("\\A\\B"), false));
    this->Reg().CloseKey();
}

TYPED_TEST_P(RegistryContract, IntegersRoundTripAsDwords) {
    ASSERT_TRUE(this->Reg().OpenKey(this->P("\\Aqua"), true));
    const int cases[] = {0, 1, -1, 25, 1000, INT_MAX, INT_MIN};
    for (int value : cases) {
        this->Reg().WriteInteger("Option8Logo0", value);
        EXPECT_EQ(this->Reg().ReadInteger("Option8Logo0"), value);
        EXPECT_EQ(this->env.IntegerAt(this->P("\\Aqua"), "Option8Logo0"), static_cast<uint32_t>(value));
    }
    this->Reg().CloseKey();
}

TYPED_TEST_P(RegistryContract, BooleansAreWrittenAsZeroOrOneAndReadAsNonZero) {
    ASSERT_TRUE(this->Reg().OpenKey(this->P("\\Aqua"), true));
    this->Reg().WriteBool("AudioMute", true);
    EXPECT_EQ(this->env.IntegerAt(this->P("\\Aqua"), "AudioMute"), 1u);
    this->Reg().WriteBool("AudioMute", false);
    EXPECT_EQ(this->env.IntegerAt(this->P("\\Aqua"), "AudioMute"), 0u);
    const struct {
        uint32_t stored;
        bool read;
    } cases[] = {{0, false}, {1, true}, {2, true}, {0x80000000u, true}, {0xFFFFFFFFu, true}};
    for (const auto& c : cases) {
        this->env.SetInteger(this->P("\\Aqua"), "BgFullScreen", c.stored);
        EXPECT_EQ(this->Reg().ReadBool("BgFullScreen"), c.read) << c.stored;
    }
    this->Reg().CloseKey();
}

TYPED_TEST_P(RegistryContract, MissingValueAndWrongTypeRaiseWithTheirTexts) {
    this->env.SetString(this->P("\\Aqua"), "Text", "12");
    ASSERT_TRUE(this->Reg().OpenKey(this->P("\\Aqua"), false));
    EXPECT_FALSE(this->Reg().ValueExists("Missing"));
    EXPECT_TRUE(this->Reg().ValueExists("Text"));
    EXPECT_EQ(this->ErrorOf([&] { this->Reg().ReadInteger("Missing"); }), "Failed to get data for 'Missing'");
    EXPECT_EQ(this->ErrorOf([&] { this->Reg().ReadBool("Missing"); }), "Failed to get data for 'Missing'");
    EXPECT_EQ(this->ErrorOf([&] { this->Reg().ReadInteger("Text"); }), "Invalid data type for 'Text'");
    this->Reg().CloseKey();
}

TYPED_TEST_P(RegistryContract, StringsRoundTripAndIntegersAreNotStrings) {
    ASSERT_TRUE(this->Reg().OpenKey(this->P("\\Aqua"), true));
    for (const char* text : {"----", "YN-Y", ""}) {
        this->Reg().WriteString("Mouse Corners", text);
        EXPECT_EQ(this->Reg().ReadString("Mouse Corners"), text);
    }
    this->Reg().WriteString("Mouse Corners", "-YN-");
    EXPECT_EQ(this->env.IntegerAt(this->P("\\Aqua"), "Mouse Corners"), std::nullopt);
    this->Reg().WriteInteger("Mute Sound", 1);
    EXPECT_EQ(this->ErrorOf([&] { this->Reg().ReadString("Mute Sound"); }), "Invalid data type for 'Mute Sound'");
    EXPECT_EQ(this->ErrorOf([&] { this->Reg().ReadString("Missing"); }), "Failed to get data for 'Missing'");
    this->Reg().CloseKey();
    this->env.SetString(this->P("\\Aqua"), "Mouse Corners", "NNNN");
    ASSERT_TRUE(this->Reg().OpenKey(this->P("\\Aqua"), false));
    EXPECT_EQ(this->Reg().ReadString("Mouse Corners"), "NNNN");
    this->Reg().CloseKey();
}

TYPED_TEST_P(RegistryContract, KeyAndValueNamesIgnoreLetterCase) {
    ASSERT_TRUE(this->Reg().OpenKey(this->P("\\Aqua"), true));
    this->Reg().WriteInteger("BgFullScreen", 7);
    this->Reg().CloseKey();
    EXPECT_TRUE(this->Reg().KeyExists(this->P("\\AQUA")));
    ASSERT_TRUE(this->Reg().OpenKey(this->P("\\aqua"), false));
    EXPECT_TRUE(this->Reg().ValueExists("bgfullscreen"));
    EXPECT_EQ(this->Reg().ReadInteger("BGFULLSCREEN"), 7);
    this->Reg().CloseKey();
}

TYPED_TEST_P(RegistryContract, RelativePathsFollowTheCurrentKeyAndALeadingBackslashDoesNot) {
    ASSERT_TRUE(this->Reg().OpenKey(this->P("\\A"), true));
    ASSERT_TRUE(this->Reg().OpenKey("B", true));
    this->Reg().WriteInteger("w", 3);
    EXPECT_EQ(this->env.IntegerAt(this->P("\\A\\B"), "w"), 3u);
    ASSERT_TRUE(this->Reg().OpenKey(this->P("\\D"), true));
    this->Reg().WriteInteger("v", 4);
    this->Reg().CloseKey();
    EXPECT_EQ(this->env.IntegerAt(this->P("\\D"), "v"), 4u);
    EXPECT_FALSE(this->env.HasKey(this->P("\\A\\B") + this->P("\\D")));
}

TYPED_TEST_P(RegistryContract, OpeningAnotherKeyReplacesTheCurrentOneAndExistenceTestsDoNot) {
    ASSERT_TRUE(this->Reg().OpenKey(this->P("\\A"), true));
    this->Reg().WriteInteger("v", 1);
    ASSERT_TRUE(this->Reg().OpenKey(this->P("\\B"), true));
    EXPECT_FALSE(this->Reg().KeyExists(this->P("\\Missing")));
    EXPECT_TRUE(this->Reg().KeyExists(this->P("\\A")));
    this->Reg().WriteInteger("v", 2);
    this->Reg().CloseKey();
    EXPECT_EQ(this->env.IntegerAt(this->P("\\A"), "v"), 1u);
    EXPECT_EQ(this->env.IntegerAt(this->P("\\B"), "v"), 2u);
}

REGISTER_TYPED_TEST_SUITE_P(RegistryContract, MissingKeyNeitherExistsNorOpensWithoutCreate,
                            CreateMakesTheKeyAndItsParents, IntegersRoundTripAsDwords,
                            BooleansAreWrittenAsZeroOrOneAndReadAsNonZero, MissingValueAndWrongTypeRaiseWithTheirTexts,
                            StringsRoundTripAndIntegersAreNotStrings, KeyAndValueNamesIgnoreLetterCase,
                            RelativePathsFollowTheCurrentKeyAndALeadingBackslashDoesNot,
                            OpeningAnotherKeyReplacesTheCurrentOneAndExistenceTestsDoNot);

}  // namespace saver::test
