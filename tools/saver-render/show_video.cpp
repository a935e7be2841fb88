#include "show_video.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "base/errors.h"
#include "base/streams.h"
#include "graphics/blit.h"
#include "package/package.h"
#include "package/package_keys.h"

namespace saver {

namespace fs = std::filesystem;

namespace {

// The sound that the show plays, from the media players' calls: each file's sound from
// its play to its stop or close, placed on the video's timeline. Clips that the mix
// has passed are let go, so that only the sounds that play stay decoded.
class SoundTrack {
public:
    void Follow(const std::vector<MediaCall>& calls, Millis from, KeepingFiles& files) {
        for (; seen_ < calls.size(); ++seen_) {
            const MediaCall& call = calls[seen_];
            Player& player = players_[call.Player];
            if (call.What.rfind("open ", 0) == 0) {
                player.sound =
                    std::make_shared<const std::vector<int16_t>>(DecodeSound(files.BytesOf(call.What.substr(5))));
            } else if (call.What == "play" && player.sound && !player.sound->empty()) {
                player.clip = clips_.size();
                clips_.push_back(AudioClip{int64_t(call.AtMs) - from, player.sound, player.sound->size()});
            } else if (call.What == "stop" || call.What == "close") {
                if (player.clip != kNone) {
                    AudioClip& clip = clips_[player.clip];
                    const int64_t kept = (int64_t(call.AtMs) - from - clip.startMs) * AudioClip::kSampleRate / 1000 * 2;
                    if (kept >= 0 && size_t(kept) < clip.kept) clip.kept = size_t(kept);
                    player.clip = kNone;
                }
                // A closed player plays no more: its sound lives on in its clips alone.
                if (call.What == "close") players_.erase(call.Player);
            }
        }
    }
    const std::vector<AudioClip>& Clips() const { return clips_; }

    // Lets go of the clips that end before the sample mixed: a stop, which comes later,
    // cannot cut them any more.
    void Forget(int64_t mixed) {
        std::vector<AudioClip> kept;
        std::vector<size_t> moved(clips_.size(), kNone);
        for (size_t i = 0; i < clips_.size(); ++i) {
            if (clips_[i].EndSample() <= mixed) continue;
            moved[i] = kept.size();
            kept.push_back(std::move(clips_[i]));
        }
        for (auto& entry : players_)
            if (entry.second.clip != kNone) entry.second.clip = moved[entry.second.clip];
        clips_ = std::move(kept);
    }

private:
    static constexpr size_t kNone = size_t(-1);
    struct Player {
        std::shared_ptr<const std::vector<int16_t>> sound;
        size_t clip = kNone;
    };
    size_t seen_ = 0;
    std::map<int, Player> players_;
    std::vector<AudioClip> clips_;
};

}  // namespace

void Compose(const BitmapScreen& screen, const TSaverForm& form, TBitmap& frame) {
    frame = screen.Image();
    if (form.VideoPanel && form.VideoPanel->Visible()) {
        const TPanel& p = *form.VideoPanel;
        FillRect(frame, Rect(p.Left(), p.Top(), p.Left() + p.Width(), p.Top() + p.Height()), 0x000000);
    }
}

bool KeepingFiles::RemoveFile(const std::string& path) {
    if (keep && fs::path(path).extension() != ".scr") {
        try {
            kept_[path] = ReadWholeFile(path);
        } catch (const Exception&) {
        }
    }
    return StdFileSystem::RemoveFile(path);
}

std::vector<uint8_t> KeepingFiles::BytesOf(const std::string& path) {
    const auto k = kept_.find(path);
    if (k != kept_.end()) return std::move(k->second);
    try {
        return ReadWholeFile(path);
    } catch (const Exception&) {
        return {};
    }
}

int64_t ShowVideoFrames(const ShowVideoRange& range, int fps) { return int64_t(range.to - range.from) * fps / 1000; }

bool WriteShowVideo(HeadlessSaverRun& run, KeepingFiles& files, const std::string& saverPath, const std::string& path,
                    const VideoOptions& options, const ShowVideoRange& range, const ShowVideoHooks& hooks) {
    bool withSound = false;
    {
        PackageReader package(files);
        package.Open(saverPath);
        withSound = package.IsTrue(keys::AudioEnabled.Name()) || package.IsTrue(keys::VideoScr.Name());
    }
    const BitmapScreen& screen = *run.screen;
    const TSaverForm& form = *run.form;
    VideoWriter video(path, options, withSound);
    SoundTrack sound;
    TBitmap frame;
    const int64_t count = ShowVideoFrames(range, options.fps);
    for (int64_t k = 0; k < count; ++k) {
        // Stopped, the writer removes its unfinished file.
        if (hooks.goOn && !hooks.goOn(k, count)) return false;
        const int64_t ms = k * 1000 / options.fps;
        const bool goesOn = run.loop.AdvanceTo(Millis(range.from + ms));
        if (hooks.advanced) hooks.advanced();
        sound.Follow(run.media.Calls(), range.from, files);
        if (!goesOn) break;
        Compose(screen, form, frame);
        video.AddFrame(frame);
        video.AddSound(sound.Clips(), ms);
        sound.Forget(video.SoundMixed());
    }
    if (hooks.goOn && !hooks.goOn(count, count)) return false;
    video.Finish(sound.Clips());
    return true;
}

}  // namespace saver
