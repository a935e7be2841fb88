// The Windows registry layer against the real registry (of the Wine prefix).
#include "ports/win32/win32_registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <windows.h>

#include "config/user_overrides.h"
#include "support/registry_contract.h"

namespace saver {
namespace {

// A key of its own under HKEY_CURRENT_USER, removed with everything below it.
class Win32Env {
public:
    Win32Env() {
        static int serial = 0;
        base_ = "\\Software\\SaverTests\\Run" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++serial);
    }
    ~Win32Env() {
        registry_.CloseKey();
        RegDeleteTreeA(HKEY_CURRENT_USER, base_.c_str() + 1);
    }
    Registry& Reg() { return registry_; }
    std::string Base() { return base_; }

    void SetString(const std::string& path, const std::string& name, const std::string& text) {
        Set(path, name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
    }
    void SetInteger(const std::string& path, const std::string& name, uint32_t value) {
        const DWORD v = value;
        Set(path, name, REG_DWORD, &v, sizeof v);
    }
    void SetBinary(const std::string& path, const std::string& name, const void* data, DWORD size) {
        Set(path, name, REG_BINARY, data, size);
    }
    bool HasKey(const std::string& path) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str() + 1, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        RegCloseKey(key);
        return true;
    }
    std::optional<uint32_t> IntegerAt(const std::string& path, const std::string& name) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str() + 1, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
        DWORD type = 0, value = 0, size = sizeof value;
        const LONG rc = RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS || type != REG_DWORD) return {};
        return value;
    }

private:
    void Set(const std::string& path, const std::string& name, DWORD type, const void* data, DWORD size) {
        HKEY key = nullptr;
        ASSERT_EQ(
            RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str() + 1, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        RegSetValueExA(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }

    std::string base_;
    Win32Registry registry_;
};

}  // namespace

namespace test {
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, RegistryContract, ::testing::Types<Win32Env>);
}

namespace {

std::string ReadError(Registry& registry, const std::string& name) {
    try {
        registry.ReadInteger(name);
    } catch (const ERegistryException& e) {
        return e.Message();
    }
    return "(no error)";
}

TEST(Win32Registry, OnlyDwordsAreIntegers) {
    Win32Env env;
    const std::string key = env.Base() + "\\Aqua";
    const DWORD four = 1;
    const char eight[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    env.SetBinary(key, "Binary4", &four, sizeof four);
    env.SetBinary(key, "Binary8", eight, sizeof eight);
    env.SetString(key, "Long", "a text longer than four bytes");
    env.SetString(key, "Empty", "");
    ASSERT_TRUE(env.Reg().OpenKey(key, false));
    for (const char* name : {"Binary4", "Binary8", "Long", "Empty"})
        EXPECT_EQ(ReadError(env.Reg(), name), std::string("Invalid data type for '") + name + "'");
    EXPECT_EQ(ReadError(env.Reg(), "Nothing"), "Failed to get data for 'Nothing'");
}

TEST(Win32Registry, OverridesWrittenLikeTheDialogAreReadByTheSaver) {
    // A saver name of this run's own, so that the key is this test's.
    const std::string name = "SaverTest" + std::to_string(GetCurrentProcessId());
    const std::string key = UserOverridesKey(name);
    Win32Registry dialog;
    ASSERT_TRUE(dialog.OpenKey(key, true));
    dialog.WriteBool(overrides::BgFullScreen, true);
    dialog.WriteBool(overrides::AudioMute, false);
    dialog.WriteInteger(overrides::Option8Logo(0), 50);
    dialog.CloseKey();

    Win32Registry saverSide;
    UserOverrides user(saverSide, name);
    EXPECT_TRUE(user.Exist());
    EXPECT_TRUE(user.BgFullScreen(false));
    EXPECT_FALSE(user.AudioMute(true));
    const LogoOverride logo = user.Logo(0, LogoOverride{5, 6, 266});
    EXPECT_EQ(logo.Option3, 5);  // never saved: the package's
    EXPECT_EQ(logo.Option4, 6);
    EXPECT_EQ(logo.Option8, 50);
    RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str() + 1);
    EXPECT_FALSE(saverSide.KeyExists(key));
}

}  // namespace
}  // namespace saver
