#pragma once
// The saver form as a port drives it in the run mode smSaver. The port makes the
// form's window borderless and full screen, black, tells the system that a saver
// runs, hides the pointer and closes it on input; the form only draws. The form a
// port drives is the composition's (host/saver_assembly.h): its handlers show their
// own errors in the loop's error box and raise nothing into the port.
#include "platform/screen.h"

namespace saver {

class SaverFormHost {
public:
    virtual ~SaverFormHost() = default;
    // The window is visible; screen is its client area. After an error the window
    // stays as far as the show got.
    virtual void FormShow(Screen& screen) = 0;
    // At the end of the run, after the window has been hidden; screen is still valid.
    virtual void FormDestroy() = 0;
};

}  // namespace saver
