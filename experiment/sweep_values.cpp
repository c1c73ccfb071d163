/*
 * Turns an option's text into a list of 32-bit integers. ParseSweepValues cuts the text at commas
 * and gives each piece to AppendItem, which passes pieces with a colon on to AppendRange. Both
 * append to the same vector, so the limit holds for the whole list and not for each piece. An
 * empty string returned means success; the first error ends the parse and drops the values
 * gathered so far.
 */
#include "experiment/sweep_values.h"

#include "text/quoted.h"
#include "text/strict_decimal.h"

#include <optional>

namespace pelik::experiment {
namespace {

// FIRST:STEP:LAST, LAST included when the steps land on it. The step must
// head towards LAST, so that the range is never endless.
std::string AppendRange(std::string_view item, std::vector<std::int32_t>& values)
{
    const auto firstColon = item.find(':');
    const auto lastColon = item.rfind(':');
    if (firstColon == lastColon) return "a range needs FIRST:STEP:LAST, got " + Quoted(item);
    const auto first = ParseInt32(item.substr(0, firstColon));
    const auto step = ParseInt32(item.substr(firstColon + 1, lastColon - firstColon - 1));
    const auto last = ParseInt32(item.substr(lastColon + 1));
    if (!first || !step || !last) return "a range needs three 32-bit integers, got " + Quoted(item);
    if (*step == 0 || (*last > *first && *step < 0) || (*last<*first&& * step> 0)) {
        return "the step of " + Quoted(item) + " must lead from FIRST towards LAST";
    }
    // Widened first, because LAST - FIRST can exceed 32 bits. The division drops a remainder:
    // 5:5:22 gives 17 / 5 + 1 = 4 values, ending at 20. Going down, 10:-5:0 gives -10 / -5 + 1 =
    // 3.
    const std::int64_t count = (std::int64_t{*last} - *first) / *step + 1;
    // Checked before the first push, so a refused range adds nothing.
    if (std::int64_t(values.size()) + count > MaxSweepValues) {
        return Quoted(item) + " has " + std::to_string(count) + " values; a sweep takes at most " +
               std::to_string(MaxSweepValues);
    }
    for (std::int64_t k = 0; k < count; ++k) values.push_back(static_cast<std::int32_t>(*first + k * *step));
    return {};
}

std::string AppendItem(std::string_view item, std::vector<std::int32_t>& values)
{
    if (item.find(':') != std::string_view::npos) return AppendRange(item, values);
    const auto value = ParseInt32(item);
    if (!value) return "expected a 32-bit integer, got " + Quoted(item);
    if (std::int64_t(values.size()) >= MaxSweepValues) {
        return "a sweep takes at most " + std::to_string(MaxSweepValues) + " values";
    }
    values.push_back(*value);
    return {};
}

}  // namespace

SweepValues ParseSweepValues(std::string_view text)
{
    SweepValues parsed;
    while (true) {
        // Without a comma, substr takes all that is left. After a trailing comma one empty item
        // remains and still goes through AppendItem.
        const auto comma = text.find(',');
        std::string error = AppendItem(text.substr(0, comma), parsed.values);
        if (!error.empty()) return {{}, std::move(error)};
        if (comma == std::string_view::npos) return parsed;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace pelik::experiment
