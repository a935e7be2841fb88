// The package's key table: names made from patterns, keys matched back to their
// rows, the rows themselves, and (natively) that no source outside the table spells
// a key.
#include "package/package_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef SAVER_SOURCE_DIR
#include <filesystem>
#include <fstream>
#include <iterator>
#endif

namespace saver::keys {
namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(PackageKeys, NamesPutTheNumbersInThePatternsOrder) {
    EXPECT_EQ(DataPointer.Name(), "DataPointer");
    EXPECT_EQ(BgTranstype.Name(3), "BgTranstype3");
    EXPECT_EQ(BgPointer.Name(10), "BgPointer10");
    EXPECT_EQ(BgPointer.LengthName(10), "BgSize10");
    EXPECT_EQ(DisplayTime.Name(0, 2), "DisplayTime0Logo2");
    EXPECT_EQ(Image.Name(4, 1), "Image4Logo1");
    EXPECT_EQ(Image.LengthName(4, 1), "SizeImage4Logo1");
    EXPECT_EQ(Mask.LengthName(0, 10), "SizeMask0Logo10");
    EXPECT_EQ(AudioPointer.LengthName(2), "AudioCount2");
    EXPECT_EQ(ConfigPointer.LengthName(), "ConfigSize");
    EXPECT_EQ(LogoMaskEnabled.Name(7), "LogoMaskEnabled7");
    EXPECT_EQ(Option10Logo.Name(0), "Option10Logo0");
}

TEST(PackageKeys, AWrongCountOfNumbersIsRefused) {
    EXPECT_THROW(BgTranstype.Name(), std::logic_error);
    EXPECT_THROW(DataPointer.Name(1), std::logic_error);
    EXPECT_THROW(DisplayTime.Name(1), std::logic_error);
    EXPECT_THROW(BgTranstype.Name(1, 2), std::logic_error);
    EXPECT_THROW(Version.LengthName(), std::logic_error);  // not a blob
}

TEST(PackageKeys, FieldsAreTheKeysWithoutTheirNumbers) {
    const std::pair<const Key*, const char*> cases[] = {{&DisplayTime, "DisplayTime"}, {&BgTranstype, "BgTranstype"},
                                                        {&Option3Logo, "Option3Logo"}, {&AudioFile, "AudioFile"},
                                                        {&Quality, "Quality"},         {&VidOption13, "VidOption13"}};
    for (const auto& [key, field] : cases) EXPECT_EQ(key->Field(), field) << key->pattern;
}

TEST(PackageKeys, PatternsMatchKeysAsTheReaderComparesThem) {
    const struct {
        const char* pattern;
        const char* key;
        bool matches;
        std::vector<std::string> numbers;
    } cases[] = {
        {"BgPointer<n>", "BgPointer3", true, {"3"}},
        {"BgPointer<n>", "bgpointer007", true, {"007"}},  // digits as written
        {"BgPointer<n>", "BgPointer", false, {}},         // a number is needed
        {"BgPointer<n>", "BgPointer3x", false, {}},
        {"BgPointer<n>", "BgPointer-1", false, {}},
        {"Image<i>Logo<n>", "Image2Logo0", true, {"2", "0"}},
        {"Image<i>Logo<n>", "IMAGE12LOGO10", true, {"12", "10"}},
        {"Image<i>Logo<n>", "Image2Logo", false, {}},
        {"Image<i>Logo<n>", "ImageLogo0", false, {}},
        {"Image<i>Logo<n>", "ImageScr", false, {}},
        {"ConfigPointer", "configPOINTER", true, {}},
        {"ConfigPointer", "ConfigPointer0", false, {}},
        {"Option1Logo<n>", "Option10Logo3", false, {}},
        {"VidOption1", "VidOption10", false, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> numbers = {"left over"};
        EXPECT_EQ(MatchPattern(c.pattern, c.key, numbers), c.matches) << c.pattern << " " << c.key;
        if (c.matches) {
            EXPECT_EQ(numbers, c.numbers) << c.key;
        }
    }
    // The numbers as written make the partner key the reader then looks up.
    std::vector<std::string> numbers;
    ASSERT_TRUE(MatchPattern(Mask.pattern, "mask03logo1", numbers));
    EXPECT_EQ(FillPattern(Mask.lengthPattern, numbers), "SizeMask03Logo1");
}

TEST(PackageKeys, BlobsAreFoundByEitherKeyOfTheirPair) {
    const struct {
        const char* key;
        bool length;
        const Key* blob;
    } cases[] = {
        {"BgPointer4", false, &BgPointer}, {"bgsize4", true, &BgPointer},     {"BgSize4", false, nullptr},
        {"Mask1Logo2", false, &Mask},      {"SizeImage0Logo0", true, &Image}, {"VIDEOCOUNT", true, &VideoPointer},
        {"DataPointer", false, nullptr},   {"ImageScr", false, nullptr},      {"ConfigSize", true, &ConfigPointer},
    };
    std::vector<std::string> numbers;
    for (const auto& c : cases) EXPECT_EQ(FindBlob(c.key, numbers, c.length), c.blob) << c.key;
}

TEST(PackageKeys, EveryRowIsOneKeyOfItsOwn) {
    std::set<std::string> names;
    for (const Key* key : kAll) {
        EXPECT_TRUE(names.insert(Lower(key->pattern)).second) << "twice: " << key->pattern;
        if (key->lengthPattern) {
            EXPECT_TRUE(names.insert(Lower(key->lengthPattern)).second) << key->lengthPattern;
        }
        EXPECT_EQ(key->IsBlob(), key->lengthPattern != nullptr) << key->pattern;
        if (key->IsBlob()) {
            EXPECT_EQ(key->NumberCount(), NumberCountOf(key->lengthPattern)) << key->pattern;
            EXPECT_EQ(key->fallback, nullptr) << key->pattern;
        }
        // Counts and blobs come from the parts; a field has its text or is derived.
        if (key->kind == Kind::Count) {
            EXPECT_EQ(key->fallback, nullptr) << key->pattern;
        }
    }
}

TEST(PackageKeys, RepeatedPartsTakeTheirItemsNumbers) {
    const std::map<Group, size_t> numbersOf = {{Group::Layout, 0},  {Group::Globals, 0},    {Group::Startup, 0},
                                               {Group::Dialog, 0},  {Group::Background, 1}, {Group::Logo, 1},
                                               {Group::Picture, 2}, {Group::Track, 1},      {Group::Video, 0}};
    for (const Key* key : kAll) {
        const size_t expected = key->kind == Kind::Count && key->group == Group::Globals ? 0 : numbersOf.at(key->group);
        EXPECT_EQ(key->NumberCount(), expected) << key->pattern;
    }
}

TEST(PackageKeys, SettingsOfAGroupKeepTheTablesOrderWithoutBlobsOrTheIndex) {
    const std::vector<const Key*> track = SettingsOf(Group::Track);
    EXPECT_EQ(track, (std::vector<const Key*>{&AudioFile, &TimeBetweenTracks}));
    const std::vector<const Key*> startup = SettingsOf(Group::Startup);
    EXPECT_EQ(startup.front(), &StartUpImage);
    EXPECT_EQ(std::count(startup.begin(), startup.end(), &StartUpPointer), 0);
    EXPECT_TRUE(SettingsOf(Group::Layout).empty());
    EXPECT_EQ(SettingsOf(Group::Background).size(), 18u);
    EXPECT_EQ(SettingsOf(Group::Logo).size(), 17u);
    EXPECT_EQ(SettingsOf(Group::Picture).size(), 9u);
    EXPECT_EQ(SettingsOf(Group::Video).size(), 17u);
}

#ifdef SAVER_SOURCE_DIR

namespace fs = std::filesystem;

struct Literal {
    int line;
    std::string text;  // escapes read as blanks
};

// The string literals of a C++ source, outside comments and character literals.
std::vector<Literal> LiteralsOf(const std::string& source) {
    std::vector<Literal> literals;
    int line = 1;
    for (size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\n') ++line;
        if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i) - 1;
            continue;
        }
        if (source.compare(i, 2, "/*") == 0) {
            const size_t end = source.find("*/", i + 2);
            line += static_cast<int>(std::count(source.begin() + i, source.begin() + end, '\n'));
            i = end + 1;
            continue;
        }
        if (c == 'R' && source.compare(i + 1, 1, "\"") == 0 && (i == 0 || !std::isalnum(source[i - 1]))) {
            const size_t open = source.find('(', i);
            const std::string close = ")" + source.substr(i + 2, open - i - 2) + "\"";
            const size_t end = source.find(close, open);
            literals.push_back({line, source.substr(open + 1, end - open - 1)});
            line += static_cast<int>(std::count(source.begin() + i, source.begin() + end, '\n'));
            i = end + close.size() - 1;
            continue;
        }
        if (c != '"' && c != '\'') continue;
        std::string text;
        size_t j = i + 1;
        for (; j < source.size() && source[j] != c; ++j) {
            if (source[j] != '\\') {
                text += source[j];
                continue;
            }
            text += ' ';
            ++j;
            if (source[j] == 'x')
                while (j + 1 < source.size() && std::isxdigit(static_cast<unsigned char>(source[j + 1]))) ++j;
        }
        if (c == '"') literals.push_back({line, text});
        i = j;
    }
    return literals;
}

