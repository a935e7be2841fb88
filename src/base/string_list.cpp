#include "base/string_list.h"

#include "base/integer.h"

namespace saver {

namespace {

// Upper case of the ANSI (Windows-1252) letters, as the system compares keys.
unsigned char AnsiUpper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<unsigned char>(c - 16);
    if (c == 0xFF) return 0x9F;
    return c;
}

bool KeyMatches(const std::string& line, size_t eq, const std::string& key) {
    if (eq != key.size()) return false;
    for (size_t i = 0; i < eq; ++i) {
        if (AnsiUpper(static_cast<unsigned char>(line[i])) != AnsiUpper(static_cast<unsigned char>(key[i])))
            return false;
    }
    return true;
}

}  // namespace

void TStringList::AddText(const char* text, size_t size) {
    size_t start = 0;
    size_t i = 0;
    while (i < size && text[i] != '\0') {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines_.emplace_back(text + start, i - start);
            ++i;
            if (c == '\r' && i < size && text[i] == '\n') ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (i > start) lines_.emplace_back(text + start, i - start);
}

std::string TStringList::Text() const {
    std::string out;
    for (const auto& line : lines_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string Value(const TStringList& list, const std::string& key) {
    // A line's first "=" is where the key would end: a key without "=" of its own
    // matches only a line with "=" at exactly that place, so the search looks there
    // first instead of for the "=" of every line (a show's start makes thousands of
    // lookups in a settings block of thousands of lines).
    const size_t k = key.size();
    if (key.find('=') != std::string::npos) return std::string();
    for (const auto& line : list.Lines()) {
        if (line.size() > k && line[k] == '=' && KeyMatches(line, k, key)) return line.substr(k + 1);
    }
    return std::string();
}

int IntegerOf(const TStringList& list, const std::string& key) { return StrToInt(Value(list, key)); }

}  // namespace saver
