#include "saver/f_saver.h"

#include <utility>

#include "config/user_overrides.h"
#include "graphics/blit.h"
#include "imaging/picture_settings.h"
#include "package/package.h"
#include "package/package_keys.h"
#include "saver/logo_setup.h"

namespace saver {

// What the form keeps of a run for its start-up sequence, and what its parts share.
struct TSaverForm::Run {
    explicit Run(FileSystem& files) : Reader(files) {}

    // The user's overrides where the user's key exists, for the parts that read them.
    UserOverrides* UserKey() const { return UserOverridesExist ? Overrides.get() : nullptr; }

    PackageReader Reader;
    std::unique_ptr<UserOverrides> Overrides;
    bool UserOverridesExist = false;
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
    bool ImageScr = false;
    bool VideoScr = false;
    bool AudioEnabled = false;
    bool StartupImageShown = true;
    bool FirstStartupTick = true;
    int32_t StartupDisplayTime = 0;  // ms, StartUpDisplayTime

    // Filled by the start-up sequence and the slide show, shown by the frame loop.
    TBgEffect BgTransition;
    // Made by the logos' set-up, drawn by the frame loop.
    LogoTable Logos;

    // Last, so that they go first.
    std::unique_ptr<FrameLoop> Frames;
    std::unique_ptr<SlideShow> Slides;
    std::unique_ptr<MediaShow> Media;
};

TSaverForm::TSaverForm(const SaverServices& services) : services_(services), loop_(services.loop), StartupTimer(loop_) {
    Purpose = smSaver;
    // The picture decoder's layout settings: fast, for a true-colour screen these
    // are replaced at the show.
    UseLayoutPictureSettings(JPEGImage);

    StartupTimer.SetEnabled(false);
    StartupTimer.SetOnTimer([this](TThreadedTimer&) { StartupTimerTimer(); });
}

TSaverForm::~TSaverForm() {
    // A form destroyed without FormDestroy (an error on the way) is taken apart the
    // same way; a destructor has no one to report to.
    try {
        FormDestroy();
    } catch (...) {
    }
}

void TSaverForm::FormShow(Screen& screen) {
    showBox_ = &screen;
    run_ = std::make_unique<Run>(services_.files);
    VideoPanel = screen.CreatePanel();
    Run& r = *run_;

    r.Reader.Open(services_.executablePath);
    r.Overrides = std::make_unique<UserOverrides>(services_.registry, r.Reader.SaverName);
    r.UserOverridesExist = r.Overrides->Exist();

    r.ScreenHeight = screen.Height();
    r.ScreenWidth = screen.Width();

    const int32_t audioNo = IntegerOf(r.Reader.PackageSettings, keys::AudioNo.Name());
    r.VideoScr = r.Reader.IsTrue(keys::VideoScr.Name());
    r.ImageScr = r.Reader.IsTrue(keys::ImageScr.Name());
    r.AudioEnabled = r.Reader.IsTrue(keys::AudioEnabled.Name());

    // The parts, wired: the slide show tells the frame loop when a transition begins and ends.
    r.Frames =
        std::make_unique<FrameLoop>(loop_, screen, r.ScreenWidth, r.ScreenHeight, r.BgTransition, r.Logos, r.ImageScr);
    r.Slides = std::make_unique<SlideShow>(loop_, r.Reader, JPEGImage, r.BgTransition, r.ScreenWidth, r.ScreenHeight,
                                           *r.Frames);
    r.Media = std::make_unique<MediaShow>(loop_, services_.media, services_.files, r.Reader, r.UserKey(), *VideoPanel,
                                          r.ScreenWidth, r.ScreenHeight, r.AudioEnabled, audioNo);

    InitializeStartup();
}

void TSaverForm::InitializeStartup() {
    Run& r = *run_;
    const PackageReader& p = r.Reader;

    if (showBox_->ColorCount() == -1) {
        JPEGImage.SetNumOfColors(TNumOfColors::TrueColor);
    } else if (p.IsTrue(keys::Quality.Name())) {
        UseQualityPictureSettings(JPEGImage);
    }

    TBgEffect& c = r.BgTransition;
    c.SetHeight(r.ScreenHeight);
    c.SetWidth(r.ScreenWidth);
    Fill(c.Base(), 0x000000);
    c.SetStepX(4);
    c.SetStepY(4);

    if (Value(p.PackageSettings, keys::StartUpImage.Name()) == "false") r.StartupImageShown = false;

    if (!r.StartupImageShown) {
        c.SetPosX(0);
        c.SetPosY(0);
        c.Source().SetSize(10, 10);
        c.SetEffectType(1);
        c.Step();
        StartupTimerTimer();
        return;
    }

    TBitmap picture;
    {
        TMemoryStream data;
        r.Reader.CopyBlob(keys::StartUpPointer.Name(), keys::StartUpPointer.LengthName(), data);
        JPEGImage.LoadFromData(&data);
        picture = JPEGImage.Picture.Bitmap;
    }
    const int32_t speed = IntegerOf(p.PackageSettings, keys::StartUpTransitionSpeed.Name());
    // Kept here: it is the start-up timer's second interval, and no background's pause.
    r.StartupDisplayTime = IntegerOf(p.PackageSettings, keys::StartUpDisplayTime.Name());
    const int32_t type = TransitionTypeOf(IntegerOf(p.PackageSettings, keys::StartUpTransitionType.Name()));

    StartupTimer.SetInterval(1000);
    r.Slides->PlaceStartupImage(std::move(picture), speed, type);
    StartupTimer.SetEnabled(true);
    r.Slides->PrefetchFirstBackground();
}

void TSaverForm::StartupTimerTimer() {
    Run& r = *run_;
    if (r.StartupImageShown && r.FirstStartupTick) {
        showBox_->Present(r.BgTransition.Output());
        StartupTimer.SetInterval(static_cast<uint16_t>(r.StartupDisplayTime));
        r.FirstStartupTick = false;
        return;
    }
    StartupTimer.SetEnabled(false);
    r.Slides->InitializeBg(r.UserKey(), r.StartupImageShown);
    if (r.AudioEnabled) r.Media->RunAudio();
    if (r.ImageScr) InitializeLogo();
    if (r.VideoScr) r.Media->InitializeVideo();
    r.Frames->Start();
}

void TSaverForm::InitializeLogo() {
    Run& r = *run_;
    InitializeLogos(r.Logos, r.Reader, *r.Overrides, JPEGImage, loop_, r.ScreenWidth, r.ScreenHeight);
}

void TSaverForm::FormDestroy() {
    StartupTimer.SetEnabled(false);
    if (!run_) return;
    Run& r = *run_;
    // The timers stop first: nothing of the run may tick while it is taken apart.
    if (r.Slides) r.Slides->Stop();
    if (r.Frames) r.Frames->Stop();
    if (r.Media) r.Media->Stop();
    if (r.Slides) r.Slides->EndDecoding();
    if (r.Media) r.Media->ReleaseAudio();
    r.Reader.Close();
    r.Logos.Clear();
    if (r.Media) r.Media->ReleaseVideo();
    run_.reset();
}

const TBgEffect* TSaverForm::BgTransition() const { return run_ ? &run_->BgTransition : nullptr; }
const LogoTable* TSaverForm::Logos() const { return run_ ? &run_->Logos : nullptr; }
const SlideShow* TSaverForm::Slides() const { return run_ ? run_->Slides.get() : nullptr; }
const FrameLoop* TSaverForm::Frames() const { return run_ ? run_->Frames.get() : nullptr; }
const MediaShow* TSaverForm::Media() const { return run_ ? run_->Media.get() : nullptr; }
FrameLoop* TSaverForm::Frames() { return run_ ? run_->Frames.get() : nullptr; }

}  // namespace saver
