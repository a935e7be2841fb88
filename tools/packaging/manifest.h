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

// Reads the manifest at path and every file it names, relative paths taken from the
// manifest's folder. Raises EManifestError, its message starting with the path.
SaverDescription ReadManifest(const std::string& path);
// The same from manifest text, relative paths taken from folder.
SaverDescription ParseManifest(const std::string& text, const std::string& folder);

}  // namespace saver::packaging
