#pragma once
// A saver as a manifest describes it: the settings of each part as package text and
// the files it carries. The manifest reader fills it; the layout writes it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace saver::packaging {

enum class Kind {
    Integer,
    Boolean,
    Text,
    Count,  // counted from the manifest's items; not a field of its own
};

// One settings key of a part. Its manifest field is the key without its numbers.
struct Field {
    const char* name;
    Kind kind;
    const char* fallback;  // package text when the manifest leaves it out; nullptr: the reader derives it
};

struct FieldTable {
    const Field* fields;
    size_t count;
    const Field* begin() const { return fields; }
    const Field* end() const { return fields + count; }
};

// The per-item keys in the order in which they are written.
extern const FieldTable kBackgroundFields;
extern const FieldTable kLogoFields;
extern const FieldTable kPictureFields;
extern const FieldTable kTrackFields;
extern const FieldTable kVideoFields;
// Parts whose keys the layout places one by one.
extern const FieldTable kGlobalFields;
extern const FieldTable kStartupFields;
extern const FieldTable kDialogFields;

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

namespace limits {
constexpr size_t kBackgrounds = 100;
constexpr size_t kLogos = 11;
constexpr size_t kPicturesPerLogo = 11;
}  // namespace limits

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
