#include "packaging/prepare.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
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

struct Outcome {
    bool ran = false;
    pictures::Prepared prepared;
    std::exception_ptr error;
};

// The processors this process may run on.
int Processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
    return std::max(1, int(std::thread::hardware_concurrency()));
}

// Reads the job's picture if it is still in its file and makes it ready; raises
// EManifestError naming it.
pictures::Prepared RunJob(const PictureJob& job) {
    Blob& blob = *job.blob;
    ReadPending(blob);
    try {
        if (blob.asItIs) {
            pictures::CheckAsItIs(blob.bytes);
            return pictures::Prepared{};
        }
        return pictures::PreparePicture(blob.bytes, job.fit);
    } catch (const pictures::EPictureTooLarge& e) {
        throw EManifestError(blob.source + ": " + e.Message() +
                             (job.fitted && !blob.asItIs
                                  ? "; a fit scales it down (mksaver --fit WxH, or \"fit\" in the manifest)"
                                  : "; scale it down"));
    } catch (const pictures::EPictureError& e) {
        throw EManifestError(blob.source + ": " + e.Message());
    }
}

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

Preparation Prepare(SaverDescription& saver, const Progress& progress, int workers) {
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

    // A file named twice with one fit (a photo that is also the start-up picture) is
    // prepared once: sameAs names the job whose bytes it takes.
    std::map<std::tuple<std::string, int, int, bool, bool>, size_t> first;
    std::vector<size_t> sameAs(jobs.size()), unique;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const pictures::Fit& fit = jobs[i].fit;
        const std::string& path = jobs[i].blob->path;
        const auto inserted =
            first.emplace(std::make_tuple(path, fit.width, fit.height, fit.fill, jobs[i].blob->asItIs), i);
        sameAs[i] = path.empty() ? i : inserted.first->second;
        if (sameAs[i] == i) unique.push_back(i);
    }

    std::vector<Outcome> outcomes(jobs.size());
    const size_t threads = std::min(unique.size(), size_t(workers > 0 ? workers : Processors()));
    if (threads <= 1) {
        for (size_t k = 0; k < unique.size(); ++k) {
            outcomes[unique[k]].prepared = RunJob(jobs[unique[k]]);
            outcomes[unique[k]].ran = true;
            if (progress) progress(k + 1, jobs.size());
        }
    } else {
        // Each worker takes the next job in packing order; after a failure none takes a
        // later one, while earlier ones run on (one of them may fail first).
        std::atomic<size_t> next{0}, firstFailed{jobs.size()};
        std::mutex reporting;
        size_t finished = 0;
        const auto work = [&] {
            for (size_t k; (k = next.fetch_add(1)) < unique.size();) {
                const size_t i = unique[k];
                if (i > firstFailed.load()) continue;
                try {
                    outcomes[i].prepared = RunJob(jobs[i]);
                    outcomes[i].ran = true;
                } catch (...) {
                    outcomes[i].error = std::current_exception();
                    for (size_t seen = firstFailed.load(); i < seen && !firstFailed.compare_exchange_weak(seen, i);) {
                    }
                }
                const std::lock_guard<std::mutex> lock(reporting);
                ++finished;
                if (progress) progress(finished, jobs.size());
            }
        };
        std::vector<std::thread> pool;
        for (size_t t = 0; t < threads; ++t) pool.emplace_back(work);
        for (std::thread& thread : pool) thread.join();
    }

    for (size_t i = 0; i < jobs.size(); ++i) {
        if (sameAs[i] != i) {
            jobs[i].blob->bytes = jobs[sameAs[i]].blob->bytes;
            jobs[i].blob->pending.reset();
            continue;
        }
        // The imaging library keeps one error text for all threads: a failure is run
        // again alone, so that its message is its own and the same as in a run on one
        // worker (as are the jobs left after it, should it pass alone).
        if (!outcomes[i].ran) outcomes[i].prepared = RunJob(jobs[i]);
        const pictures::Prepared& prepared = outcomes[i].prepared;
        const Blob& blob = *jobs[i].blob;
        if (prepared.changed) {
            out.changes.push_back(blob.source + ": " + prepared.what);
            out.lines.push_back("prepared " + out.changes.back());
        } else {
            out.lines.push_back(blob.source + ": packed as it is");
        }
    }
    if (progress && jobs.size() > unique.size()) progress(jobs.size(), jobs.size());
    return out;
}

}  // namespace saver::packaging