// Whether word spells the key of pattern, or the part of it before a number: the
// ways a key gets written out ("BgTranstype3", "BgTranstype" + n, "Image" + i + ...).
bool Spells(const char* pattern, const std::string& word) {
    size_t at = 0;
    for (const char* p = pattern; *p;) {
        if (*p == '<') {
            while (at < word.size() && std::isdigit(static_cast<unsigned char>(word[at]))) ++at;
            if (at == word.size()) return true;
            p = std::strchr(p, '>') + 1;
        } else {
            if (at == word.size() || word[at] != *p) return false;
            ++at;
            ++p;
        }
    }
    return at == word.size();
}

// The rows whose key a word spells.
std::vector<std::string> KeysSpelledBy(const std::string& word) {
    std::vector<std::string> found;
    for (const Key* key : kAll) {
        if (Spells(key->pattern, word)) found.push_back(key->pattern);
        if (key->lengthPattern && Spells(key->lengthPattern, word)) found.push_back(key->lengthPattern);
    }
    return found;
}

bool IsRowPattern(const std::string& text) {
    for (const Key* key : kAll)
        if (text == key->pattern || (key->lengthPattern && text == key->lengthPattern)) return true;
    return false;
}

std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + " ") {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

std::string ReadSource(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PackageKeysInSources, TheLiteralScannerFindsWhatItShould) {
    const std::string source =
        "// \"BgTranstype\" in a comment\n"
        "/* \"BgTiled\" */ char c = '\"'; f(\"x\\nBgMoved\" + i, R\"(Image0Logo1)\", \"ok\");\n";
    const std::vector<Literal> literals = LiteralsOf(source);
    ASSERT_EQ(literals.size(), 3u);
    EXPECT_EQ(literals[0].line, 2);
    EXPECT_EQ(WordsOf(literals[0].text), (std::vector<std::string>{"x", "BgMoved"}));
    EXPECT_EQ(literals[1].text, "Image0Logo1");
    EXPECT_EQ(KeysSpelledBy("BgMoved"), (std::vector<std::string>{"BgMoved<n>"}));
    EXPECT_EQ(KeysSpelledBy("Image"), (std::vector<std::string>{"Image<i>Logo<n>"}));
    EXPECT_EQ(KeysSpelledBy("SizeMask2Logo0"), (std::vector<std::string>{"SizeMask<i>Logo<n>"}));
    EXPECT_TRUE(KeysSpelledBy("Logo").empty());
    EXPECT_TRUE(KeysSpelledBy("BgFullScreen").empty());  // the user's override, not a package key
    EXPECT_TRUE(KeysSpelledBy("ImageScrX").empty());
}

// Every key is spelled once, in its row, and nowhere else in the sources that read or
// write packages; the user's override names are not package keys.
TEST(PackageKeysInSources, OnlyTheTableSpellsAKey) {
    const fs::path root = SAVER_SOURCE_DIR;
    const fs::path table = root / "src" / "package" / "package_keys.h";
    std::vector<std::string> strays;
    std::map<std::string, int> rowSpellings;
    size_t files = 0;
    for (const char* folder : {"src", "tools", "fuzz"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            ++files;
            const bool inTable = fs::equivalent(entry.path(), table);
            for (const Literal& literal : LiteralsOf(ReadSource(entry.path()))) {
                if (inTable && IsRowPattern(literal.text)) {
                    ++rowSpellings[literal.text];
                    continue;
                }
                for (const std::string& word : WordsOf(literal.text)) {
                    if (!KeysSpelledBy(word).empty())
                        strays.push_back(fs::relative(entry.path(), root).string() + ":" +
                                         std::to_string(literal.line) + ": " + word);
                }
            }
        }
    }
    EXPECT_GT(files, 100u);
    EXPECT_TRUE(strays.empty()) << [&] {
        std::string list;
        for (const auto& s : strays) list += s + "\n";
        return "key names outside the key table:\n" + list;
    }();
    for (const Key* key : kAll) {
        EXPECT_EQ(rowSpellings[key->pattern], 1) << key->pattern;
        if (key->lengthPattern) {
            EXPECT_EQ(rowSpellings[key->lengthPattern], 1) << key->lengthPattern;
        }
    }
    // A row left out of kAll would spell its key unseen above: every row is in it.
    const std::string header = ReadSource(table);
    size_t rows = 0;
    for (size_t at = 0; (at = header.find("inline constexpr Key ", at)) != std::string::npos; ++at) ++rows;
    EXPECT_EQ(rows, std::size(kAll));
}

#endif  // SAVER_SOURCE_DIR

}  // namespace
}  // namespace saver::keys
