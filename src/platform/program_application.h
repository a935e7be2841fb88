#pragma once
// What the program's entry needs of a port's application object.
#include <exception>

namespace saver {

enum class FormClass { TConfigForm, TPreviewForm, TSaverForm };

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

}  // namespace saver
