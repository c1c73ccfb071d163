#pragma once

#include <QString>

#include <cstdint>

namespace forms {

// Converts text to a 32-bit integer. Leading spaces (only the space
// character) are skipped; then either an optional '+' or '-' and decimal
// digits within the signed 32-bit range, or, unsigned, hexadecimal digits
// after "$", "x", "X", "0x" or "0X" using all 32 bits (FFFFFFFF is -1).
// Nothing may follow the digits. Anything else raises EConvertError with the
// message "'<text>' is not a valid integer value".
std::int32_t StrToInt(const QString& text);

// Plain signed decimal, no grouping.
QString IntToStr(std::int32_t value);

}  // namespace forms
