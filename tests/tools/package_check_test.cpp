/*
 * Builds small saver packages, writes them to a temporary directory, reads them back and compares
 * what the checks report with exact texts. A Saver holds the index entries, blobs and settings of
 * a package without problems; a test changes one, and its Writer turns it into a file that
 * PackageReader opens and Problems examines. Problems returns the faults as a list and adds lesser
 * remarks to a second list when it is given one. The last two tests need no file: they hand an
 * index to BlobEntries and raw bytes to KindOf.
 */
#include "saver-check/package_check.h"
#include "base/wav_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/std_files.h"
#include "package/package_writer.h"
#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"

namespace saver::check {
namespace {

using test::TempDir;
using test::UserTempDir;

// A small real picture: the checks decode every picture blob.
const std::string kJpeg = [] {
    // Encoding a bitmap at start-up gives bytes that really decode. One case cuts them to 20 bytes
    // to get a picture that is recognised as a JPEG but does not decode.
    TBitmap picture(8, 8);
    const std::vector<uint8_t> bytes = test::EncodeJpeg(picture);
    return std::string(bytes.begin(), bytes.end());
}();

// A real sound track: the checks read its format.
std::string Wav(uint16_t bits, uint16_t formatTag = 1) {
    // Eight bytes for each bit of sample size make 64 whole samples at any size: 16 bits give 128
    // bytes, 32 bits give 256.
    std::vector<uint8_t> bytes = PcmWavFile(1, 8000, bits, std::vector<uint8_t>(size_t(bits) * 8, 0));
    // The format tag follows the 12-byte RIFF header and the 8-byte head of the format chunk, low
    // byte first, so 0x1234 is stored as 34 12. The rest of the header still describes PCM.
    bytes[20] = uint8_t(formatTag), bytes[21] = uint8_t(formatTag >> 8);
    return std::string(bytes.begin(), bytes.end());
}

// A saver that uses every group, clean as built; the cases change it before writing.
struct Saver {
    // A stored blob and the two index keys that lead to it. An empty key stands for an entry that
    // the index lacks, while the bytes are still written.
    struct Blob {
        std::string offsetKey, sizeKey, bytes;
    };
    // Since the first line of a key wins, "BgSize0=$1G" here overrides the size that the writer
    // records for the blob itself.
    std::vector<std::string> indexFirst;  // lines before the blobs' entries; the first line of a key wins
    // The order matters to the case without a start-up image, which erases the second element by
    // position.
    std::vector<Blob> blobs = {
        {"ConfigPointer", "ConfigSize", kJpeg},
        {"StartUpPointer", "StartUpSize", kJpeg},
        {"Image0Logo0", "SizeImage0Logo0", kJpeg},
        {"Mask0Logo0", "SizeMask0Logo0", kJpeg},
        {"BgPointer0", "BgSize0", kJpeg},
        {"AudioPointer0", "AudioCount0", Wav(16)},
        {"VideoPointer", "VideoCount", std::string("RIFF\x10\0\0\0AVI LIST", 16)},
    };
    // Clearing this name leaves the package without the index entry that leads to the settings.
    std::string dataPointerKey = "DataPointer";
    // The counts agree with the numbered keys: one logo, one picture, one background and one
    // track, each numbered 0. A transition value is one less than the type it selects, so
    // BgTranstype0 at 38 is the highest that passes, type 39. StartUpImage is absent on purpose of
    // the defaults: without it the start-up keys are still required.
    std::vector<std::pair<std::string, std::string>> settings = {
        {"NoneScr", "false"},
        {"VideoScr", "true"},
        {"ImageScr", "true"},
        {"NumberOfLogos", "1"},
        {"BigWidthLogo0", "100"},
        {"BigHeightLogo0", "80"},
        {"NumberLogo0", "1"},
        {"Option1Logo0", "0"},
        {"Option2Logo0", "0"},
        {"Option3Logo0", "5"},
        {"Option4Logo0", "5"},
        {"Option5Logo0", "0"},
        {"Option6Logo0", "0"},
        {"Option7Logo0", "0"},
        {"Option8Logo0", "30"},
        {"EffectLogo0", "1"},
        {"LogoMaskEnabled0", "true"},
        {"MaskEnabled0Logo0", "true"},
        {"TransitionType0Logo0", "0"},
        {"TransitionSpeed0Logo0", "50"},
        {"DisplayTime0Logo0", "2000"},
        {"LogoWidth0Logo0", "100"},
        {"LogoHeight0Logo0", "80"},
        {"BgEnabled", "true"},
        {"BgImgSpeed0", "20"},
        {"BgImgTrnTime0", "3000"},
        {"BgTranstype0", "38"},
        {"BgPosX0", "0"},
        {"BgPosY0", "0"},
        {"BgBlockX0", "8"},
        {"BgBlockY0", "8"},
        {"BgColorR0", "0"},
        {"BgColorG0", "0"},
        {"BgColorB0", "0"},
        {"BgImgCount", "1"},
        {"StartUpDisplayTime", "2000"},
        {"StartUpTransitionSpeed", "20"},
        {"StartUpTransitionType", "-1"},
        {"AudioEnabled", "true"},
        {"AudioNo", "1"},
        {"AudioFile0", "C:\\Music\\song.wav"},
        {"TimeBetweenTracks0", "2"},
        {"VidEffect", "1"},
        {"VidOption1", "0"},
        {"VidOption2", "0"},
        {"VidOption3", "4"},
        {"VidOption4", "4"},
        {"VidOption5", "0"},
        {"VidOption6", "0"},
        {"VidOption7", "0"},
        {"VidOption8", "40"},
        {"VidHSize", "160"},
        {"VidVSize", "120"},
        {"VidPosX", "0"},
        {"VidPosY", "0"},
    };

