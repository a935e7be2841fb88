#pragma once
// --help and --version, answered alike by every installed tool.
#include <string>

namespace saver::cli {

// The tools' version, as the build gives it.
const char* Version();

// When the arguments hold --help (or -h), prints help on standard output; when they
// hold --version, prints "NAME VERSION". Returns the exit status then (0, or 1 when
// standard output cannot be written), else -1: the tool goes on with its arguments.
int AnswerHelpOrVersion(int argc, char** argv, const char* name, const std::string& help);

}  // namespace saver::cli
