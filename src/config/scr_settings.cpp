#include "config/scr_settings.h"

#include "framework/saver_input.h"

namespace saver {

namespace {

// A value that is missing or of another type leaves target as it was: the system's
// settings are not ours to refuse.
void TakeInteger(Registry& registry, const char* name, int& target) {
    if (!registry.ValueExists(name)) return;
    try {
        target = registry.ReadInteger(name);
    } catch (const ERegistryException&) {
    }
}

}  // namespace

std::string NormalCorners(const std::string& corners) {
    std::string out = "----";
    for (size_t i = 0; i < out.size() && i < corners.size(); ++i) {
        const char c = corners[i];
        if (c == 'Y' || c == 'N') out[i] = c;
    }
    return out;
}

void TScrSettings::Load(Registry& registry) {
    namespace v = screen_saver_values;
    RegistryKeyScope key(registry, screen_savers::Key, false);
    if (!key.IsOpen()) return;
    TakeInteger(registry, v::PasswordDelay, PasswordDelay);
    TakeInteger(registry, v::PasswordDelayIndex, PasswordDelayIndex);
    TakeInteger(registry, screen_savers::MouseThreshold, MouseThreshold);
    TakeInteger(registry, v::MouseThresholdIndex, MouseThresholdIndex);
    if (registry.ValueExists(v::MouseCorners)) {
        try {
            MouseCorners = NormalCorners(registry.ReadString(v::MouseCorners));
        } catch (const ERegistryException&) {
        }
    }
    int mute = MuteSound ? 1 : 0;
    TakeInteger(registry, v::MuteSound, mute);
    MuteSound = mute != 0;
}

void TScrSettings::Store(Registry& registry, ScreenSaverSystem& system) {
    namespace v = screen_saver_values;
    {
        RegistryKeyScope key(registry, screen_savers::Key, true);
        if (!key.IsOpen()) return;
        registry.WriteInteger(v::PasswordDelay, PasswordDelay);
        registry.WriteInteger(v::PasswordDelayIndex, PasswordDelayIndex);
        registry.WriteInteger(screen_savers::MouseThreshold, MouseThreshold);
        registry.WriteInteger(v::MouseThresholdIndex, MouseThresholdIndex);
        registry.WriteString(v::MouseCorners, NormalCorners(MouseCorners));
        registry.WriteBool(v::MuteSound, MuteSound);
    }
    system.SettingsChanged();
}

void TScrSettings::SetMouseSensitivity(int index) {
    if (index < 0 || index > 3) return;
    MouseThresholdIndex = index;
    MouseThreshold = kMouseThresholds[index];
}

void TScrSettings::SetPasswordDelay(int seconds) {
    PasswordDelay = seconds < 0 ? 0 : seconds;
    PasswordDelayIndex = PasswordDelay >= 60 ? 1 : 0;
}

}  // namespace saver
