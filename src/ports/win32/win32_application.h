#pragma once
// The application object of the Windows engine and the screen-saver framework on
// it: it owns the forms in their creation order, reads the switch once the loop
// runs, shows the form whose role fits in the mode's way (full screen, inside the
// preview window, modal) and ends the run when that form is done.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ports/win32/win32_files.h"
#include "ports/win32/mci_player.h"
#include "ports/win32/win32_loop.h"
#include "ports/win32/win32_registry.h"
#include "framework/program_entry.h"
#include "framework/run_modes.h"

namespace saver {

class FormShell;

class Win32Application : public ProgramApplication {
public:
    Win32Application();
    ~Win32Application() override;

    void Initialize() override;
    void CreateForm(FormClass form) override;
    // Dispatches the command line's mode, runs the loop while the form is up, then
    // destroys the forms, last created first.
    void Run() override;
    // The loop's error box.
    void ShowException(const std::exception& error) override;

    const std::string& Title() const { return title_; }
    EventLoop& Loop() { return loop_; }

private:
    void DestroyForms();

    std::string modulePath_;
    std::string title_;  // the saver's name: the caption of the error box
    Win32Loop loop_;
    Win32Registry registry_;
    Win32FileSystem files_;
    MciPlayerFactory media_;
    std::vector<std::unique_ptr<FormShell>> forms_;
};

}  // namespace saver
