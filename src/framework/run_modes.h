#pragma once
// The screen-saver switches: the command line read into a run mode, the role by
// which each mode picks its form, and the exact test that lets a run create the
// saver form.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace saver {

// The roles a form declares through its Purpose, numbered from 0.
enum TScrMode : int {
    smSaver,
    smSFull,
    smSPreview,
    smSPConfig,
    smSPMain,
    smConfig,
    smCRegular,
    smCActive,
    smAbout,
    smSettings,
    smPasswordChange,
    smPasswordVerify,
    smNone,
};

enum class RunMode {
    None,            // unknown letter, or a preview without a window: the run ends
    Saver,           // full screen
    Preview,         // a child of Window
    Config,          // modal over the foreground window, or over none
    PasswordChange,  // the system's dialog over Window, or the foreground window
};

struct RunRequest {
    RunMode Mode = RunMode::None;
    uint32_t Window = 0;            // the window named on the command line
    bool ForegroundParent = false;  // the parent is the foreground window instead
};

// Answers whether a number names an existing window.
using WindowTest = std::function<bool(uint32_t)>;

// Reads the full command line (program name first) the way the framework does.
RunRequest ParseRunMode(const std::string& commandLine, const WindowTest& isWindow);

// Argument index of the full command line (0 is the program): split at blanks,
// double quotes group and are dropped; "" when there are fewer arguments.
std::string CommandLineArgument(const std::string& commandLine, int index);

// Only this spelling creates the saver form: lower-case, "/", nothing appended.
inline bool IsSaverSwitch(const std::string& firstArgument) { return firstArgument == "/s"; }

// The roles that serve a mode, in the order they are looked up.
const std::vector<TScrMode>& RolesFor(RunMode mode);

// Picks the form that shows a mode: for each role the last form created with it
// wins; the first role in RolesFor that has a form decides. purposes lists the
// forms' roles in creation order; the result is an index into it, or -1.
int ChooseForm(RunMode mode, const std::vector<TScrMode>& purposes);

}  // namespace saver
