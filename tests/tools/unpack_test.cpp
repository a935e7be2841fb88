// Savers opened for editing: the manifest and the files that Unpack gives make the
// same package again through mksaver's own reading, preparing and layout, and a saver
// that no manifest gives is refused, naming why, leaving nothing behind.
#include "packaging/unpack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/streams.h"
#include "base/wav_header.h"
#include "package/package_writer.h"
#include "packaging/layout.h"
#include "packaging/manifest.h"
#include "packaging/prepare.h"
#include "support/broken_savers.h"
#include "support/jpeg_fixture.h"
#include "support/pictures.h"
#include "support/temp_dir.h"

namespace saver {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using packaging::EUnpackError;
using packaging::Unpack;
using packaging::Unpacked;
using test::TempDir;

// Begins with MZ, which is enough for LooksLikeSaver, and is never run. The savers and the copies
// made from their unpacked manifests share this one engine, so that whole files can be compared.
const Bytes kEngine = {'M', 'Z', 's', 't', 'u', 'b', 0, 0, 7};

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The saver that mksaver makes of the manifest text, its files taken from folder;
// unprepared, the files go in as they are (for savers that mksaver would not make).
Bytes Build(const std::string& manifest, const std::string& folder, bool prepare = true) {
    // The steps have to run in this order: parse, prepare, lay out, build. LayOut takes the
    // description by move, so nothing may use saver after it. Both the fixture's savers and the
    // copies made from an unpacked manifest come from here, so a byte comparison tests Unpack and
    // not two ways of building.
    packaging::SaverDescription saver = packaging::ParseManifest(manifest, folder);
    if (prepare) packaging::Prepare(saver);
    PackageWriter writer(kEngine);
    packaging::LayOut(std::move(saver), writer);
    return writer.Build();
}

// Inside single quotes a POSIX shell takes every character literally, spaces and dollar signs
// included, but a single quote ends the quoting, so path must not contain one.
std::string Shell(const std::string& path) { return "'" + path + "'"; }

class UnpackTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteWholeFile(in.File("red.jpg"), test::EncodeJpeg(test::Solid(40, 30, 0x2020E0)));
        WriteWholeFile(in.File("photo.jpg"), test::EncodeJpeg(test::PhotoPattern(64, 48)));
        WriteWholeFile(in.File("progressive.jpg"),
                       test::EncodeJpeg(test::PhotoPattern(64, 48), test::JpegOptions().Progressive()));
        WriteWholeFile(in.File("mask.jpg"),
                       test::EncodeJpeg(test::Solid(40, 30, 0xFFFFFF), test::JpegOptions().Grey()));
        WriteWholeFile(in.File("tone.wav"), PcmWavFile(1, 8000, 16, Bytes(1600, 0)));
        // The length 26 is given because the text holds zero bytes, at the first of which
        // std::string would otherwise stop. It counts a 14-byte header chunk and a 12-byte track
        // chunk with just an end-of-track event.
        WriteWholeFile(in.File("tune.mid"), Text(std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60"
                                                             "MTrk\0\0\0\x04\0\xFF\x2F\0",
                                                             26)));
        WriteWholeFile(in.File("clip.avi"), Text(std::string("RIFF\x08\0\0\0AVI LIST", 16)));
    }

    // The saver file of manifest, as mksaver writes it (prepared) or as given.
    std::string Saver(const std::string& manifest, bool prepare = true) {
        // Each call writes the same file, so a second call in one test replaces the first saver;
        // whatever is needed from it has to be read before.
        const std::string path = in.File("saver.scr");
        WriteWholeFile(path, Build(manifest, in.Path(), prepare));
        return path;
    }

    // Opened into folder and made again from what it gave: the same bytes.
    static ::testing::AssertionResult RoundTrips(const std::string& saver, const std::string& folder,
                                                 Unpacked* result = nullptr) {
        Unpacked unpacked;
        try {
            unpacked = Unpack(saver, folder);
        } catch (const EUnpackError& e) {
            return ::testing::AssertionFailure() << "refused: " << e.Message();
        }
        // Preparing is on here even for savers made without it, so the rebuilt file is equal only
        // if the manifest keeps Prepare from changing what was unpacked. The folder has to start
        // empty, as Unpack refuses to overwrite a file.
        const Bytes again = Build(unpacked.manifest.dump(), folder);
        const Bytes own = ReadWholeFile(saver);
        if (again != own) {
            size_t at = 0;
            while (at < again.size() && at < own.size() && again[at] == own[at]) ++at;
            return ::testing::AssertionFailure() << "made again it differs from byte " << at << " (" << again.size()
                                                 << " bytes against " << own.size() << ")";
        }
        // Filled only on success, so callers must stop on a failure before they read it; hence
        // their ASSERT_TRUE.
        if (result) *result = std::move(unpacked);
        return ::testing::AssertionSuccess();
    }

    TempDir in, out;
};

