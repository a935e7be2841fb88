#include "packaging/manifest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "package/package.h"
#include "package/package_keys.h"
#include "saver/key_limits.h"
#include "transitions/effect_routines.h"

namespace saver::packaging {

namespace {

namespace fs = std::filesystem;
using keys::Group;
using keys::Kind;
using nlohmann::json;

// The most items a list may hold: as many as the engine's tables.
size_t Most(const keys::Key& count) { return static_cast<size_t>(RangeOf(count.limit).high); }

std::string F(const keys::Key& key) { return key.Field(); }

std::string Bool(bool value) { return value ? "true" : "false"; }

std::string Item(const std::string& where, size_t i) { return where + "[" + std::to_string(i) + "]"; }

std::string Member(const std::string& where, const std::string& name) {
    return where.empty() ? name : where + "." + name;
}

// The most bytes one file may bring: a blob's offset and its end are 32-bit integers
// in the package.
constexpr int64_t kMostFileBytes = std::numeric_limits<int32_t>::max() - layout::kBlobOffset;

// What a path that is no regular file is, in the words of a file manager.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads fd to its end into bytes, sized hint at first; false when it holds more than
// most bytes (it stops reading there), with errno set when a read fails. A file of
// hint bytes takes hint bytes: only a file that grows makes the vector grow.
bool ReadUpTo(int fd, size_t hint, int64_t most, std::vector<uint8_t>& bytes) {
    bytes.resize(hint);
    size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            errno = 0;
            if (int64_t(done) > most) return false;
            uint8_t probe[1];
            ssize_t more;
            do more = ::read(fd, probe, sizeof probe);
            while (more < 0 && errno == EINTR);
            if (more < 0) return false;
            if (more == 0) break;
            bytes.resize(std::min(done + (size_t{1} << 16), size_t(most) + 1));
            bytes[done++] = probe[0];
            continue;
        }
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += size_t(n);
    }
    bytes.resize(done);
    return true;
}

// The whole of a regular file, refused by what it is otherwise: opened without
// waiting (a named pipe would block the open until a writer came) and read no
// further than a saver can carry, also when it grows while it is read.
// Without read, only the checks.
std::vector<uint8_t> ReadInput(const fs::path& path, const std::string& named, bool read = true) {
    struct stat facts {};
    // A device is not even opened (a tape rewinds on it); the open's own facts decide.
    if (::stat(path.c_str(), &facts) == 0 && !S_ISREG(facts.st_mode))
        throw EManifestError(named + " is " + KindOf(facts.st_mode) + ", not a file");
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0 && errno == ENOENT) throw EManifestError("missing input file " + named);
    if (file.fd < 0) throw EManifestError("cannot open " + named + ": " + std::strerror(errno));
    if (::fstat(file.fd, &facts) != 0) throw EManifestError("cannot read " + named + ": " + std::strerror(errno));
    if (!S_ISREG(facts.st_mode)) throw EManifestError(named + " is " + KindOf(facts.st_mode) + ", not a file");
    const std::string tooLarge =
        named + " is larger than the " + std::to_string(kMostFileBytes) + " bytes that a saver carries of one file";
    if (facts.st_size > kMostFileBytes) throw EManifestError(tooLarge);
    std::vector<uint8_t> bytes;
    if (!read) return bytes;
    if (!ReadUpTo(file.fd, size_t(facts.st_size), kMostFileBytes, bytes))
        throw EManifestError(errno ? "cannot read " + named + ": " + std::strerror(errno) : tooLarge);
    return bytes;
}

// A manifest is settings and file names: a few kilobytes, and its settings block
// lands in the saver whole.
constexpr int64_t kMostManifestBytes = int64_t{16} << 20;

// nlohmann's own tree builder, which also keeps the path to the value being read, so
// that a number beyond a double ("1e400") is refused naming its field.
class PathTrackingParser : public nlohmann::detail::json_sax_dom_parser<json> {
    using Base = nlohmann::detail::json_sax_dom_parser<json>;

public:
    explicit PathTrackingParser(json& root) : Base(root, /*allow_exceptions=*/false) {}

