#pragma once
// The system as tests set it up: the Windows family, whether the hot-corner agent is
// there, and a record of the change notifications.
#include <functional>

#include "platform/screen_saver_system.h"

namespace saver {

class MemoryScreenSaverSystem : public ScreenSaverSystem {
public:
    bool IsWindowsNT() override { return WindowsNT; }
    bool SystemAgentPresent() override {
        ++AgentQueries;
        return AgentPresent;
    }
    void SettingsChanged() override {
        ++Notifications;
        if (OnSettingsChanged) OnSettingsChanged();
    }

    bool WindowsNT = false;
    bool AgentPresent = false;
    int AgentQueries = 0;
    int Notifications = 0;
    std::function<void()> OnSettingsChanged;
};

}  // namespace saver
