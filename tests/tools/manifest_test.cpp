#include "packaging/manifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "packaging/layout.h"
#include "runtime/std_files.h"
#include "package/package.h"
#include "package/package_keys.h"
#include "package/package_writer.h"
#include "saver/key_limits.h"
#include "support/temp_dir.h"

namespace saver::packaging {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using saver::keys::Group;
using saver::keys::Key;
using saver::keys::Kind;
using test::TempDir;
using test::UserTempDir;

const std::vector<uint8_t> kEngine = {'M', 'Z', 1, 2, 3};

// Settings lines joined with CR LF; "*" stands for a separator line.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += (line == "*" ? std::string(layout::kSeparator) : line) + "\r\n";
    return text;
}

std::vector<uint8_t> Bytes(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 13);
    if (size >= 2) bytes[0] = 0xFF, bytes[1] = 0xD8;
    return bytes;
}

class ManifestTest : public ::testing::Test {
protected:
    std::vector<uint8_t> AddFile(const std::string& name, size_t size, uint8_t seed = 7) {
        const fs::path path = fs::u8path(dir.File(name));
        fs::create_directories(path.parent_path());
        const std::vector<uint8_t> bytes = Bytes(size, seed);
        WriteWholeFile(path.u8string(), bytes);
        return bytes;
    }

    std::string WriteManifest(const std::string& text, const std::string& name = "saver.json") {
        const std::string path = dir.File(name);
        WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
        return path;
    }

    PackageWriter Lay(const std::string& manifest) {
        PackageWriter writer(kEngine);
        LayOut(ReadManifest(WriteManifest(manifest)), writer);
        return writer;
    }

    void Open(const PackageWriter& writer, PackageReader& reader) {
        const std::string path = dir.File("Out.scr");
        writer.WriteFile(path);
        reader.Open(path);
    }

    TempDir dir;
    UserTempDir temp;
    StdFileSystem files;
};

// Values unlike every fallback and derived value: integers counting up (some of them
// negative; within their bounds where they have some), Booleans by turns, texts
// naming their key.
json Unusual(Group group, const std::string& suffix, int& counter, std::map<std::string, std::string>& keys) {
    json values = json::object();
    for (const Key* field : saver::keys::SettingsOf(group)) {
        const std::string name = field->Field();
        const std::string key = name + suffix;
        ++counter;
        switch (field->kind) {
        case Kind::Integer: {
            const KeyRange range = RangeOf(field->limit);
            const int v = field->limit != saver::keys::Limit::None ? range.low + 1 + counter % (range.high - range.low)
                          : counter % 3                            ? 1000 + counter
                                                                   : -counter;
            values[name] = v;
            keys[key] = std::to_string(v);
            break;
        }
        case Kind::Boolean:
            values[name] = counter % 2 == 0;
            keys[key] = counter % 2 == 0 ? "true" : "false";
            break;
        case Kind::Text:
            values[name] = "text of " + key;
            keys[key] = "text of " + key;
            break;
        case Kind::Count:
        case Kind::Picture:
        case Kind::File:
            break;
        }
    }
    return values;
}

