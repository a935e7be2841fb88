#include "framework/program_entry.h"

#include "framework/run_modes.h"

namespace saver {

int ProgramMain(ProgramApplication& application, NamedMutex& mutex, const std::string& firstArgument) {
    const bool saverRuns = mutex.Exists(kSaverMutexName);
    try {
        application.Initialize();
        application.CreateForm(FormClass::TConfigForm);
        application.CreateForm(FormClass::TPreviewForm);
        if (IsSaverSwitch(firstArgument)) {
            if (saverRuns) {
                mutex.Release();
                return 0;
            }
            mutex.Create(kSaverMutexName);
            application.CreateForm(FormClass::TSaverForm);
        }
        application.Run();
    } catch (const std::exception& error) {
        application.ShowException(error);
    }
    mutex.Release();
    return 0;
}

}  // namespace saver