    bool null() { return Value(Base::null()); }
    bool boolean(bool v) { return Value(Base::boolean(v)); }
    bool number_integer(number_integer_t v) { return Value(Base::number_integer(v)); }
    bool number_unsigned(number_unsigned_t v) { return Value(Base::number_unsigned(v)); }
    bool number_float(number_float_t v, const string_t& s) { return Value(Base::number_float(v, s)); }
    bool string(string_t& v) { return Value(Base::string(v)); }
    bool binary(binary_t& v) { return Value(Base::binary(v)); }
    bool start_object(std::size_t n) {
        path_.push_back(Step{false, 0, std::string()});
        return Base::start_object(n);
    }
    bool key(string_t& k) {
        path_.back().key = k;
        return Base::key(k);
    }
    bool end_object() {
        path_.pop_back();
        return Value(Base::end_object());
    }
    bool start_array(std::size_t n) {
        path_.push_back(Step{true, 0, std::string()});
        return Base::start_array(n);
    }
    bool end_array() {
        path_.pop_back();
        return Value(Base::end_array());
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string& token, const Exception& e) {
        if (e.id == 406) {
            const std::string at = Path();
            error_ = (at.empty() ? std::string("the manifest") : "'" + at + "'") + " holds the number " + token +
                     ", beyond the range of any field";
        } else {
            error_ = std::string("not valid JSON: ") + e.what();
        }
        return false;
    }

    const std::string& Error() const { return error_; }

private:
    struct Step {
        bool list;
        size_t index;
        std::string key;
    };

    // After a whole value: the next item of a list has the next number.
    bool Value(bool ok) {
        if (!path_.empty() && path_.back().list) ++path_.back().index;
        return ok;
    }

    // "backgrounds[0].BgImgTrnTime": where the value being read stands.
    std::string Path() const {
        std::string at;
        for (const Step& step : path_)
            at += step.list ? "[" + std::to_string(step.index) + "]" : (at.empty() ? "" : ".") + step.key;
        return at;
    }

    std::vector<Step> path_;
    std::string error_;
};

class ManifestReader {
public:
    ManifestReader(fs::path folder, PictureBytes pictures) : folder_(std::move(folder)), pictures_(pictures) {}

    SaverDescription Read(const json& root) {
        RequireObject(root, "the manifest");
        static const std::initializer_list<const char*> members = {
            "engine", "fit", "globals", "startup", "dialog", "backgrounds", "logos", "audio", "video"};
        for (const auto& member : root.items()) {
            const std::string& name = member.key();
            if (std::find_if(members.begin(), members.end(), [&](const char* m) { return name == m; }) == members.end())
                throw EManifestError("unknown field '" + name + "'");
        }

        SaverDescription saver;
        if (root.contains("engine")) saver.engine = Resolve(PathText(root["engine"], "engine")).string();
        saver.fit = FitOf(root, "", pictures::Fit{});
        ReadStartup(Section(root, "startup"), saver);
        ReadDialog(Section(root, "dialog"), saver);
        ReadBackgrounds(List(root, "backgrounds", Most(keys::BgImgCount)), saver);
        ReadLogos(List(root, "logos", Most(keys::NumberOfLogos)), saver);
        ReadAudio(List(root, "audio", 0), saver);
        if (root.contains("video")) ReadVideo(Section(root, "video"), saver);

        const bool logos = !saver.logos.empty();
        const bool video = saver.video.has_value();
        saver.globals = Fields(Section(root, "globals"), Group::Globals, "globals", {},
                               {{F(keys::NoneScr), Bool(!logos && !video)},
                                {F(keys::VideoScr), Bool(video)},
                                {F(keys::ImageScr), Bool(logos)},
                                {F(keys::BgEnabled), Bool(!saver.backgrounds.empty())},
                                {F(keys::AudioEnabled), Bool(!saver.audio.empty())}});
        saver.inputs = std::move(inputs_);
        return saver;
    }

private:
    void ReadStartup(const json& section, SaverDescription& saver) {
        saver.startupPicture = OptionalFile(section, "startup", "picture", true);
        CarryAsItIs(section, "startup", saver.startupPicture);
        const std::string name = saver.startupPicture ? saver.startupPicture->name : "";
        saver.startup =
            Fields(section, Group::Startup, "startup", {"picture", "prepare"},
                   {{F(keys::StartUpImage), Bool(saver.startupPicture.has_value())}, {F(keys::StartUpFile), name}});
        if (saver.startup[F(keys::StartUpImage)] != "false" && !saver.startupPicture)
            throw EManifestError("startup." + F(keys::StartUpImage) + " is true but startup names no picture");
    }

