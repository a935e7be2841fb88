#pragma once
// The system's side of the General page: the Windows family and the hot-corner
// agent, whose library is taken from the system's own folder only.
#include "platform/screen_saver_system.h"

namespace saver {

class Win32ScreenSaverSystem : public ScreenSaverSystem {
public:
    bool IsWindowsNT() override;
    bool SystemAgentPresent() override;
    void SettingsChanged() override;
};

}  // namespace saver
