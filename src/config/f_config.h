#pragma once
// TConfigForm: the configuration dialog's logic. It reads the saver's package from a
// private copy of the saver file held in memory, shows the package's picture, texts
// and the choices that fit the saver's kind, and on OK stores the system's
// screen-saver values and the user's overrides. It works on its controls only
// through ConfigControls.
#include <array>
#include <memory>
#include <string>

#include "base/streams.h"
#include "base/string_list.h"
#include "config/config_layout.h"
#include "platform/config_controls.h"
#include "platform/config_services.h"
#include "config/scr_general.h"
#include "config/scr_settings.h"
#include "imaging/jpg_img.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/screen_saver_system.h"
#include "framework/scr_form.h"

namespace saver {

// The slots the dialog offers: logos with pictures, or the video. A package with
// more logos offers and saves the first ten.
constexpr int kConfigSlots = 10;

class TConfigForm : public TScrForm, private ConfigEvents {
public:
    // The form is built: the settings store reads the system's values and the
    // General page shows them.
    TConfigForm(ConfigControls& controls, ConfigServices& services);
    ~TConfigForm() override;
    TConfigForm(const TConfigForm&) = delete;
    TConfigForm& operator=(const TConfigForm&) = delete;

    // The show step. Errors are not caught: the step stops where it fails and what
    // was set stays.
    void FormShow();
    void GetDataFromList();
    void SetControls();
    // A bar, or BgFull, changed: the current slot takes the bars' positions and the
    // user's choice the check box's state, unless the program is writing them.
    void GetControls();
    void LogoNrBarChange();
    // The package's picture on ConfigImage; a missing or undecodable picture leaves
    // the panel empty.
    void LoadConfigImage();
    // OK: the system's values first, then the user's overrides.
    void BtnOkClick();
    void FormDestroy();
    // The user's overrides, when the key exists; a value the key lacks keeps the
    // package's.
    void LoadRegistry();
    void SaveRegistry();
    void ScrGeneralChange() {}

    // A click on the corners picture, in its own coordinates.
    void CornersMonitorClick(int x, int y) { ScrGeneral.MonitorClick(x, y); }

    int LogoCount = 0;
    int CurrentLogo = 0;
    std::array<int, kConfigSlots> SpeedValues{};
    std::array<int, kConfigSlots> HStepValues{};
    std::array<int, kConfigSlots> VStepValues{};
    std::array<int, kConfigSlots> EffectValues{};
    bool UserBgFullScreen = false;
    bool PackageHasBg = false;
    bool PackageHasAudio = false;
    bool BgFullAllowed = true;
    bool HasMovingItems = false;
    bool UpdatingControls = false;

    std::string SaverName;
    // The saver file during the show step: the file itself, or where it cannot be
    // opened shared, a private copy of it in memory.
    std::unique_ptr<TStream> SaverImage;
    TStringList PackageIndex;
    TStringList PackageSettings;
    TJPEGImage ConfigImage;
    TScrSettings ScrSettings;
    TScrGeneral ScrGeneral;

    ConfigControls& Controls() { return controls_; }

private:
    void ControlChanged(ConfigControl control) override;
    // Step 4 of the show step: the saver file opened, or copied as a fallback.
    void LoadSaverImage();

    ConfigControls& controls_;
    ConfigServices& services_;
    Registry* registry_ = nullptr;  // from the show step to FormDestroy
};

}  // namespace saver
