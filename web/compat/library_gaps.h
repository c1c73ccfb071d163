#pragma once

// What the core uses of C++20 that Emscripten 3.1.6's C++ library
// (libc++ 13) lacks, for the page's build only, which gives this header to
// every file with -include: the range algorithms (std::ranges::find,
// any_of, stable_sort, ...), which libc++ 15 added, and std::to_chars for
// floating point, which libc++ 14 added. With a library that has them this
// header adds nothing.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <iterator>
#include <ranges>
#include <system_error>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

namespace std {

// As printf writes it in the C locale, which the standard says to_chars
// does, and which Emscripten's printf does exactly (every digit correctly
// rounded): the page sets no locale.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision)
{
    const char* pattern = format == chars_format::fixed        ? "%.*f"
                          : format == chars_format::scientific ? "%.*e"
                          : format == chars_format::hex        ? "%.*a"
                                                               : "%.*g";
    const auto room = static_cast<std::size_t>(last - first);
    const int length = std::snprintf(first, room, pattern, precision, value);
    if (length < 0 || static_cast<std::size_t>(length) >= room) return {last, errc::value_too_large};
    return {first + length, errc{}};
}

}  // namespace std

#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000

namespace std::ranges {
namespace pelik_compat {

// Each algorithm takes a range or an iterator and a sentinel, and a
// projection applied to each element before it is looked at.
struct find_if_fn {
    template <std::input_iterator I, std::sentinel_for<I> S, class Pred, class Proj = std::identity>
    constexpr I operator()(I first, S last, Pred pred, Proj proj = {}) const
    {
        for (; first != last; ++first) {
            if (std::invoke(pred, std::invoke(proj, *first))) return first;
        }
        return first;
    }

    template <input_range R, class Pred, class Proj = std::identity>
    constexpr borrowed_iterator_t<R> operator()(R&& r, Pred pred, Proj proj = {}) const
    {
        return (*this)(ranges::begin(r), ranges::end(r), std::ref(pred), std::ref(proj));
    }
};

struct find_fn {
    template <std::input_iterator I, std::sentinel_for<I> S, class T, class Proj = std::identity>
    constexpr I operator()(I first, S last, const T& value, Proj proj = {}) const
    {
        return find_if_fn{}(
            first, last, [&](auto&& element) { return element == value; }, std::ref(proj));
    }

    template <input_range R, class T, class Proj = std::identity>
    constexpr borrowed_iterator_t<R> operator()(R&& r, const T& value, Proj proj = {}) const
    {
        return (*this)(ranges::begin(r), ranges::end(r), value, std::ref(proj));
    }
};

// any_of, all_of and none_of: whether find_if finds, or finds no, element.
template <bool Found, bool Negated>
struct test_fn {
    template <std::input_iterator I, std::sentinel_for<I> S, class Pred, class Proj = std::identity>
    constexpr bool operator()(I first, S last, Pred pred, Proj proj = {}) const
    {
        const auto passes = [&](auto&& element) {
            return static_cast<bool>(std::invoke(pred, element)) != Negated;
        };
        return (find_if_fn{}(first, last, passes, std::ref(proj)) != last) == Found;
    }

    template <input_range R, class Pred, class Proj = std::identity>
    constexpr bool operator()(R&& r, Pred pred, Proj proj = {}) const
    {
        return (*this)(ranges::begin(r), ranges::end(r), std::ref(pred), std::ref(proj));
    }
};

struct count_if_fn {
    template <input_range R, class Pred, class Proj = std::identity>
    constexpr range_difference_t<R> operator()(R&& r, Pred pred, Proj proj = {}) const
    {
        range_difference_t<R> count = 0;
        for (auto&& element : r) count += std::invoke(pred, std::invoke(proj, element)) ? 1 : 0;
        return count;
    }
};

// sort and stable_sort of a random-access range by the standard's own
// algorithms, comparing projections.
template <bool Stable>
struct sort_fn {
    template <random_access_range R, class Comp = std::ranges::less, class Proj = std::identity>
    constexpr borrowed_iterator_t<R> operator()(R&& r, Comp comp = {}, Proj proj = {}) const
    {
        const auto before = [&](auto&& a, auto&& b) {
            return std::invoke(comp, std::invoke(proj, a), std::invoke(proj, b));
        };
        if constexpr (Stable) {
            std::stable_sort(ranges::begin(r), ranges::end(r), before);
        } else {
            std::sort(ranges::begin(r), ranges::end(r), before);
        }
        return ranges::end(r);
    }
};

// min_element and max_element: the first element whose projection no
// other's comes before (after).
template <bool Most>
struct extreme_fn {
    template <forward_range R, class Comp = std::ranges::less, class Proj = std::identity>
    constexpr borrowed_iterator_t<R> operator()(R&& r, Comp comp = {}, Proj proj = {}) const
    {
        auto best = ranges::begin(r);
        const auto end = ranges::end(r);
        if (best == end) return best;
        for (auto it = std::next(best); it != end; ++it) {
            const bool better = Most ? std::invoke(comp, std::invoke(proj, *best), std::invoke(proj, *it))
                                     : std::invoke(comp, std::invoke(proj, *it), std::invoke(proj, *best));
            if (better) best = it;
        }
        return best;
    }
};

}  // namespace pelik_compat

inline constexpr pelik_compat::extreme_fn<false> min_element{};
inline constexpr pelik_compat::extreme_fn<true> max_element{};
inline constexpr pelik_compat::find_if_fn find_if{};
inline constexpr pelik_compat::find_fn find{};
inline constexpr pelik_compat::test_fn<true, false> any_of{};
inline constexpr pelik_compat::test_fn<false, true> all_of{};
inline constexpr pelik_compat::test_fn<false, false> none_of{};
inline constexpr pelik_compat::count_if_fn count_if{};
inline constexpr pelik_compat::sort_fn<false> sort{};
inline constexpr pelik_compat::sort_fn<true> stable_sort{};

}  // namespace std::ranges

#endif
