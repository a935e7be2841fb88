#pragma once
// The saver form as the framework drives it, and what the platform gives it.
#include <memory>
#include <string>

#include "platform/event_loop.h"
#include "platform/files.h"
#include "platform/media_player.h"
#include "platform/registry.h"
#include "platform/screen.h"
#include "framework/scr_form.h"

namespace saver {

struct SaverServices {
    Registry& registry;  // root: the current user's part
    FileSystem& files;
    std::string executablePath;  // the running saver file
    EventLoop& loop;
    MediaPlayerFactory* media = nullptr;  // none: the saver plays no sound or video
};

// Role smSaver. The framework makes the form's window borderless and full screen,
// black, tells the system that a saver runs, hides the pointer and closes it on
// input; the form only draws.
class SaverFormHost : public TScrForm {
public:
    SaverFormHost() { Purpose = smSaver; }
    // The window is visible; screen is its client area. An error raised here goes to
    // the standard error box and the window stays as far as it got.
    virtual void FormShow(Screen& screen) = 0;
    // At the end of the run, after the window has been hidden; screen is still valid.
    virtual void FormDestroy() = 0;
};

// The saver form of this engine (TSaverForm), made by the entry point when the run
// creates it; it keeps a copy of services.
std::unique_ptr<SaverFormHost> CreateSaverForm(SaverServices& services);

}  // namespace saver
