#pragma once
// Texts at the edge of the Windows port. Paths inside are UTF-8; a text that comes
// from a package was written in the authoring machine's code page, so what is not
// UTF-8 is taken in the system's code page.
#include <windows.h>

#include <string>

#include "base/unicode.h"

namespace saver {

WideString WideText(const std::string& text);
// The full path of the running module, as UTF-8, however long.
std::string ModuleFileName();

}  // namespace saver