    void ReadDialog(const json& section, SaverDescription& saver) {
        saver.configPicture = OptionalFile(section, "dialog", "picture", true);
        CarryAsItIs(section, "dialog", saver.configPicture);
        saver.dialog = Fields(section, Group::Dialog, "dialog", {"picture", "prepare"},
                              {{F(keys::ConfigBitmap), saver.configPicture ? saver.configPicture->name : ""}});
    }

    void ReadBackgrounds(const json& list, SaverDescription& saver) {
        for (size_t n = 0; n < list.size(); ++n) {
            const std::string where = Item("backgrounds", n);
            const json& item = Object(list[n], where);
            Background bg;
            bg.picture = File(item, where, "picture", true);
            bg.picture.asItIs = AsItIs(item, where);
            bg.values = Fields(item, Group::Background, where, {"picture", "fit", "prepare"},
                               {{F(keys::BgFileName), bg.picture.name}}, bg.picture.name);
            bg.fit = FitOf(item, where, saver.fit);
            saver.backgrounds.push_back(std::move(bg));
        }
    }

    void ReadLogos(const json& list, SaverDescription& saver) {
        for (size_t n = 0; n < list.size(); ++n) {
            const std::string where = Item("logos", n);
            const json& item = Object(list[n], where);
            Logo logo;
            const json& pictures = List(item, "pictures", Most(keys::NumberLogo), where);
            bool anyMask = false;
            for (size_t i = 0; i < pictures.size(); ++i) {
                const std::string at = Item(Member(where, "pictures"), i);
                const json& p = Object(pictures[i], at);
                LogoPicture picture;
                picture.picture = File(p, at, "picture", true);
                picture.mask = OptionalFile(p, at, "mask", true);
                picture.picture.asItIs = AsItIs(p, at);
                CarryAsItIs(p, at, picture.mask);
                picture.fit = FitOf(p, at, saver.fit);
                picture.values = Fields(p, Group::Picture, at, {"picture", "mask", "fit", "prepare"},
                                        {{F(keys::MaskEnabled), Bool(picture.mask.has_value())},
                                         {F(keys::ImageVideoFile), picture.picture.name},
                                         {F(keys::MaskFile), picture.mask ? picture.mask->name : ""}},
                                        picture.picture.name);
                if (picture.values[F(keys::MaskEnabled)] == "true" && !picture.mask)
                    throw EManifestError(at + "." + F(keys::MaskEnabled) + " is true but " + at + " names no mask");
                anyMask = anyMask || picture.mask.has_value();
                logo.pictures.push_back(std::move(picture));
            }
            logo.values = Fields(
                item, Group::Logo, where, {"pictures"},
                {{F(keys::NumberLogo), std::to_string(pictures.size())}, {F(keys::LogoMaskEnabled), Bool(anyMask)}});
            saver.logos.push_back(std::move(logo));
        }
    }

