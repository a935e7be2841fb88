#pragma once
// UTF-8 and UTF-16 for the platform edge: paths are UTF-8 inside, and a Windows port
// converts them once when it calls the system.
#include <string>
#include <utility>

namespace saver {

// A malformed sequence becomes U+FFFD, so a conversion never fails.
std::u16string Utf16Of(const std::string& utf8);
std::string Utf8Of(const std::u16string& utf16);
std::string Utf8Of(const char16_t* utf16, size_t length);
bool IsUtf8(const std::string& text);

#ifdef _WIN32
// A wide string as the Windows calls take it (wchar_t is 16 bits there). Not
// std::wstring: the runtime's instance of it alone would add some 20 KB to the image.
class WideString {
public:
    explicit WideString(std::u16string units) : units_(std::move(units)) {}
    const wchar_t* c_str() const { return reinterpret_cast<const wchar_t*>(units_.c_str()); }
    bool empty() const { return units_.empty(); }

private:
    std::u16string units_;
};
inline WideString WideOf(const std::string& utf8) { return WideString(Utf16Of(utf8)); }
std::string Utf8OfWide(const wchar_t* wide);
#endif

}  // namespace saver
