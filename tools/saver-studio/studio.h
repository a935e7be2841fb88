#pragma once
// The saver being made: its pictures in show order, kept in the studio's private work
// folder under names the studio gives them. A saver or its manifest is made from them
// exactly as mksaver --from makes one from a folder.
#include <cstdint>
#include <string>
#include <vector>

namespace saver::studio {

// Bounds of what the page may send.
constexpr size_t kMaxPictureBytes = size_t(100) << 20;  // one file
constexpr size_t kMaxAllBytes = size_t(1) << 30;        // every picture together

struct Picture {
    int id = 0;
    std::string file;  // "0001.jpg" in the pictures folder
    std::string name;  // the name it came with, only ever shown
    size_t bytes = 0;
};

struct AddResult {
    bool added = false;
    Picture picture;
    std::string problem;  // why it was refused, as mksaver says it, naming the file as it came
};

class Studio {
public:
    // work is an empty private folder; engine the saver.scr the savers are made with.
    Studio(std::string work, std::string engine);

    // Checks bytes as mksaver would and keeps them as the last picture; a refused file
    // leaves the saver as it was.
    AddResult AddPicture(const std::vector<uint8_t>& bytes, const std::string& name);
    // Every picture of folder that mksaver --from would take (the others are reported
    // in skipped, as mksaver reports them).
    void AddFolder(const std::string& folder, std::vector<std::string>& skipped);
    // The backgrounds' pictures of the manifest at path.
    void AddManifestPictures(const std::string& path);

    const std::vector<Picture>& Pictures() const { return pictures_; }
    // The prepared picture (a JPEG the engine reads), for the page's thumbnails; empty
    // for an unknown id.
    std::vector<uint8_t> View(int id) const;

    // Raise EManifestError (from mksaver's code) while there is no picture.
    std::string ManifestText() const;
    std::vector<uint8_t> SaverBytes() const;

private:
    std::string PicturesFolder() const;
    std::string ViewPath(const Picture& picture) const;

    std::string work_;
    std::string engine_;
    std::vector<Picture> pictures_;
    int nextId_ = 1;
    size_t allBytes_ = 0;
};

// The saver.scr beside the program, else the one installed with it.
std::string DefaultEngine();

}  // namespace saver::studio
