#include "from_folder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <vector>

#include <nlohmann/json.hpp>

#include "packaging/manifest.h"
#include "package/package_keys.h"
#include "saver/key_limits.h"

namespace saver::packaging {

namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

std::string F(const keys::Key& key) { return key.Field(); }

std::string LowerExtension(const fs::path& p) {
    std::string ext = p.extension().u8string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::vector<fs::path> FilesIn(const std::string& folder, std::initializer_list<const char*> extensions,
                              const char* what) {
    std::error_code ec;
    std::vector<fs::path> files;
    fs::directory_iterator it(fs::u8path(folder), ec);
    if (ec) throw EManifestError("cannot read the " + std::string(what) + " folder '" + folder + "'");
    for (const fs::directory_entry& entry : it) {
        if (!entry.is_regular_file(ec)) continue;
        const std::string ext = LowerExtension(entry.path());
        if (std::any_of(extensions.begin(), extensions.end(), [&](const char* e) { return ext == e; }))
            files.push_back(fs::absolute(entry.path()));
    }
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().u8string() < b.filename().u8string(); });
    return files;
}

// Transition type, frame interval (ms): a varied round of effects that suit photos.
struct Effect {
    int type;
    int speed;
};
const Effect kEffects[] = {
    {10, 120},  // Dissolve
    {26, 10},   // PushLeft
    {34, 20},   // EllipseOut
    {16, 10},   // BoxOut
    {18, 10},   // SlideInFromRight
    {39, 20},   // Clock
    {13, 10},   // OpenFromMiddleColumn
    {33, 20},   // ZoomIn
    {6, 10},    // DiagonalFromTopLeft
    {35, 20},   // SweepFromLeft
};

}  // namespace

std::string FolderManifest(const FolderOptions& options) {
    const std::vector<fs::path> photos = FilesIn(
        options.photos, {".jpg", ".jpeg", ".jpe", ".png", ".webp", ".tif", ".tiff", ".heic", ".heif", ".avif"},
        "photos");
    if (photos.empty()) throw EManifestError("no pictures in '" + options.photos + "'");
    if (photos.size() > size_t(kMaxBackgrounds))
        throw EManifestError("'" + options.photos + "' holds " + std::to_string(photos.size()) +
                             " pictures; a saver shows at most " + std::to_string(size_t(kMaxBackgrounds)));

    ordered_json manifest = ordered_json::object();
    if (!options.fit.empty()) manifest["fit"] = options.fit;
    manifest["globals"] = {{F(keys::Version), "1.0"}, {F(keys::Quality), true}, {F(keys::AllowBgFullScreen), true}};
    manifest["startup"] = {
        {"picture", photos.front().u8string()},
        {F(keys::StartUpDisplayTime), 4000},
        {F(keys::StartUpTransitionSpeed), 20}};
    fs::path folder = fs::absolute(fs::u8path(options.photos)).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    const std::string title = folder.filename().u8string();
    manifest["dialog"] = {{F(keys::Text1), title.empty() ? "Photos" : title},
                          {F(keys::TextUnderBitmap), std::to_string(photos.size()) + " pictures"}};
    ordered_json backgrounds = ordered_json::array();
    for (size_t i = 0; i < photos.size(); ++i) {
        const Effect& effect = kEffects[i % (sizeof kEffects / sizeof kEffects[0])];
        backgrounds.push_back({{"picture", photos[i].u8string()},
                               {F(keys::BgTranstype), effect.type - 1},
                               {F(keys::BgImgSpeed), effect.speed},
                               {F(keys::BgImgTrnTime), options.seconds * 1000}});
    }
    manifest["backgrounds"] = backgrounds;
    if (!options.music.empty()) {
        ordered_json audio = ordered_json::array();
        for (const fs::path& track : FilesIn(options.music, {".wav", ".mid", ".rmi"}, "music"))
            audio.push_back({{"file", track.u8string()}, {F(keys::TimeBetweenTracks), 2}});
        if (audio.empty()) throw EManifestError("no WAV or MIDI files in '" + options.music + "'");
        manifest["audio"] = audio;
    }
    return manifest.dump(2) + "\n";
}

}  // namespace saver::packaging
