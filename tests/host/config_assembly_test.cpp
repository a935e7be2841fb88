// The configuration dialog as every port gets it from the composition: an error in
// one of the form's handlers goes to the port's error box, the handler stops there
// and the dialog goes on; no handler raises into the port.
#include "host/config_assembly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package/package_writer.h"
#include "ports/headless/headless_loop.h"
#include "ports/headless/memory_config_controls.h"
#include "ports/headless/memory_screen_saver_system.h"
#include "runtime/memory_registry.h"
#include "runtime/std_files.h"
#include "support/jpeg_fixture.h"
#include "support/temp_dir.h"

namespace saver {
namespace {

using Names = std::vector<std::string>;
const char* const kOverrides = "\\Software\\ScreenSaver\\Aqua";

// Members are built in the order declared, so dir exists before path is made from it. The form
// comes last and is therefore destroyed first, while the controls, registry and loop it was given
// still exist.
struct ConfigRun {
    explicit ConfigRun(const PackageWriter& package) {
        package.WriteFile(path);
        // Built only after the package has been written, so the file at path is complete before
        // the form gets that path.
        form = std::make_unique<ConfigAssembly>(controls, ConfigServices{registry, files, system, path}, loop);
    }
    test::TempDir dir;
    std::string path = dir.File("Aqua.scr");
    MemoryRegistry registry;
    StdFileSystem files;
    MemoryScreenSaverSystem system;
    MemoryConfigControls controls;
    HeadlessLoop loop;
    std::unique_ptr<ConfigAssembly> form;
};

// A small package with one picture, empty texts and no logos; a test adds just the values it needs
// before ConfigRun writes the file.
PackageWriter Aqua() {
    PackageWriter w(std::vector<uint8_t>{'M', 'Z'});
    w.AddBlob("ConfigPointer", "ConfigSize", test::EncodeJpeg(test::PhotoPattern(31, 7)));
    w.Set("TextUnderBitmap", "Deep blue");
    for (const char* text : {"Text1", "Text2", "Text3", "Text4"}) w.Set(text, "");
    w.Set("NumberOfLogos", 0);
    return w;
}

TEST(ConfigAssembly, AShowStepThatFailsIsReportedAndTheDialogGoesOnFromWhereItGot) {
    PackageWriter w = Aqua();
    w.Set("BgEnabled", true);
    ConfigRun run(w);
    // A string stored under a value that is read as another type makes the show step fail partway
    // through.
    run.registry.SetString(kOverrides, "AudioMute", "yes");
    ASSERT_NE(run.form->Form(), nullptr);
    run.form->FormShow();
    EXPECT_EQ(run.loop.ErrorsShown(), Names{"Invalid data type for 'AudioMute'"});
    EXPECT_EQ(run.form->Form()->SaverName, "Aqua") << "what the step set stays";
    // The registry key must be closed even though the error left the step early.
    EXPECT_EQ(run.registry.Log().back(), "close");

    // With the bad value gone, the same form must still be able to store; the error count staying
    // at 1 shows that OK added none.
    run.registry.RemoveValue(kOverrides, "AudioMute");
    run.form->BtnOkClick();
    EXPECT_EQ(run.loop.ErrorsShown().size(), 1u) << "OK still stores";
    EXPECT_EQ(run.registry.IntegerAt(kOverrides, "BgFullScreen"), 0u);
}

TEST(ConfigAssembly, AnOkThatFailsIsReportedAndStoresNothingAfterTheFailingValue) {
    ConfigRun run(Aqua());
    run.registry.AddKey("\\Software\\Microsoft\\Windows\\CurrentVersion\\Screen Savers");
    run.form->FormShow();
    // An empty list here means the error checked below can come only from OK.
    ASSERT_EQ(run.loop.ErrorsShown(), Names{});
    run.registry.FailWrites(true);
    run.form->BtnOkClick();
    // The first failing write ends the handler, so there is no second message, no notification,
    // and the overrides key is never created.
    EXPECT_EQ(run.loop.ErrorsShown(), Names{"Failed to set data for 'Password Delay'"});
    EXPECT_EQ(run.system.Notifications, 0);
    EXPECT_FALSE(run.registry.HasKey(kOverrides));

    run.registry.FailWrites(false);
    run.form->BtnOkClick();
    EXPECT_EQ(run.loop.ErrorsShown().size(), 1u) << "the next handler runs as usual";
    EXPECT_TRUE(run.registry.HasKey(kOverrides));
    // Neither the destroy handler nor destroying the form may add an error after the earlier
    // failure.
    run.form->FormDestroy();
    run.form.reset();
    EXPECT_EQ(run.loop.ErrorsShown().size(), 1u);
}

}  // namespace
}  // namespace saver
