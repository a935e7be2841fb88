#include "framework/run_modes.h"

namespace saver {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void SkipBlanksAndColons(const char*& p) {
    while (IsBlank(*p) || *p == ':') ++p;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// A C-style unsigned number: "0x" hexadecimal, a leading "0" octal, else decimal;
// it stops at the first character that is not a digit of its base. Kept to its low
// 32 bits, so that a handle printed sign-extended by a 64-bit caller still names
// its window.
bool ReadCInteger(const char*& p, uint32_t& value) {
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
    }
    if (DigitValue(*p) >= base) return false;
    value = 0;
    for (; DigitValue(*p) < base; ++p)
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(DigitValue(*p));
    return true;
}

const char* SkipProgramName(const char* p) {
    if (*p == '"') {
        ++p;
        while (*p && *p != '"') ++p;
        if (*p == '"') ++p;
    } else {
        while (*p && !IsBlank(*p)) ++p;
    }
    return p;
}

}  // namespace

RunRequest ParseRunMode(const std::string& commandLine, const WindowTest& isWindow) {
    RunRequest request;
    const char* p = SkipProgramName(commandLine.c_str());
    while (IsBlank(*p)) ++p;
    if (!*p) {
        request.Mode = RunMode::Config;
        return request;
    }
    if (*p == '-') ++p;
    if (*p == '/') ++p;
    const char letter = *p;
    if (letter) ++p;
    switch (letter) {
    case 's':
    case 'S':
        request.Mode = RunMode::Saver;
        break;
    case 'p':
    case 'P':
    case 'l':
    case 'L': {
        SkipBlanksAndColons(p);
        uint32_t window = 0;
        if (ReadCInteger(p, window) && isWindow(window)) {
            request.Mode = RunMode::Preview;
            request.Window = window;
        }
        break;
    }
    case 'c':
    case 'C':
        request.Mode = RunMode::Config;
        request.ForegroundParent = true;
        break;
    case 'a':
    case 'A': {
        SkipBlanksAndColons(p);
        request.Mode = RunMode::PasswordChange;
        uint32_t window = 0;
        if (ReadCInteger(p, window) && isWindow(window)) request.Window = window;
        else request.ForegroundParent = true;
        break;
    }
    default:
        break;
    }
    return request;
}

std::string CommandLineArgument(const std::string& commandLine, int index) {
    const char* p = commandLine.c_str();
    for (int i = 0;; ++i) {
        while (*p && static_cast<unsigned char>(*p) <= ' ') ++p;
        if (!*p) return std::string();
        std::string argument;
        bool quoted = false;
        for (; *p && (quoted || static_cast<unsigned char>(*p) > ' '); ++p) {
            if (*p == '"') quoted = !quoted;
            else argument += *p;
        }
        if (i == index) return argument;
    }
}

const std::vector<TScrMode>& RolesFor(RunMode mode) {
    static const std::vector<TScrMode> saver{smSFull, smSaver};
    static const std::vector<TScrMode> preview{smSPMain, smSPreview, smSaver};
    static const std::vector<TScrMode> config{smCRegular, smConfig};
    static const std::vector<TScrMode> none;
    switch (mode) {
    case RunMode::Saver:
        return saver;
    case RunMode::Preview:
        return preview;
    case RunMode::Config:
        return config;
    default:
        return none;
    }
}

int ChooseForm(RunMode mode, const std::vector<TScrMode>& purposes) {
    for (TScrMode role : RolesFor(mode)) {
        for (int i = static_cast<int>(purposes.size()) - 1; i >= 0; --i)
            if (purposes[static_cast<size_t>(i)] == role) return i;
    }
    return -1;
}

}  // namespace saver
