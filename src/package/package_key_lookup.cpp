// The lookups over the whole key table that the tools use; apart from the names, so
// that the engine's image holds only the rows it reads.
#include <cctype>
#include <cstring>

#include "package/package_keys.h"

namespace saver::keys {

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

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

}  // namespace saver::keys