struct OneFeature {
    const char* name;
    const char* manifest;
    // The kinds and shown names of the files, in packing order: "picture sea.jpg".
    std::vector<std::string> files;
};

TEST_F(UnpackTest, SaversOfOneFeatureEachComeBackByteForByte) {
    // The files column pins packing order and shown names. A mask follows its picture and is of
    // the kind "picture" as well, a video is shown as "the video", and a dialog with texts alone
    // lists no file although its saver holds an empty blob. A source used three times gives three
    // entries.
    const OneFeature cases[] = {
        {"nothing at all", "{}", {}},
        {"one background left at its defaults", R"({"backgrounds": [{"picture": "red.jpg"}]})", {"picture red.jpg"}},
        {"a background with every field its own",
         R"({"backgrounds": [{"picture": "photo.jpg", "BgImgSpeed": 15, "BgImgTrnTime": 2500, "BgTranstype": 38,
             "BgPosX": -7, "BgPosY": 3, "BgBlockX": 29, "BgBlockY": 31, "BgColorR": 255, "BgColorG": 1,
             "BgColorB": 128, "UseFullScreen": true, "BgTiled": true, "BgMoved": true, "BgHV": true,
             "BgFileName": "C:\\Photos\\..\\sea.jpg", "BgFitted": true, "BgFilled": false, "BgPanZoom": 9010}]})",
         {"picture C:\\Photos\\..\\sea.jpg"}},
        {"optional fields left out beside one given",
         R"({"backgrounds": [{"picture": "red.jpg", "BgFilled": true}, {"picture": "red.jpg"}]})",
         {"picture red.jpg", "picture red.jpg"}},
        {"a start-up picture",
         R"({"startup": {"picture": "photo.jpg", "StartUpDisplayTime": 3000, "StartUpTransitionSpeed": 20,
             "StartUpTransitionType": 4, "StartUpChange": true}})",
         {"picture photo.jpg"}},
        {"a progressive JPEG, which the engine decodes as it is",
         R"({"backgrounds": [{"picture": "progressive.jpg"}]})",
         {"picture progressive.jpg"}},
        {"a start-up picture that is not shown",
         R"({"startup": {"picture": "red.jpg", "StartUpImage": false}})",
         {"picture red.jpg"}},
        {"the dialog's picture and texts",
         R"({"dialog": {"picture": "photo.jpg", "ConfigBitmap": "banner.bmp", "TextUnderBitmap": "by me",
             "Text1": "Café – ✓", "Text2": "two", "Text3": "", "Text4": "=four="}})",
         {"picture banner.bmp"}},
        {"the dialog's texts without its picture (an empty blob)", R"({"dialog": {"Text1": "words alone"}})", {}},
        {"logos with and without masks",
         R"({"logos": [
             {"BigWidthLogo": 40, "BigHeightLogo": 30, "EffectLogo": 2, "Option1Logo": 20, "Option10Logo": true,
              "Option8Logo": 30, "pictures": [
                {"picture": "red.jpg", "mask": "mask.jpg", "DisplayTime": 4000, "LogoWidth": 40, "LogoHeight": 30,
                 "TransitionType": 9, "TransitionSpeed": 5},
                {"picture": "photo.jpg", "ImageVid": true}]},
             {"EffectLogo": 6, "LogoMaskEnabled": false, "pictures": [
                {"picture": "red.jpg", "mask": "mask.jpg", "MaskEnabled": false, "MaskFile": "m.bmp"}]}]})",
         {"picture red.jpg", "picture mask.jpg", "picture photo.jpg", "picture red.jpg", "picture m.bmp"}},
        {"a logo of no pictures", R"({"logos": [{"EffectLogo": 1}]})", {}},
        {"sound tracks with their pauses",
         R"({"audio": [{"file": "tone.wav", "TimeBetweenTracks": 2, "AudioFile": "Song.WAV"},
                       {"file": "tune.mid"}]})",
         {"track Song.WAV", "track tune.mid"}},
        {"a video",
         R"({"video": {"file": "clip.avi", "VidEffect": 2, "VidOption1": 30, "VidOption10": true,
             "VidHSize": 160, "VidVSize": 120, "VidPosX": -10, "VidPosY": 12}})",
         {"video the video"}},
        {"globals and kind flags against the parts",
         R"({"globals": {"Version": "2.0 beta", "Quality": true, "ShowGeneral": true, "AllowBgFullScreen": false,
             "NoneScr": false, "ImageScr": true, "BgEnabled": false, "AudioEnabled": true},
             "backgrounds": [{"picture": "red.jpg"}]})",
         {"picture red.jpg"}},
        {"one file named twice",
         R"({"startup": {"picture": "red.jpg"}, "backgrounds": [{"picture": "red.jpg"}, {"picture": "red.jpg"}]})",
         {"picture red.jpg", "picture red.jpg", "picture red.jpg"}},
    };
    for (const OneFeature& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a folder of its own, since the default file names start again at 0001 and
        // would collide with those of the case before.
        TempDir folder;
        Unpacked unpacked;
        ASSERT_TRUE(RoundTrips(Saver(c.manifest), folder.Path(), &unpacked));
        std::vector<std::string> files, listed;
        for (const auto& file : unpacked.files) {
            files.push_back(file.kind + " " + file.name);
            listed.push_back(file.file);
            EXPECT_EQ(int64_t(fs::file_size(fs::u8path(folder.File(file.file)))), file.bytes);
        }
        EXPECT_EQ(files, c.files);
        // Only files of our own naming, and nothing else, in the folder.
        std::sort(listed.begin(), listed.end());
        std::string sorted;
        for (const std::string& file : listed) sorted += file + "\n";
        EXPECT_EQ(TempDir::List(folder.Path()), sorted);
        // Even the background shown as C:\Photos\..\sea.jpg must get a file name without a
        // separator or drive colon: the name stored in a saver must not choose the place on disk.
        for (const auto& file : unpacked.files) EXPECT_EQ(file.file.find_first_of("/\\:"), std::string::npos);
        // The unpacked manifest leaves the engine to the caller and names no fit, which could have
        // the pictures scaled again.
        EXPECT_FALSE(unpacked.manifest.contains("engine"));
        EXPECT_FALSE(unpacked.manifest.contains("fit"));
    }
}

