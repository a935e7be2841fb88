#pragma once
// Sound and video of a saver run: the audio playlist, track after track with their
// pauses, and the video in its panel, looping and possibly travelling over the
// screen. Both play files extracted from the package into private temporary files.
#include <cstdint>
#include <string>
#include <vector>

#include "app/thdtimer.h"
#include "app/timer.h"
#include "config/user_overrides.h"
#include "logo/motion.h"
#include "package/package.h"
#include "platform/event_loop.h"
#include "platform/files.h"
#include "platform/media_player.h"
#include "platform/panel.h"

namespace saver {

class MediaShow {
public:
    // The tracks and the video of reader's package, played through media's players
    // (none: every play fails as a device that is not open) in videoPanel, on a
    // screen of width x height; audioEnabled and audioNo as the package says.
    // overrides: the user's, null when the user's key does not exist.
    MediaShow(EventLoop& loop, MediaPlayerFactory* media, FileSystem& files, PackageReader& reader,
              UserOverrides* overrides, TPanel& videoPanel, int32_t width, int32_t height, bool audioEnabled,
              int32_t audioNo);
    MediaShow(const MediaShow&) = delete;
    MediaShow& operator=(const MediaShow&) = delete;

    // The audio playlist: AudioTimer's tick starts the next track, its end starts the pause.
    void RunAudio();
    void StopAudio();
    // The video: set up and started, played again at every end, moved at every tick of VideoTimer.
    void InitializeVideo();
    void LoopVideo(MediaNotify outcome);
    void VideoTimerTimer();

    // Nothing ticks any more.
    void Stop();
    // The track that plays, if any, is stopped.
    void ReleaseAudio();
    // The video's player goes, and every extracted file that its device let go of.
    void ReleaseVideo();

    const TThreadedTimer& AudioTimer() const { return audioTimer_; }
    const TThreadedTimer& VideoTimer() const { return videoTimer_; }
    const TMotion& VideoMotion() const { return videoMotion_; }

private:
    // Writes a blob into a new private temporary file ending in extension.
    std::string ExtractBlob(const std::string& pointerKey, const std::string& sizeKey, const std::string& extension);
    // Deletes an extracted file once its device has let go of it.
    void RemoveMediaFile(const std::string& path);
    void RemoveMediaFiles();
    MediaPlayerPtr NewPlayer();

    MediaPlayerFactory* const media_;
    FileSystem& files_;
    PackageReader& reader_;
    UserOverrides* const overrides_;
    TPanel& videoPanel_;
    const int32_t width_;
    const int32_t height_;

    // The audio playlist.
    bool audioEnabled_;
    const int32_t audioNo_;
    int32_t audioIndex_ = 0;
    MediaPlayerPtr audioPlayer_;

    // The video.
    struct VideoValues {
        int32_t VidEffect = 0;
        int32_t Option[9] = {};  // VidOption1 to VidOption8, by their numbers
        bool Flag10 = false, Flag11 = false, Flag12 = false;
        int32_t VidHSize = 0, VidVSize = 0, VidPosX = 0, VidPosY = 0;
    } video_;
    TMotion videoMotion_;
    MediaPlayerPtr videoPlayer_;
    int videoFailures_ = 0;  // plays in a row that failed at once

    // Extracted sound and video files that still exist.
    std::vector<std::string> mediaFiles_;

    // Last, so that they go first.
    TThreadedTimer audioTimer_;
    TThreadedTimer videoTimer_;
    // Plays the video again, after a pause, when a play failed at once.
    TTimer videoRetryTimer_;
};

}  // namespace saver
