#pragma once
// The program's entry: the single-instance guard, the forms created in their order,
// and the exact "/s" test that decides whether this run has a saver form at all.
#include <exception>
#include <string>

#include "platform/named_mutex.h"

namespace saver {

constexpr const char* kSaverMutexName = "Mivane";

enum class FormClass { TConfigForm, TPreviewForm, TSaverForm };

// What the entry needs of the application object.
class ProgramApplication {
public:
    virtual ~ProgramApplication() = default;
    virtual void Initialize() = 0;
    // Creates a form owned by the application; the form declares its own role.
    virtual void CreateForm(FormClass form) = 0;
    // Runs the message loop; the framework shows the form that fits the switch and
    // asks for the end.
    virtual void Run() = 0;
    // The standard error box.
    virtual void ShowException(const std::exception& error) = 0;
};

// Always 0. firstArgument is the first command-line argument.
int ProgramMain(ProgramApplication& application, NamedMutex& mutex, const std::string& firstArgument);

}  // namespace saver
