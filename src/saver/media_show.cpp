// Sound and video of the saver form: the audio playlist, and the video in its
// panel, which may travel over the screen.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "base/errors.h"
#include "base/integer.h"
#include "package/package_keys.h"
#include "saver/f_saver.h"

namespace saver {

MediaPlayerPtr TSaverForm::NewPlayer() {
    if (!services_.media) throw EMCIDeviceError(msg::MciNotOpen);
    return services_.media->CreatePlayer();
}

std::string TSaverForm::ExtractBlob(const std::string& pointerKey, const std::string& sizeKey,
                                    const std::string& extension) {
    SaverRun& r = *run_;
    const int pointer = IntegerOf(r.Reader.PackageIndex, pointerKey);
    const int size = IntegerOf(r.Reader.PackageIndex, sizeKey);
    // A private file of its own for every track, so that no two runs or tracks
    // share one; the extension tells the device.
    const std::string path = services_.files.CreateTempFile(extension);
    if (path.empty()) throw EFCreateError(services_.files.LastFailure());
    r.MediaFiles.push_back(path);
    int error = 0;
    {
        TFileStream file(path, TFileStream::Mode::Create);
        bool failed = false;
        try {
            r.Reader.CopyBlob(pointer, size, file);
        } catch (const EWriteError&) {
            failed = true;
        }
        if (!file.Flush() || failed) error = file.Error() ? file.Error() : EIO;
    }
    if (error != 0) {
        // A full disk or a folder gone read-only: nothing of the track is kept, and
        // the message says where and why.
        const std::string message = services_.files.WriteFailure(path, error);  // while the disk is still full
        RemoveMediaFile(path);
        throw EWriteError(message);
    }
    return path;
}

void TSaverForm::RemoveMediaFile(const std::string& path) {
    std::vector<std::string>& files = run_->MediaFiles;
    if (services_.files.RemoveFile(path)) files.erase(std::remove(files.begin(), files.end(), path), files.end());
}

void TSaverForm::RemoveMediaFiles() {
    for (const std::string& path : std::vector<std::string>(run_->MediaFiles)) RemoveMediaFile(path);
}

void TSaverForm::RunAudio() {
    SaverRun& r = *run_;
    if (r.UserOverridesExist) r.AudioEnabled = !r.Overrides->AudioMute(!r.AudioEnabled);
    if (!r.AudioEnabled) return;
    AudioTimer.SetEnabled(false);

    r.AudioPlayer = NewPlayer();
    r.AudioPlayer->SetOnNotify([this](TMediaPlayer&, MediaNotify) { StopAudio(); });
    const std::string name = Value(r.Reader.PackageSettings, keys::AudioFile.Name(r.AudioIndex));
    const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : name;
    const std::string path =
        ExtractBlob(keys::AudioPointer.Name(r.AudioIndex), keys::AudioPointer.LengthName(r.AudioIndex), ext);
    r.AudioPlayer->SetFileName(path);
    try {
        r.AudioPlayer->Open();
        r.AudioPlayer->Play();
    } catch (const EMCIDeviceError&) {
        // A track that no device plays counts as ended; the next follows its pause.
        StopAudio();
        return;
    }
    // Where the device holds the file open this fails; StopAudio removes it then.
    RemoveMediaFile(path);
}

void TSaverForm::StopAudio() {
    SaverRun& r = *run_;
    const std::string path = r.AudioPlayer ? r.AudioPlayer->FileName() : std::string();
    r.AudioPlayer.reset();
    if (!path.empty()) RemoveMediaFile(path);
    const int64_t pause =
        int64_t{IntegerOf(r.Reader.PackageSettings, keys::TimeBetweenTracks.Name(r.AudioIndex))} * 1000 + 100;
    AudioTimer.SetInterval(static_cast<uint16_t>(pause));
    ++r.AudioIndex;
    if (r.AudioIndex >= r.AudioNo) r.AudioIndex = 0;
    AudioTimer.SetEnabled(true);
}

void TSaverForm::InitializeVideo() {
    SaverRun& r = *run_;
    SaverRun::VideoValues& v = r.Video;
    const TStringList& settings = r.Reader.PackageSettings;
    v.VidEffect = IntegerOf(settings, keys::VidEffect.Name());
    static constexpr const keys::Key* kOptions[] = {&keys::VidOption1, &keys::VidOption2, &keys::VidOption3,
                                                    &keys::VidOption4, &keys::VidOption5, &keys::VidOption6,
                                                    &keys::VidOption7, &keys::VidOption8};
    for (int n = 1; n <= 8; ++n) v.Option[n] = IntegerOf(settings, kOptions[n - 1]->Name());
    v.Flag10 = r.Reader.IsTrue(keys::VidOption10.Name());
    v.Flag11 = r.Reader.IsTrue(keys::VidOption11.Name());
    v.Flag12 = r.Reader.IsTrue(keys::VidOption12.Name());
    if (r.UserOverridesExist) {
        const LogoOverride o = r.Overrides->Logo(0, {v.Option[3], v.Option[4], v.Option[8]});
        v.Option[3] = o.Option3;
        v.Option[4] = o.Option4;
        v.Option[8] = o.Option8;
    }
    v.VidHSize = IntegerOf(settings, keys::VidHSize.Name());
    v.VidVSize = IntegerOf(settings, keys::VidVSize.Name());
    v.VidPosX = IntegerOf(settings, keys::VidPosX.Name());
    v.VidPosY = IntegerOf(settings, keys::VidPosY.Name());

    // Unlike a logo's, the sweep line takes the unscaled values before the flags,
    // and the origin is scaled by integer divisions.
    TMotion& m = r.VideoMotion;
    m.SetArea(r.ScreenWidth, r.ScreenHeight);
    m.SetObjectSize(v.VidHSize, v.VidVSize);
    m.SetEffect(v.VidEffect);
    m.SetSweepLine(v.Option[1], v.Option[2]);
    m.SetOrigin(Wrap32(int64_t{r.ScreenWidth / 281} * v.Option[1]), Wrap32(int64_t{r.ScreenHeight / 193} * v.Option[2]));
    m.SetOptionSpeeds(v.Option[3], v.Option[4], v.Option[5]);
    m.SetFlags(v.Flag10, v.Flag11, v.Flag12);

    r.VideoPlayer = NewPlayer();
    r.VideoPlayer->SetOnNotify([this](TMediaPlayer&, MediaNotify outcome) { LoopVideo(outcome); });
    const std::string path = ExtractBlob(keys::VideoPointer.Name(), keys::VideoPointer.LengthName(), ".avi");
    r.VideoPlayer->SetFileName(path);
    r.VideoPlayer->Open();
    r.VideoPlayer->SetDisplay(VideoPanel->Window());
    r.VideoPlayer->SetDisplayRect({0, 0, v.VidHSize, v.VidVSize});
    VideoPanel->SetBounds(VideoPanel->Left(), VideoPanel->Top(), v.VidHSize, v.VidVSize);
    r.VideoPlayer->Play();

    v.VidPosX = Wrap32(int64_t{r.ScreenWidth / 2} + v.VidPosX - v.VidHSize / 2);
    v.VidPosY = Wrap32(int64_t{r.ScreenHeight / 2} + v.VidPosY - v.VidVSize / 2);
    VideoPanel->SetBounds(v.VidPosX, v.VidPosY, v.VidHSize, v.VidVSize);
    VideoPanel->SetVisible(true);
    RemoveMediaFile(path);

    VideoTimer.SetInterval(static_cast<uint16_t>(v.Option[8]));
    if (v.VidEffect != 0) VideoTimer.SetEnabled(true);
}

void TSaverForm::LoopVideo(MediaNotify outcome) {
    SaverRun& r = *run_;
    if (!r.VideoPlayer) return;
    // A play that fails at once is tried again after a pause, not in a tight loop.
    r.VideoFailures = outcome == MediaNotify::Failure ? r.VideoFailures + 1 : 0;
    if (r.VideoFailures > 1) {
        VideoRetryTimer.SetEnabled(true);
        return;
    }
    try {
        r.VideoPlayer->Play();
    } catch (const EMCIDeviceError&) {
        ++r.VideoFailures;
        VideoRetryTimer.SetEnabled(true);
    }
}

void TSaverForm::VideoTimerTimer() {
    SaverRun& r = *run_;
    r.VideoMotion.Step();
    VideoPanel->SetBounds(r.VideoMotion.X, r.VideoMotion.Y, VideoPanel->Width(), VideoPanel->Height());
}

}  // namespace saver
