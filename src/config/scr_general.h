#pragma once
// TScrGeneral: the General page. It shows the settings store's values on its
// controls, copies every change the user makes into the store, picks the hot-corner
// text, and reports each change. It leaves the mute check box to the dialog.
#include <functional>

#include "config/config_layout.h"
#include "platform/config_controls.h"
#include "config/scr_monitor.h"
#include "config/scr_settings.h"
#include "platform/screen_saver_system.h"

namespace saver {

class TScrGeneral {
public:
    TScrGeneral(ConfigControls& controls, TScrSettings& settings, ScreenSaverSystem& system)
        : controls_(controls), settings_(settings), system_(system) {}

    // Puts the store's values on the controls, enables them and shows the text that
    // fits the system. The agent is asked once per run.
    void Load();
    // A change the user made to one of the page's controls: copied into the store,
    // then OnChange. False for a control that is not the page's.
    bool Changed(ConfigControl control);
    // A click on GenCornersMonitor at (x, y) of its picture.
    void MonitorClick(int x, int y);

    const TScrMonitor& Monitor() const { return monitor_; }
    // The page's current delay in seconds: the number typed, times 60 for "minutes".
    int WaitSeconds() const;

    std::function<void()> OnChange;

private:
    ConfigControls& controls_;
    TScrSettings& settings_;
    ScreenSaverSystem& system_;
    TScrMonitor monitor_;
    int agentPresent_ = -1;  // not asked yet
};

// How a delay is shown: a whole number of minutes when it is one, else seconds.
struct WaitDisplay {
    int Number;
    bool Minutes;
};
WaitDisplay WaitDisplayOf(int seconds);

}  // namespace saver
