#include "packaging/prepare.h"

#include <cstdio>
#include <limits>
#include <map>
#include <tuple>

#include "media/media_check.h"
#include "media/sound_convert.h"
#include "packaging/manifest.h"
#include "package/package.h"
#include "package/package_keys.h"

namespace saver::packaging {

namespace {

// A converted track of more than this (about five minutes of CD sound) is worth a word.
constexpr size_t kLongTrackBytes = 50'000'000;
// What a package's 32-bit offsets leave for one file.
constexpr int64_t kMostConvertedBytes = std::numeric_limits<int32_t>::max() - layout::kBlobOffset;

struct PictureJob {
    Blob* blob;
    pictures::Fit fit;
    bool fitted = true;  // a fit applies to it (the dialog's picture takes none)
};

void CheckMedium(const Blob& file, const media::Findings& findings, Preparation& out) {
    if (!findings.errors.empty()) throw EManifestError(file.source + ": " + findings.errors.front());
    for (const std::string& warning : findings.warnings) out.warnings.push_back(file.source + ": " + warning);
}

// The same name ending in .wav, by which the engine picks the wave device.
std::string AsWav(const std::string& name) {
    const size_t dot = name.rfind('.');
    return (dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)) + ".wav";
}

std::string Megabytes(size_t bytes) {
    char text[32];
    if (bytes < 1000000) std::snprintf(text, sizeof text, "%zu kB", (bytes + 999) / 1000);
    else std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / 1e6);
    return text;
}

// An Ogg, Opus, MP3, FLAC or M4A track made a WAV file in place, under the name
// with .wav.
void ConvertTrack(Track& track, Preparation& out) {
    media::ConvertedSound sound;
    try {
        sound = media::ConvertToWav(track.file.bytes.data(), track.file.bytes.size(), kMostConvertedBytes);
    } catch (const media::ESoundError& e) {
        throw EManifestError(track.file.source + ": " + e.Message());
    }
    std::string& named = track.values[keys::AudioFile.Field()];
    named = AsWav(named);
    track.file.name = AsWav(track.file.name);
    const size_t size = sound.wav.size();
    track.file.bytes = std::move(sound.wav);
    out.lines.push_back("converted " + track.file.source + ": " + sound.from + ", " + media::Clock(sound.milliseconds) +
                        ", to " + named + ", 16-bit PCM, " + std::to_string(sound.rate) + " Hz, " +
                        (sound.channels == 1 ? "mono" : "stereo") + " (" + Megabytes(size) + ")");
    if (sound.damaged)
        out.warnings.push_back(track.file.source + ": " + std::to_string(sound.damaged) +
                               " stretches of it did not decode and are left out; it may be damaged");
    if (size > kLongTrackBytes)
        out.warnings.push_back(track.file.source + ": " + media::Clock(sound.milliseconds) + " of sound makes " +
                               Megabytes(size) + " of the saver (16-bit PCM, about " +
                               Megabytes(size_t(sound.rate) * sound.channels * 2 * 60) +
                               " a minute); a shorter track keeps the saver small");
}

}  // namespace

Preparation Prepare(SaverDescription& saver, const Progress& progress) {
    Preparation out;
    // Sound and video first: they take a moment, pictures take a while.
    for (Track& track : saver.audio) {
        const std::vector<uint8_t>& b = track.file.bytes;
        if (media::Convertible(b.data(), b.size())) {
            ConvertTrack(track, out);
            continue;
        }
        CheckMedium(track.file, media::CheckTrack(track.values.at(keys::AudioFile.Field()), b.data(), b.size()), out);
        out.lines.push_back(track.file.source + ": packed as it is");
    }
    if (saver.video)
        CheckMedium(saver.video->file,
                    media::CheckVideo(saver.video->file.bytes.data(), saver.video->file.bytes.size()), out);

    std::vector<PictureJob> jobs;
    // The dialog shows its picture at 311 x 69 whatever its size: no fit.
    if (saver.configPicture) jobs.push_back({&*saver.configPicture, pictures::Fit{}, false});
    if (saver.startupPicture) jobs.push_back({&*saver.startupPicture, saver.fit});
    for (Logo& logo : saver.logos) {
        for (LogoPicture& picture : logo.pictures) {
            jobs.push_back({&picture.picture, picture.fit});
            // The mask is drawn over its picture pixel for pixel: the same fit keeps them one size.
            if (picture.mask) jobs.push_back({&*picture.mask, picture.fit});
        }
    }
    for (Background& bg : saver.backgrounds) jobs.push_back({&bg.picture, bg.fit});

    // A file named twice with one fit (the folder mode's first photo is also the
    // start-up picture) is prepared once.
    std::map<std::tuple<std::string, int, int, bool>, const Blob*> done;
    for (size_t i = 0; i < jobs.size(); ++i) {
        Blob& blob = *jobs[i].blob;
        const pictures::Fit& fit = jobs[i].fit;
        const auto key = std::make_tuple(blob.path, fit.width, fit.height, fit.fill);
        const auto earlier = done.find(key);
        if (earlier != done.end() && !blob.path.empty()) {
            blob.bytes = earlier->second->bytes;
            if (progress) progress(i + 1, jobs.size());
            continue;
        }
        done[key] = &blob;
        try {
            const pictures::Prepared prepared = pictures::PreparePicture(blob.bytes, fit);
            if (prepared.changed) {
                out.changes.push_back(blob.source + ": " + prepared.what);
                out.lines.push_back("prepared " + out.changes.back());
            } else {
                out.lines.push_back(blob.source + ": packed as it is");
            }
        } catch (const pictures::EPictureTooLarge& e) {
            throw EManifestError(blob.source + ": " + e.Message() +
                                 (jobs[i].fitted
                                      ? "; a fit scales it down (mksaver --fit WxH, or \"fit\" in the manifest)"
                                      : "; scale it down"));
        } catch (const pictures::EPictureError& e) {
            throw EManifestError(blob.source + ": " + e.Message());
        }
        if (progress) progress(i + 1, jobs.size());
    }
    return out;
}

}  // namespace saver::packaging
