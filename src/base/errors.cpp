#include "base/errors.h"

namespace saver {

std::string FormatMessage(const char* pattern, const std::string& arg) {
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += arg;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace saver
