#pragma once
// The saver manifest: a JSON file that describes a saver part by part and names the
// files it carries (format in the README, "Saver manifest").
#include <string>

#include "base/errors.h"
#include "packaging/saver_description.h"

namespace saver::packaging {

// A manifest that cannot be used; the message names the field or the file.
class EManifestError : public Exception {
public:
    using Exception::Exception;
};

// When the pictures' bytes are read: with the manifest, or by Prepare (each file is
// still checked with the manifest), which holds only those it works on.
enum class PictureBytes { Now, WhenPrepared };

// Reads the manifest at path and every file it names, relative paths taken from the
// manifest's folder. Raises EManifestError, its message starting with the path.
SaverDescription ReadManifest(const std::string& path, PictureBytes pictures = PictureBytes::Now);
// The same from manifest text, relative paths taken from folder.
SaverDescription ParseManifest(const std::string& text, const std::string& folder,
                               PictureBytes pictures = PictureBytes::Now);

// Reads a blob's pending bytes, at the size its file has, with the checks that the
// manifest made of it. Raises EManifestError naming it.
void ReadPending(Blob& blob);

}  // namespace saver::packaging
