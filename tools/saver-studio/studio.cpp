#include "studio.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/streams.h"
#include "from_folder.h"
#include "package/package_writer.h"
#include "packaging/layout.h"
#include "packaging/manifest.h"
#include "packaging/prepare.h"
#include "saver/bg_slots.h"

namespace saver::studio {

namespace fs = std::filesystem;
using packaging::EManifestError;

namespace {

// The extensions mksaver --from takes as pictures; anything else keeps none, and the
// check below then refuses it as mksaver would skip it.
std::string PictureExtension(const std::string& name) {
    std::string ext = fs::u8path(name).extension().u8string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* known :
         {".jpg", ".jpeg", ".jpe", ".png", ".webp", ".tif", ".tiff", ".heic", ".heif", ".avif", ".svg"})
        if (ext == known) return ext;
    return "";
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

Studio::Studio(std::string work, std::string engine) : work_(std::move(work)), engine_(std::move(engine)) {
    fs::create_directories(fs::u8path(PicturesFolder()));
    fs::create_directories(fs::u8path(work_) / "views");
}

std::string Studio::PicturesFolder() const { return (fs::u8path(work_) / "pictures").u8string(); }

std::string Studio::ViewPath(const Picture& picture) const {
    return (fs::u8path(work_) / "views" / (std::to_string(picture.id) + ".jpg")).u8string();
}

AddResult Studio::AddPicture(const std::vector<uint8_t>& bytes, const std::string& name) {
    AddResult result;
    if (pictures_.size() >= size_t(kMaxBackgrounds)) {
        result.problem = name + ": not added: a saver shows at most " + std::to_string(kMaxBackgrounds) + " pictures";
        return result;
    }
    if (bytes.size() > kMaxPictureBytes || allBytes_ + bytes.size() > kMaxAllBytes) {
        result.problem = name + ": not added: the pictures may take " + std::to_string(kMaxAllBytes >> 20) +
                         " MiB in all, each at most " + std::to_string(kMaxPictureBytes >> 20) + " MiB";
        return result;
    }
    const std::string ext = PictureExtension(name);
    if (ext.empty()) {
        result.problem = name + ": not added: not a picture (JPEG, PNG, WebP, TIFF, HEIC, AVIF or SVG)";
        return result;
    }
    // Checked alone in a folder of its own, as mksaver --from would check it.
    char number[16];
    std::snprintf(number, sizeof number, "%04d", nextId_);
    Picture picture;
    picture.id = nextId_;
    picture.file = number + ext;
    picture.name = name;
    picture.bytes = bytes.size();
    const fs::path stage = fs::u8path(work_) / "stage";
    std::error_code ec;
    fs::remove_all(stage, ec);
    fs::create_directory(stage);
    const fs::path staged = stage / fs::u8path(picture.file);
    WriteWholeFile(staged.u8string(), bytes);
    try {
        packaging::FolderOptions options;
        options.photos = stage.u8string();
        packaging::SaverDescription saver =
            packaging::ParseManifest(packaging::FolderManifest(options).text, stage.u8string());
        packaging::Prepare(saver);
        WriteWholeFile(ViewPath(picture), saver.backgrounds.at(0).picture.bytes);
    } catch (const Exception& e) {
        std::string problem = e.Message();
        ReplaceAll(problem, staged.u8string(), name);
        ReplaceAll(problem, " (backgrounds[0].picture)", "");
        ReplaceAll(problem, picture.file, name);
        result.problem = problem;
        fs::remove_all(stage, ec);
        return result;
    }
    fs::rename(staged, fs::u8path(PicturesFolder()) / fs::u8path(picture.file));
    fs::remove_all(stage, ec);
    ++nextId_;
    allBytes_ += bytes.size();
    pictures_.push_back(picture);
    result.added = true;
    result.picture = picture;
    return result;
}

void Studio::AddFolder(const std::string& folder, std::vector<std::string>& skipped) {
    packaging::FolderOptions options;
    options.photos = folder;
    const packaging::FolderManifestText made = packaging::FolderManifest(options);
    skipped = made.skipped;
    const packaging::SaverDescription saver = packaging::ParseManifest(made.text, folder);
    for (const packaging::Background& background : saver.backgrounds) {
        const AddResult added = AddPicture(background.picture.bytes, background.picture.name);
        if (!added.added) throw EManifestError(added.problem);
    }
}

void Studio::AddManifestPictures(const std::string& path) {
    const packaging::SaverDescription saver = packaging::ReadManifest(path);
    for (const packaging::Background& background : saver.backgrounds) {
        const AddResult added = AddPicture(background.picture.bytes, background.picture.name);
        if (!added.added) throw EManifestError(path + ": " + added.problem);
    }
}

std::vector<uint8_t> Studio::View(int id) const {
    for (const Picture& picture : pictures_)
        if (picture.id == id) return ReadWholeFile(ViewPath(picture));
    return {};
}

std::string Studio::ManifestText() const {
    if (pictures_.empty()) throw EManifestError("the saver has no pictures yet: add some first");
    packaging::FolderOptions options;
    options.photos = PicturesFolder();
    return packaging::FolderManifest(options).text;
}

std::vector<uint8_t> Studio::SaverBytes() const {
    packaging::SaverDescription saver = packaging::ParseManifest(ManifestText(), PicturesFolder());
    packaging::Prepare(saver);
    PackageWriter writer(ReadWholeFile(engine_));
    packaging::LayOut(std::move(saver), writer);
    TMemoryStream out;
    writer.Write(out);
    return out.Bytes();
}

std::string DefaultEngine() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const fs::path beside = self.parent_path() / "saver.scr";
#ifdef SAVER_ENGINE_FROM_BIN
    const fs::path installed = (self.parent_path() / SAVER_ENGINE_FROM_BIN).lexically_normal();
    if (!fs::is_regular_file(beside, ec) && fs::is_regular_file(installed, ec)) return installed.u8string();
#endif
    return beside.u8string();
}

}  // namespace saver::studio