TEST_F(ManifestTest, EveryKeyOfEveryGroupRoundTrips) {
    std::map<std::string, std::string> keys;            // every settings key with its expected value
    std::map<std::string, std::vector<uint8_t>> blobs;  // offset key -> bytes
    int counter = 0;
    json manifest;
    manifest["globals"] = Unusual(Group::Globals, "", counter, keys);
    manifest["startup"] = Unusual(Group::Startup, "", counter, keys);
    manifest["startup"]["picture"] = "pictures/startup.jpg";
    blobs["StartUpPointer"] = AddFile("pictures/startup.jpg", 300, 1);
    manifest["dialog"] = Unusual(Group::Dialog, "", counter, keys);
    manifest["dialog"]["picture"] = "config.jpg";
    blobs["ConfigPointer"] = AddFile("config.jpg", 200, 2);
    for (int n = 0; n < 2; ++n) {
        json bg = Unusual(Group::Background, std::to_string(n), counter, keys);
        bg["picture"] = "bg" + std::to_string(n) + ".jpg";
        blobs["BgPointer" + std::to_string(n)] = AddFile(bg["picture"].get<std::string>(), 100 + n, uint8_t(10 + n));
        manifest["backgrounds"].push_back(bg);
    }
    const int pictureCounts[] = {2, 1};
    for (int n = 0; n < 2; ++n) {
        json logo = Unusual(Group::Logo, std::to_string(n), counter, keys);
        logo["pictures"] = json::array();
        for (int i = 0; i < pictureCounts[n]; ++i) {
            const std::string key = std::to_string(i) + "Logo" + std::to_string(n);
            json picture = Unusual(Group::Picture, key, counter, keys);
            picture["picture"] = "logo" + key + ".jpg";
            blobs["Image" + key] = AddFile(picture["picture"].get<std::string>(), 50 + i, uint8_t(20 + i));
            picture["mask"] = "mask" + key + ".jpg";
            blobs["Mask" + key] = AddFile(picture["mask"].get<std::string>(), 40 + i, uint8_t(30 + i));
            logo["pictures"].push_back(picture);
        }
        keys["NumberLogo" + std::to_string(n)] = std::to_string(pictureCounts[n]);
        manifest["logos"].push_back(logo);
    }
    for (int i = 0; i < 2; ++i) {
        json track = Unusual(Group::Track, std::to_string(i), counter, keys);
        track["file"] = "track" + std::to_string(i) + ".wav";
        blobs["AudioPointer" + std::to_string(i)] = AddFile(track["file"].get<std::string>(), 500 + i, uint8_t(40 + i));
        manifest["audio"].push_back(track);
    }
    manifest["video"] = Unusual(Group::Video, "", counter, keys);
    manifest["video"]["file"] = "clip.avi";
    blobs["VideoPointer"] = AddFile("clip.avi", 700, 50);
    keys["NumberOfLogos"] = "2";
    keys["BgImgCount"] = "2";
    keys["AudioNo"] = "2";

    PackageReader reader(files);
    Open(Lay(manifest.dump(2)), reader);

    std::set<std::string> written;
    for (const auto& line : reader.PackageSettings.Lines()) {
        if (line == layout::kSeparator) continue;
        const size_t eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << line;
        EXPECT_TRUE(written.insert(line.substr(0, eq)).second) << "written twice: " << line;
    }
    std::set<std::string> expected;
    for (const auto& [key, value] : keys) {
        expected.insert(key);
        EXPECT_EQ(Value(reader.PackageSettings, key), value) << key;
    }
    EXPECT_EQ(written, expected);

    const std::map<std::string, std::string> sizeKeyOf = {
        {"ConfigPointer", "ConfigSize"}, {"StartUpPointer", "StartUpSize"}, {"VideoPointer", "VideoCount"}};
    for (const auto& [offsetKey, bytes] : blobs) {
        std::string sizeKey;
        if (sizeKeyOf.count(offsetKey)) sizeKey = sizeKeyOf.at(offsetKey);
        else if (offsetKey.rfind("BgPointer", 0) == 0) sizeKey = "BgSize" + offsetKey.substr(9);
        else if (offsetKey.rfind("AudioPointer", 0) == 0) sizeKey = "AudioCount" + offsetKey.substr(12);
        else sizeKey = "Size" + offsetKey;
        TMemoryStream blob;
        reader.CopyBlob(IntegerOf(reader.PackageIndex, offsetKey), IntegerOf(reader.PackageIndex, sizeKey), blob);
        EXPECT_EQ(blob.Bytes(), bytes) << offsetKey;
    }
    EXPECT_EQ(reader.PackageIndex.Count(), blobs.size() * 2 + 1);
}

std::vector<std::string> BackgroundLines(int n, int transtype, const std::string& file) {
    const std::string s = std::to_string(n);
    std::vector<std::string> lines;
    for (const char* key : {"BgImgSpeed", "BgImgTrnTime"}) lines.push_back(key + s + "=0");
    lines.push_back("BgTranstype" + s + "=" + std::to_string(transtype));
    for (const char* key : {"BgPosX", "BgPosY", "BgBlockX", "BgBlockY", "BgColorR", "BgColorG", "BgColorB"})
        lines.push_back(key + s + "=0");
    for (const char* key : {"UseFullScreen", "BgTiled", "BgMoved", "BgHV"}) lines.push_back(key + s + "=false");
    lines.push_back("BgFileName" + s + "=" + file);
    return lines;
}

