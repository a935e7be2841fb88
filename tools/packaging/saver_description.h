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

namespace saver::packaging {

// Settings values by field name, as they go into the package ("true", "-1").
using Values = std::map<std::string, std::string>;

struct Blob {
    std::string name;  // the file's name without its folder
    std::vector<uint8_t> bytes;
};

struct Background {
    Blob picture;
    Values values;
};

struct LogoPicture {
    Blob picture;
    std::optional<Blob> mask;
    Values values;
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
    Values globals;
    Values startup;
    std::optional<Blob> startupPicture;
    Values dialog;
    std::optional<Blob> configPicture;
    std::vector<Background> backgrounds;
    std::vector<Logo> logos;
    std::vector<Track> audio;
    std::optional<Video> video;
};

}  // namespace saver::packaging
