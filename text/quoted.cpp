/*
 * Copies text byte by byte, turning unprintable bytes into \xHH; Quoted and Escaped share
 * AppendEscaped and differ only in the surrounding quotes.
 */
#include "text/quoted.h"

namespace pelik {
namespace {

bool IsPrintable(unsigned char byte) { return byte >= 0x20 && byte < 0x7f; }

void AppendEscaped(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : text) {
        // Where char is signed, a byte above 0x7f would be negative without the cast, and its
        // shifted value would index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (IsPrintable(byte)) {
            out.push_back(c);
            continue;
        }
        // A newline, 0x0a, becomes \x0a: high digit 0, then low digit a.
        out += "\\x";
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0xf]);
    }
}

}  // namespace

std::string Escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text);
    return out;
}

// Appending rather than "'" + text + "'", which trips a false -Wrestrict in
// GCC 12's optimised builds.
std::string Quoted(std::string_view text)
{
    std::string out(1, '\'');
    AppendEscaped(out, text);
    out.push_back('\'');
    return out;
}

}  // namespace pelik