    // Replaces the value in place, so a key is not listed twice and the order stays; an unknown
    // key is added at the end.
    void Set(const std::string& key, const std::string& value) {
        for (auto& [k, v] : settings)
            if (k == key) {
                v = value;
                return;
            }
        settings.emplace_back(key, value);
    }
    // A dropped key reads back as empty text, which is why the expected lines quote '' as the bad
    // integer. Dropping a key that is not there changes nothing.
    void Drop(const std::string& key) {
        settings.erase(
            std::remove_if(settings.begin(), settings.end(), [&](const auto& kv) { return kv.first == key; }),
            settings.end());
    }
    // Leaves an index key out; its blob stays.
    void DropIndex(const std::string& key) {
        // Each name clears just its own half of the pair, so a blob loses both entries only
        // through two calls. The comparison is exact, including letter case.
        for (auto& blob : blobs) {
            if (blob.offsetKey == key) blob.offsetKey.clear();
            if (blob.sizeKey == key) blob.sizeKey.clear();
        }
    }
    Blob& BlobOf(const std::string& offsetKey) {
        // The key must be present as spelled: the result of the search is dereferenced without a
        // test for the end. Take the blob before DropIndex clears its offset key. The reference
        // holds until blobs is resized.
        return *std::find_if(blobs.begin(), blobs.end(), [&](const Blob& b) { return b.offsetKey == offsetKey; });
    }

    PackageWriter Writer() const {
        PackageWriter writer(std::vector<uint8_t>{'M', 'Z'});
        // These lines must be added before the blobs, or the writer's own entries would come first
        // and win.
        for (const auto& line : indexFirst) writer.AddIndexLine(line);
        for (const auto& blob : blobs) writer.AddBlob(blob.offsetKey, blob.sizeKey, blob.bytes);
        writer.SetDataPointerKey(dataPointerKey);
        for (const auto& [key, value] : settings) writer.Set(key, value);
        return writer;
    }
};

class PackageCheckTest : public ::testing::Test {
protected:
    // The problems of the saver, and the size of its file.
    std::vector<std::string> ProblemsOf(const Saver& saver, int64_t* size = nullptr) {
        // Each call overwrites the same file, so the cases of a table do not pile up in the
        // directory.
        const std::string path = dir.File("Checked.scr");
        saver.Writer().WriteFile(path);
        PackageReader reader(files);
        std::string error;
        // A package that fails to open is still examined: the exception's text goes to Problems
        // instead of ending the test. The size is then read from PackageStream, so the reader must
        // have set its stream before it throws.
        try {
            reader.Open(path);
        } catch (const Exception& e) {
            error = e.what();
        }
        const int64_t fileSize = reader.PackageStream->Size();
        if (size) *size = fileSize;
        return Problems(reader, fileSize, error);
    }

