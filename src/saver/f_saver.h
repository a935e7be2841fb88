#pragma once
// TSaverForm: the form of the saver run. When shown it opens the package, shows the
// optional start-up image, then starts its parts in order: the slide show, the
// audio, the logos, the video and the frame loop; its destroy handler releases what
// the run built.
//
// Where the form lives:
//   f_saver.cpp     the components, FormShow, the start-up sequence, the wiring of
//                   the parts, FormDestroy
//   slide_show.cpp  SlideShow: the backgrounds, their table (bg_slots.h), the step
//                   and display timers; bg_decoder decodes each picture on a worker
//                   shortly before its turn
//   logo_setup.cpp  the logos built from the package (drawn by logo/logo_draw)
//   media_show.cpp  MediaShow: the audio playlist and the video, through extracted
//                   files
//   frame_loop.cpp  FrameLoop: what changed, composed and presented
//
// The parts share what the form hands each at the show: the package, the user's
// overrides, the screen's size and the screen-sized transition component
// (BgTransition), which the slide show fills and the frame loop shows.
//
// A frame takes two paths, each on its own timer (TScrTimer, app/scr_timer):
//   BgStepTimer -> SlideShow::BgStepTimerTimer -> TBgEffect::Step
//     (transitions/bgeffect.cpp) -> FindEffect's table (transitions/effect_table.cpp)
//     -> the type's routine (wipes, slides, blocks, masked, immediate .cpp)
//     -> BitBlt of the picture's part into the transition's Output
//     (EffectState::CopyRegion, transitions/effect_state.cpp; graphics/blit)
//   FrameTimer -> FrameLoop::FrameTimerTimer -> Output as it is, or with the logos
//     drawn over it in BackBuffer (logo/logo_draw) -> Screen::Present
//     (platform/screen.h; BitmapScreen headless, Win32Screen on Windows)
#include <cstdint>
#include <memory>

#include "app/thdtimer.h"
#include "framework/scr_form.h"
#include "imaging/jpg_img.h"
#include "logo/logo_table.h"
#include "platform/event_loop.h"
#include "platform/panel.h"
#include "platform/saver_form_host.h"
#include "platform/saver_services.h"
#include "platform/screen.h"
#include "saver/frame_loop.h"
#include "saver/media_show.h"
#include "saver/slide_show.h"
#include "transitions/bgeffect.h"

namespace saver {

class TSaverForm : public TScrForm, public SaverFormHost {
    // Declared before the components, so that the timers go first.
    SaverServices services_;
    EventLoop& loop_;
    Screen* showBox_ = nullptr;
    // The run: made when the form is shown, released when it is destroyed, so that one
    // process can hold several runs one after another.
    struct Run;
    std::unique_ptr<Run> run_;

public:
    explicit TSaverForm(const SaverServices& services);
    ~TSaverForm() override;

    void FormShow(Screen& screen) override;
    void FormDestroy() override;

    // Components, as the form's layout gives them.
    TJPEGImage JPEGImage;
    TThreadedTimer StartupTimer;
    // Made at the show on the form's window; null before.
    std::unique_ptr<TPanel> VideoPanel;

    // The run's parts and what they share, to be looked at; null before the show,
    // after the end and, for a part, until the show has made it.
    const TBgEffect* BgTransition() const;
    const LogoTable* Logos() const;
    const SlideShow* Slides() const;
    const FrameLoop* Frames() const;
    const MediaShow* Media() const;
    // The frame loop, for a frame at a moment of the caller's choosing.
    FrameLoop* Frames();

private:
    // The show sequence.
    void InitializeStartup();
    void StartupTimerTimer();
    void InitializeLogo();
};

}  // namespace saver
