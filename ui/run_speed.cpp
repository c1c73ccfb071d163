/*
 * Looks up a choice's value by its exact word, and joins a table's words into one phrase for
 * display.
 */
#include "ui/run_speed.h"

#include <algorithm>

namespace pelik {

std::optional<std::int32_t> ChoiceNamed(std::span<const SpeedChoice> choices, std::string_view word)
{
    const auto named = std::ranges::find(choices, word, &SpeedChoice::word);
    if (named == choices.end()) return std::nullopt;
    return named->value;
}

std::string ChoiceWords(std::span<const SpeedChoice> choices)
{
    std::string words;
    for (std::size_t k = 0; k < choices.size(); ++k) {
        // Two words are joined by " or " alone, and one word gets no separator.
        if (k > 0) words += k + 1 == choices.size() ? " or " : ", ";
        words += choices[k].word;
    }
    return words;
}

}  // namespace pelik
