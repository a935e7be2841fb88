#pragma once
// A saver as a manifest describes it: the settings of each part as package text and
// the files it carries. The manifest reader fills it; the layout writes it. A part's
// fields are the settings rows of its group in package/package_keys.h, each named by
// its key without the numbers.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pictures/picture_prep.h"

namespace saver::packaging {

// Settings values by field name, as they go into the package ("true", "-1").
using Values = std::map<std::string, std::string>;

// A file that is read when it is prepared, not with the manifest: its bytes then
// take memory only while the saver needs them.
struct PendingRead {
    std::string path;   // as it is opened
    std::string named;  // "'sea.jpg' (backgrounds[0].picture)", for messages
};

struct Blob {
    std::string name;  // the file's name without its folder
    std::vector<uint8_t> bytes;
    std::string source;  // the path as given and the field, for messages: "sea.jpg (backgrounds[0].picture)"
    std::string path;    // the file it was read from
    std::optional<PendingRead> pending;  // set while bytes are still in the file
    bool asItIs = false;                 // a picture carried byte for byte, only checked ("prepare": false)
};

struct Background {
    Blob picture;
    Values values;
    pictures::Fit fit;  // its own "fit", else the manifest's
};

struct LogoPicture {
    Blob picture;
    std::optional<Blob> mask;
    Values values;
    pictures::Fit fit;
};

struct Logo {
    Values values;
    std::vector<LogoPicture> pictures;
};

struct Track {
    Blob file;
    Values values;
};

struct Video {
    Blob file;
    Values values;
};

struct SaverDescription {
    std::string engine;  // resolved path of the manifest's engine; "" when it names none
    pictures::Fit fit;   // the manifest's "fit": the start-up picture's and the default of the others
    Values globals;
    Values startup;
    std::optional<Blob> startupPicture;
    Values dialog;
    std::optional<Blob> configPicture;
    std::vector<Background> backgrounds;
    std::vector<Logo> logos;
    std::vector<Track> audio;
    std::optional<Video> video;
    std::vector<std::string> inputs;  // every file the manifest names, resolved
};

}  // namespace saver::packaging