    void ReadAudio(const json& list, SaverDescription& saver) {
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = Item("audio", i);
            const json& item = Object(list[i], where);
            Track track;
            track.file = File(item, where, "file");
            track.values = Fields(item, Group::Track, where, {"file"}, {{F(keys::AudioFile), track.file.name}});
            saver.audio.push_back(std::move(track));
        }
    }

    void ReadVideo(const json& section, SaverDescription& saver) {
        Video video;
        video.file = File(section, "video", "file");
        video.values = Fields(section, Group::Video, "video", {"file"}, {});
        saver.video = std::move(video);
    }

    // The values of one part: each settings key of the group from the manifest,
    // checked against its kind, else derived, else its fallback. Members other than
    // the group's fields and the named file members are refused; counts come from
    // the items, never from a field.
    // subject names the picture whose fields these are, for the messages.
    Values Fields(const json& object, Group group, const std::string& where, std::initializer_list<const char*> files,
                  const Values& derived, const std::string& subject = "") {
        const std::vector<const keys::Key*> table = keys::SettingsOf(group);
        Values values;
        for (const auto& member : object.items()) {
            const std::string& name = member.key();
            if (std::find_if(files.begin(), files.end(), [&](const char* f) { return name == f; }) != files.end())
                continue;
            const auto field = std::find_if(table.begin(), table.end(), [&](const keys::Key* key) {
                return name == key->Field() && key->kind != Kind::Count;
            });
            if (field == table.end()) throw EManifestError("unknown field '" + Member(where, name) + "'");
            values[name] = Convert(member.value(), **field, Member(where, name), subject);
        }
        for (const keys::Key* key : table) {
            const std::string name = key->Field();
            if (values.count(name)) continue;
            const auto d = derived.find(name);
            if (d != derived.end()) values[name] = d->second;
            else if (key->fallback) values[name] = key->fallback;
        }
        return values;
    }

    static std::string Convert(const json& value, const keys::Key& key, const std::string& where,
                               const std::string& subject) {
        switch (key.kind) {
        case Kind::Integer: {
            const bool fits = (value.is_number_unsigned() &&
                               value.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())) ||
                              (value.is_number_integer() && !value.is_number_unsigned() &&
                               value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                               value.get<int64_t>() <= std::numeric_limits<int32_t>::max());
            if (!fits) throw EManifestError("'" + where + "' must be a 32-bit integer");
            const int number = static_cast<int>(value.get<int64_t>());
            if (!RangeOf(key.limit).Holds(number)) throw EManifestError(OutOfRange(key, number, where, subject));
            return std::to_string(number);
        }
        case Kind::Boolean:
            if (!value.is_boolean()) throw EManifestError("'" + where + "' must be true or false");
            return Bool(value.get<bool>());
        case Kind::Text:
        case Kind::Count:
        case Kind::Picture:
        case Kind::File:
            break;
        }
        return Text(value, where);
    }

    // What the engine would make of a value beyond its key's bounds.
    static std::string OutOfRange(const keys::Key& key, int number, const std::string& where,
                                  const std::string& subject) {
        const KeyRange range = RangeOf(key.limit);
        std::string text = "'" + where + "' is " + std::to_string(number) + ", not " + std::to_string(range.low) +
                           " to " + std::to_string(range.high);
        if (key.limit == keys::Limit::TransitionType)
            text += " (a stored transition is its type " + std::to_string(kFirstEffectType) + " to " +
                    std::to_string(kLastEffectType) + " less one): the transition" +
                    (subject.empty() ? std::string() : " of " + subject) + " would never end";
        return text;
    }

    static std::string Text(const json& value, const std::string& where) {
        if (!value.is_string()) throw EManifestError("'" + where + "' must be a text");
        return value.get<std::string>();
    }

    // A path: a text without a zero byte, up to which alone the system would read it.
    static std::string PathText(const json& value, const std::string& where) {
        std::string path = Text(value, where);
        if (path.find('\0') != std::string::npos) throw EManifestError("'" + where + "' holds a zero byte");
        return path;
    }

    static void RequireObject(const json& value, const std::string& where) {
        if (!value.is_object()) throw EManifestError(where + " must be an object");
    }

    static const json& Object(const json& value, const std::string& where) {
        RequireObject(value, "'" + where + "'");
        return value;
    }

    // A member object, or an empty one when it is absent.
    static const json& Section(const json& parent, const char* name) {
        static const json empty = json::object();
        if (!parent.contains(name)) return empty;
        return Object(parent[name], name);
    }

    // A member array of at most limit items (0: no limit), or an empty one.
    static const json& List(const json& parent, const char* name, size_t limit, const std::string& where = "") {
        static const json empty = json::array();
        if (!parent.contains(name)) return empty;
        const json& list = parent[name];
        const std::string at = Member(where, name);
        if (!list.is_array()) throw EManifestError("'" + at + "' must be a list");
        if (limit && list.size() > limit)
            throw EManifestError("'" + at + "' has " + std::to_string(list.size()) + " items; at most " +
                                 std::to_string(limit) + " fit");
        return list;
    }

    // The member "prepare" of an item with pictures: false carries them byte for byte.
    static bool AsItIs(const json& object, const std::string& where) {
        if (!object.contains("prepare")) return false;
        const json& value = object["prepare"];
        if (!value.is_boolean()) throw EManifestError("'" + Member(where, "prepare") + "' must be true or false");
        return !value.get<bool>();
    }
    static void CarryAsItIs(const json& object, const std::string& where, std::optional<Blob>& picture) {
        const bool asItIs = AsItIs(object, where);
        if (picture) picture->asItIs = asItIs;
    }

    // The member "fit" of object ("1920x1080" or "1920x1080 fill"), else inherited.
    static pictures::Fit FitOf(const json& object, const std::string& where, const pictures::Fit& inherited) {
        if (!object.contains("fit")) return inherited;
        const std::string at = Member(where, "fit");
        pictures::Fit fit;
        if (!pictures::ParseFit(Text(object["fit"], at), fit))
            throw EManifestError("'" + at + "' must be \"WxH\" or \"WxH fill\"");
        return fit;
    }

    fs::path Resolve(const std::string& path) const {
        const fs::path p = fs::u8path(path);
        return p.is_absolute() ? p : folder_ / p;
    }

    Blob File(const json& object, const std::string& where, const char* member, bool picture = false) {
        if (!object.contains(member)) throw EManifestError("'" + Member(where, member) + "' is missing");
        const std::string field = Member(where, member);
        const std::string given = PathText(object[member], field);
        const fs::path path = Resolve(given);
        inputs_.push_back(path.u8string());
        Blob blob;
        blob.name = fs::u8path(given).filename().u8string();
        blob.source = given + " (" + field + ")";
        blob.path = path.lexically_normal().u8string();
        const std::string named = "'" + given + "' (" + field + ")";
        const bool later = picture && pictures_ == PictureBytes::WhenPrepared;
        blob.bytes = ReadInput(path, named, !later);
        if (later) blob.pending = PendingRead{path.u8string(), named};
        return blob;
    }
    std::optional<Blob> OptionalFile(const json& object, const std::string& where, const char* member,
                                     bool picture = false) {
        if (!object.contains(member)) return std::nullopt;
        return File(object, where, member, picture);
    }

    fs::path folder_;
    PictureBytes pictures_;
    std::vector<std::string> inputs_;
};

}  // namespace