TEST_F(UnpackTest, NamesTheFilesAsTheCallerSays) {
    const std::string saver =
        Saver(R"({"dialog": {"picture": "red.jpg"}, "audio": [{"file": "tone.wav"}], "video": {"file": "clip.avi"}})");
    // The callback is asked once for each file, in packing order, and gets the extension without a
    // dot, so the counter gives 7.jpg, 8.wav and 9.avi. Nothing here makes the subfolder "files",
    // so Unpack has to.
    int next = 7;
    const Unpacked unpacked = Unpack(saver, out.Path(), [&](const std::string& extension) {
        return "files/" + std::to_string(next++) + "." + extension;
    });
    ASSERT_EQ(unpacked.files.size(), 3u);
    EXPECT_EQ(unpacked.files[0].file, "files/7.jpg");
    EXPECT_EQ(unpacked.files[1].file, "files/8.wav");
    EXPECT_EQ(unpacked.files[2].file, "files/9.avi");
    EXPECT_EQ(unpacked.manifest["dialog"]["picture"], "files/7.jpg");
    EXPECT_EQ(unpacked.manifest["audio"][0]["file"], "files/8.wav");
    EXPECT_EQ(unpacked.manifest["video"]["file"], "files/9.avi");
    EXPECT_EQ(Build(unpacked.manifest.dump(), out.Path()), ReadWholeFile(saver));

    // A name that leaves the folder is not written.
    TempDir other;
    try {
        Unpack(saver, other.Path(), [](const std::string&) { return std::string("../escaped.jpg"); });
        FAIL() << "a name outside the folder was taken";
    } catch (const EUnpackError& e) {
        EXPECT_NE(e.Message().find("outside the folder"), std::string::npos) << e.Message();
    }
    // The message alone would not show that nothing was written first, so the place that the name
    // leads to, the folder's parent, is looked at as well.
    EXPECT_FALSE(fs::exists(fs::u8path(other.Path()).parent_path() / "escaped.jpg"));
}

