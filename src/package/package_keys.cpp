#include "package/package_keys.h"

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <stdexcept>

namespace saver::keys {

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

size_t Placeholders(const char* pattern) {
    size_t count = 0;
    for (const char* p = pattern; (p = std::strchr(p, '<')); ++p) ++count;
    return count;
}

std::string Filled(const char* pattern, std::initializer_list<int> numbers) {
    std::vector<std::string> texts;
    for (int n : numbers) texts.push_back(std::to_string(n));
    return FillPattern(pattern, texts);
}

const char* LengthOf(const Key& key) {
    if (!key.lengthPattern) throw std::logic_error(std::string("key ") + key.pattern + " has no length key");
    return key.lengthPattern;
}

}  // namespace

std::string Key::Name() const { return Filled(pattern, {}); }
std::string Key::Name(int n) const { return Filled(pattern, {n}); }
std::string Key::Name(int i, int n) const { return Filled(pattern, {i, n}); }
std::string Key::LengthName() const { return Filled(LengthOf(*this), {}); }
std::string Key::LengthName(int n) const { return Filled(LengthOf(*this), {n}); }
std::string Key::LengthName(int i, int n) const { return Filled(LengthOf(*this), {i, n}); }

size_t Key::NumberCount() const { return Placeholders(pattern); }

std::string Key::Field() const { return std::string(pattern, std::strcspn(pattern, "<")); }

std::vector<const Key*> SettingsOf(Group group) {
    std::vector<const Key*> rows;
    for (const Key* key : kAll)
        if (key->group == group && !key->InIndex()) rows.push_back(key);
    return rows;
}

const Key* FindBlob(const std::string& key, std::vector<std::string>& numbers, bool length) {
    for (const Key* row : kAll) {
        if (row->IsBlob() && MatchPattern(length ? row->lengthPattern : row->pattern, key, numbers)) return row;
    }
    return nullptr;
}

bool MatchPattern(const char* pattern, const std::string& key, std::vector<std::string>& numbers) {
    numbers.clear();
    size_t at = 0;
    for (const char* p = pattern; *p;) {
        if (*p == '<') {
            const size_t start = at;
            while (at < key.size() && IsDigit(key[at])) ++at;
            if (at == start) return false;
            numbers.push_back(key.substr(start, at - start));
            p = std::strchr(p, '>') + 1;
        } else {
            if (at == key.size() || Lower(key[at]) != Lower(*p)) return false;
            ++at;
            ++p;
        }
    }
    return at == key.size();
}

std::string FillPattern(const char* pattern, const std::vector<std::string>& numbers) {
    if (Placeholders(pattern) != numbers.size())
        throw std::logic_error(std::string("key ") + pattern + " takes " + std::to_string(Placeholders(pattern)) +
                               " numbers, not " + std::to_string(numbers.size()));
    std::string name;
    auto number = numbers.begin();
    for (const char* p = pattern; *p;) {
        if (*p == '<') {
            name += *number++;
            p = std::strchr(p, '>') + 1;
        } else {
            name += *p++;
        }
    }
    return name;
}

}  // namespace saver::keys
