// Every saver of the broken corpus played headless in virtual time: what it shows on
// the screen, the exact texts of its error box and report, its first media calls;
// every error one of the system's own error objects; the run within its bound; no
// file left in the temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "ports/headless/headless_saver_run.h"
#include "saver/show_fixture.h"
#include "support/broken_savers.h"
#include "support/temp_dir.h"

namespace saver::test {
namespace {

const std::vector<BrokenSaver>& Corpus() {
    static const std::vector<BrokenSaver> corpus = BrokenSavers();
    return corpus;
}

std::string Hex(Pixel p) {
    std::ostringstream out;
    out << std::hex << "0x" << p;
    return out.str();
}

// "<ms> #<player> <first word of the call>".
std::vector<std::string> MediaOutline(const HeadlessMediaPlayers& media) {
    std::vector<std::string> lines;
    for (const MediaCall& c : media.Calls())
        lines.push_back(std::to_string(c.AtMs) + " #" + std::to_string(c.Player) + " " +
                        c.What.substr(0, c.What.find(' ')));
    return lines;
}

bool IsErrorObject(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return *e.what() != '\0';
    } catch (...) {
        return false;
    }
}

class BrokenSaverTest : public ::testing::TestWithParam<size_t> {};

TEST_P(BrokenSaverTest, ShowsWhatItsCaseStates) {
    const BrokenSaver& c = Corpus()[GetParam()];
    SCOPED_TRACE(c.name + ": " + c.broken + "; " + c.shows);
    TempDir dir;
    test::UserTempDir temp;
    const std::string path = dir.File(c.name + ".scr");
    WriteWholeFile(path, c.file);

    HeadlessSaverRun run;
    HeadlessLoop& loop = run.loop;
    run.Show(path, c.width, c.height);

    std::vector<ScreenProbe> probes = c.probes;
    std::stable_sort(probes.begin(), probes.end(), [](const auto& a, const auto& b) { return a.at < b.at; });
    for (const ScreenProbe& p : probes) {
        loop.AdvanceTo(p.at);
        const Pixel seen = run.screen->Image().PixelAt(p.x, p.y);
        if (p.color == 0) EXPECT_EQ(seen, 0u) << "black at " << p.at << " ms, not " << Hex(seen);
        else EXPECT_TRUE(Near(seen, p.color)) << Hex(p.color) << " at " << p.at << " ms, not " << Hex(seen);
    }
    const bool goesOn = loop.AdvanceTo(kBrokenRunMs);
    EXPECT_EQ(goesOn, c.reports.empty()) << "the run ends exactly when an error is reported";
    EXPECT_GE(loop.Now(), goesOn ? kBrokenRunMs : 0);

    EXPECT_EQ(loop.ErrorsShown(), c.errors);
    EXPECT_EQ(loop.Reports(), c.reports);
    for (const std::exception_ptr& error : loop.ErrorObjects()) EXPECT_TRUE(IsErrorObject(error));
    const std::vector<std::string> outline = MediaOutline(run.media);
    ASSERT_GE(outline.size(), c.media.size()) << ::testing::PrintToString(outline);
    EXPECT_EQ(std::vector<std::string>(outline.begin(), outline.begin() + c.media.size()), c.media)
        << ::testing::PrintToString(outline);

    run.Close();
    EXPECT_EQ(loop.ErrorsShown().size(), c.errors.size()) << "nothing more at the end";
    EXPECT_EQ(TempDir::List(temp.Path()), "") << "files left in the temporary folder";
}

std::string CaseName(const ::testing::TestParamInfo<size_t>& info) {
    std::string name = Corpus()[info.param].name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

std::vector<size_t> AllCases() {
    std::vector<size_t> indices(Corpus().size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = i;
    return indices;
}

INSTANTIATE_TEST_SUITE_P(Corpus, BrokenSaverTest, ::testing::ValuesIn(AllCases()), CaseName);

TEST(BrokenSaverCorpus, NamesAreUniqueAndEveryCaseSaysWhatItShows) {
    std::vector<std::string> names;
    for (const BrokenSaver& c : Corpus()) {
        names.push_back(c.name);
        EXPECT_FALSE(c.broken.empty()) << c.name;
        EXPECT_FALSE(c.shows.empty()) << c.name;
        EXPECT_FALSE(c.probes.empty() && c.media.empty()) << c.name << " checks nothing on the screen or the media";
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

}  // namespace
}  // namespace saver::test