TEST_F(ManifestTest, WritesGroupsAndIndexEntriesInTheAuthoringToolsOrder) {
    for (const auto& [name, size] : std::vector<std::pair<std::string, size_t>>{{"c.jpg", 5},
                                                                                {"s.jpg", 7},
                                                                                {"l.jpg", 11},
                                                                                {"m.jpg", 13},
                                                                                {"b0.jpg", 17},
                                                                                {"b1.jpg", 19},
                                                                                {"t.wav", 23},
                                                                                {"v.avi", 29}})
        AddFile(name, size);
    const PackageWriter writer = Lay(R"({
        "globals": {"Version": "7"},
        "startup": {"picture": "s.jpg", "StartUpDisplayTime": 2500},
        "dialog": {"picture": "c.jpg", "Text1": "One"},
        "backgrounds": [{"picture": "b0.jpg", "BgTranstype": 4}, {"picture": "b1.jpg"}],
        "logos": [{"EffectLogo": 1, "pictures": [{"picture": "l.jpg", "mask": "m.jpg", "DisplayTime": 900}]}],
        "audio": [{"file": "t.wav", "TimeBetweenTracks": 2}],
        "video": {"file": "v.avi", "VidEffect": 3}
    })");

    EXPECT_EQ(writer.IndexText(),
              Lines({"ConfigPointer=630000", "ConfigSize=5", "StartUpPointer=630005", "StartUpSize=7",
                     "Image0Logo0=630012", "SizeImage0Logo0=11", "Mask0Logo0=630023", "SizeMask0Logo0=13",
                     "BgPointer0=630036", "BgSize0=17", "BgPointer1=630053", "BgSize1=19", "AudioPointer0=630072",
                     "AudioCount0=23", "VideoPointer=630095", "VideoCount=29", "DataPointer=630124"}));

    std::vector<std::string> lines = {
        "Version=7",       "*", "NoneScr=false",   "VideoScr=true",    "ImageScr=true", "*",
        "NumberOfLogos=1", "*", "BigWidthLogo0=0", "BigHeightLogo0=0", "NumberLogo0=1"};
    for (int k = 1; k <= 8; ++k) lines.push_back("Option" + std::to_string(k) + "Logo0=0");
    lines.push_back("EffectLogo0=1");
    for (int k = 10; k <= 13; ++k) lines.push_back("Option" + std::to_string(k) + "Logo0=false");
    for (const char* line :
         {"LogoMaskEnabled0=true", "*", "MaskEnabled0Logo0=true", "ImageVid0Logo0=false", "TransitionType0Logo0=0",
          "TransitionSpeed0Logo0=0", "DisplayTime0Logo0=900", "LogoWidth0Logo0=0", "LogoHeight0Logo0=0",
          "ImageVideoFile0Logo0=l.jpg", "MaskFile0Logo0=m.jpg", "*", "*", "BgEnabled=true"})
        lines.push_back(line);
    for (const auto& line : BackgroundLines(0, 4, "b0.jpg")) lines.push_back(line);
    lines.push_back("*");
    for (const auto& line : BackgroundLines(1, 0, "b1.jpg")) lines.push_back(line);
    for (const char* line : {"*",
                             "BgImgCount=2",
                             "*",
                             "StartUpFile=s.jpg",
                             "StartUpDisplayTime=2500",
                             "StartUpTransitionSpeed=0",
                             "StartUpTransitionType=-1",
                             "ShowGeneral=false",
                             "StartUpImage=true",
                             "StartUpChange=false",
                             "AllowBgFullScreen=true",
                             "Quality=false",
                             "*",
                             "AudioEnabled=true",
                             "AudioNo=1",
                             "*",
                             "AudioFile0=t.wav",
                             "TimeBetweenTracks0=2",
                             "*",
                             "VidEffect=3"})
        lines.push_back(line);
    for (int k = 1; k <= 8; ++k) lines.push_back("VidOption" + std::to_string(k) + "=0");
    for (int k = 10; k <= 13; ++k) lines.push_back("VidOption" + std::to_string(k) + "=false");
    for (const char* line : {"VidHSize=0", "VidVSize=0", "VidPosX=0", "VidPosY=0", "*", "ConfigBitmap=c.jpg",
                             "Text1=One", "Text2=", "Text3=", "Text4=", "TextUnderBitmap="})
        lines.push_back(line);
    EXPECT_EQ(writer.SettingsText(), Lines(lines));
}

