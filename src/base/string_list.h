#pragma once
// A list of text lines with key=value lookup.
#include <cstddef>
#include <string>
#include <vector>

namespace saver {

class TStringList {
public:
    void Clear() { lines_.clear(); }
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    // Appends the lines of text: a line ends at CR, LF or CR LF; the text ends at its
    // first zero byte or at size. A final line end yields no empty line after it.
    void AddText(const char* text, size_t size);
    void AddText(const std::string& text) { AddText(text.data(), text.size()); }

    size_t Count() const { return lines_.size(); }
    const std::string& operator[](size_t i) const { return lines_[i]; }
    const std::vector<std::string>& Lines() const { return lines_; }
    // The lines joined, each followed by CR LF.
    std::string Text() const;

private:
    std::vector<std::string> lines_;
};

// The value of the first line whose key (the text before its first "=") equals key
// without regard to ANSI letter case; the empty text when no line matches.
std::string Value(const TStringList& list, const std::string& key);
// Value parsed by the integer rule; raises EConvertError otherwise.
int IntegerOf(const TStringList& list, const std::string& key);

}  // namespace saver