TEST_F(UnpackTest, AFileAlreadyThereIsNeverOverwritten) {
    const std::string saver = Saver(R"({"backgrounds": [{"picture": "red.jpg"}, {"picture": "photo.jpg"}]})");
    // By default the files are named 0001.jpg, 0002.jpg and so on, so the second picture meets
    // this one after the first has been written. That is what brings the removal of the first into
    // play.
    WriteWholeFile(out.File("0002.jpg"), Text("mine"));
    EXPECT_THROW(Unpack(saver, out.Path()), EUnpackError);
    EXPECT_EQ(ReadWholeFile(out.File("0002.jpg")), Text("mine"));
    // The one it had written before it was stopped is gone again.
    EXPECT_EQ(TempDir::List(out.Path()), "0002.jpg\n");
}

// A track that mksaver converted is a WAV in the saver, named .wav: it comes back as
// it is, while an Ogg file in a saver's track would be converted, so it is refused.
TEST_F(UnpackTest, AConvertedTrackComesBackAsItsWav) {
    const std::string ogg = in.File("song.ogg");
    // ffmpeg has to be on the PATH and built with libvorbis. Its input comes from /dev/null
    // because it would otherwise read the test's own standard input.
    const std::string command =
        "ffmpeg -v error -f lavfi -i sine=frequency=440:duration=1 -c:a libvorbis " + Shell(ogg) + " </dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    Unpacked unpacked;
    // Prepare turns the Ogg data into a WAV and the name song.ogg into song.wav before packing, so
    // what Unpack finds is a WAV, which Prepare leaves alone the second time.
    ASSERT_TRUE(RoundTrips(Saver(R"({"audio": [{"file": "song.ogg"}]})"), out.Path(), &unpacked));
    ASSERT_EQ(unpacked.files.size(), 1u);
    EXPECT_EQ(unpacked.files[0].name, "song.wav");
    EXPECT_EQ(unpacked.files[0].file, "0001.wav");

    TempDir refused;
    // The Ogg bytes go in unconverted under a .wav name, so Unpack has to judge the content:
    // building again would convert them and give a different file.
    const std::string raw = Saver(R"({"audio": [{"file": "song.ogg", "AudioFile": "song.wav"}]})", false);
    try {
        Unpack(raw, refused.Path());
        FAIL() << "an Ogg track was taken as it is";
    } catch (const EUnpackError& e) {
        EXPECT_NE(e.Message().find("mksaver would convert 'song.wav' (track 0)"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(TempDir::List(refused.Path()), "");
}

// The demo saver, made by mksaver itself from its manifest and pictures, opened and
// made again by mksaver from the manifest written out: the same file.
TEST_F(UnpackTest, TheDemoSaverComesBackByteForByte) {
    const std::string pictures = in.File("pictures");
    // DEMO_PICTURES is run as a program that paints the pictures into this folder; demo.json is
    // then copied beside it.
    const std::string paint = Shell(DEMO_PICTURES) + " " + Shell(pictures) + " >/dev/null";
    ASSERT_EQ(std::system(paint.c_str()), 0) << paint;
    fs::copy_file(DEMO_MANIFEST, in.File("demo.json"));
    WriteWholeFile(in.File("engine.scr"), kEngine);
    const std::string demo = in.File("Demo.scr");
    const std::string make = Shell(MKSAVER) + " " + Shell(in.File("demo.json")) + " " + Shell(demo) + " --engine " +
                             Shell(in.File("engine.scr")) + " >/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;

    const Unpacked unpacked = Unpack(demo, out.Path());
    // The manifest goes among the unpacked files, because mksaver is told only its path and has to
    // find the files named in it from there.
    const std::string manifest = out.File("again.json");
    WriteWholeFile(manifest, Text(unpacked.manifest.dump(2)));
    const std::string again = in.File("Again.scr");
    // The unpacked manifest names no engine, so this run is given the same one as the first;
    // another engine would change the file.
    const std::string remake = Shell(MKSAVER) + " " + Shell(manifest) + " " + Shell(again) + " --engine " +
                               Shell(in.File("engine.scr")) + " >/dev/null";
    ASSERT_EQ(std::system(remake.c_str()), 0) << remake;
    EXPECT_EQ(ReadWholeFile(again), ReadWholeFile(demo));

    // What it holds, in the saver's own names: every picture, the logos' masks among them.
    const nlohmann::json& m = unpacked.manifest;
    EXPECT_EQ(m["dialog"]["Text1"], "Demo");
    EXPECT_EQ(m["backgrounds"].size(), 8u);
    ASSERT_FALSE(m["logos"].empty());
    EXPECT_TRUE(m["logos"][0]["pictures"][0].contains("mask"));
    EXPECT_EQ(unpacked.files.front().name, "config.jpg");
    for (const auto& file : unpacked.files) EXPECT_EQ(file.kind, "picture") << file.name;
}

struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
    const char* says;
};

// Replaces the first from (behind the engine) with to; in the index block, the block
// keeps its size, so that the blobs stay where they are.
void Replace(Bytes& saver, const std::string& from, const std::string& to) {
    // The search starts at 620000, where the index block begins, so that bytes of the engine
    // cannot match. The first match is taken, so from has to be long enough to name one place.
    const auto at = std::search(saver.begin() + 620000, saver.end(), from.begin(), from.end());
    ASSERT_NE(at, saver.end()) << from;
    const size_t i = size_t(at - saver.begin());
    saver.erase(saver.begin() + i, saver.begin() + i + from.size());
    saver.insert(saver.begin() + i, to.begin(), to.end());
    if (i >= 630000) return;
    // The index block fills bytes 620000 to 629999. Making BgImgCount=1 into BgImgCount=101 adds
    // two bytes and pushes the block's last two to 630000 and 630001, where they are erased. A
    // shorter text leaves the block ending early by the difference, so as many zeros are put in at
    // that end. Equal lengths insert none. The block needs enough padding for the growth, or index
    // text would be cut off.
    if (to.size() > from.size())
        saver.erase(saver.begin() + 630000, saver.begin() + 630000 + (to.size() - from.size()));
    else saver.insert(saver.begin() + 630000 - (from.size() - to.size()), from.size() - to.size(), 0);
}

TEST_F(UnpackTest, ASaverThatNoManifestGivesIsRefusedNamingWhy) {
    // Every damage starts from a copy of this one working saver, so a refusal comes from the
    // change made. It has a background, a dialog text and a track because the changes below touch
    // the entries of all three.
    const Bytes good = ReadWholeFile(Saver(R"({"backgrounds": [{"picture": "red.jpg"}], "dialog": {"Text1": "x"},
                                               "audio": [{"file": "tone.wav"}]})"));
    // Preparing leaves red.jpg as it is, so its size on disk is also the length that the index
    // gives. The \r in the searches below ties the match to the whole number.
    const std::string redSize = std::to_string(fs::file_size(fs::u8path(in.File("red.jpg"))));
    // The numbers follow the layout: 625000 ends inside the index block, 630100 is 100 bytes into
    // the first blob, and a blob at 630010 would leave ten bytes unused. 2147483647 is the largest
    // signed 32-bit value, so adding it to 630000 in 32 bits would overflow. A count of 101 is one
    // past the limit. Values such as 00 and no are refused because a manifest writes them
    // otherwise, so the file could not come back byte for byte.
    const Damage cases[] = {
        {"cut in the index block", [](Bytes& b) { b.resize(625000); }, "cut short: 625000 bytes"},
        {"cut in a blob", [](Bytes& b) { b.resize(630100); }, "cut short: its settings would begin at byte"},
        {"cut in its last line", [](Bytes& b) { b.resize(b.size() - 5); }, "its settings line"},
        {"an index with no end", [](Bytes& b) { std::fill(b.begin() + 620000, b.begin() + 630000, 'x'); },
         "its index text has no end within the index block"},
        {"bytes behind the index text", [](Bytes& b) { b[629990] = 1; }, "holds bytes behind the index text"},
        {"a blob where none ends", [](Bytes& b) { Replace(b, "BgPointer0=630000", "BgPointer0=630010"); },
         "BgPointer0 is 630010, where the blob behind the one before would begin at 630000"},
        {"a length beyond the file", [&](Bytes& b) { Replace(b, "BgSize0=" + redSize + "\r", "BgSize0=2147483647\r"); },
         "BgSize0 (2147483647 bytes from 630000) runs past the blobs' end"},
        {"a negative length", [&](Bytes& b) { Replace(b, "BgSize0=" + redSize + "\r", "BgSize0=-1\r"); },
         "BgSize0 is '-1', not a length"},
        {"no DataPointer", [](Bytes& b) { Replace(b, "DataPointer", "DataPainter"); }, "has no DataPointer"},
        {"more backgrounds than the tables hold", [](Bytes& b) { Replace(b, "BgImgCount=1", "BgImgCount=101"); },
         "BgImgCount is '101', not a count from 0 to 100"},
        {"a count of tracks beyond its index", [](Bytes& b) { Replace(b, "AudioNo=1", "AudioNo=99999999"); },
         "AudioNo is '99999999', not a count from 0 to"},
        {"an integer with a leading zero", [](Bytes& b) { Replace(b, "BgImgSpeed0=0", "BgImgSpeed0=00"); },
         "BgImgSpeed0 is '00', not a 32-bit integer as a manifest writes one"},
        {"a truth of its own", [](Bytes& b) { Replace(b, "BgTiled0=false", "BgTiled0=no"); },
         "BgTiled0 is 'no', which a manifest cannot give"},
        {"a Latin-1 text", [](Bytes& b) { Replace(b, "Text1=x", "Text1=Caf\xE9"); }, "Text1 is not UTF-8 text"},
        {"a line that no field gives", [](Bytes& b) { Replace(b, "Text1=x\r\n", "Text1=x\r\nFoo=1\r\n"); },
         "its settings line 47 is 'Foo=1' where a manifest gives 'Text2='"},
        {"a line left out", [](Bytes& b) { Replace(b, "Quality=false\r\n", ""); },
         "where a manifest gives 'Quality=false'"},
        {"a transition that would never end", [](Bytes& b) { Replace(b, "BgTranstype0=0", "BgTranstype0=45"); },
         "a manifest cannot give this saver: 'backgrounds[0].BgTranstype' is 45"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes saver = good;
        c.apply(saver);
        const std::string path = in.File("damaged.scr");
        WriteWholeFile(path, saver);
        TempDir folder;
        try {
            Unpack(path, folder.Path());
            ADD_FAILURE() << "taken";
        } catch (const EUnpackError& e) {
            // rfind from position 0 can match only at the very start, so it asks whether the
            // message begins with the path.
            EXPECT_EQ(e.Message().rfind(path + ": ", 0), 0u) << e.Message();
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
        }
        EXPECT_EQ(TempDir::List(folder.Path()), "");
    }
}

// A saver's picture that mksaver would turn upright or convert, but that the engine
// shows as it is, is carried byte for byte: its item says "prepare": false.
TEST_F(UnpackTest, PicturesThatMksaverWouldChangeAreCarriedAsTheyAre) {
    // The saver below is made unprepared, or Prepare would turn this picture before it was packed.
    WriteWholeFile(in.File("turned.jpg"), test::WithOrientation(ReadWholeFile(in.File("red.jpg")), 6));
    const std::string saver =
        Saver(R"({"backgrounds": [{"picture": "red.jpg"}, {"picture": "turned.jpg", "BgFileName": "phone.jpg"}],
                  "logos": [{"pictures": [{"picture": "red.jpg", "mask": "turned.jpg"}]}]})",
              false);
    Unpacked unpacked;
    ASSERT_TRUE(RoundTrips(saver, out.Path(), &unpacked));
    const nlohmann::json& m = unpacked.manifest;
    // The key appears only where Prepare would change something; red.jpg on its own needs none.
    EXPECT_FALSE(m["backgrounds"][0].contains("prepare"));
    EXPECT_EQ(m["backgrounds"][1]["prepare"], false);
    // One flag serves a logo's picture and its mask together, so the turned mask makes red.jpg be
    // carried as it is as well.
    EXPECT_EQ(m["logos"][0]["pictures"][0]["prepare"], false);
    std::vector<std::string> kept;
    for (const auto& file : unpacked.files)
        if (file.asItIs) kept.push_back(file.name);
    // The logo's files come before the backgrounds, hence phone.jpg last. red.jpg is listed for
    // its use in the logo, not for background 0.
    EXPECT_EQ(kept, (std::vector<std::string>{"red.jpg", "turned.jpg", "phone.jpg"}));
    // Two warnings for three files: red.jpg would not have been changed, so only the mask and
    // phone.jpg are reported.
    ASSERT_EQ(unpacked.warnings.size(), 2u);
    EXPECT_EQ(unpacked.warnings[1],
              "'phone.jpg' (background 1) is carried as it is, as the engine shows it; mksaver would change it: "
              "turned upright (orientation 6)");
}

// What neither mksaver nor the engine takes as it is.
TEST_F(UnpackTest, PicturesAndTracksThatTheEngineRefusesAreRefused) {
    const Bytes red = ReadWholeFile(in.File("red.jpg"));
    WriteWholeFile(in.File("cut.jpg"), Bytes(red.begin(), red.begin() + red.size() / 2));
    WriteWholeFile(in.File("words.wav"), Text("not a sound at all"));
    WriteWholeFile(in.File("picture.bmp"), Text("BM and not much else"));
    // Two of the expected texts stop after the colon: they pin which file is named and where it is
    // used, not the reason.
    const struct {
        const char* name;
        const char* manifest;
        const char* says;
    } cases[] = {
        {"a JPEG cut short", R"({"logos": [{"pictures": [{"picture": "cut.jpg"}]}]})",
         "'cut.jpg' (picture 0 of logo 0): the JPEG is cut short"},
        {"no JPEG", R"({"startup": {"picture": "picture.bmp"}})", "'picture.bmp' (the start-up picture): "},
        {"a track that does not play", R"({"audio": [{"file": "words.wav"}]})", "'words.wav' (track 0): "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built without Prepare, which would stop at such files before Unpack could see them.
        const std::string saver = Saver(c.manifest, false);
        TempDir folder;
        try {
            Unpack(saver, folder.Path());
            ADD_FAILURE() << "taken";
        } catch (const EUnpackError& e) {
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
        }
        EXPECT_EQ(TempDir::List(folder.Path()), "");
    }
}

// "prepare": false in a manifest: the picture is checked as the engine reads it and
// packed as it is, whatever the fit.
TEST_F(UnpackTest, PrepareFalseCarriesAPictureByteForByteAfterTheEnginesCheck) {
    const Bytes turned = test::WithOrientation(test::EncodeJpeg(test::PhotoPattern(64, 48)), 8);
    WriteWholeFile(in.File("turned.jpg"), turned);
    // The header claims 9000x9000 while the data stay those of a 64x48 picture, so the size check
    // is tested without encoding 81 million pixels.
    WriteWholeFile(in.File("huge.jpg"), test::WithClaimedSize(turned, 9000, 9000));
    // Both backgrounds use one file, shown as 48x64, which is larger than the fit. The first is
    // packed untouched; the second is turned and scaled by 24/64 to 18x24.
    packaging::SaverDescription saver = packaging::ParseManifest(
        R"({"fit": "32x24", "backgrounds": [{"picture": "turned.jpg", "prepare": false},
                                            {"picture": "turned.jpg", "prepare": true}]})",
        in.Path());
    const packaging::Preparation prepared = packaging::Prepare(saver);
    EXPECT_EQ(saver.backgrounds[0].picture.bytes, turned);
    EXPECT_NE(saver.backgrounds[1].picture.bytes, turned);
    ASSERT_EQ(prepared.lines.size(), 2u);
    EXPECT_EQ(prepared.lines[0], "turned.jpg (backgrounds[0].picture): packed as it is");

    WriteWholeFile(in.File("picture.bmp"), Text("BM and not much else"));
    // The flag on a logo picture covers its mask too: red.jpg passes the check, and the mask is
    // what the message names.
    const struct {
        const char* manifest;
        const char* says;
    } refused[] = {
        {R"({"backgrounds": [{"picture": "huge.jpg", "prepare": false}]})",
         "huge.jpg (backgrounds[0].picture): the picture is 9000x9000, more than the engine shows"},
        {R"({"logos": [{"pictures": [{"picture": "red.jpg", "mask": "picture.bmp", "prepare": false}]}]})",
         "picture.bmp (logos[0].pictures[0].mask): not a JPEG, which alone the engine shows"},
    };
    for (const auto& c : refused) {
        // Parsing stands outside the try, so ParseManifest has to accept these files and the
        // refusal has to come from Prepare.
        packaging::SaverDescription d = packaging::ParseManifest(c.manifest, in.Path());
        try {
            packaging::Prepare(d);
            ADD_FAILURE() << "prepared " << c.manifest;
        } catch (const packaging::EManifestError& e) {
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
        }
    }
}

