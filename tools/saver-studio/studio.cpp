/*
 * Turns uploaded bytes into checked files in a work folder, keeps the JSON manifest that names
 * them, and packs both into a saver. An upload first goes through Ready, which writes it to a
 * stage folder of its own and runs mksaver's code over a manifest naming that one file. Join then
 * moves the results into "files" and "views", records them in files_ and, for a background,
 * appends to manifest_. Ready shares only the stage counter and the preparation lock with other
 * threads, while Join and SetManifest change the document and raise version_. SaverBytes compares
 * that number with the one it last built for.
 */
#include "studio.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <shared_mutex>
#include <thread>

#include "base/streams.h"
#include "from_folder.h"
#include "package/package_keys.h"
#include "package/package_writer.h"
#include "packaging/layout.h"
#include "packaging/manifest.h"
#include "packaging/prepare.h"
#include "saver/bg_slots.h"
#include "thumbnail.h"

namespace saver::studio {

namespace fs = std::filesystem;
using packaging::EManifestError;

namespace {

// The staged file has this name whatever it came as: of the name given, only the extension reaches
// a path. Ready puts the real name back into messages.
constexpr const char* kStaged = "upload";

// "Holiday.JPG" gives ".jpg", and a name without a dot gives "". The unsigned char parameter
// matters, since tolower is undefined for the negative values UTF-8 bytes may have as plain char.
std::string LowerExtension(const std::string& name) {
    std::string ext = fs::u8path(name).extension().u8string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// The extension the stored file keeps, by which mksaver and the engine tell its kind;
// "" with problem set for a name that is not of its kind.
std::string KeptExtension(const std::string& name, FileKind kind, std::string& problem) {
    const std::string ext = LowerExtension(name);
    switch (kind) {
    case FileKind::Picture:
        if (packaging::IsPictureName(name)) return ext;
        problem = name + ": not added: not a picture (JPEG, PNG, WebP, TIFF, HEIC, AVIF or SVG)";
        return "";
    case FileKind::Track:
        if (packaging::IsSoundName(name)) return ext;
        problem = name + ": not added: not a sound track (WAV, MIDI, OGG, Opus, MP3, FLAC, M4A or AAC)";
        return "";
    case FileKind::Video:
        break;
    }
    // A video is checked by its bytes; the engine plays it by its extension.
    const bool plain = ext.size() >= 2 && ext.size() <= 6 &&
                       std::all_of(ext.begin() + 1, ext.end(), [](unsigned char c) { return std::isalnum(c); });
    // The dot counts in the size, so one to five letters or digits pass: "clip.MP4" keeps ".mp4",
    // while "clip" and "clip.mpeg4x" are stored as ".avi".
    return plain ? ext : ".avi";
}

// The search goes on behind the text just put in, so a replacement that contains what it replaces,
// "a" by "aa", still ends. An empty from would match at each position and is turned away first.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void WriteText(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open, a short write and a full disk all leave the stream in a failed state that
    // shows here. Left to the destructor, a failure of the last buffered bytes would go unnoticed.
    if (!out.flush()) throw Exception("cannot write '" + path.u8string() + "'");
}

// The imaging library keeps one error text for all threads: a preparation that fails
// is run again with no other running, so that its message is its own.
std::shared_mutex& PreparationLock() {
    static std::shared_mutex lock;
    return lock;
}

// Calls f(value, field, kind) for each file field of manifest that holds a text, where
// mksaver's reader takes one. What is not shaped as the reader wants is left to it.
template <class J, class F>
void EachFileField(J& manifest, F f) {
    // J is const Json for RequireOwnFiles and plain Json for ManifestText, which overwrites the
    // values through the reference f gets. A file field that mksaver's reader gains has to be
    // added to this walk too, or it would be neither checked against files_ nor turned into a
    // path.
    if (!manifest.is_object()) return;
    auto field = [&](J& object, const char* member, const std::string& where, FileKind kind) {
        if (!object.is_object()) return;
        const auto it = object.find(member);
        if (it != object.end() && it->is_string()) f(*it, where + "." + member, kind);
    };
    // Null stands for a member that is absent or no array, so the loops below skip it without a
    // word.
    auto list = [&](J& object, const char* member) -> J* {
        if (!object.is_object()) return nullptr;
        const auto it = object.find(member);
        return it != object.end() && it->is_array() ? &*it : nullptr;
    };
    auto section = [&](const char* member) -> J* {
        const auto it = manifest.find(member);
        return it != manifest.end() ? &*it : nullptr;
    };
    if (J* startup = section("startup")) field(*startup, "picture", "startup", FileKind::Picture);
    if (J* dialog = section("dialog")) field(*dialog, "picture", "dialog", FileKind::Picture);
    if (J* backgrounds = list(manifest, "backgrounds"))
        for (size_t n = 0; n < backgrounds->size(); ++n)
            field((*backgrounds)[n], "picture", "backgrounds[" + std::to_string(n) + "]", FileKind::Picture);
    if (J* logos = list(manifest, "logos"))
        for (size_t n = 0; n < logos->size(); ++n)
            if (J* pictures = list((*logos)[n], "pictures"))
                for (size_t i = 0; i < pictures->size(); ++i) {
                    // The position is spelled out for messages: the mask of the third picture of
                    // the first logo becomes "logos[0].pictures[2].mask".
                    const std::string at = "logos[" + std::to_string(n) + "].pictures[" + std::to_string(i) + "]";
                    field((*pictures)[i], "picture", at, FileKind::Picture);
                    field((*pictures)[i], "mask", at, FileKind::Picture);
                }
    if (J* audio = list(manifest, "audio"))
        for (size_t n = 0; n < audio->size(); ++n)
            field((*audio)[n], "file", "audio[" + std::to_string(n) + "]", FileKind::Track);
    if (J* video = section("video")) field(*video, "file", "video", FileKind::Video);
}

// The fill is compared only when a fit is given: two fits not given are the same whatever their
// fill holds.
bool SameFit(const pictures::Fit& a, const pictures::Fit& b) {
    return a.width == b.width && a.height == b.height && (!a.Given() || a.fill == b.fill);
}

}  // namespace

const char* KindName(FileKind kind) {
    switch (kind) {
    case FileKind::Picture:
        return "picture";
    case FileKind::Track:
        return "track";
    case FileKind::Video:
        return "video";
    }
    return "picture";
}

// Compares with KindName's own words, so what Document writes can be read back here. The match is
// exact, letter case included, and kind keeps its value when nothing matches. A new kind must be
// added to the list by hand.
bool ParseKind(const std::string& text, FileKind& kind) {
    for (FileKind k : {FileKind::Picture, FileKind::Track, FileKind::Video})
        if (text == KindName(k)) {
            kind = k;
            return true;
        }
    return false;
}

// "files" holds what is stored, "views" the prepared pictures and their thumbnails, "stage" the
// uploads in progress. Folders already there are no error, but one that cannot be made raises from
// the constructor.
Studio::Studio(std::string work, std::string engine) : work_(std::move(work)), engine_(std::move(engine)) {
    for (const char* folder : {"files", "views", "stage"}) fs::create_directories(fs::u8path(work_) / folder);
    manifest_ = Json::parse(packaging::FolderManifestStart(packaging::FolderOptions(), "", 0));
    // Join counts and appends to this array, so an empty show is an empty array and not a missing
    // member.
    manifest_["backgrounds"] = Json::array();
}

// An absolute path on the right of / would replace work_ altogether, so file has to be one of the
// studio's own names and not text still to be checked.
std::string Studio::Path(const std::string& file) const { return (fs::u8path(work_) / fs::u8path(file)).u8string(); }

// The stored extension stays in the name: "files/0001.png" has its view at "views/0001.png.jpg".
// The thumbnail lies beside it with ".small.jpg" added.
std::string Studio::ViewPath(const std::string& file) const {
    return (fs::u8path(work_) / "views" / (fs::u8path(file).filename().u8string() + ".jpg")).u8string();
}

std::string Studio::Fit() const {
    const auto fit = manifest_.find("fit");
    return fit != manifest_.end() && fit->is_string() ? fit->get<std::string>() : "";
}

// Only backgrounds count against the limit; a logo's picture, a track or a video passes. A
// manifest whose backgrounds are missing or no array counts as 0.
std::string Studio::Refusal(const std::string& name, bool background) const {
    const auto backgrounds = manifest_.find("backgrounds");
    const size_t count = backgrounds != manifest_.end() && backgrounds->is_array() ? backgrounds->size() : 0;
    if (background && count >= size_t(kMaxBackgrounds))
        return name + ": not added: a saver shows at most " + std::to_string(kMaxBackgrounds) + " pictures";
    return "";
}

// Whatever goes wrong is told in problem, and a refused upload leaves with stage empty. A ready
// one owns its stage folder until Join moves the files out and removes it.
Upload Studio::Ready(std::string_view bytes, const std::string& name, FileKind kind, bool background,
                     const std::string& fit) const {
    Upload upload;
    upload.name = name;
    upload.kind = kind;
    upload.background = background;
    if (kind == FileKind::Picture) upload.fit = fit;
    // Asked before anything is written to disk. Exactly 104857600 bytes still pass, and the shift
    // by 20 turns that bound into the 100 of the message.
    if (bytes.size() > kMaxFileBytes) {
        upload.problem = name + ": not added: a file may take at most " + std::to_string(kMaxFileBytes >> 20) + " MiB";
        return upload;
    }
    const std::string ext = KeptExtension(name, kind, upload.problem);
    if (!upload.problem.empty()) return upload;

    // Checked alone in a folder of its own, as mksaver checks a file its manifest names.
    const fs::path stage = fs::u8path(work_) / "stage" / std::to_string(nextStage_++);
    // The error code form keeps a failure inside the upload. Ready also runs on AddFolder's
    // threads, and an exception leaving one of those would end the program.
    std::error_code made;
    fs::create_directories(stage, made);
    if (made) {
        upload.problem = name + ": not added: " + made.message();
        return upload;
    }
    // Set only once the folder exists, since Join takes a stage that is not empty as a folder to
    // remove.
    upload.stage = stage.u8string();
    const std::string staged = kStaged + ext;
    Json manifest = Json::object();
    std::string field;
    switch (kind) {
    case FileKind::Picture:
        if (!fit.empty()) manifest["fit"] = fit;
        manifest["backgrounds"] = Json::array({{{"picture", staged}}});
        // The words by which a message points at the field of this made-up manifest. They mean
        // nothing to whoever sent the file and are cut out below.
        field = " (backgrounds[0].picture)";
        break;
    case FileKind::Track:
        manifest["audio"] = Json::array({{{"file", staged}}});
        field = " (audio[0].file)";
        break;
    case FileKind::Video:
        manifest["video"] = {{"file", staged}};
        field = " (video.file)";
        break;
    }
    // May run twice for one upload, so it starts afresh each time: the manifest is parsed again
    // and the warnings of the first run are dropped.
    const auto prepare = [&] {
        packaging::SaverDescription saver = packaging::ParseManifest(manifest.dump(), upload.stage);
        const packaging::Preparation done = packaging::Prepare(saver, {}, 1);
        upload.warning.clear();
        for (const std::string& warning : done.warnings)
            upload.warning += (upload.warning.empty() ? "" : "; ") + warning;
        const packaging::Blob* carried = nullptr;
        if (kind == FileKind::Picture) {
            // A picture that mksaver packs as it is is its own view.
            const std::vector<uint8_t>& view = saver.backgrounds.at(0).picture.bytes;
            // This code doubles as the sign that the view must be written out. It is set when
            // mksaver changed the bytes, and also when the hard link fails, as on a file system
            // without them; a link that works saves storing the same bytes twice.
            std::error_code linked;
            if (view.size() != bytes.size() || !std::equal(view.begin(), view.end(), bytes.begin(), bytes.end(),
                                                           [](uint8_t a, char b) { return a == uint8_t(b); }))
                linked = std::make_error_code(std::errc::invalid_argument);
            else fs::create_hard_link(stage / staged, stage / "view.jpg", linked);
            if (linked) WriteWholeFile((stage / "view.jpg").u8string(), view);
            // An empty thumbnail, from a view that does not decode, is written all the same:
            // ThumbnailBytes takes a size of 0 as the sign to give the view.
            WriteWholeFile((stage / "thumbnail.jpg").u8string(), Thumbnail(view));
            upload.ext = ext;
        } else {
            carried = kind == FileKind::Track ? &saver.audio.at(0).file : &saver.video->file;
            // Should preparation turn "upload.mp3" into "upload.wav", ext becomes ".wav" and the
            // new file is written beside the first. Join moves only the file with this extension,
            // and the other goes with the stage folder.
            upload.ext = LowerExtension(carried->name);
            // A converted track is stored as the WAV it became.
            if (carried->name != staged) WriteWholeFile((stage / (kStaged + upload.ext)).u8string(), carried->bytes);
            upload.bytes = carried->bytes.size();
        }
    };
    try {
        WriteText(stage / staged, bytes);
        upload.bytes = bytes.size();
        try {
            const std::shared_lock<std::shared_mutex> others(PreparationLock());
            prepare();
        } catch (const Exception&) {
            // Leaving the inner try block has already released the shared lock; asking for the
            // exclusive one while holding it would deadlock. A second run that succeeds makes the
            // upload ready as if the first had not failed.
            const std::unique_lock<std::shared_mutex> alone(PreparationLock());
            prepare();
        }
    } catch (const std::exception& e) {
        // mksaver's words for what it refuses; a failure of the work folder (a full
        // disk) in the system's.
        const auto* refused = dynamic_cast<const Exception*>(&e);
        std::string problem = refused ? refused->Message() : name + ": not added: " + e.what();
        // The full path goes first because it ends in the staged name. The other way round,
        // ".../stage/5/upload.jpg" would become ".../stage/5/photo.jpg" and show the work folder.
        ReplaceAll(problem, (stage / staged).u8string(), name);
        ReplaceAll(problem, field, "");
        ReplaceAll(problem, staged, name);
        upload.problem = problem;
    }
    ReplaceAll(upload.warning, field, "");
    ReplaceAll(upload.warning, staged, name);
    if (!upload.problem.empty()) {
        std::error_code ec;
        fs::remove_all(stage, ec);
        upload.stage.clear();
    }
    return upload;
}

// Checks come first, then the moves, then the bookkeeping, so files_ and manifest_ name a file
// only once it lies in its place.
AddResult Studio::Join(Upload upload) {
    AddResult result;
    result.name = upload.name;
    std::string problem = upload.problem;
    // Asked again although AddPicture has asked before: AddFolder makes its pictures ready without
    // asking, and they fill the show one by one here.
    if (problem.empty()) problem = Refusal(upload.name, upload.background);
    // Counts the files as stored, without views and thumbnails. The bound is written as 1024 MiB.
    if (problem.empty() && allBytes_ + upload.bytes > kMaxAllBytes)
        problem = upload.name + ": not added: the files may take " + std::to_string(kMaxAllBytes >> 20) + " MiB in all";
    std::error_code ec;
    if (!problem.empty()) {
        if (!upload.stage.empty()) fs::remove_all(fs::u8path(upload.stage), ec);
        result.problem = problem;
        return result;
    }
    char number[16];
    // Pads to four digits and grows beyond them: 7 gives "files/0007.jpg", 12345 gives
    // "files/12345.jpg". The buffer has room for any int.
    std::snprintf(number, sizeof number, "%04d", nextNumber_);
    const std::string file = "files/" + std::string(number) + upload.ext;
    const fs::path stage = fs::u8path(upload.stage);
    // Stage, files and views lie in the one work folder, so a move is a rename and copies nothing.
    // A rename that succeeds clears ec, and the first that fails stops the ones after it.
    fs::rename(stage / (kStaged + upload.ext), fs::u8path(Path(file)), ec);
    if (!ec && upload.kind == FileKind::Picture) fs::rename(stage / "view.jpg", fs::u8path(ViewPath(file)), ec);
    if (!ec && upload.kind == FileKind::Picture)
        fs::rename(stage / "thumbnail.jpg", fs::u8path(ViewPath(file) + ".small.jpg"), ec);
    if (ec) {
        // The message is taken before the clean-up, which uses the same ec and would overwrite the
        // cause.
        result.problem = upload.name + ": not added: " + ec.message();
        fs::remove(fs::u8path(Path(file)), ec);
        fs::remove_all(stage, ec);
        return result;
    }
    // The number is used up only when all moves succeeded, so a failed one leaves no gap.
    ++nextNumber_;
    fs::remove_all(stage, ec);
    files_[file] = StudioFile{upload.name, upload.kind, upload.bytes, upload.fit, upload.warning};
    allBytes_ += upload.bytes;
    if (upload.background) {
        Json& backgrounds = manifest_["backgrounds"];
        // SetManifest may have taken a manifest without backgrounds; indexing then made a null
        // here, which becomes an array before the append.
        if (!backgrounds.is_array()) backgrounds = Json::array();
        backgrounds.push_back(
            Json::parse(packaging::FolderBackground(packaging::FolderOptions(), backgrounds.size(), file)));
        // The dialog's caption follows the count while it is mksaver's own.
        Json& dialog = manifest_["dialog"];
        const std::string caption = keys::TextUnderBitmap.Field();
        // The new picture is already in the count. With the third one, the caption for 2 pictures
        // is replaced by the one for 3, while a caption that somebody typed matches neither and
        // stays.
        if (dialog.is_object() && dialog.value(caption, "") == packaging::PicturesCaption(backgrounds.size() - 1))
            dialog[caption] = packaging::PicturesCaption(backgrounds.size());
    }
    ++version_;
    result.added = true;
    result.file = file;
    result.warning = upload.warning;
    return result;
}

// Asking first spares the costly preparation when the show is already full.
AddResult Studio::AddPicture(const std::string& bytes, const std::string& name) {
    if (std::string refused = Refusal(name, true); !refused.empty()) {
        AddResult result;
        result.name = name;
        result.problem = refused;
        return result;
    }
    return Join(Ready(bytes, name, FileKind::Picture, true, Fit()));
}

// The file only joins files_. It becomes part of the saver when a later SetManifest names it in a
// field.
AddResult Studio::AddFile(const std::string& bytes, const std::string& name, FileKind kind) {
    return Join(Ready(bytes, name, kind, false, Fit()));
}

void Studio::AddFolder(const std::string& folder, std::vector<std::string>& skipped) {
    packaging::FolderOptions options;
    options.photos = folder;
    const packaging::FolderManifestText made = packaging::FolderManifest(options);
    skipped = made.skipped;
    const packaging::SaverDescription saver =
        packaging::ParseManifest(made.text, folder, packaging::PictureBytes::WhenPrepared);
    fs::path named = fs::absolute(fs::u8path(folder)).lexically_normal();
    // A folder given as "/home/photos/" keeps its last slash when normalized and so has no file
    // name; its parent path is "/home/photos", which gives the title "photos".
    if (!named.has_filename()) named = named.parent_path();
    manifest_ = Json::parse(packaging::FolderManifestStart(options, named.filename().u8string(), 0));
    manifest_["backgrounds"] = Json::array();

    // Made ready side by side, taken in name order.
    const std::vector<packaging::Background>& pictures = saver.backgrounds;
    // Sized before the threads start and not resized while they run. Each index goes to one
    // worker, so the elements need no lock.
    std::vector<Upload> ready(pictures.size());
    std::atomic<size_t> next{0};
    // Read once here, so that no worker touches manifest_.
    const std::string fit = Fit();
    const auto work = [&] {
        // A worker that draws an index past the end stops, so quick pictures do not leave a thread
        // idle while others wait.
        for (size_t i; (i = next.fetch_add(1)) < pictures.size();) {
            std::ifstream in(fs::u8path(pictures[i].picture.path), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ready[i] = Ready(bytes, pictures[i].picture.name, FileKind::Picture, true, fit);
        }
    };
    std::vector<std::thread> workers;
    // hardware_concurrency may return 0 for unknown, which counts as 1. Three pictures on eight
    // cores start three threads.
    const size_t count = std::min<size_t>(pictures.size(), std::max(1u, std::thread::hardware_concurrency()));
    for (size_t t = 0; t < count; ++t) workers.emplace_back(work);
    for (std::thread& worker : workers) worker.join();
    std::string problem;
    // A refusal does not stop the loop: the later pictures still join, and the first problem in
    // name order is raised at the end.
    for (Upload& upload : ready) {
        const AddResult added = Join(std::move(upload));
        if (!added.added && problem.empty()) problem = added.problem;
    }
    if (!problem.empty()) throw EManifestError(problem);
}

Json Studio::Document() const {
    Json files = Json::object();
    for (const auto& [file, facts] : files_) {
        files[file] = {{"name", facts.name}, {"kind", KindName(facts.kind)}, {"bytes", facts.bytes}};
        if (!facts.warning.empty()) files[file]["warning"] = facts.warning;
    }
    return {{"version", version_}, {"manifest", manifest_}, {"files", files}};
}

// Looks each field up as an exact key of files_, so a path spelled any other way is refused even
// if it leads to the same file. A wrong kind reads "'startup.picture' is 'files/0002.wav', a
// track, not a picture".
void Studio::RequireOwnFiles(const Json& manifest) const {
    if (manifest.is_object() && manifest.contains("engine"))
        throw EManifestError("'engine' names a file of the computer; the studio makes the saver with its own engine");
    EachFileField(manifest, [&](const Json& value, const std::string& field, FileKind kind) {
        const std::string given = value.get<std::string>();
        const auto found = files_.find(given);
        if (found == files_.end())
            throw EManifestError("'" + field + "' is '" + given + "', which is none of the studio's files");
        if (found->second.kind != kind)
            throw EManifestError("'" + field + "' is '" + given + "', a " + KindName(found->second.kind) + ", not a " +
                                 KindName(kind));
    });
}

void Studio::SetManifest(const Json& manifest) {
    // No path of the page's own is ever opened: the files are checked to be ours first.
    RequireOwnFiles(manifest);
    // Called only for what it raises; its result is dropped. The document is assigned after both
    // checks, so a refusal leaves it and its version as they were.
    packaging::ParseManifest(manifest.dump(), work_, packaging::PictureBytes::WhenPrepared);
    manifest_ = manifest;
    ++version_;
}

std::vector<uint8_t> Studio::View(const std::string& file) const {
    const auto found = files_.find(file);
    if (found == files_.end() || found->second.kind != FileKind::Picture) return {};
    return ReadWholeFile(ViewPath(file));
}

std::vector<uint8_t> Studio::ThumbnailBytes(const std::string& file) const {
    const auto found = files_.find(file);
    if (found == files_.end() || found->second.kind != FileKind::Picture) return {};
    std::error_code ec;
    const std::string small = ViewPath(file) + ".small.jpg";
    // On failure file_size returns the largest value, which is above 0, so ec has to be looked at
    // as well, and after the call.
    return fs::file_size(fs::u8path(small), ec) > 0 && !ec ? ReadWholeFile(small) : View(file);
}

std::vector<uint8_t> Studio::FileBytes(const std::string& file) const {
    const auto found = files_.find(file);
    if (found == files_.end()) return {};
    return found->second.kind == FileKind::Picture ? View(file) : ReadWholeFile(Path(file));
}

std::string Studio::ManifestText() const {
    // A saver shows something: a picture, a logo or the video (a saver opened for
    // editing may have logos alone).
    const auto some = [&](const char* member) {
        const auto found = manifest_.find(member);
        return found != manifest_.end() && !found->empty() && !found->is_null();
    };
    if (!some("backgrounds") && !some("logos") && !some("video"))
        throw EManifestError("the saver has no pictures yet: add some first");
    // Works on a copy: the document keeps names such as "files/0001.jpg", and only the text
    // returned holds paths in the work folder.
    Json manifest = manifest_;
    EachFileField(manifest, [&](Json& value, const std::string&, FileKind) { value = Path(value.get<std::string>()); });
    return manifest.dump(2) + "\n";
}

const std::vector<uint8_t>& Studio::SaverBytes() {
    // version_ starts at 1 and saverVersion_ at 0, so the first call always builds. The reference
    // returned is to saver_, which the next build overwrites.
    if (saverVersion_ == version_) return saver_;
    packaging::SaverDescription saver =
        packaging::ParseManifest(ManifestText(), work_, packaging::PictureBytes::WhenPrepared);
    // A picture whose view was prepared with its fit is not prepared again: its view is
    // what mksaver makes of it. The tracks and the video were checked (and converted) as
    // they came: when every picture has its view, nothing is left to prepare, and the
    // package is the one mksaver lays out.
    bool allReady = true;
    std::map<std::string, std::string> byPath;
    for (const auto& [file, facts] : files_)
        if (facts.kind == FileKind::Picture) byPath[fs::u8path(Path(file)).lexically_normal().u8string()] = file;
    // Puts the stored view into blob and clears pending, or leaves blob alone and lets Prepare run
    // at the end. A picture uploaded without a fit keeps made at its default, so it no longer
    // matches once the manifest asks for a fit.
    const auto prepared = [&](packaging::Blob& blob, const pictures::Fit& fit) {
        const auto found = byPath.find(blob.path);
        pictures::Fit made;
        const std::string had = found == byPath.end() ? "" : files_.at(found->second).fit;
        // The order of the tests matters: files_ is consulted only for a path that was found, and
        // ParseFit fills made before SameFit reads it.
        if (found == byPath.end() || !blob.pending || blob.asItIs || (!had.empty() && !pictures::ParseFit(had, made)) ||
            !SameFit(made, fit)) {
            allReady = false;
            return;
        }
        blob.bytes = ReadWholeFile(ViewPath(found->second));
        blob.pending.reset();
    };
    // The dialog's picture is compared with no fit at all, so a view prepared with one is not used
    // for it.
    if (saver.configPicture) prepared(*saver.configPicture, pictures::Fit{});
    if (saver.startupPicture) prepared(*saver.startupPicture, saver.fit);
    for (packaging::Logo& logo : saver.logos)
        for (packaging::LogoPicture& picture : logo.pictures) {
            prepared(picture.picture, picture.fit);
            if (picture.mask) prepared(*picture.mask, picture.fit);
        }
    for (packaging::Background& background : saver.backgrounds) prepared(background.picture, background.fit);
    if (!allReady) packaging::Prepare(saver);
    // If laying out raises, saverVersion_ stays behind version_ and the next call tries again.
    saver_ = LaidOut(std::move(saver));
    saverVersion_ = version_;
    return saver_;
}

// The engine file is read anew for each package, and the whole saver is built in memory.
std::vector<uint8_t> Studio::LaidOut(packaging::SaverDescription saver) const {
    PackageWriter writer(ReadWholeFile(engine_));
    packaging::LayOut(std::move(saver), writer);
    TMemoryStream out;
    writer.Write(out);
    return out.Bytes();
}

std::string DefaultEngine() {
    std::error_code ec;
    // Should the link not be readable, self is empty and beside becomes plain "saver.scr", looked
    // for in the current folder.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const fs::path beside = self.parent_path() / "saver.scr";
#ifdef SAVER_ENGINE_FROM_BIN
    const fs::path installed = (self.parent_path() / SAVER_ENGINE_FROM_BIN).lexically_normal();
    // The installed engine is chosen only when it exists and none lies beside the program. With
    // neither there, the path beside the program is returned, and reading it is left to fail
    // later.
    if (!fs::is_regular_file(beside, ec) && fs::is_regular_file(installed, ec)) return installed.u8string();
#endif
    return beside.u8string();
}

}  // namespace saver::studio
