#include "packaging/manifest.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

#include "package/package_keys.h"
#include "saver/key_limits.h"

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

class ManifestReader {
public:
    explicit ManifestReader(fs::path folder) : folder_(std::move(folder)) {}

    SaverDescription Read(const json& root) {
        RequireObject(root, "the manifest");
        static const std::initializer_list<const char*> members = {
            "engine", "fit", "globals", "startup", "dialog", "backgrounds", "logos", "audio", "video"};
        for (const auto& [name, value] : root.items()) {
            (void)value;
            if (std::find_if(members.begin(), members.end(), [&](const char* m) { return name == m; }) ==
                members.end())
                throw EManifestError("unknown field '" + name + "'");
        }

        SaverDescription saver;
        if (root.contains("engine")) saver.engine = Resolve(Text(root["engine"], "engine")).string();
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
        saver.startupPicture = OptionalFile(section, "startup", "picture");
        const std::string name = saver.startupPicture ? saver.startupPicture->name : "";
        saver.startup =
            Fields(section, Group::Startup, "startup", {"picture"},
                   {{F(keys::StartUpImage), Bool(saver.startupPicture.has_value())}, {F(keys::StartUpFile), name}});
        if (saver.startup[F(keys::StartUpImage)] != "false" && !saver.startupPicture)
            throw EManifestError("startup." + F(keys::StartUpImage) + " is true but startup names no picture");
    }

    void ReadDialog(const json& section, SaverDescription& saver) {
        saver.configPicture = OptionalFile(section, "dialog", "picture");
        saver.dialog = Fields(section, Group::Dialog, "dialog", {"picture"},
                              {{F(keys::ConfigBitmap), saver.configPicture ? saver.configPicture->name : ""}});
    }

    void ReadBackgrounds(const json& list, SaverDescription& saver) {
        for (size_t n = 0; n < list.size(); ++n) {
            const std::string where = Item("backgrounds", n);
            const json& item = Object(list[n], where);
            Background bg;
            bg.picture = File(item, where, "picture");
            bg.values = Fields(item, Group::Background, where, {"picture", "fit"},
                               {{F(keys::BgFileName), bg.picture.name}});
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
                picture.picture = File(p, at, "picture");
                picture.mask = OptionalFile(p, at, "mask");
                picture.fit = FitOf(p, at, saver.fit);
                picture.values = Fields(p, Group::Picture, at, {"picture", "mask", "fit"},
                                        {{F(keys::MaskEnabled), Bool(picture.mask.has_value())},
                                         {F(keys::ImageVideoFile), picture.picture.name},
                                         {F(keys::MaskFile), picture.mask ? picture.mask->name : ""}});
                if (picture.values[F(keys::MaskEnabled)] == "true" && !picture.mask)
                    throw EManifestError(at + "." + F(keys::MaskEnabled) + " is true but " + at + " names no mask");
                anyMask = anyMask || picture.mask.has_value();
                logo.pictures.push_back(std::move(picture));
            }
            logo.values = Fields(item, Group::Logo, where, {"pictures"},
                                 {{F(keys::NumberLogo), std::to_string(pictures.size())},
                                  {F(keys::LogoMaskEnabled), Bool(anyMask)}});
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
    Values Fields(const json& object, Group group, const std::string& where,
                  std::initializer_list<const char*> files, const Values& derived) {
        const std::vector<const keys::Key*> table = keys::SettingsOf(group);
        Values values;
        for (const auto& [name, value] : object.items()) {
            if (std::find_if(files.begin(), files.end(), [&](const char* f) { return name == f; }) != files.end())
                continue;
            const auto field = std::find_if(table.begin(), table.end(), [&](const keys::Key* key) {
                return name == key->Field() && key->kind != Kind::Count;
            });
            if (field == table.end()) throw EManifestError("unknown field '" + Member(where, name) + "'");
            values[name] = Convert(value, (*field)->kind, Member(where, name));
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

    static std::string Convert(const json& value, Kind kind, const std::string& where) {
        switch (kind) {
        case Kind::Integer: {
            const bool fits =
                (value.is_number_unsigned() && value.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())) ||
                (value.is_number_integer() && !value.is_number_unsigned() &&
                 value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                 value.get<int64_t>() <= std::numeric_limits<int32_t>::max());
            if (!fits) throw EManifestError("'" + where + "' must be a 32-bit integer");
            return std::to_string(value.get<int64_t>());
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

    static std::string Text(const json& value, const std::string& where) {
        if (!value.is_string()) throw EManifestError("'" + where + "' must be a text");
        return value.get<std::string>();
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

    Blob File(const json& object, const std::string& where, const char* member) {
        if (!object.contains(member)) throw EManifestError("'" + Member(where, member) + "' is missing");
        const std::string given = Text(object[member], Member(where, member));
        const fs::path path = Resolve(given);
        std::ifstream in(path, std::ios::binary);
        std::error_code ec;
        if (!in || fs::is_directory(path, ec))
            throw EManifestError("missing input file '" + given + "' (" + Member(where, member) + ")");
        inputs_.push_back(path.u8string());
        Blob blob;
        blob.name = fs::u8path(given).filename().u8string();
        blob.source = given + " (" + Member(where, member) + ")";
        blob.path = path.lexically_normal().u8string();
        blob.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return blob;
    }

    std::optional<Blob> OptionalFile(const json& object, const std::string& where, const char* member) {
        if (!object.contains(member)) return std::nullopt;
        return File(object, where, member);
    }

    fs::path folder_;
    std::vector<std::string> inputs_;
};

}  // namespace

SaverDescription ParseManifest(const std::string& text, const std::string& folder) {
    json root;
    try {
        root = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const json::parse_error& e) {
        throw EManifestError(std::string("not valid JSON: ") + e.what());
    }
    return ManifestReader(fs::u8path(folder)).Read(root);
}

SaverDescription ReadManifest(const std::string& path) {
    std::ifstream in(fs::u8path(path), std::ios::binary);
    if (!in) throw EManifestError(path + ": cannot read the manifest");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        return ParseManifest(text, fs::u8path(path).parent_path().u8string());
    } catch (const EManifestError& e) {
        throw EManifestError(path + ": " + e.Message());
    }
}

}  // namespace saver::packaging