    TempDir dir;
    UserTempDir temp;
    StdFileSystem files;
};

using ProblemList = std::vector<std::string>;

// The lists are compared whole and in order, so a case also proves that its change causes no
// further lines. The order follows the checks, not the changes: unpaired index keys come before
// missing settings.
TEST_F(PackageCheckTest, FindsEachProblemInItsOwnLine) {
    const struct Case {
        const char* what;
        std::function<void(Saver&)> change;
        ProblemList problems;
    } cases[] = {
        {"clean", [](Saver&) {}, {}},
        {"no AudioNo", [](Saver& s) { s.Drop("AudioNo"); }, {"settings key AudioNo: '' is not a valid integer value"}},
        {"no BgImgCount",
         [](Saver& s) { s.Drop("BgImgCount"); },
         {"settings key BgImgCount: '' is not a valid integer value"}},
        {"start-up keys",
         [](Saver& s) {
             // Losing StartUpPointer gives two lines, one for the size left without its partner
             // and one for the required key itself.
             s.Set("StartUpDisplayTime", "2 s");
             s.DropIndex("StartUpPointer");
         },
         {"index key StartUpSize has no StartUpPointer", "index key StartUpPointer is missing",
          "settings key StartUpDisplayTime: '2 s' is not a valid integer value"}},
        {"no start-up image, no start-up keys",
         [](Saver& s) {
             s.Set("StartUpImage", "false");
             for (const char* key : {"StartUpDisplayTime", "StartUpTransitionSpeed", "StartUpTransitionType"})
                 s.Drop(key);
             // The whole blob goes, with both its keys, so no unpaired entry remains to be
             // reported.
             s.blobs.erase(s.blobs.begin() + 1);
         },
         {}},
        {"StartUpImage False still needs them",
         [](Saver& s) {
             // The exact text false switches the start-up image off. "False" does not, so its
             // settings remain required.
             s.Set("StartUpImage", "False");
             s.Drop("StartUpTransitionType");
         },
         {"settings key StartUpTransitionType: '' is not a valid integer value"}},
        {"configuration dialog keys",
         [](Saver& s) {
             // With both keys gone there is no half pair to report, and the missing offset key
             // alone stands for the blob.
             s.DropIndex("ConfigPointer");
             s.DropIndex("ConfigSize");
             s.Drop("NumberOfLogos");
         },
         {"index key ConfigPointer is missing", "settings key NumberOfLogos: '' is not a valid integer value"}},
        {"offset without size", [](Saver& s) { s.DropIndex("BgSize0"); }, {"index key BgPointer0 has no BgSize0"}},
        {"not a number",
         [](Saver& s) { s.indexFirst = {"BgSize0=$1G"}; },
         {"index key BgSize0: '$1G' is not a valid integer value"}},
        {"negative offset",
         [](Saver& s) { s.indexFirst = {"BgPointer0=-5"}; },
         {"BgPointer0/BgSize0: " + std::to_string(kJpeg.size()) + " bytes at -5 do not lie inside the file"}},
        {"background counts",
         [](Saver& s) {
             // 101 is one past the limit, and the count is checked even with backgrounds switched
             // off.
             s.Set("BgImgCount", "101");
             s.Set("BgEnabled", "false");
         },
         {"BgImgCount is 101; a saver holds 0 to 100 backgrounds"}},
        {"negative background count",
         [](Saver& s) { s.Set("BgImgCount", "-3"); },
         {"BgImgCount is -3; a saver holds 0 to 100 backgrounds"}},
        {"logo counts",
         [](Saver& s) {
             // Twelve is one past the limit. The single expected line also means that no missing
             // keys are listed for logos 1 to 11.
             s.Set("NumberOfLogos", "12");
             s.Set("ImageScr", "True");
         },
         {"NumberOfLogos is 12; a saver holds 0 to 11 logos"}},
        {"picture count",
         [](Saver& s) { s.Set("NumberLogo0", "-1"); },
         {"NumberLogo0 is -1; a logo holds 0 to 11 pictures"}},
        {"transitions out of range",
         [](Saver& s) {
             // Adding one to the stored value gives the type: 39 becomes 40 and -1 becomes 0, the
             // nearest misses on both sides of 1 to 39.
             s.Set("BgTranstype0", "39");
             s.Set("TransitionType0Logo0", "-1");
         },
         {"BgTranstype0 is 39: transition type 40 is not one of 1 to 39, so the show stops there",
          "TransitionType0Logo0 is -1: transition type 0 is not one of 1 to 39, so the show stops there"}},
        {"sound tracks the engine does not play",
         [](Saver& s) {
             // The literal is split after \x20, since the A of AIFF is a hex digit and would join
             // the escape. The length keeps the zeros inside.
             s.BlobOf("AudioPointer0").bytes = std::string(
                 "FORM\0\0\0\x20"
                 "AIFFCOMM",
                 16);
         },
         {"AudioPointer0/AudioCount0: an AIFF sound, not a RIFF WAVE sound or a MIDI sequence that the engine plays"}},
        {"a text file as a track",
         [](Saver& s) { s.BlobOf("AudioPointer0").bytes = "Track list:\n1. Song\n"; },
         {"AudioPointer0/AudioCount0: a text file, not a RIFF WAVE sound or a MIDI sequence that the engine plays"}},
        {"a WAV in a format Windows lacks",
         [](Saver& s) { s.BlobOf("AudioPointer0").bytes = Wav(16, 0x1234); },
         {"AudioPointer0/AudioCount0: a WAV file in format 0x1234, which Windows does not play"}},
        {"a video that is no AVI",
         [](Saver& s) { s.BlobOf("VideoPointer").bytes = Wav(16); },
         {"VideoPointer/VideoCount: a WAV sound, not a RIFF AVI video that the engine plays"}},
        {"not a JPEG",
         [](Saver& s) { s.BlobOf("BgPointer0").bytes = "GIF89a"; },
         {"BgPointer0/BgSize0: not a JPEG picture (it starts 47 49 46 38 39 61)"}},
        {"a JPEG that does not decode",
         [](Saver& s) { s.BlobOf("BgPointer0").bytes = kJpeg.substr(0, 20); },
         {"BgPointer0/BgSize0: the picture does not decode (JPEG datastream contains no image)"}},
        {"empty picture, empty config picture",
         [](Saver& s) {
             // An empty picture is a problem for a logo, but the configuration picture may be
             // empty, so just one line is expected.
             s.BlobOf("Image0Logo0").bytes.clear();
             s.BlobOf("ConfigPointer").bytes.clear();
         },
         {"Image0Logo0/SizeImage0Logo0: the picture is empty"}},
        {"sound and video are not pictures",
         [](Saver& s) {
             s.BlobOf("AudioPointer0").bytes = "ID3";
             s.BlobOf("VideoPointer").bytes = "";
         },
         // Only the media checks speak of them.
         {"AudioPointer0/AudioCount0: an MP3 sound, not a RIFF WAVE sound or a MIDI sequence that the engine plays",
          "VideoPointer/VideoCount: an empty file, not a RIFF AVI video that the engine plays"}},
        {"mask entry missing",
         [](Saver& s) { s.DropIndex("Mask0Logo0"); },
         {"index key SizeMask0Logo0 has no Mask0Logo0", "index key Mask0Logo0 is missing"}},
        {"masks off: the mask is not needed",
         [](Saver& s) {
             s.DropIndex("Mask0Logo0");
             s.DropIndex("SizeMask0Logo0");
             // MaskEnabled0Logo0 is still true here: the switch for the whole logo is enough to
             // make the mask of its picture unnecessary.
             s.Set("LogoMaskEnabled0", "false");
         },
         {}},
        {"logo keys",
         [](Saver& s) {
             // The three changes show the order within a logo: its options come first, then the
             // measures of the picture, then the picture's missing index key. The unpaired size
             // key comes ahead of them all.
             s.Drop("Option6Logo0");
             s.Drop("LogoHeight0Logo0");
             s.DropIndex("Image0Logo0");
         },
         {"index key SizeImage0Logo0 has no Image0Logo0", "settings key Option6Logo0: '' is not a valid integer value",
          "settings key LogoHeight0Logo0: '' is not a valid integer value", "index key Image0Logo0 is missing"}},
        {"logos off: their keys are not needed",
         [](Saver& s) {
             // NumberOfLogos is still 1, so it is ImageScr that frees the logo from needing its
             // keys.
             s.Set("ImageScr", "false");
             s.Drop("EffectLogo0");
         },
         {}},
        {"background keys",
         [](Saver& s) {
             s.Drop("BgColorG0");
             s.DropIndex("BgPointer0");
             s.DropIndex("BgSize0");
         },
         {"settings key BgColorG0: '' is not a valid integer value", "index key BgPointer0 is missing"}},
        {"track without extension",
         [](Saver& s) {
             // The folder and the name stay; without an extension the track counts as unplayable,
             // even though its bytes are a sound WAV.
             s.Set("AudioFile0", "C:\\Music\\song");
             s.Drop("TimeBetweenTracks0");
         },
         {"settings key TimeBetweenTracks0: '' is not a valid integer value",
          "AudioFile0 'C:\\Music\\song' ends in no file extension, so the track cannot be played"}},
        {"audio off",
         [](Saver& s) {
             // An empty file name has no extension either, yet it passes because the audio is off.
             s.Set("AudioEnabled", "false");
             s.Set("AudioFile0", "");
         },
         {}},
        {"video keys",
         [](Saver& s) {
             s.Drop("VidOption8");
             s.DropIndex("VideoPointer");
             s.DropIndex("VideoCount");
         },
         {"settings key VidOption8: '' is not a valid integer value", "index key VideoPointer is missing"}},
        {"keys in other letter case",
         [](Saver& s) {
             // Lower-case offset keys and upper-case size keys must still be found and paired, so
             // a look-up in the index has to ignore letter case. The settings keys keep their
             // spelling.
             for (auto& blob : s.blobs) {
                 std::transform(blob.offsetKey.begin(), blob.offsetKey.end(), blob.offsetKey.begin(), ::tolower);
                 std::transform(blob.sizeKey.begin(), blob.sizeKey.end(), blob.sizeKey.begin(), ::toupper);
             }
             s.dataPointerKey = "DATApointer";
         },
         {}},
        {"no DataPointer",
         [](Saver& s) { s.dataPointerKey.clear(); },
         {"index key DataPointer: '' is not a valid integer value"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Saver for each case keeps one change from leaking into the next.
        Saver saver;
        c.change(saver);
        int64_t size = 0;
        ProblemList problems = ProblemsOf(saver, &size);
        // Texts that name the file's size end in it.
        for (auto& p : problems) {
            // The file's size is not known when the table is written, so a closing " (N bytes)" is
            // cut when N is this file's size. "... do not lie inside the file (5000 bytes)" is
            // then compared without its bracket; a text with another number keeps it and fails.
            const std::string tail = " (" + std::to_string(size) + " bytes)";
            if (p.size() > tail.size() && p.compare(p.size() - tail.size(), tail.size(), tail) == 0)
                p.erase(p.size() - tail.size());
        }
        EXPECT_EQ(problems, c.problems);
    }
}

TEST_F(PackageCheckTest, ThirtyTwoBitPcmIsAWarningNotAProblem) {
    Saver saver;
    saver.BlobOf("AudioPointer0").bytes = Wav(32);
    const std::string path = dir.File("Warned.scr");
    saver.Writer().WriteFile(path);
    PackageReader reader(files);
    // Open is called directly here, so an exception fails the test, and the error text given to
    // Problems is empty.
    reader.Open(path);
    std::vector<std::string> warnings;
    // The empty list and the single warning belong together: the track is remarked on without
    // making the package faulty.
    EXPECT_EQ(Problems(reader, reader.PackageStream->Size(), "", &warnings), ProblemList{});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("AudioPointer0/AudioCount0: 32-bit integer PCM", 0), 0u) << warnings[0];
}

TEST_F(PackageCheckTest, PicturesTheEngineCannotShowAsMeant) {
    const std::string portrait = [] {
        // The portrait is an ordinary JPEG that carries orientation 6. It decodes, so it yields a
        // warning, whereas the twelve-bit picture does not and yields a problem.
        const auto b = test::WithOrientation(test::EncodeJpeg(TBitmap(8, 8)), 6);
        return std::string(b.begin(), b.end());
    }();
    const std::string twelveBit = [] {
        const auto b = test::TwelveBitGrey(TBitmap(16, 16, PixelFormat::pf24bit));
        return std::string(b.begin(), b.end());
    }();
    Saver saver;
    saver.BlobOf("BgPointer0").bytes = portrait;
    saver.BlobOf("StartUpPointer").bytes = twelveBit;
    const std::string path = dir.File("Photos.scr");
    saver.Writer().WriteFile(path);
    PackageReader reader(files);
    reader.Open(path);
    std::vector<std::string> warnings;
    const ProblemList problems = Problems(reader, reader.PackageStream->Size(), "", &warnings);
    ASSERT_EQ(problems.size(), 1u);
    // The bracket holds the decoder's own message, so the comparison stops at its opening.
    EXPECT_EQ(problems[0].rfind("StartUpPointer/StartUpSize: the picture does not decode (", 0), 0u) << problems[0];
    EXPECT_EQ(warnings, (std::vector<std::string>{"BgPointer0/BgSize0: EXIF orientation 6: the engine shows the "
                                                  "picture as stored, not turned upright"}));
}

TEST_F(PackageCheckTest, FittedAndFilledAreOptionalAndTakeTheExactTexts) {
    // The defaults contain neither key, so the first case shows that both may be missing. "false"
    // is silent, but "yes" and "True" draw a warning because they look like on and count as off.
    struct Case {
        std::vector<std::pair<std::string, std::string>> set;
        std::vector<std::string> warnings;
    } cases[] = {
        {{}, {}},
        {{{"BgFitted0", "true"}}, {}},
        {{{"BgFilled0", "false"}}, {}},
        {{{"BgFitted0", "yes"}}, {"BgFitted0 is 'yes': only the exact text true turns it on, so it is off"}},
        {{{"BgFilled0", "True"}}, {"BgFilled0 is 'True': only the exact text true turns it on, so it is off"}},
        {{{"BgFitted0", "true"}, {"BgFilled0", "true"}},
         {"BgFitted0 and BgFilled0 are both true: the picture is fitted, not filled"}},
    };
    for (const Case& c : cases) {
        Saver saver;
        for (const auto& [key, value] : c.set) saver.Set(key, value);
        const std::string path = dir.File("Fitted.scr");
        saver.Writer().WriteFile(path);
        PackageReader reader(files);
        reader.Open(path);
        std::vector<std::string> warnings;
        EXPECT_EQ(Problems(reader, reader.PackageStream->Size(), "", &warnings), ProblemList{});
        // set may be empty, so its first element is read only after that test.
        EXPECT_EQ(warnings, c.warnings) << (c.set.empty() ? "neither" : c.set[0].first + "=" + c.set[0].second);
    }
}

TEST_F(PackageCheckTest, BlobsOutsideTheFile) {
    Saver saver;
    // These lines win over the writer's entries, so the settings and the video point past the end
    // while the other blobs keep their true places.
    saver.indexFirst = {"VideoPointer=630000", "VideoCount=99999999", "DataPointer=88888888"};
    int64_t size = 0;
    const ProblemList problems = ProblemsOf(saver, &size);
    // The opening bracket is part of the expected texts below, so it is left out here.
    const std::string bytes = std::to_string(size) + " bytes)";
    // The settings block is out of reach, so everything a run reads from it is missing.
    EXPECT_EQ(problems,
              (ProblemList{"DataPointer 88888888 lies outside the file (" + bytes,
                           "VideoPointer/VideoCount: 99999999 bytes at 630000 do not lie inside the file (" + bytes,
                           "settings key AudioNo: '' is not a valid integer value",
                           "settings key BgImgCount: '' is not a valid integer value",
                           "settings key StartUpTransitionSpeed: '' is not a valid integer value",
                           "settings key StartUpDisplayTime: '' is not a valid integer value",
                           "settings key StartUpTransitionType: '' is not a valid integer value",
                           "settings key NumberOfLogos: '' is not a valid integer value"}));
}

TEST(BlobEntries, PairsOffsetAndSizeKeysInIndexOrder) {
    TStringList index;
    // "BgPointer3" comes twice and its first value, 9, must win. "ImageScr", "Mask1Logo" and
    // "MaskLogo1" resemble blob keys but lack a number where one belongs, and DataPointer leads to
    // the settings, so none of them makes an entry.
    index.AddText(
        "configpointer=630000\r\nConfigSize=5\r\nIMAGE2LOGO10=7\r\nBgPointer3=9\r\nBgPointer3=10\r\nImageScr=1\r\n"
        "Mask1Logo\r\nMaskLogo1=3\r\nAudioPointer12=4\r\nDataPointer=630005\r\n");
    std::vector<std::string> pairs;
    for (const auto& e : BlobEntries(index))
        pairs.push_back(e.offsetKey + "/" + e.sizeKey + "=" + e.offsetText + "," + e.sizeText +
                        (e.picture ? " picture" : ""));
    // An offset key keeps the spelling of the index, while a missing size key is named in its
    // standard form: IMAGE2LOGO10 gets SizeImage2Logo10 with an empty text. The sound entry is not
    // marked as a picture.
    EXPECT_EQ(pairs, (std::vector<std::string>{"configpointer/ConfigSize=630000,5 picture",
                                               "IMAGE2LOGO10/SizeImage2Logo10=7, picture",
                                               "BgPointer3/BgSize3=9, picture", "AudioPointer12/AudioCount12=4,"}));
}

TEST(KindOf, NamesWhatTheFirstBytesSay) {
    // "RIFF" alone is too short to show which form it holds, so it counts as unknown. Unknown data
    // is shown by its first eight bytes at most: the ninth byte of the last case, 09, is left out.
    const std::pair<std::string, const char*> cases[] = {
        {"", "empty"},
        {"\xFF\xD8\xFF\xE0", "JPEG picture"},
        {std::string("RIFF\0\0\0\0WAVEfmt ", 16), "WAV sound"},
        {std::string("RIFF\0\0\0\0AVI LIST", 16), "AVI video"},
        {std::string("RIFF\0\0\0\0RMIDdata", 16), "MIDI sequence (RIFF)"},
        {"MThd\0\0\0\x06", "MIDI sequence"},
        {"ID3\x03", "MP3 sound"},
        {"\xFF\xFB\x90\x00", "MP3 sound"},
        {"\x89PNG\r\n", "PNG picture"},
        {"MZ\x90", "Windows program"},
        {"RIFF", "unknown (52 49 46 46)"},
        {"\x01\x02\x03\x04\x05\x06\x07\x08\x09", "unknown (01 02 03 04 05 06 07 08)"},
    };
    for (const auto& [bytes, kind] : cases)
        EXPECT_EQ(KindOf(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), kind) << kind;
}

}  // namespace
}  // namespace saver::check
