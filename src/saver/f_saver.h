#pragma once
// TSaverForm: the form of the saver run. When shown it opens the package, shows the
// optional start-up image, then starts the slide show, the audio, the logos, the
// video and the frame loop; its destroy handler releases what the run built.
#include <cstdint>
#include <memory>
#include <string>

#include "app/event_loop.h"
#include "app/scr_timer.h"
#include "app/thdtimer.h"
#include "app/timer.h"
#include "config/user_overrides.h"
#include "graphics/bitmap.h"
#include "imaging/jpg_img.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/screen.h"
#include "saver/bg_slots.h"
#include "saver/package.h"
#include "saver/saver_form_host.h"
#include "transitions/bgeffect.h"

namespace saver {

// The run's shared state: made when the form is shown, released when it is
// destroyed, so that one process can hold several runs one after another.
struct SaverRun {
    explicit SaverRun(FileSystem& files) : Reader(files) {}

    PackageReader Reader;
    std::unique_ptr<UserOverrides> Overrides;
    bool UserOverridesExist = false;
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
    TBitmap BackBuffer;
    std::unique_ptr<TBgEffect> BgTransition;
    bool NoneScr = false;
    bool ImageScr = false;
    bool VideoScr = false;
    bool AudioEnabled = false;
    int32_t AudioNo = 0;
    bool StartupImageShown = true;
    bool FirstStartupTick = true;

    // The slide show.
    TBgSlots BgSlots;
    int32_t CurrentSlot = 0;
    bool BgStretch = false;
    int32_t BgImgCount = 0;
    bool BgEnabled = false;
};

class TSaverForm : public SaverFormHost {
    // Declared before the components, so that the timers go first.
    SaverServices services_;
    EventLoop& loop_;
    Screen* showBox_ = nullptr;
    std::unique_ptr<SaverRun> run_;

public:
    explicit TSaverForm(const SaverServices& services);
    ~TSaverForm() override;

    void FormShow(Screen& screen) override;
    void FormDestroy() override;

    // Components, as the form's layout gives them.
    TJPEGImage JPEGImage;
    TThreadedTimer StartupTimer;
    TThreadedTimer AudioTimer;
    TThreadedTimer VideoTimer;
    TScrTimer BgStepTimer;
    TScrTimer FrameTimer;
    TTimer BgDisplayTimer;

    // The run in progress; null before the show and after the end.
    SaverRun* Run() { return run_.get(); }

    // The show sequence.
    void InitializeStartup();
    void StartupTimerTimer();
    // The slide show.
    void SetBgComponent();
    void InitializeBg();
    void ShowFirstBgImage();
    void BgStepTimerTimer();
    void BgDisplayTimerTimer();
    // The frame loop.
    void FrameTimerTimer();
};

}  // namespace saver
