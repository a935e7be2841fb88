/*
 * Plays a package's sound tracks and its video by copying each blob into a temporary file and
 * handing that file to a media player. Sound runs as a cycle: a timer tick starts a track, and its
 * end or a device error drops the player, sets the pause and moves on to the next index. The video
 * is set up once, then replayed from its player's notifications while a second timer moves its
 * panel. Both sides record their files in one list, so a file that cannot be deleted yet is tried
 * again later. Stopping ends only the timers; the players go when they are released.
 */
#include "saver/media_show.h"

#include <algorithm>
#include <cerrno>

#include "base/errors.h"
#include "base/integer.h"
#include "package/package_keys.h"

namespace saver {

MediaShow::MediaShow(EventLoop& loop, MediaPlayerFactory* media, FileSystem& files, PackageReader& reader,
                     UserOverrides* overrides, TPanel& videoPanel, int32_t width, int32_t height, bool audioEnabled,
                     int32_t audioNo)
    : media_(media),
      files_(files),
      reader_(reader),
      overrides_(overrides),
      videoPanel_(videoPanel),
      width_(width),
      height_(height),
      audioEnabled_(audioEnabled),
      audioNo_(audioNo),
      audioTimer_(loop),
      videoTimer_(loop),
      videoRetryTimer_(loop) {
    audioTimer_.SetEnabled(false);
    videoTimer_.SetEnabled(false);
    audioTimer_.SetOnTimer([this](TThreadedTimer&) { RunAudio(); });
    videoTimer_.SetOnTimer([this](TThreadedTimer&) { VideoTimerTimer(); });
    videoRetryTimer_.SetEnabled(false);
    videoRetryTimer_.SetInterval(1000);
    videoRetryTimer_.SetOnTimer([this](TTimer&) {
        // One shot per wait. Passing Successful sets the failure count back to zero, so the retry
        // really plays instead of waiting again.
        videoRetryTimer_.SetEnabled(false);
        LoopVideo(MediaNotify::Successful);
    });
}

void MediaShow::Stop() {
    videoTimer_.SetEnabled(false);
    videoRetryTimer_.SetEnabled(false);
    audioTimer_.SetEnabled(false);
}

void MediaShow::ReleaseAudio() { audioPlayer_.reset(); }

void MediaShow::ReleaseVideo() {
    // The player goes first, because its device may still hold the file that is removed next.
    videoPlayer_.reset();
    RemoveMediaFiles();
}

MediaPlayerPtr MediaShow::NewPlayer() {
    if (!media_) throw EMCIDeviceError(msg::MciNotOpen);
    return media_->CreatePlayer();
}

// Returns the path of a finished file, or throws. The path is recorded before writing starts, so
// an exception that passes through here still leaves the file known to RemoveMediaFiles.
std::string MediaShow::ExtractBlob(const std::string& pointerKey, const std::string& sizeKey,
                                   const std::string& extension) {
    const int pointer = IntegerOf(reader_.PackageIndex, pointerKey);
    const int size = IntegerOf(reader_.PackageIndex, sizeKey);
    // A private file of its own for every track, so that no two runs or tracks
    // share one; the extension tells the device.
    const std::string path = files_.CreateTempFile(extension);
    if (path.empty()) throw EFCreateError(files_.LastFailure());
    mediaFiles_.push_back(path);
    int error = 0;
    {
        // The inner block closes the stream before a failed file is deleted below.
        TFileStream file(path, TFileStream::Mode::Create);
        bool failed = false;
        try {
            reader_.CopyBlob(pointer, size, file);
        } catch (const EWriteError&) {
            failed = true;
        }
        // A failed write that left no error code is reported as EIO, so error is nonzero after
        // every failure.
        if (!file.Flush() || failed) error = file.Error() ? file.Error() : EIO;
    }
    if (error != 0) {
        // A full disk or a folder gone read-only: nothing of the track is kept, and
        // the message says where and why.
        const std::string message = files_.WriteFailure(path, error);  // while the disk is still full
        RemoveMediaFile(path);
        throw EWriteError(message);
    }
    return path;
}

void MediaShow::RemoveMediaFile(const std::string& path) {
    // A path leaves the list only when its file is really gone; otherwise a later call can try
    // again.
    if (files_.RemoveFile(path))
        mediaFiles_.erase(std::remove(mediaFiles_.begin(), mediaFiles_.end(), path), mediaFiles_.end());
}

void MediaShow::RemoveMediaFiles() {
    // Walks a copy, since RemoveMediaFile erases from mediaFiles_ during the loop.
    for (const std::string& path : std::vector<std::string>(mediaFiles_)) RemoveMediaFile(path);
}

void MediaShow::RunAudio() {
    // AudioMute speaks of muting, hence both negations. The user's choice is asked for at every
    // start of a track. When sound is off the timer is left as it was, so one that is ticking asks
    // again at its next tick.
    if (overrides_) audioEnabled_ = !overrides_->AudioMute(!audioEnabled_);
    if (!audioEnabled_) return;
    audioTimer_.SetEnabled(false);

    audioPlayer_ = NewPlayer();
    audioPlayer_->SetOnNotify([this](TMediaPlayer&, MediaNotify) { StopAudio(); });
    const std::string name = Value(reader_.PackageSettings, keys::AudioFile.Name(audioIndex_));
    // The last four characters serve as the extension: "tune.mid" gives ".mid". A name of four
    // characters or fewer is used whole.
    const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : name;
    const std::string path =
        ExtractBlob(keys::AudioPointer.Name(audioIndex_), keys::AudioPointer.LengthName(audioIndex_), ext);
    audioPlayer_->SetFileName(path);
    try {
        audioPlayer_->Open();
        audioPlayer_->Play();
    } catch (const EMCIDeviceError&) {
        // A track that no device plays counts as ended; the next follows its pause.
        StopAudio();
        return;
    }
    // Where the device holds the file open this fails; StopAudio removes it then.
    RemoveMediaFile(path);
}

void MediaShow::StopAudio() {
    // The path is read while the player still exists, and the file is removed only after the
    // player is gone.
    const std::string path = audioPlayer_ ? audioPlayer_->FileName() : std::string();
    audioPlayer_.reset();
    if (!path.empty()) RemoveMediaFile(path);
    // The pause belongs to the track that just ended, so it is read before the index moves. A
    // value of 2 gives 2 * 1000 + 100 = 2100 ms.
    const int64_t pause =
        int64_t{IntegerOf(reader_.PackageSettings, keys::TimeBetweenTracks.Name(audioIndex_))} * 1000 + 100;
    audioTimer_.SetInterval(static_cast<uint16_t>(pause));
    ++audioIndex_;
    // With three tracks the index runs 0, 1, 2, 0.
    if (audioIndex_ >= audioNo_) audioIndex_ = 0;
    audioTimer_.SetEnabled(true);
}

void MediaShow::InitializeVideo() {
    VideoValues& v = video_;
    const TStringList& settings = reader_.PackageSettings;
    v.VidEffect = IntegerOf(settings, keys::VidEffect.Name());
    static constexpr const keys::Key* kOptions[] = {&keys::VidOption1, &keys::VidOption2, &keys::VidOption3,
                                                    &keys::VidOption4, &keys::VidOption5, &keys::VidOption6,
                                                    &keys::VidOption7, &keys::VidOption8};
    // Option is indexed by the key's own number, so element 0 stays unused.
    for (int n = 1; n <= 8; ++n) v.Option[n] = IntegerOf(settings, kOptions[n - 1]->Name());
    v.Flag10 = reader_.IsTrue(keys::VidOption10.Name());
    v.Flag11 = reader_.IsTrue(keys::VidOption11.Name());
    v.Flag12 = reader_.IsTrue(keys::VidOption12.Name());
    if (overrides_) {
        // The video takes the user's overrides of logo 0.
        const LogoOverride o = overrides_->Logo(0, {v.Option[3], v.Option[4], v.Option[8]});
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
    TMotion& m = videoMotion_;
    m.SetArea(width_, height_);
    m.SetObjectSize(v.VidHSize, v.VidVSize);
    m.SetEffect(v.VidEffect);
    m.SetSweepLine(v.Option[1], v.Option[2]);
    // The division comes first and drops its remainder: a width of 1024 gives 1024 / 281 = 3, so
    // an option of 10 becomes 30.
    m.SetOrigin(Wrap32(int64_t{width_ / 281} * v.Option[1]), Wrap32(int64_t{height_ / 193} * v.Option[2]));
    m.SetOptionSpeeds(v.Option[3], v.Option[4], v.Option[5]);
    m.SetFlags(v.Flag10, v.Flag11, v.Flag12);

    videoPlayer_ = NewPlayer();
    videoPlayer_->SetOnNotify([this](TMediaPlayer&, MediaNotify outcome) { LoopVideo(outcome); });
    const std::string path = ExtractBlob(keys::VideoPointer.Name(), keys::VideoPointer.LengthName(), ".avi");
    videoPlayer_->SetFileName(path);
    videoPlayer_->Open();
    videoPlayer_->SetDisplay(videoPanel_.Window());
    videoPlayer_->SetDisplayRect({0, 0, v.VidHSize, v.VidVSize});
    videoPanel_.SetBounds(videoPanel_.Left(), videoPanel_.Top(), v.VidHSize, v.VidVSize);
    videoPlayer_->Play();

    // The package's position is an offset from the centre and is replaced here by the panel's left
    // edge: width 1024, offset 10 and video width 320 give 512 + 10 - 160 = 362.
    v.VidPosX = Wrap32(int64_t{width_ / 2} + v.VidPosX - v.VidHSize / 2);
    v.VidPosY = Wrap32(int64_t{height_ / 2} + v.VidPosY - v.VidVSize / 2);
    videoPanel_.SetBounds(v.VidPosX, v.VidPosY, v.VidHSize, v.VidVSize);
    videoPanel_.SetVisible(true);
    // If the device still holds the file, it stays listed until ReleaseVideo.
    RemoveMediaFile(path);

    videoTimer_.SetInterval(static_cast<uint16_t>(v.Option[8]));
    // Effect 0 leaves the video standing where it was placed.
    if (v.VidEffect != 0) videoTimer_.SetEnabled(true);
}

void MediaShow::LoopVideo(MediaNotify outcome) {
    if (!videoPlayer_) return;
    // A play that fails at once is tried again after a pause, not in a tight loop.
    videoFailures_ = outcome == MediaNotify::Failure ? videoFailures_ + 1 : 0;
    // The first failure is answered with another play at once; a second in a row waits for the
    // retry timer.
    if (videoFailures_ > 1) {
        videoRetryTimer_.SetEnabled(true);
        return;
    }
    try {
        videoPlayer_->Play();
    } catch (const EMCIDeviceError&) {
        ++videoFailures_;
        videoRetryTimer_.SetEnabled(true);
    }
}

void MediaShow::VideoTimerTimer() {
    videoMotion_.Step();
    // Only the position follows the motion; the panel keeps its size.
    videoPanel_.SetBounds(videoMotion_.X, videoMotion_.Y, videoPanel_.Width(), videoPanel_.Height());
}

}  // namespace saver
