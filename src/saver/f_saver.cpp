#include "saver/f_saver.h"

#include <algorithm>

#include "graphics/blit.h"
#include "logo/logo_draw.h"
#include "saver/logo_setup.h"
#include "imaging/picture_settings.h"
#include "package/package_keys.h"

namespace saver {

TSaverForm::TSaverForm(const SaverServices& services)
    : services_(services),
      loop_(services.loop),
      StartupTimer(loop_),
      AudioTimer(loop_),
      VideoTimer(loop_),
      BgStepTimer(loop_),
      FrameTimer(loop_),
      BgDisplayTimer(loop_),
      VideoRetryTimer(loop_) {
    Purpose = smSaver;
    // The picture decoder's layout settings: fast, for a true-colour screen these
    // are replaced at the show.
    UseLayoutPictureSettings(JPEGImage);

    StartupTimer.SetEnabled(false);
    StartupTimer.SetOnTimer([this](TThreadedTimer&) { StartupTimerTimer(); });
    AudioTimer.SetEnabled(false);
    VideoTimer.SetEnabled(false);
    BgStepTimer.SetEnabled(false);
    BgStepTimer.SetInterval(25);
    BgStepTimer.SetOnTimer([this](TScrTimer&) { BgStepTimerTimer(); });
    FrameTimer.SetEnabled(false);
    FrameTimer.SetInterval(25);
    FrameTimer.SetOnTimer([this](TScrTimer&) { FrameTimerTimer(); });
    BgDisplayTimer.SetEnabled(false);
    BgDisplayTimer.SetOnTimer([this](TTimer&) { BgDisplayTimerTimer(); });
    AudioTimer.SetOnTimer([this](TThreadedTimer&) { RunAudio(); });
    VideoTimer.SetOnTimer([this](TThreadedTimer&) { VideoTimerTimer(); });
    VideoRetryTimer.SetEnabled(false);
    VideoRetryTimer.SetInterval(1000);
    VideoRetryTimer.SetOnTimer([this](TTimer&) {
        VideoRetryTimer.SetEnabled(false);
        LoopVideo(MediaNotify::Successful);
    });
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
    run_ = std::make_unique<SaverRun>(services_.files);
    VideoPanel = screen.CreatePanel();
    SaverRun& r = *run_;

    r.Reader.Open(services_.executablePath);
    r.Overrides = std::make_unique<UserOverrides>(services_.registry, r.Reader.SaverName);
    r.UserOverridesExist = r.Overrides->Exist();

    r.ScreenHeight = screen.Height();
    r.ScreenWidth = screen.Width();
    r.FrameAreas.SetBounds(Rect(0, 0, r.ScreenWidth, r.ScreenHeight));

    r.AudioNo = IntegerOf(r.Reader.PackageSettings, keys::AudioNo.Name());
    r.VideoScr = r.Reader.IsTrue(keys::VideoScr.Name());
    r.ImageScr = r.Reader.IsTrue(keys::ImageScr.Name());
    r.AudioEnabled = r.Reader.IsTrue(keys::AudioEnabled.Name());
    // Frames are composed only under logos; without them the background goes out as it is.
    if (r.ImageScr) r.BackBuffer.SetSize(r.ScreenWidth, r.ScreenHeight);

    InitializeStartup();
}

void TSaverForm::InitializeStartup() {
    SaverRun& r = *run_;
    const PackageReader& p = r.Reader;

    if (showBox_->ColorCount() == -1) {
        JPEGImage.SetNumOfColors(TNumOfColors::TrueColor);
    } else if (p.IsTrue(keys::Quality.Name())) {
        UseQualityPictureSettings(JPEGImage);
    }

    r.BgTransition = std::make_unique<TBgEffect>();
    TBgEffect& c = *r.BgTransition;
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

    BackgroundSlot& slot = r.BgSlots[kStartupSlot];
    {
        TMemoryStream data;
        r.Reader.CopyBlob(keys::StartUpPointer.Name(), keys::StartUpPointer.LengthName(), data);
        JPEGImage.LoadFromData(&data);
        slot.Picture = JPEGImage.Picture.Bitmap;
    }
    slot.Speed = IntegerOf(p.PackageSettings, keys::StartUpTransitionSpeed.Name());
    slot.Pause = IntegerOf(p.PackageSettings, keys::StartUpDisplayTime.Name());
    slot.Type = TransitionTypeOf(IntegerOf(p.PackageSettings, keys::StartUpTransitionType.Name()));
    slot.PosX = 0;
    slot.PosY = 0;
    slot.Tiled = false;
    slot.Moved = false;
    slot.RowsStaggered = false;

    r.CurrentSlot = kStartupSlot;
    SetBgComponent();
    StartupTimer.SetInterval(1000);
    // The start-up image is always placed at once, whatever its slot's type.
    c.SetEffectType(1);
    BgStepTimer.SetEnabled(c.Step());
    StartupTimer.SetEnabled(true);
    PrefetchFirstBackground();
}

void TSaverForm::PrefetchFirstBackground() {
    SaverRun& r = *run_;
    const PackageReader& p = r.Reader;
    // Only a guess at what the show will need: what fails here fails again, and is
    // reported, where the show reads it.
    try {
        if (!p.IsTrue(keys::BgEnabled.Name()) || IntegerOf(p.PackageSettings, keys::BgImgCount.Name()) <= 0) return;
        BackgroundSlot& slot = r.BgSlots[0];
        slot.BlobOffset = IntegerOf(p.PackageIndex, keys::BgPointer.Name(0));
        slot.BlobLength = IntegerOf(p.PackageIndex, keys::BgPointer.LengthName(0));
        slot.HasPlace = true;
    } catch (const Exception&) {
        return;
    }
    RequestPicture(0);
}

void TSaverForm::StartupTimerTimer() {
    SaverRun& r = *run_;
    if (r.StartupImageShown && r.FirstStartupTick) {
        showBox_->Present(r.BgTransition->Output());
        StartupTimer.SetInterval(static_cast<uint16_t>(r.BgSlots[kStartupSlot].Pause));
        r.FirstStartupTick = false;
        return;
    }
    StartupTimer.SetEnabled(false);
    InitializeBg();
    if (r.AudioEnabled) RunAudio();
    if (r.ImageScr) InitializeLogo();
    if (r.VideoScr) InitializeVideo();
    r.FrameStart = loop_.Time().Now();
    // With logos the frame loop never rests, but only ticks and posted work change
    // what a frame shows: a moment after none of them is left out.
    FrameTimer.SetSkipWhenIdle(r.ImageScr && r.Logos.NumberOfLogos > 0);
    FrameTimer.SetEnabled(true);
}

void TSaverForm::InitializeLogo() {
    SaverRun& r = *run_;
    InitializeLogos(r.Logos, r.Reader, *r.Overrides, JPEGImage, loop_, r.ScreenWidth, r.ScreenHeight);
}

void TSaverForm::FrameTimerTimer() {
    SaverRun& r = *run_;
    ChangedAreas& areas = r.FrameAreas;
    areas.Clear();
    areas.Add(r.BgTransition->TakeChanged());
    if (r.ImageScr) r.LogoAreas.Collect(r.Logos, areas);
    // The first frame replaces what the start-up phase left on the screen.
    if (r.WholeFrame) {
        r.WholeFrame = false;
        areas.AddAll();
    }
    if (areas.Empty()) {
        // Only a transition can change a show without logos; the next one wakes it.
        const bool logos = r.ImageScr && r.Logos.NumberOfLogos > 0;
        if (!logos && !BgStepTimer.Enabled()) {
            FrameTimer.SetEnabled(false);
            r.FrameResting = true;
        }
        return;
    }
    const TBitmap& background = r.BgTransition->Output();
    // Without logos nothing is drawn over the background: it goes out as it is.
    if (!r.ImageScr) {
        showBox_->Present(background, areas.Areas(), areas.Count());
        return;
    }
    for (int i = 0; i < areas.Count(); ++i) {
        const TRect& a = areas[i];
        BitBlt(r.BackBuffer, a.Left, a.Top, a.Width(), a.Height(), &background, a.Left, a.Top, RasterOp::SrcCopy);
        DrawLogos(r.Logos, r.BackBuffer, a);
    }
    showBox_->Present(r.BackBuffer, areas.Areas(), areas.Count());
}

void TSaverForm::WakeFrameLoop() {
    SaverRun& r = *run_;
    if (!r.FrameResting) return;
    r.FrameResting = false;
    // The next moment of the rhythm after now: the frame that would have come now
    // ran before the transition began, and saw nothing.
    const Millis interval = std::max<Millis>(FrameTimer.Interval(), 1);
    const Millis now = loop_.Time().Now();
    FrameTimer.EnableFrom(r.FrameStart + ((now - r.FrameStart) / interval + 1) * interval);
}

void TSaverForm::FormDestroy() {
    // The timers stop first: nothing of the run may tick while it is taken apart.
    StartupTimer.SetEnabled(false);
    BgStepTimer.SetEnabled(false);
    FrameTimer.SetEnabled(false);
    BgDisplayTimer.SetEnabled(false);
    VideoTimer.SetEnabled(false);
    VideoRetryTimer.SetEnabled(false);
    if (!run_) return;
    SaverRun& r = *run_;
    AudioTimer.SetEnabled(false);
    r.BgDecoder.reset();
    r.AudioPlayer.reset();
    r.Reader.Close();
    r.Logos.Clear();
    r.VideoPlayer.reset();
    RemoveMediaFiles();
    run_.reset();
}

std::unique_ptr<SaverFormHost> CreateSaverForm(SaverServices& services) {
    return std::make_unique<TSaverForm>(services);
}

}  // namespace saver
