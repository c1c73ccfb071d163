// Feeds arbitrary text to StrToInt and checks each answer against a reading
// of the same text done here by other means: the decimal branch through
// std::from_chars, the hexadecimal branch through a plain digit loop. Any
// disagreement, any other exception and any sanitizer report is a finding.

#include "forms/exception.h"
#include "forms/platform_integer.h"

#include <QString>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what, const QString& text)
{
    std::fprintf(stderr, "%s: '%s'\n", what, text.toUtf8().constData());
    std::abort();
}

// The text as single bytes, or nothing when a character lies outside ASCII:
// no such character can be a space, sign, prefix or digit.
std::optional<std::string> AsciiBytes(const QString& text)
{
    std::string bytes;
    for (QChar c : text) {
        if (c.unicode() > 0x7F) return std::nullopt;
        bytes.push_back(static_cast<char>(c.unicode()));
    }
    return bytes;
}

std::optional<std::int32_t> ExpectedHexadecimal(std::string_view digits)
{
    if (digits.empty()) return std::nullopt;
    std::uint32_t value = 0;
    int significant = 0;
    for (char c : digits) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        // Leading zeros are free; eight significant digits fill 32 bits.
        if (significant > 0 || digit != 0) ++significant;
        if (significant > 8) return std::nullopt;
        value = value * 16 + digit;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ExpectedDecimal(std::string_view text)
{
    // from_chars takes '-' but not '+', and would take "+-1" once the '+'
    // is gone, so a '+' must be followed by a digit.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int32_t> ExpectedValue(const QString& text)
{
    const std::optional<std::string> bytes = AsciiBytes(text);
    if (!bytes) return std::nullopt;
    std::string_view rest(*bytes);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (rest.starts_with(prefix)) return ExpectedHexadecimal(rest.substr(prefix.size()));
    }
    return ExpectedDecimal(rest);
}

void CheckConversion(const QString& text)
{
    const std::optional<std::int32_t> expected = ExpectedValue(text);
    std::optional<std::int32_t> actual;
    try {
        actual = forms::StrToInt(text);
    } catch (const forms::EConvertError& error) {
        const QString message = QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value");
        if (error.Message() != message) Fail("message does not hold the text", text);
    } catch (...) {
        Fail("an exception other than EConvertError", text);
    }
    if (expected && !actual) Fail("rejected a valid integer", text);
    if (!expected && actual) Fail("accepted text that is not an integer", text);
    if (expected && *expected != *actual) Fail("converted to the wrong value", text);
}

void CheckRoundTrip(std::int32_t value)
{
    char expected[16] = {};
    std::to_chars(expected, expected + sizeof expected, value);
    const QString text = forms::IntToStr(value);
    if (text != QLatin1String(expected)) Fail("IntToStr is not plain decimal", text);
    if (forms::StrToInt(text) != value) Fail("StrToInt does not read IntToStr back", text);
}

// The first four bytes, or a mix of the few there are, as a 32-bit value.
std::int32_t ValueFrom(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t bits = 0;
    if (size >= sizeof bits) {
        std::memcpy(&bits, data, sizeof bits);
    } else {
        for (std::size_t i = 0; i < size; ++i) bits = bits * 131u + data[i] + 1u;
    }
    return static_cast<std::int32_t>(bits);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* chars = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    CheckConversion(QString::fromUtf8(chars, length));
    CheckConversion(QString::fromLatin1(chars, length));
    // Byte pairs as UTF-16 code units reach what the decoders never give:
    // lone surrogates, NUL and every code unit in between.
    QString codeUnits(length / 2, Qt::Uninitialized);
    std::memcpy(codeUnits.data(), data, static_cast<std::size_t>(codeUnits.size()) * sizeof(QChar));
    CheckConversion(codeUnits);
    CheckRoundTrip(ValueFrom(data, size));
    return 0;
}
