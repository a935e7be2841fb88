#pragma once
// The program's entry: the single-instance guard, the forms created in their order,
// and the exact "/s" test that decides whether this run has a saver form at all.
#include <string>

#include "platform/named_mutex.h"
#include "platform/program_application.h"

namespace saver {

constexpr const char* kSaverMutexName = "Mivane";

// Always 0. firstArgument is the first command-line argument.
int ProgramMain(ProgramApplication& application, NamedMutex& mutex, const std::string& firstArgument);

}  // namespace saver