// Sizes that would take the memory of a saver that is not there: refused from the
// file's size and the blocks' bounds, before anything is read into memory.
TEST_F(UnpackTest, HugeFilesAndBlocksAreRefusedBeforeTheyAreRead) {
    const std::string huge = in.File("huge.scr");
    {
        WriteWholeFile(huge, kEngine);
        std::error_code ec;
        fs::resize_file(fs::u8path(huge), uintmax_t{3} << 30, ec);  // sparse: no disk taken
        ASSERT_FALSE(ec) << ec.message();
    }
    try {
        Unpack(huge, out.Path());
        ADD_FAILURE() << "taken";
    } catch (const EUnpackError& e) {
        EXPECT_NE(e.Message().find("more than a saver can be"), std::string::npos) << e.Message();
    }

    Bytes saver = ReadWholeFile(Saver("{}"));
    // These 17 MiB go behind the end of a working saver, where its settings lie, so the index and
    // the positions in it are still right.
    saver.insert(saver.end(), size_t{17} << 20, 'x');
    const std::string long_ = in.File("long.scr");
    WriteWholeFile(long_, saver);
    try {
        Unpack(long_, out.Path());
        ADD_FAILURE() << "taken";
    } catch (const EUnpackError& e) {
        EXPECT_NE(e.Message().find("more than a manifest gives"), std::string::npos) << e.Message();
    }

    // A folder and a missing file have to end in the same exception type as a damaged saver, not
    // in one from the file system.
    for (const std::string& path : {in.Path(), in.File("none.scr")}) {
        EXPECT_THROW(Unpack(path, out.Path()), EUnpackError) << path;
    }
    EXPECT_EQ(TempDir::List(out.Path()), "");
}

