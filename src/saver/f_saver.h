#pragma once
// TSaverForm: the form of the saver run. When shown it opens the package, shows the
// optional start-up image, then starts the slide show, the audio, the logos, the
// video and the frame loop; its destroy handler releases what the run built.
//
// Where the form lives:
//   f_saver.cpp     the components, FormShow, the start-up image, the frame loop,
//                   FormDestroy
//   slide_show.cpp  the backgrounds: their table (bg_slots.h), the transition
//                   component, the step and display timers; bg_decoder decodes
//                   each picture on a worker shortly before its turn
//   logo_setup.cpp  the logos built from the package (drawn by logo/logo_draw)
//   media_show.cpp  the audio playlist and the video, through extracted files
//
// A frame takes two paths, each on its own timer (TScrTimer, app/scr_timer):
//   BgStepTimer -> BgStepTimerTimer (slide_show.cpp) -> TBgEffect::Step
//     (transitions/bgeffect.cpp) -> FindEffect's table (transitions/effect_table.cpp)
//     -> the type's routine (wipes, slides, blocks, masked, immediate .cpp)
//     -> BitBlt of the picture's part into the transition's Output
//     (EffectState::CopyRegion, transitions/effect_state.cpp; graphics/blit)
//   FrameTimer -> FrameTimerTimer (f_saver.cpp) -> Output as it is, or with the
//     logos drawn over it in BackBuffer (logo/logo_draw) -> Screen::Present
//     (platform/screen.h; BitmapScreen headless, Win32Screen on Windows)
#include <cstdint>
#include <memory>
#include <string>

#include "platform/event_loop.h"
#include "app/scr_timer.h"
#include "app/thdtimer.h"
#include "app/timer.h"
#include "config/user_overrides.h"
#include "graphics/bitmap.h"
#include "graphics/changed_areas.h"
#include "imaging/jpg_img.h"
#include "logo/logo_draw.h"
#include "logo/logo_table.h"
#include "logo/motion.h"
#include "platform/files.h"
#include "platform/media_player.h"
#include "platform/panel.h"
#include "platform/registry.h"
#include "platform/screen.h"
#include "saver/bg_decoder.h"
#include "saver/bg_slots.h"
#include "package/package.h"
#include "platform/saver_form_host.h"
#include "platform/saver_services.h"
#include "framework/scr_form.h"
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
    bool ImageScr = false;
    bool VideoScr = false;
    bool AudioEnabled = false;
    int32_t AudioNo = 0;
    bool StartupImageShown = true;
    bool FirstStartupTick = true;

    // The slide show.
    BackgroundSlots BgSlots;
    int32_t CurrentSlot = 0;
    bool BgStretch = false;
    int32_t BgImgCount = 0;
    std::unique_ptr<BackgroundDecoder> BgDecoder;

    // The logos.
    LogoTable Logos;

    // The frame loop: what changed since the last present, where the logos were
    // drawn, and whether the next frame must be composed and presented whole. While
    // nothing can change (no logos, no transition running) it rests, and wakes in
    // the rhythm of its frames from FrameStart.
    ChangedAreas FrameAreas;
    DrawnLogoAreas LogoAreas;
    bool WholeFrame = true;
    bool FrameResting = false;
    Millis FrameStart = 0;

    // The audio playlist.
    int32_t AudioIndex = 0;
    MediaPlayerPtr AudioPlayer;

    // The video.
    struct VideoValues {
        int32_t VidEffect = 0;
        int32_t Option[9] = {};  // VidOption1 to VidOption8, by their numbers
        bool Flag10 = false, Flag11 = false, Flag12 = false;
        int32_t VidHSize = 0, VidVSize = 0, VidPosX = 0, VidPosY = 0;
    } Video;
    TMotion VideoMotion;
    MediaPlayerPtr VideoPlayer;
    int VideoFailures = 0;  // plays in a row that failed at once

    // Extracted sound and video files that still exist.
    std::vector<std::string> MediaFiles;
};

class TSaverForm : public TScrForm, public SaverFormHost {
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
    // Plays the video again, after a pause, when a play failed at once.
    TTimer VideoRetryTimer;
    // Made at the show on the form's window; null before.
    std::unique_ptr<TPanel> VideoPanel;

    // The run in progress; null before the show and after the end.
    SaverRun* Run() { return run_.get(); }

    // The show sequence.
    void InitializeStartup();
    void StartupTimerTimer();
    // While the start-up image shows: the first background's decode begins.
    void PrefetchFirstBackground();
    // The slide show.
    void SetBgComponent();
    void InitializeBg();
    void ShowFirstBgImage();
    void BgStepTimerTimer();
    void BgDisplayTimerTimer();
    // The slot after slot n in the show's order.
    int32_t NextSlot(int32_t n) const;
    // Starts decoding slot n on the worker unless it is decoded or on its way.
    void PrepareSlot(int32_t n);
    // The frame loop: composes into BackBuffer and presents only what changed since
    // the last frame (the background's steps, the logos' old and new places and
    // their pictures' steps); a frame without a change presents nothing.
    void FrameTimerTimer();
    // A transition starts: a resting frame loop takes up its rhythm again.
    void WakeFrameLoop();
    // The logos.
    void InitializeLogo();
    // Sound and video.
    void RunAudio();
    void StopAudio();
    void InitializeVideo();
    void LoopVideo(MediaNotify outcome);
    void VideoTimerTimer();

private:
    // Hands slot n's bytes to the decoder's worker.
    void RequestPicture(int32_t n);
    // Slot n's picture decoded, and every other background released but the next.
    void HoldPictures(int32_t n);
    // The JPEG bytes of slot n; empty when its place cannot be read.
    std::vector<uint8_t> BlobOf(const BackgroundSlot& slot);
    // Writes a blob into a new private temporary file ending in extension.
    std::string ExtractBlob(const std::string& pointerKey, const std::string& sizeKey, const std::string& extension);
    // Deletes an extracted file once its device has let go of it.
    void RemoveMediaFile(const std::string& path);
    void RemoveMediaFiles();
    MediaPlayerPtr NewPlayer();
};

// The saver form of this engine, made by the entry point when the run creates it; it
// keeps a copy of services.
std::unique_ptr<SaverFormHost> CreateSaverForm(SaverServices& services);

}  // namespace saver
