#include "package/package_keys.h"

#include <cstring>
#include <stdexcept>

namespace saver::keys {

namespace {

[[noreturn]] void Misused(const char* pattern, const char* how) {
    throw std::logic_error(std::string("key ") + pattern + how);
}

// The pattern with count numbers in place of its placeholders. Every key of the
// engine is made here, so it stays small: no list on the heap on the way.
std::string Filled(const char* pattern, const std::string* numbers, size_t count) {
    if (NumberCountOf(pattern) != count) Misused(pattern, " takes another count of numbers");
    std::string name;
    for (const char* p = pattern; *p; ++p) {
        if (*p != '<') {
            name += *p;
            continue;
        }
        name += *numbers++;
        p = std::strchr(p, '>');
    }
    return name;
}

}  // namespace

size_t NumberCountOf(const char* pattern) {
    size_t count = 0;
    for (const char* p = pattern; (p = std::strchr(p, '<')); ++p) ++count;
    return count;
}

std::string NameOf(const char* pattern) { return Filled(pattern, nullptr, 0); }

std::string NameOf(const char* pattern, int n) {
    const std::string number = std::to_string(n);
    return Filled(pattern, &number, 1);
}

std::string NameOf(const char* pattern, int i, int n) {
    const std::string numbers[] = {std::to_string(i), std::to_string(n)};
    return Filled(pattern, numbers, 2);
}

const char* NoLengthKey(const char* pattern) { Misused(pattern, " has no length key"); }

std::string Key::Field() const { return std::string(pattern, std::strcspn(pattern, "<")); }

std::string FillPattern(const char* pattern, const std::vector<std::string>& numbers) {
    return Filled(pattern, numbers.data(), numbers.size());
}

}  // namespace saver::keys