// Every saver of the broken corpus is refused with its path first and leaves nothing
// behind, or comes back byte for byte.
TEST_F(UnpackTest, BrokenSaversAreRefusedOrComeBackWhole) {
    // The corpus does not say which of the two ends a saver should meet. Either is accepted, but a
    // saver that unpacks and then differs when built again fails. An exception of another type,
    // from Unpack or from Build, is not caught here and fails the test as well.
    for (const test::BrokenSaver& broken : test::BrokenSavers(kEngine)) {
        SCOPED_TRACE(broken.name);
        const std::string path = in.File(broken.name + ".scr");
        WriteWholeFile(path, broken.file);
        TempDir folder;
        try {
            const Unpacked unpacked = Unpack(path, folder.Path());
            EXPECT_EQ(Build(unpacked.manifest.dump(), folder.Path()), broken.file);
        } catch (const EUnpackError& e) {
            EXPECT_EQ(e.Message().rfind(path + ": ", 0), 0u) << e.Message();
            EXPECT_EQ(TempDir::List(folder.Path()), "");
        }
    }
}

TEST(LooksLikeSaver, TakesWhatBeginsAsAnEngine) {
    TempDir dir;
    PackageWriter writer(kEngine);
    packaging::LayOut(packaging::ParseManifest("{}", dir.Path()), writer);
    writer.WriteFile(dir.File("a.scr"));
    EXPECT_TRUE(packaging::LooksLikeSaver(dir.File("a.scr")));
    WriteWholeFile(dir.File("manifest.json"), Text("{\"backgrounds\": []}"));
    EXPECT_FALSE(packaging::LooksLikeSaver(dir.File("manifest.json")));
    // A saver cut short is one still, for Unpack to say so.
    WriteWholeFile(dir.File("cut.scr"), Text("MZ and little else"));
    EXPECT_TRUE(packaging::LooksLikeSaver(dir.File("cut.scr")));
    WriteWholeFile(dir.File("m.scr"), Text("M"));
    EXPECT_FALSE(packaging::LooksLikeSaver(dir.File("m.scr")));
    // Unlike Unpack, LooksLikeSaver answers false for a folder or a missing file and does not
    // throw.
    EXPECT_FALSE(packaging::LooksLikeSaver(dir.Path()));
    EXPECT_FALSE(packaging::LooksLikeSaver(dir.File("missing.scr")));
}

}  // namespace
}  // namespace saver
