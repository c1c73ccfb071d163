/*
 * Converts between text and 32-bit integers. StrToInt picks hexadecimal or decimal from the first
 * characters after the spaces, and both parsers hand their digits to ParseDigits, which also
 * checks the range. Failure travels up as nullopt and becomes an exception only in StrToInt, where
 * the whole original text is at hand for the message.
 */
#include "forms/platform_integer.h"

#include "forms/exception.h"

#include <optional>

namespace forms {
namespace {

std::optional<int> DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    // Starting at base makes every character that matches no range fail the test below. A letter
    // in decimal text fails it too: 'a' gives 10, which is not below 10.
    int value = base;
    if (u >= u'0' && u <= u'9') value = u - u'0';
    if (u >= u'a' && u <= u'f') value = u - u'a' + 10;
    if (u >= u'A' && u <= u'F') value = u - u'A' + 10;
    if (value >= base) return std::nullopt;
    return value;
}

// Accumulates at least one digit up to the end of the text; nullopt when a
// non-digit follows or the magnitude exceeds limit.
std::optional<std::uint64_t> ParseDigits(QStringView digits, int base, std::uint64_t limit)
{
    if (digits.isEmpty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    for (QChar c : digits) {
        const auto digit = DigitValue(c, base);
        if (!digit) return std::nullopt;
        // Before this step magnitude is at most limit, which callers keep within 32 bits, so the
        // 64-bit product cannot wrap before the check.
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(*digit);
        if (magnitude > limit) return std::nullopt;
    }
    return magnitude;
}

std::optional<std::int32_t> ParseHexadecimal(QStringView text)
{
    for (QStringView prefix : {u"0x", u"0X", u"$", u"x", u"X"}) {
        if (!text.startsWith(prefix)) continue;
        const auto bits = ParseDigits(text.mid(prefix.size()), 16, 0xFFFFFFFFu);
        if (!bits) return std::nullopt;
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(*bits));
    }
    return std::nullopt;
}

std::optional<std::int32_t> ParseDecimal(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+')) text = text.mid(1);
    // The negative side reaches one further, so "-2147483648" is accepted. Negation wraps in
    // unsigned arithmetic: for "-1" the low 32 bits are FFFFFFFF, which read as signed give -1.
    const std::uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
    const auto magnitude = ParseDigits(text, 10, limit);
    if (!magnitude) return std::nullopt;
    const auto bits = static_cast<std::uint32_t>(negative ? 0u - *magnitude : *magnitude);
    return static_cast<std::int32_t>(bits);
}

}  // namespace

std::int32_t StrToInt(const QString& text)
{
    QStringView rest(text);
    while (rest.startsWith(u' ')) rest = rest.mid(1);
    // A sign before a prefix leads to ParseDecimal, which rejects "-$1" at the '$'.
    const bool looksHexadecimal = rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X') ||
                                  rest.startsWith(u"0x") || rest.startsWith(u"0X");
    const auto value = looksHexadecimal ? ParseHexadecimal(rest) : ParseDecimal(rest);
    if (!value) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return *value;
}

QString IntToStr(std::int32_t value) { return QString::number(value); }

}  // namespace forms
