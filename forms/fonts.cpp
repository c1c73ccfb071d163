/*
 * Turns a layout font into a QFont, swapping a family listed in the substitute table and passing
 * others through unchanged.
 */
#include "forms/fonts.h"

#include <cstdlib>
#include <map>

namespace forms {
namespace {

QString AvailableFamily(const QString& family)
{
    static const std::map<QString, QString> substitutes = {
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")},
    };
    const auto found = substitutes.find(family);
    return found == substitutes.end() ? family : found->second;
}

}  // namespace

QFont ToQFont(const TFont& font)
{
    QFont result(AvailableFamily(font.Name));
    // The sign is dropped, so -11 and 11 both give 11 pixels.
    result.setPixelSize(std::abs(font.Height));
    result.setBold(font.Bold);
    result.setStyleStrategy(QFont::PreferAntialias);
    return result;
}

}  // namespace forms