TEST_F(ManifestTest, FittedAndFilledAreWrittenOnlyWhenGiven) {
    AddFile("b.jpg", 5);
    const PackageWriter writer = Lay(R"({"backgrounds": [{"picture": "b.jpg", "BgFitted": true},
        {"picture": "b.jpg"}, {"picture": "b.jpg", "BgFilled": false, "BgFitted": false}]})");
    // After the other keys of their background, in the table's order.
    std::vector<std::string> lines = BackgroundLines(0, 0, "b.jpg");
    for (const char* line : {"BgFitted0=true", "*"}) lines.push_back(line);
    for (const auto& line : BackgroundLines(1, 0, "b.jpg")) lines.push_back(line);
    lines.push_back("*");
    for (const auto& line : BackgroundLines(2, 0, "b.jpg")) lines.push_back(line);
    for (const char* line : {"BgFitted2=false", "BgFilled2=false", "*", "BgImgCount=3"}) lines.push_back(line);
    EXPECT_NE(writer.SettingsText().find(Lines(lines)), std::string::npos) << writer.SettingsText();
    EXPECT_THROW(Lay(R"({"backgrounds": [{"picture": "b.jpg", "BgFilled": "yes"}]})"), EManifestError);
}

TEST_F(ManifestTest, EmptyManifestGivesTheGroupsEveryRunReads) {
    const PackageWriter writer = Lay("{}");
    EXPECT_EQ(writer.IndexText(), Lines({"ConfigPointer=630000", "ConfigSize=0", "DataPointer=630000"}));
    EXPECT_EQ(writer.SettingsText(), Lines({"Version=",
                                            "*",
                                            "NoneScr=true",
                                            "VideoScr=false",
                                            "ImageScr=false",
                                            "*",
                                            "NumberOfLogos=0",
                                            "*",
                                            "*",
                                            "BgEnabled=false",
                                            "*",
                                            "BgImgCount=0",
                                            "*",
                                            "StartUpFile=",
                                            "StartUpDisplayTime=0",
                                            "StartUpTransitionSpeed=0",
                                            "StartUpTransitionType=-1",
                                            "ShowGeneral=false",
                                            "StartUpImage=false",
                                            "StartUpChange=false",
                                            "AllowBgFullScreen=true",
                                            "Quality=false",
                                            "*",
                                            "AudioEnabled=false",
                                            "AudioNo=0",
                                            "*",
                                            "ConfigBitmap=",
                                            "Text1=",
                                            "Text2=",
                                            "Text3=",
                                            "Text4=",
                                            "TextUnderBitmap="}));
}

