#pragma once
// What the General page needs of the system beyond the registry: which family of
// Windows it runs on, and the hot-corner agent.
namespace saver {

class ScreenSaverSystem {
public:
    virtual ~ScreenSaverSystem() = default;
    virtual bool IsWindowsNT() = 0;
    // Whether the hot-corner agent is there: its library, taken from the system's own
    // folder only, answers its detection entry, or its window exists.
    virtual bool SystemAgentPresent() = 0;
    // Tells the agent and its window that the screen-saver settings have changed.
    virtual void SettingsChanged() = 0;
};

}  // namespace saver
