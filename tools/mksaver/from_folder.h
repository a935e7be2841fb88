#pragma once
// mksaver --from: a manifest for a saver of every picture in a folder, with sensible
// defaults, for the author to use as it is or to edit.
#include <string>
#include <vector>

namespace saver::packaging {

struct FolderOptions {
    std::string photos;            // every picture in it, in name order
    std::string music;             // every sound in it (WAV, MIDI, OGG, MP3, ...), in name order; "" for none
    std::string fit;               // "WxH" or "WxH fill"; "" for none
    std::string startup;           // the start-up picture; "" for none
    int seconds = 8;               // each picture's pause after its transition
    bool shuffle = false;          // the pictures in an order of chance instead
    std::vector<int> transitions;  // the types to take by turns; empty for the usual round
    bool panZoom = false;          // every picture pans and zooms while it is held
};

// --pan-zoom's BgPanZoom: 10 per cent over the hold, a drift chosen afresh each showing.
constexpr int kFolderPanZoom = 9010;

struct FolderManifestText {
    std::string text;                  // the manifest as JSON text, with absolute paths
    std::vector<std::string> skipped;  // "notes.txt: skipped: not a picture or a sound", one per file left out
};

// Raises EManifestError for a folder that cannot be read, one without pictures or
// with more than a saver holds.
FolderManifestText FolderManifest(const FolderOptions& options);

// The parts of what FolderManifest makes, for a saver made a picture at a time: the
// manifest (JSON text) of a saver titled title of count pictures, without its
// backgrounds and tracks; and the index-th picture's background, naming picture.
std::string FolderManifestStart(const FolderOptions& options, const std::string& title, size_t count);
std::string FolderBackground(const FolderOptions& options, size_t index, const std::string& picture);
// The dialog's caption under its picture: "12 pictures".
std::string PicturesCaption(size_t count);

// Whether FolderManifest takes a file of this name as a picture, or --music as a sound.
bool IsPictureName(const std::string& name);
bool IsSoundName(const std::string& name);

// The types of "Dissolve,PushLeft" (the transitions' names, in any case); false with
// the first unknown name in error.
bool ParseTransitions(const std::string& text, std::vector<int>& types, std::string& error);

}  // namespace saver::packaging