TEST_F(ManifestTest, DerivedValuesGiveWayToTheManifest) {
    AddFile("a.jpg", 10);
    AddFile("m.jpg", 10);
    PackageReader reader(files);
    Open(Lay(R"({
        // comments are allowed
        "globals": {"ImageScr": false, "NoneScr": false, "BgEnabled": false, "AudioEnabled": true},
        "startup": {"picture": "a.jpg", "StartUpImage": false, "StartUpFile": "C:\\Pictures\\start.jpg"},
        "backgrounds": [{"picture": "a.jpg", "BgFileName": "other.jpg"}],
        "logos": [{"LogoMaskEnabled": false,
                   "pictures": [{"picture": "a.jpg", "mask": "m.jpg", "MaskEnabled": false, "MaskFile": ""}]}],
        "video": {"file": "a.jpg"}
    })"),
         reader);
    const TStringList& s = reader.PackageSettings;
    for (const auto& [key, value] : std::map<std::string, std::string>{{"ImageScr", "false"},
                                                                       {"NoneScr", "false"},
                                                                       {"VideoScr", "true"},
                                                                       {"BgEnabled", "false"},
                                                                       {"AudioEnabled", "true"},
                                                                       {"AudioNo", "0"},
                                                                       {"StartUpImage", "false"},
                                                                       {"StartUpFile", "C:\\Pictures\\start.jpg"},
                                                                       {"BgFileName0", "other.jpg"},
                                                                       {"LogoMaskEnabled0", "false"},
                                                                       {"MaskEnabled0Logo0", "false"},
                                                                       {"MaskFile0Logo0", ""},
                                                                       {"ImageVideoFile0Logo0", "a.jpg"}})
        EXPECT_EQ(Value(s, key), value) << key;
    // The pictures are carried all the same.
    EXPECT_EQ(IntegerOf(reader.PackageIndex, "SizeMask0Logo0"), 10);
    EXPECT_EQ(IntegerOf(reader.PackageIndex, "StartUpSize"), 10);
}

TEST_F(ManifestTest, RefusesWhatItCannotUse) {
    AddFile("a.jpg", 10);
    fs::create_directories(fs::u8path(dir.File("folder")));
    const std::string many = [] {
        std::string list;
        for (int i = 0; i < 101; ++i) list += std::string(i ? "," : "") + R"({"picture": "a.jpg"})";
        return list;
    }();
    const std::string twelve = R"({"picture": "a.jpg"},{"picture": "a.jpg"},{"picture": "a.jpg"},
        {"picture": "a.jpg"},{"picture": "a.jpg"},{"picture": "a.jpg"},{"picture": "a.jpg"},{"picture": "a.jpg"},
        {"picture": "a.jpg"},{"picture": "a.jpg"},{"picture": "a.jpg"},{"picture": "a.jpg"})";
    const struct {
        std::string manifest;
        std::string message;
    } cases[] = {
        {R"({"global": {}})", "unknown field 'global'"},
        {R"({"globals": {"Qualty": true}})", "unknown field 'globals.Qualty'"},
        {R"({"backgrounds": [{"picture": "a.jpg"}, {"picture": "a.jpg", "BgSpeed": 3}]})",
         "unknown field 'backgrounds[1].BgSpeed'"},
        {R"({"logos": [{"NumberLogo": 2}]})", "unknown field 'logos[0].NumberLogo'"},
        {R"({"logos": [{"pictures": [{"picture": "a.jpg", "Mask": "a.jpg"}]}]})",
         "unknown field 'logos[0].pictures[0].Mask'"},
        {R"({"backgrounds": [{"picture": "gone.jpg"}]})", "missing input file 'gone.jpg' (backgrounds[0].picture)"},
        {R"({"video": {"file": "folder"}})", "'folder' (video.file) is a folder, not a file"},
        {R"({"audio": [{"TimeBetweenTracks": 1}]})", "'audio[0].file' is missing"},
        {R"({"startup": {"StartUpDisplayTime": "3000"}})", "'startup.StartUpDisplayTime' must be a 32-bit integer"},
        {R"({"startup": {"StartUpDisplayTime": 1.5}})", "'startup.StartUpDisplayTime' must be a 32-bit integer"},
        {R"({"video": {"file": "a.jpg", "VidPosX": 2147483648}})", "'video.VidPosX' must be a 32-bit integer"},
        {R"({"video": {"file": "a.jpg", "VidPosX": -2147483649}})", "'video.VidPosX' must be a 32-bit integer"},
        {R"({"backgrounds": [{"picture": "a.jpg", "BgPanZoom": -1}]})",
         "'backgrounds[0].BgPanZoom' is -1, not 0 to 2147483647"},
        {R"({"globals": {"Quality": "true"}})", "'globals.Quality' must be true or false"},
        {R"({"backgrounds": [{"picture": "a.jpg", "prepare": "no"}]})",
         "'backgrounds[0].prepare' must be true or false"},
        {R"({"dialog": {"Text1": 5}})", "'dialog.Text1' must be a text"},
        {R"({"engine": 5})", "'engine' must be a text"},
        {R"({"audio": [{"file": "a.jpg\u0000.wav"}]})", "'audio[0].file' holds a zero byte"},
        {R"({"backgrounds": {}})", "'backgrounds' must be a list"},
        {R"({"backgrounds": [5]})", "'backgrounds[0]' must be an object"},
        {R"({"globals": []})", "'globals' must be an object"},
        {R"([])", "the manifest must be an object"},
        {R"({"backgrounds": [)" + many + "]}", "'backgrounds' has 101 items; at most 100 fit"},
        {R"({"logos": [{},{},{},{},{},{},{},{},{},{},{},{}]})", "'logos' has 12 items; at most 11 fit"},
        {R"({"logos": [{"pictures": [)" + twelve + "]}]}", "'logos[0].pictures' has 12 items; at most 11 fit"},
        {R"({"startup": {"StartUpImage": true}})", "startup.StartUpImage is true but startup names no picture"},
        {R"({"logos": [{"pictures": [{"picture": "a.jpg", "MaskEnabled": true}]}]})",
         "logos[0].pictures[0].MaskEnabled is true but logos[0].pictures[0] names no mask"},
    };
    for (const auto& c : cases) {
        const std::string path = WriteManifest(c.manifest);
        try {
            ReadManifest(path);
            ADD_FAILURE() << "no error for " << c.manifest;
        } catch (const EManifestError& e) {
            EXPECT_EQ(e.Message(), path + ": " + c.message);
        }
    }
}

