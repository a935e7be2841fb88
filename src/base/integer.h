#pragma once
#include <cstdint>
#include <string>

namespace saver {

// Leading blanks, an optional sign, then decimal digits or hexadecimal digits after
// "$", "x", "X", "0x" or "0X"; nothing after the digits; the value fits 32 bits signed.
bool TryStrToInt(const std::string& text, int& value);

// A wider result kept to its low 32 bits, as 32-bit arithmetic wraps it: sums and
// products of package integers wrap instead of overflowing.
constexpr int32_t Wrap32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
// As TryStrToInt, raising EConvertError "'%s' is not a valid integer value".
int StrToInt(const std::string& text);

}  // namespace saver
