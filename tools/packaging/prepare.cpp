#include "packaging/prepare.h"

#include <map>
#include <tuple>

#include "media/media_check.h"
#include "packaging/manifest.h"
#include "package/package_keys.h"

namespace saver::packaging {

namespace {

struct PictureJob {
    Blob* blob;
    pictures::Fit fit;
    bool fitted = true;  // a fit applies to it (the dialog's picture takes none)
};

void CheckMedium(const Blob& file, const media::Findings& findings, Preparation& out) {
    if (!findings.errors.empty()) throw EManifestError(file.source + ": " + findings.errors.front());
    for (const std::string& warning : findings.warnings) out.warnings.push_back(file.source + ": " + warning);
}

}  // namespace

Preparation Prepare(SaverDescription& saver, const Progress& progress) {
    Preparation out;
    // Sound and video first: they are checked in an instant, pictures take a while.
    for (const Track& track : saver.audio) {
        const std::vector<uint8_t>& b = track.file.bytes;
        CheckMedium(track.file, media::CheckTrack(track.values.at(keys::AudioFile.Field()), b.data(), b.size()), out);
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
