#pragma once
// A whole saver run on the headless platform, put together once for the tools, tests,
// fuzz targets and benchmarks: the virtual loop, the recording media players, an
// in-memory registry, the runtime's files, a bitmap screen and the saver form.
//
// Set the registry up and tell the players what fails first, then Show; move time
// with loop.AdvanceTo; Close ends the run as the framework ends it. Everything the
// run recorded (errors, media calls, the screen) stays readable after Close.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ports/headless/bitmap_screen.h"
#include "ports/headless/headless_loop.h"
#include "ports/headless/headless_media_player.h"
#include "runtime/memory_registry.h"
#include "runtime/std_files.h"
#include "saver/f_saver.h"

namespace saver {

class HeadlessSaverRun {
public:
    HeadlessSaverRun() = default;
    ~HeadlessSaverRun() { Close(); }
    HeadlessSaverRun(const HeadlessSaverRun&) = delete;
    HeadlessSaverRun& operator=(const HeadlessSaverRun&) = delete;

    // The user's overrides of the saver named saverName (its file name without the
    // folder and extension), as the configuration dialog would have saved them.
    void SetOverrides(const std::string& saverName, const std::vector<std::pair<std::string, int>>& values);

    // Makes the screen (colorCount as a display reports it, -1 for true colour) and
    // the form of the saver file at saverPath, not yet shown.
    void Make(const std::string& saverPath, int width, int height, int colorCount = -1);
    // The form's FormShow at the loop's present time. Errors go where the framework
    // sends them: the loop's error box or report.
    void ShowForm();
    // Make, then ShowForm.
    void Show(const std::string& saverPath, int width, int height, int colorCount = -1) {
        Make(saverPath, width, height, colorCount);
        ShowForm();
    }

    // Unless the program has ended already, the form's destroy handler; then the form
    // goes. Once only; the destructor closes a run that is still open.
    void Close();

    StdFileSystem files;
    FileSystem* fileSystem = &files;  // what the form is given; a test may put another in
    MemoryRegistry registry;
    HeadlessLoop loop;
    HeadlessMediaPlayers media{loop};
    std::unique_ptr<BitmapScreen> screen;
    std::unique_ptr<TSaverForm> form;
};

}  // namespace saver
