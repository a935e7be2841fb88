#pragma once
// A whole saver run on the headless platform, put together once for the tools, tests,
// fuzz targets and benchmarks: the virtual loop, the recording media players, an
// in-memory registry, the runtime's files, a bitmap screen and the saver form.
//
// Set the registry up and tell the players what fails first, then Show; move time
// with loop.AdvanceTo; Close ends the run as the framework ends it. Everything the
// run recorded (errors, media calls, the screen) stays readable after Close; what
// the run holds while it goes on, through View.
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/saver_assembly.h"
#include "ports/headless/bitmap_screen.h"
#include "ports/headless/headless_loop.h"
#include "ports/headless/headless_media_player.h"
#include "runtime/memory_registry.h"
#include "runtime/std_files.h"

namespace saver {

// What tests and benchmarks see of a run in progress, read only: the form's parts
// and what they share, as they are at the moment. Each of them is there from the show
// until the run ends (Running); asked for outside that time it raises.
class SaverRunView {
public:
    explicit SaverRunView(const TSaverForm* form) : form_(form) {}

    // Shown, with its parts made, and not yet destroyed.
    bool Running() const { return form_ && form_->Media(); }

    const TBgEffect& BgTransition() const { return Part(form_ ? form_->BgTransition() : nullptr); }
    const LogoTable& Logos() const { return Part(form_ ? form_->Logos() : nullptr); }
    const SlideShow& Slides() const { return Part(form_ ? form_->Slides() : nullptr); }
    const FrameLoop& Frames() const { return Part(form_ ? form_->Frames() : nullptr); }
    const MediaShow& Media() const { return Part(form_ ? form_->Media() : nullptr); }
    const TPanel& VideoPanel() const { return Part(form_ ? form_->VideoPanel.get() : nullptr); }

private:
    template <typename T>
    static const T& Part(const T* part) {
        if (!part) throw std::logic_error("no saver run in progress");
        return *part;
    }

    const TSaverForm* form_;
};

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
    // The form's FormShow at the loop's present time. Errors go where every port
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

    // The run as it is now.
    SaverRunView View() const { return SaverRunView(form); }
    // A frame of the frame loop now, besides those of its own timer: for a look at the
    // screen after a frame at a chosen moment, or the time one frame takes.
    void Frame();
    // A resting frame loop takes up its rhythm again, as at a transition's start.
    void WakeFrameLoop();

    StdFileSystem files;
    FileSystem* fileSystem = &files;  // what the form is given; a test may put another in
    MemoryRegistry registry;
    HeadlessLoop loop;
    HeadlessMediaPlayers media{loop};
    std::unique_ptr<BitmapScreen> screen;
    std::unique_ptr<SaverAssembly> assembly;  // the run as the ports drive it
    TSaverForm* form = nullptr;               // its form while the run is open
};

}  // namespace saver
