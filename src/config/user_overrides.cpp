#include "config/user_overrides.h"

#include "package/package_keys.h"

namespace saver {

namespace overrides {
// The dialog saves them under the package's own key names.
std::string Option8Logo(int n) { return keys::Option8Logo.Name(n); }
std::string Option3Logo(int n) { return keys::Option3Logo.Name(n); }
std::string Option4Logo(int n) { return keys::Option4Logo.Name(n); }
}  // namespace overrides

std::string UserOverridesKey(const std::string& saverName) { return "\\Software\\ScreenSaver\\" + saverName; }

bool ReadBoolOr(Registry& registry, const std::string& name, bool fallback) {
    return registry.ValueExists(name) ? registry.ReadBool(name) : fallback;
}

int ReadIntegerOr(Registry& registry, const std::string& name, int fallback) {
    return registry.ValueExists(name) ? registry.ReadInteger(name) : fallback;
}

UserOverrides::UserOverrides(Registry& registry, const std::string& saverName)
    : registry_(registry), key_(UserOverridesKey(saverName)), exist_(registry.KeyExists(key_)) {}

bool UserOverrides::ReadFlag(const char* name, bool packageValue) {
    if (!exist_) return packageValue;
    RegistryKeyScope key(registry_, key_, false);
    return key.IsOpen() ? ReadBoolOr(registry_, name, packageValue) : packageValue;
}

bool UserOverrides::BgFullScreen(bool packageValue) { return ReadFlag(overrides::BgFullScreen, packageValue); }

bool UserOverrides::AudioMute(bool packageValue) { return ReadFlag(overrides::AudioMute, packageValue); }

LogoOverride UserOverrides::Logo(int n, LogoOverride values) {
    if (!exist_) return values;
    RegistryKeyScope key(registry_, key_, false);
    if (!key.IsOpen()) return values;
    values.Option3 = ReadIntegerOr(registry_, overrides::Option3Logo(n), values.Option3);
    values.Option4 = ReadIntegerOr(registry_, overrides::Option4Logo(n), values.Option4);
    values.Option8 = ReadIntegerOr(registry_, overrides::Option8Logo(n), values.Option8);
    return values;
}

}  // namespace saver
