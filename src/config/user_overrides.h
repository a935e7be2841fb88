#pragma once
// The current user's choices that override a saver's package, kept in the registry
// under a key named after the saver file.
#include <string>

#include "platform/registry.h"

namespace saver {

namespace overrides {
constexpr const char* BgFullScreen = "BgFullScreen";
constexpr const char* AudioMute = "AudioMute";
// Per logo n (for the video, n = 0): speed, horizontal and vertical step.
std::string Option8Logo(int n);
std::string Option3Logo(int n);
std::string Option4Logo(int n);
}  // namespace overrides

// "\Software\ScreenSaver\" followed by the saver's name.
std::string UserOverridesKey(const std::string& saverName);

// Reads of the current key that give fallback for a value the key does not hold
// (a key saved by a dialog that offered fewer logos). A value of the wrong type
// still raises ERegistryException.
bool ReadBoolOr(Registry& registry, const std::string& name, bool fallback);
int ReadIntegerOr(Registry& registry, const std::string& name, int fallback);

// A logo's (or the video's) motion values: the package's, replaced by the user's.
struct LogoOverride {
    int Option3 = 0;  // horizontal step
    int Option4 = 0;  // vertical step
    int Option8 = 0;  // motion tick interval
};

// The saver run's view: whether the key exists is asked once, when the saver form
// is shown; each reader then opens the key without creating it, reads and closes
// it, and only when the key existed. A key that cannot be opened, or a value that
// is missing, leaves the package's value.
class UserOverrides {
public:
    UserOverrides(Registry& registry, const std::string& saverName);

    bool Exist() const { return exist_; }  // UserOverridesExist
    const std::string& Key() const { return key_; }

    // "BgFullScreen"; packageValue when there is no choice of the user's.
    bool BgFullScreen(bool packageValue);
    // "AudioMute"; read again before every track.
    bool AudioMute(bool packageValue);
    // "Option3Logo" n, "Option4Logo" n and "Option8Logo" n, in that order.
    LogoOverride Logo(int n, LogoOverride packageValues);

private:
    bool ReadFlag(const char* name, bool packageValue);

    Registry& registry_;
    std::string key_;
    bool exist_ = false;
};

}  // namespace saver
