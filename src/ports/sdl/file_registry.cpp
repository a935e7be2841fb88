#include "ports/sdl/file_registry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "base/errors.h"

namespace saver {

namespace fs = std::filesystem;

namespace {
// Strings are quoted; a quote or backslash inside is escaped with a backslash, and
// line ends are written as \n and \r, so that every value stays on its line.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    }
    return out + "\"";
}

bool Unquoted(const std::string& text, std::string& out) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    out.clear();
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != '\\' || i + 2 >= text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return true;
}
}  // namespace

FileRegistry::FileRegistry(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_);
    std::string line;
    std::string key;
    bool inKey = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            key = line.substr(1, line.size() - 2);
            inKey = true;
            AddKey(key);
            continue;
        }
        const size_t eq = line.find('=');
        if (!inKey || eq == std::string::npos || eq == 0) continue;
        const std::string name = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        std::string text;
        if (value.rfind("dword:", 0) == 0 && value.size() == 14) {
            char* end = nullptr;
            const unsigned long number = std::strtoul(value.c_str() + 6, &end, 16);
            if (*end == '\0') SetInteger(key, name, static_cast<uint32_t>(number));
        } else if (Unquoted(value, text)) {
            SetString(key, name, text);
        }
    }
}

std::string FileRegistry::DefaultPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config && *config == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home && *home ? home : ".") + "/.config";
    }
    return folder + "/saver-play/registry";
}

bool FileRegistry::Save() const {
    std::ostringstream out;
    for (const std::string& key : KeyPaths()) {
        const std::vector<std::string> names = ValueNames(key);
        if (key.empty() && names.empty()) continue;
        out << '[' << key << "]\n";
        for (const std::string& name : names) {
            if (const auto number = IntegerAt(key, name)) {
                char hex[9];
                std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(*number));
                out << name << "=dword:" << hex << '\n';
            } else if (const auto text = StringAt(key, name)) {
                out << name << '=' << Quoted(*text) << '\n';
            }
        }
    }
    std::error_code ec;
    const fs::path target(path_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string temp = path_ + ".new";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << out.str();
        if (!file.flush()) return false;
    }
    fs::rename(temp, target, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

void FileRegistry::SaveOrRaise(const std::string& name) const {
    if (!Save()) throw ERegistryException(FormatMessage(msg::RegSetDataFailed, name));
}

bool FileRegistry::OpenKey(const std::string& path, bool create) {
    const bool existed = create && KeyExists(path);
    const bool open = MemoryRegistry::OpenKey(path, create);
    // A key made now is kept: its existence alone means the user has chosen.
    if (open && create && !existed) Save();
    return open;
}

void FileRegistry::WriteInteger(const std::string& name, int value) {
    MemoryRegistry::WriteInteger(name, value);
    SaveOrRaise(name);
}

void FileRegistry::WriteString(const std::string& name, const std::string& value) {
    MemoryRegistry::WriteString(name, value);
    SaveOrRaise(name);
}

}  // namespace saver
