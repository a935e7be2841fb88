// The one error policy of a run, as every port gets it from the composition: an error
// in the show or the destroy handler goes to the port's error box, the handler stops
// there and the run goes on; neither handler raises into the port.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/error_policy.h"
#include "host/saver_assembly.h"
#include "saver/show_fixture.h"

namespace saver::test {
namespace {

// Where the saver file cannot be read shared, the run reads a private copy, and the
// destroy handler removes it: here the first removal fails.
class FailingRemoval : public CopyOnlyFileSystem {
public:
    bool RemoveFile(const std::string& path) override {
        if (++removals == 1) throw std::runtime_error("Cannot remove " + path);
        return StdFileSystem::RemoveFile(path);
    }
    int removals = 0;
};

TEST(ErrorPolicy, AnErrorGoesToTheErrorBoxAndTheStepsAfterItDoNotRun) {
    HeadlessLoop loop;
    std::vector<std::string> steps;
    RunReported(loop, [&] {
        steps.push_back("first");
        throw Exception("'' is not a valid integer value");
        steps.push_back("second");
    });
    RunReported(loop, [&] { steps.push_back("next handler"); });
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "next handler"}));
    EXPECT_EQ(loop.ErrorsShown(), std::vector<std::string>{"'' is not a valid integer value"});
}

TEST(SaverAssembly, AShowThatFailsIsReportedAndTheFormStaysAsFarAsItGot) {
    ShowRun s;
    s.pkg = PackageWriter();  // without "AudioNo", which the show step reads
    s.AddStartup(SolidJpeg(64, 48, kWhite), 1000);
    s.Show();
    EXPECT_EQ(s.Errors(), std::vector<std::string>{"'' is not a valid integer value"});
    s.At(1500);
    EXPECT_EQ(s.ScreenAt(32, 24), 0u) << "stopped before the start-up image: the screen stays black";
    s.Close();
    EXPECT_EQ(s.Errors().size(), 1u) << "the destroy handler runs as usual";
    EXPECT_EQ(s.TempFiles(), "");
}

TEST(SaverAssembly, ADestroyThatFailsIsReportedOnceAndTheRunEnds) {
    ShowRun s;
    FailingRemoval files;
    s.fileSystem = &files;
    s.NoStartup();
    s.AddBackgrounds({{SolidJpeg(64, 48, kRed)}});
    s.Show();
    s.At(1000);
    ASSERT_TRUE(s.Errors().empty());

    s.assembly->FormDestroy();
    const std::vector<std::string> errors = s.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Cannot remove ", 0), 0u) << errors[0];
    s.assembly->FormDestroy();
    s.Close();
    EXPECT_EQ(s.Errors(), errors) << "the handler ran once";
    EXPECT_EQ(s.form, nullptr);
    EXPECT_FALSE(s.loop.Ended()) << "the run ends as after any error in a handler, not as after an unhandled one";
    EXPECT_EQ(s.TempFiles(), "") << "the copy went with the form";
}

}  // namespace
}  // namespace saver::test
