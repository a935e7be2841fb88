#include "from_folder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

#include "packaging/manifest.h"
#include "package/package_keys.h"
#include "saver/key_limits.h"
#include "transitions/effect_routines.h"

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

// The length of the valid UTF-8 sequence at text[at], 0 when none starts there.
size_t Utf8Length(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned lead = byte(at);
    if (lead < 0x80) return 1;
    const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (!length) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    const unsigned second = byte(at + 1);
    // Overlong forms, the surrogates and what lies beyond U+10FFFF.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

// The name as the terminal can show it: each byte that is not UTF-8 as \xNN.
std::string Shown(const std::string& name, bool& valid) {
    std::string shown;
    valid = true;
    for (size_t at = 0; at < name.size();) {
        const size_t length = Utf8Length(name, at);
        if (length) {
            shown.append(name, at, length);
            at += length;
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(name[at++]));
        shown += hex;
        valid = false;
    }
    return shown;
}

// A manifest is JSON text, which holds UTF-8 only: a name of other bytes (from an
// old camera, an archive made elsewhere) cannot be named in it.
void RequireUtf8(const fs::path& path, const char* what) {
    bool valid = true;
    const std::string shown = Shown(path.u8string(), valid);
    if (!valid)
        throw EManifestError(std::string(what) + " '" + shown +
                             "' is not named in UTF-8, which a manifest cannot hold; rename it "
                             "(convmv converts such names)");
}

// Every regular file of the folder, in name order.
std::vector<fs::path> Listing(const std::string& folder, const char* what) {
    std::error_code ec;
    std::vector<fs::path> files;
    fs::directory_iterator it(fs::u8path(folder), ec);
    if (ec) throw EManifestError("cannot read the " + std::string(what) + " folder '" + folder + "'");
    RequireUtf8(fs::absolute(fs::u8path(folder)), (std::string("the ") + what + " folder").c_str());
    for (const fs::directory_entry& entry : it)
        if (entry.is_regular_file(ec)) files.push_back(fs::absolute(entry.path()));
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().u8string() < b.filename().u8string(); });
    return files;
}

bool OneOf(const fs::path& file, std::initializer_list<const char*> extensions) {
    const std::string ext = LowerExtension(file);
    return std::any_of(extensions.begin(), extensions.end(), [&](const char* e) { return ext == e; });
}

bool IsPicture(const fs::path& file) {
    return OneOf(file, {".jpg", ".jpeg", ".jpe", ".png", ".webp", ".tif", ".tiff", ".heic", ".heif", ".avif", ".svg"});
}
bool IsSound(const fs::path& file) {
    return OneOf(file, {".wav", ".mid", ".rmi", ".ogg", ".oga", ".opus", ".mp3", ".flac", ".m4a", ".aac"});
}

std::string Named(const fs::path& file) {
    bool valid = true;
    return Shown(file.filename().u8string(), valid);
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

// A chosen type's frame interval: the round's, else one that takes about as long.
int SpeedOf(int type) {
    for (const Effect& effect : kEffects)
        if (effect.type == type) return effect.speed;
    if (type == 10) return 120;
    return type >= 33 ? 20 : 10;
}

// Everything of the manifest but the backgrounds and the tracks.
ordered_json Start(const FolderOptions& options, const std::string& title, size_t count) {
    ordered_json manifest = ordered_json::object();
    if (!options.fit.empty()) manifest["fit"] = options.fit;
    manifest["globals"] = {{F(keys::Version), "1.0"}, {F(keys::Quality), true}, {F(keys::AllowBgFullScreen), true}};
    if (!options.startup.empty()) {
        const fs::path startup = fs::absolute(fs::u8path(options.startup));
        RequireUtf8(startup, "the start-up picture");
        manifest["startup"] = {{"picture", startup.u8string()},
                               {F(keys::StartUpDisplayTime), 4000},
                               {F(keys::StartUpTransitionSpeed), 20}};
    }
    manifest["dialog"] = {{F(keys::Text1), title.empty() ? "Photos" : title},
                          {F(keys::TextUnderBitmap), PicturesCaption(count)}};
    return manifest;
}

// The index-th picture's background.
ordered_json BackgroundOf(const FolderOptions& options, size_t index, const std::string& picture) {
    Effect effect = kEffects[index % (sizeof kEffects / sizeof kEffects[0])];
    if (!options.transitions.empty()) {
        const int type = options.transitions[index % options.transitions.size()];
        effect = {type, SpeedOf(type)};
    }
    // Over the whole screen on black: a picture narrower or lower than the screen
    // leaves nothing of the one before beside it. Fitted on the screen it plays
    // on, whole and as large as it goes.
    ordered_json background = {{"picture", picture},
                               {F(keys::BgTranstype), effect.type - 1},
                               {F(keys::BgImgSpeed), effect.speed},
                               {F(keys::BgImgTrnTime), options.seconds * 1000},
                               {F(keys::UseFullScreen), true},
                               {F(keys::BgFitted), true}};
    if (options.panZoom) background[F(keys::BgPanZoom)] = kFolderPanZoom;
    return background;
}

}  // namespace