void ReadPending(Blob& blob) {
    if (!blob.pending) return;
    blob.bytes = ReadInput(fs::u8path(blob.pending->path), blob.pending->named);
    blob.pending.reset();
}

SaverDescription ParseManifest(const std::string& text, const std::string& folder, PictureBytes pictures) {
    json root;
    PathTrackingParser parser(root);
    if (!json::sax_parse(text, &parser, json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true))
        throw EManifestError(parser.Error());
    try {
        return ManifestReader(fs::u8path(folder), pictures).Read(root);
    } catch (const json::exception& e) {
        // Each value's type is checked before it is read: this is a fault of ours.
        throw EManifestError(std::string("cannot be read: ") + e.what());
    }
}

SaverDescription ReadManifest(const std::string& path, PictureBytes pictures) {
    // A manifest may come through a pipe (a shell's process substitution), so any
    // kind of file is read, but no further than a manifest can be long.
    const Descriptor file{::open(fs::u8path(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)};
    struct stat facts {};
    if (file.fd < 0 || ::fstat(file.fd, &facts) != 0) throw EManifestError(path + ": cannot read the manifest");
    if (S_ISDIR(facts.st_mode)) throw EManifestError(path + ": a folder, not a manifest");
    std::vector<uint8_t> bytes;
    if (!ReadUpTo(file.fd, S_ISREG(facts.st_mode) ? size_t(std::min<int64_t>(facts.st_size, kMostManifestBytes)) : 0,
                  kMostManifestBytes, bytes))
        throw EManifestError(
            path + (errno ? ": cannot read the manifest: " + std::string(std::strerror(errno))
                          : ": longer than a manifest can be (" + std::to_string(kMostManifestBytes) + " bytes)"));
    try {
        return ParseManifest(std::string(bytes.begin(), bytes.end()), fs::u8path(path).parent_path().u8string(),
                             pictures);
    } catch (const EManifestError& e) {
        throw EManifestError(path + ": " + e.Message());
    }
}

}  // namespace saver::packaging
