#pragma once
#include <string>

namespace saver {

// Leading blanks, an optional sign, then decimal digits or hexadecimal digits after
// "$", "x", "X", "0x" or "0X"; nothing after the digits; the value fits 32 bits signed.
bool TryStrToInt(const std::string& text, int& value);
// As TryStrToInt, raising EConvertError "'%s' is not a valid integer value".
int StrToInt(const std::string& text);

}  // namespace saver
