#pragma once
// mksaver --from: a manifest for a saver of every picture in a folder, with sensible
// defaults, for the author to use as it is or to edit.
#include <string>

namespace saver::packaging {

struct FolderOptions {
    std::string photos;  // every picture in it, in name order
    std::string music;   // every WAV and MIDI file in it, in name order; "" for none
    std::string fit;     // "WxH" or "WxH fill"; "" for none
    int seconds = 8;     // each picture's pause after its transition
};

// The manifest as JSON text, with absolute paths. Raises EManifestError for a folder
// that cannot be read, one without pictures or with more than a saver holds.
std::string FolderManifest(const FolderOptions& options);

}  // namespace saver::packaging
