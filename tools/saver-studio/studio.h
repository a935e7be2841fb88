#pragma once
// The saver being made: a manifest as mksaver reads it (the document), whose file
// fields name the studio's own files, "files/0001.jpg" in its private work folder.
// The page edits the manifest; it never names a path of its own. A saver is made from
// the document exactly as mksaver makes one from its manifest.
//
// Uploads are made ready (checked, pictures prepared, tracks converted) by Ready on
// any thread; everything else, Join included, runs on one thread.
#include <atomic>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "packaging/saver_description.h"

namespace saver::studio {

using Json = nlohmann::json;

// Bounds of what the page may send.
constexpr size_t kMaxFileBytes = size_t(100) << 20;  // one file
constexpr size_t kMaxAllBytes = size_t(1) << 30;     // every file together

enum class FileKind { Picture, Track, Video };
const char* KindName(FileKind kind);
// False for a name that is none of "picture", "track", "video".
bool ParseKind(const std::string& text, FileKind& kind);

struct StudioFile {
    std::string name;  // the name it came with, only ever shown
    FileKind kind = FileKind::Picture;
    size_t bytes = 0;     // as stored
    std::string fit;      // a picture's: the fit its view was prepared with
    std::string warning;  // what mksaver warns of it, "" for nothing
};

// An upload made ready, in a stage folder of its own, until it joins the document.
struct Upload {
    std::string name;
    FileKind kind = FileKind::Picture;
    bool background = false;  // appended to the show as a new picture
    std::string problem;      // why it is refused, naming the file as it came; "" when ready
    std::string stage;        // its folder
    std::string ext;          // of the file as stored: ".jpg", ".wav" for a converted track
    std::string fit;
    std::string warning;
    size_t bytes = 0;
};

struct AddResult {
    bool added = false;
    std::string file;     // "files/0007.jpg"
    std::string name;     // as it came
    std::string problem;  // why it was refused
    std::string warning;
};

class Studio {
public:
    // work is an empty private folder; engine the saver.scr the savers are made with.
    Studio(std::string work, std::string engine);

    // Checks bytes as mksaver checks a file of that kind and makes it ready, with the
    // fit given for a picture. Safe on any thread; touches nothing of the document.
    Upload Ready(std::string_view bytes, const std::string& name, FileKind kind, bool background,
                 const std::string& fit) const;
    // Takes a ready upload into the studio's files (a background also into the show,
    // with the defaults mksaver --from gives it); a refused one, or one that no longer
    // fits, changes nothing.
    AddResult Join(Upload upload);

    // Why an upload is refused before it is made ready (a show already full), else "".
    std::string Refusal(const std::string& name, bool background) const;
    // Ready and Join at once.
    AddResult AddPicture(const std::string& bytes, const std::string& name);
    AddResult AddFile(const std::string& bytes, const std::string& name, FileKind kind);
    // Every picture of folder that mksaver --from would take, the saver titled after
    // it (the others are reported in skipped, as mksaver reports them). Raises
    // EManifestError for the first picture refused.
    void AddFolder(const std::string& folder, std::vector<std::string>& skipped);
    // The saver file at path, opened for editing: its manifest becomes the document and
    // its blobs the studio's files, so that the saver made unchanged has the same package
    // (open_saver.cpp). Raises packaging::EUnpackError naming why a saver cannot be opened.
    void OpenSaver(const std::string& path);
    // The manifest at path, opened as the saver mksaver makes of it with the studio's
    // engine: every part of it, not its pictures alone. Raises what mksaver would.
    void OpenManifest(const std::string& path);

    // {"version", "manifest", "files": {"files/0001.jpg": {"name", "kind", "bytes"}}}
    Json Document() const;
    const Json& Manifest() const { return manifest_; }
    uint64_t Version() const { return version_; }
    // The manifest's own "fit", "" for none: the one uploads are prepared with.
    std::string Fit() const;
    // Takes manifest as the document when mksaver's reader takes it over the work
    // folder and each of its file fields names one of the studio's files of its kind;
    // else raises EManifestError saying why, and nothing changes.
    void SetManifest(const Json& manifest);

    // The prepared picture (a JPEG the engine reads) of a picture file, else empty.
    std::vector<uint8_t> View(const std::string& file) const;
    // The view made small for a thumbnail (the view itself should it not decode).
    std::vector<uint8_t> ThumbnailBytes(const std::string& file) const;
    // A file as the saver carries it (a picture prepared, a track as WAV); empty for
    // none of the studio's files.
    std::vector<uint8_t> FileBytes(const std::string& file) const;

    // The document as a manifest file, its files named by their paths in the work
    // folder. Raise EManifestError (from mksaver's code) while there is no picture.
    std::string ManifestText() const;
    // Made once for each version.
    const std::vector<uint8_t>& SaverBytes();

private:
    std::string Path(const std::string& file) const;
    std::string ViewPath(const std::string& file) const;
    void RequireOwnFiles(const Json& manifest) const;
    // The saver file of a prepared description, with the studio's engine.
    std::vector<uint8_t> LaidOut(packaging::SaverDescription saver) const;

    std::string work_;
    std::string engine_;
    Json manifest_;
    std::map<std::string, StudioFile> files_;
    uint64_t version_ = 1;
    int nextNumber_ = 1;
    size_t allBytes_ = 0;
    mutable std::atomic<uint64_t> nextStage_{1};
    uint64_t saverVersion_ = 0;
    std::vector<uint8_t> saver_;
};

// The saver.scr beside the program, else the one installed with it.
std::string DefaultEngine();

}  // namespace saver::studio
