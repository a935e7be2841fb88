#include "xscreensaver.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace saver {

namespace {

bool Continues(const std::string& line) { return !line.empty() && line.back() == '\\'; }

std::string WithoutContinuation(std::string line) {
    if (Continues(line)) line.pop_back();
    return line;
}

// The settings text cut around its programs list: the line "programs:" and the lines
// that its backslashes join to it.
struct ProgramsList {
    std::vector<std::string> before;
    bool found = false;
    std::string header;                // the "programs:" line
    std::vector<std::string> entries;  // each without its joining backslash
    std::vector<std::string> after;

    explicit ProgramsList(const std::string& settings) {
        std::vector<std::string> lines;
        std::istringstream in(settings);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        size_t start = 0;
        while (start < lines.size() && lines[start].rfind("programs:", 0) != 0) ++start;
        before.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(start));
        if (start == lines.size()) return;
        found = true;
        header = lines[start];
        size_t end = start;
        while (end < lines.size() && Continues(lines[end])) ++end;
        for (size_t i = start + 1; i <= end && i < lines.size(); ++i) entries.push_back(WithoutContinuation(lines[i]));
        for (size_t i = end + 1; i < lines.size(); ++i) after.push_back(lines[i]);
    }

    // Removes the entries of that name, enabled ("\"Name\"") or not ("- \"Name\"").
    bool Remove(const std::string& title) {
        const std::string quoted = "\"" + title + "\"";
        bool removed = false;
        std::vector<std::string> kept;
        for (const std::string& entry : entries) {
            const size_t first = entry.find_first_not_of(" \t-");
            if (first != std::string::npos && entry.compare(first, quoted.size(), quoted) == 0) removed = true;
            else kept.push_back(entry);
        }
        entries = std::move(kept);
        return removed;
    }

    // The list's last line ends it: a backslash on the header and every entry before.
    std::string Text() const {
        std::string out;
        for (const std::string& line : before) out += line + "\n";
        if (found) {
            std::string head = WithoutContinuation(header);
            if (entries.empty()) {
                while (!head.empty() && (head.back() == ' ' || head.back() == '\t')) head.pop_back();
                out += head + "\n";
            } else {
                out += (Continues(header) ? header : head + "\t\\") + "\n";
                for (size_t i = 0; i < entries.size(); ++i)
                    out += entries[i] + (i + 1 < entries.size() ? "\\" : "") + "\n";
            }
        }
        for (const std::string& line : after) out += line + "\n";
        return out;
    }
};

// What a path may hold to stand bare in a shell command line.
bool Bare(const std::string& path) {
    if (path.empty()) return false;
    for (const char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           std::string("/._+-,:@%=").find(c) != std::string::npos;
        if (!plain) return false;
    }
    return true;
}

bool HasControl(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    return false;
}

}  // namespace

std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string EscapedForSettings(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string HackCommand(const std::string& player, const std::string& saver, std::string& problem) {
    if (!Bare(player)) {
        problem =
            "XScreenSaver looks for the program before the first space of a hack's command, and the player's "
            "path " +
            player +
            " cannot stand there bare: install saver-play where its path has only letters, "
            "digits and / . _ + - , : @ % =";
        return "";
    }
    if (HasControl(saver)) {
        problem = "the saver's path holds a control character, which XScreenSaver's settings cannot hold";
        return "";
    }
    return player + " " + ShellQuoted(saver) + " --root";
}

std::string WithHack(const std::string& settings, const std::string& title, const std::string& command) {
    const std::string entry = "  \"" + title + "\"  " + EscapedForSettings(command) + " \\n";
    ProgramsList list(settings);
    if (!list.found) return list.Text() + "programs:\t\\\n" + entry + "\n";
    list.Remove(title);
    list.entries.insert(list.entries.begin(), entry);
    return list.Text();
}

std::string WithoutHack(const std::string& settings, const std::string& title, bool& found) {
    ProgramsList list(settings);
    found = list.found && list.Remove(title);
    return found ? list.Text() : settings;
}

bool ReadSettingsFile(const std::string& path, std::string& text, std::string& problem) {
    text.clear();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    if (!in || !(all << in.rdbuf()) || in.bad()) {
        problem = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    text = all.str();
    return true;
}

bool WriteSettingsFile(const std::string& path, const std::string& text, std::string& problem) {
    const std::string temp = path + ".saver-play";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush()) {
            problem = "cannot write " + temp + ": " + std::strerror(errno);
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        problem = "cannot write " + path + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace saver
