#pragma once
// TScrSettings: the system's standard screen-saver values that the General page
// shows, read from the current user's registry and stored there on OK.
#include <string>

#include "platform/registry.h"
#include "platform/screen_saver_system.h"

namespace saver {

// Under screen_savers::Key, beside screen_savers::MouseThreshold (saver/saver_input.h).
namespace screen_saver_values {
constexpr const char* PasswordDelay = "Password Delay";
constexpr const char* PasswordDelayIndex = "Password Delay Index";
constexpr const char* MouseThresholdIndex = "Mouse Threshold Index";
constexpr const char* MouseCorners = "Mouse Corners";
constexpr const char* MuteSound = "Mute Sound";
}  // namespace screen_saver_values

// Pixels of movement that end the saver, by the sensitivity's index: "High",
// "Normal", "Low", "Ignore mouse movement".
constexpr int kMouseThresholds[4] = {0, 200, 400, 999999};

class TScrSettings {
public:
    int PasswordDelay = 100;  // seconds
    int PasswordDelayIndex = 1;
    int MouseThreshold = 100;
    int MouseThresholdIndex = 1;
    // Top-left, top-right, bottom-right, bottom-left: "-" normal, "Y" start the saver
    // at once, "N" never start it.
    std::string MouseCorners = "----";
    bool MuteSound = false;
    bool DisableActiveConfig = true;  // so "Active Config" is never written

    // Takes every value that the key holds in its expected type; the others keep
    // what they were. Corners are brought to four known letters.
    void Load(Registry& registry);
    // Writes the six values in their order, then tells the system. A key that cannot
    // be opened or made stores nothing and tells nobody; a failing write raises and
    // leaves the values after it unwritten.
    void Store(Registry& registry, ScreenSaverSystem& system);

    // The sensitivity chosen on the page.
    void SetMouseSensitivity(int index);
    // The delay chosen on the page, in seconds.
    void SetPasswordDelay(int seconds);
};

// Four characters, each "-", "Y" or "N"; anything else becomes "-".
std::string NormalCorners(const std::string& corners);

}  // namespace saver
