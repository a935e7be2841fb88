#include "xscreensaver.h"

#include <sstream>
#include <vector>

namespace saver {

std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string WithHack(const std::string& settings, const std::string& title, const std::string& command) {
    const std::string entry = "  \"" + title + "\"  " + command + " \\n";
    const std::string quoted = "\"" + title + "\"";
    std::vector<std::string> lines;
    std::istringstream in(settings);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    auto continues = [](const std::string& line) { return !line.empty() && line.back() == '\\'; };

    // The list: the line "programs:" and the lines that its backslashes join to it.
    size_t start = 0;
    while (start < lines.size() && lines[start].rfind("programs:", 0) != 0) ++start;
    std::string out;
    if (start == lines.size()) {
        for (const std::string& line : lines) out += line + "\n";
        return out + "programs:\t\\\n" + entry + "\n";
    }
    size_t end = start;
    while (end < lines.size() && continues(lines[end])) ++end;
    std::vector<std::string> entries;  // the other programs, as they were
    for (size_t i = start + 1; i <= end && i < lines.size(); ++i) {
        const size_t first = lines[i].find_first_not_of(" \t-");
        const bool same = first != std::string::npos && lines[i].compare(first, quoted.size(), quoted) == 0;
        if (!same) entries.push_back(lines[i]);
    }
    // The list's last line ends it: no backslash there, one on every line before.
    if (!entries.empty() && continues(entries.back())) entries.back().pop_back();
    for (size_t i = 0; i < start; ++i) out += lines[i] + "\n";
    out += continues(lines[start]) ? lines[start] : lines[start] + "\t\\";
    out += "\n" + entry + (entries.empty() ? "" : "\\") + "\n";
    for (size_t i = 0; i < entries.size(); ++i) out += entries[i] + "\n";
    for (size_t i = end + 1; i < lines.size(); ++i) out += lines[i] + "\n";
    return out;
}

}  // namespace saver