std::string PicturesCaption(size_t count) { return std::to_string(count) + " pictures"; }

std::string FolderManifestStart(const FolderOptions& options, const std::string& title, size_t count) {
    return Start(options, title, count).dump();
}

std::string FolderBackground(const FolderOptions& options, size_t index, const std::string& picture) {
    return BackgroundOf(options, index, picture).dump();
}

bool IsPictureName(const std::string& name) { return IsPicture(fs::u8path(name)); }
bool IsSoundName(const std::string& name) { return IsSound(fs::u8path(name)); }

bool ParseTransitions(const std::string& text, std::vector<int>& types, std::string& error) {
    types.clear();
    size_t at = 0;
    for (;;) {
        const size_t comma = text.find(',', at);
        const std::string name = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        int found = 0;
        for (int type = kFirstEffectType; type <= kLastEffectType && !found; ++type) {
            const std::string known = FindEffect(type)->Name;
            if (known.size() == name.size() && std::equal(known.begin(), known.end(), name.begin(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                }))
                found = type;
        }
        if (!found) {
            error = name.empty() ? std::string("an empty name") : "'" + name + "'";
            return false;
        }
        types.push_back(found);
        if (comma == std::string::npos) return true;
        at = comma + 1;
    }
}

FolderManifestText FolderManifest(const FolderOptions& options) {
    FolderManifestText out;
    const std::vector<fs::path> listing = Listing(options.photos, "photos");
    std::vector<fs::path> photos, tracks;
    std::vector<fs::path> others;
    for (const fs::path& file : listing) (IsPicture(file) ? photos : others).push_back(file);
    for (const fs::path& photo : photos) RequireUtf8(fs::u8path(options.photos) / photo.filename(), "the file");
    if (photos.empty()) throw EManifestError("no pictures in '" + options.photos + "'");
    if (photos.size() > size_t(kMaxBackgrounds))
        throw EManifestError("'" + options.photos + "' holds " + std::to_string(photos.size()) +
                             " pictures; a saver shows at most " + std::to_string(size_t(kMaxBackgrounds)));
    if (!options.music.empty()) {
        const std::vector<fs::path> music = Listing(options.music, "music");
        for (const fs::path& file : music) {
            if (IsSound(file)) {
                RequireUtf8(fs::u8path(options.music) / file.filename(), "the file");
                tracks.push_back(file);
            } else if (!std::count(listing.begin(), listing.end(), file)) {
                others.push_back(file);
            }
        }
        if (tracks.empty())
            throw EManifestError("no sounds (WAV, MIDI, OGG, Opus, MP3, FLAC, M4A) in '" + options.music + "'");
    }
    for (const fs::path& file : others) {
        if (std::count(tracks.begin(), tracks.end(), file)) continue;
        out.skipped.push_back(Named(file) + ": skipped: " +
                              (IsSound(file)     ? std::string("a sound, which only the folder of --music gives")
                               : IsPicture(file) ? std::string("a picture, which only the photos folder gives")
                                                 : std::string("not a picture or a sound")));
    }
    if (options.shuffle) std::shuffle(photos.begin(), photos.end(), std::mt19937(std::random_device{}()));

    fs::path folder = fs::absolute(fs::u8path(options.photos)).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    ordered_json manifest = Start(options, folder.filename().u8string(), photos.size());
    ordered_json backgrounds = ordered_json::array();
    for (size_t i = 0; i < photos.size(); ++i) backgrounds.push_back(BackgroundOf(options, i, photos[i].u8string()));
    manifest["backgrounds"] = backgrounds;
    if (!tracks.empty()) {
        ordered_json audio = ordered_json::array();
        for (const fs::path& track : tracks)
            audio.push_back({{"file", track.u8string()}, {F(keys::TimeBetweenTracks), 2}});
        manifest["audio"] = audio;
    }
    try {
        out.text = manifest.dump(2) + "\n";
        return out;
    } catch (const nlohmann::json::exception& e) {
        // Every name was checked above: this is a fault of ours.
        throw EManifestError(std::string("the manifest cannot be written: ") + e.what());
    }
}

}  // namespace saver::packaging