TEST_F(ManifestTest, RefusesBrokenJsonAndAMissingManifest) {
    const std::string broken = WriteManifest(R"({"globals": )");
    try {
        ReadManifest(broken);
        FAIL() << "no error";
    } catch (const EManifestError& e) {
        EXPECT_EQ(e.Message().rfind(broken + ": not valid JSON: ", 0), 0u) << e.Message();
    }
    const std::string missing = dir.File("nowhere.json");
    try {
        ReadManifest(missing);
        FAIL() << "no error";
    } catch (const EManifestError& e) {
        EXPECT_EQ(e.Message(), missing + ": cannot read the manifest");
    }
}

TEST_F(ManifestTest, IntegerLimitsAreAccepted) {
    AddFile("a.jpg", 4);
    PackageReader reader(files);
    Open(Lay(R"({"video": {"file": "a.jpg", "VidPosX": -2147483648, "VidPosY": 2147483647}})"), reader);
    EXPECT_EQ(IntegerOf(reader.PackageSettings, "VidPosX"), -2147483647 - 1);
    EXPECT_EQ(IntegerOf(reader.PackageSettings, "VidPosY"), 2147483647);
}

TEST_F(ManifestTest, FilePathsAreTakenFromTheManifestsFolder) {
    const std::vector<uint8_t> near = AddFile("sub/pics/a.jpg", 21, 1);
    const std::vector<uint8_t> far = AddFile("b.jpg", 33, 2);
    const std::string manifest = json{{"engine", "../engine.bin"},
                                      {"startup", {{"picture", "pics/a.jpg"}}},
                                      {"dialog", {{"picture", dir.File("b.jpg")}}}}
                                     .dump();
    const SaverDescription saver = ReadManifest(WriteManifest(manifest, "sub/saver.json"));
    EXPECT_EQ(fs::u8path(saver.engine).lexically_normal(), fs::u8path(dir.File("engine.bin")).lexically_normal());
    ASSERT_TRUE(saver.startupPicture && saver.configPicture);
    EXPECT_EQ(saver.startupPicture->bytes, near);
    EXPECT_EQ(saver.startupPicture->name, "a.jpg");
    EXPECT_EQ(saver.configPicture->bytes, far);
    EXPECT_EQ(saver.dialog.at("ConfigBitmap"), "b.jpg");
}

TEST_F(ManifestTest, ALineBreakInATextIsRefused) {
    try {
        Lay(R"({"dialog": {"Text2": "two\nlines"}})");
        FAIL() << "no error";
    } catch (const EPackageWriteError& e) {
        EXPECT_STREQ(e.what(), "The settings line 'Text2' holds a line break or a zero byte");
    }
}

}  // namespace
}  // namespace saver::packaging
