#include "python/src/python_arguments.h"

#include "experiment/csv_rows.h"
#include "experiment/experiment.h"
#include "experiment/option_table.h"
#include "experiment/sweep_values.h"

#include <algorithm>
#include <limits>

namespace pelik::python {
namespace {

std::string TypeNameOf(py::handle value) { return py::str(py::type::handle_of(value).attr("__name__")); }

// Python's bool, or numpy's, which is no int to numpy but still has an
// __index__. numpy is looked for only where it is already imported: a
// numpy.bool_ cannot exist otherwise.
bool IsBoolean(py::handle value)
{
    if (py::isinstance<py::bool_>(value)) return true;
    const py::dict modules = py::module_::import("sys").attr("modules");
    return modules.contains("numpy") && py::isinstance(value, modules["numpy"].attr("bool_"));
}

// The value as a Python int, or nothing when it is not an integer at all.
// A bool is an int to Python, but fish_pop=True is a slip, not a count.
std::optional<py::int_> IntegerOf(py::handle value)
{
    if (IsBoolean(value)) return std::nullopt;
    PyObject* index = PyNumber_Index(value.ptr());
    if (index == nullptr) {
        PyErr_Clear();
        return std::nullopt;
    }
    return py::reinterpret_steal<py::int_>(index);
}

// The integer if it lies in first..last; wider Python ints never wrap.
std::int64_t InRange(py::handle value, std::string_view name, std::int64_t first, std::int64_t last)
{
    const auto integer = IntegerOf(value);
    if (!integer) throw py::type_error(std::string(name) + " must be an integer, not " + TypeNameOf(value));
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(integer->ptr(), &overflow);
    if (overflow != 0 || number < first || number > last) {
        throw py::value_error(std::string(name) + " must lie in " + std::to_string(first) + ".." +
                              std::to_string(last) + ", got " + std::string(py::repr(value)));
    }
    return number;
}

std::string ParameterNames()
{
    std::string names;
    for (const ParameterInfo& parameter : Parameters)
        names += (names.empty() ? "" : ", ") + ParameterName(parameter);
    return names;
}

// A huge range is refused before its values are made.
void CheckLength(py::handle value, std::string_view name)
{
    if (!py::hasattr(value, "__len__")) return;
    const auto length = py::len(value);
    if (length == 0) throw py::value_error(std::string(name) + " holds no values");
    if (static_cast<std::int64_t>(length) > experiment::MaxSweepValues) {
        throw py::value_error(std::string(name) + " has " + std::to_string(length) +
                              " values; a sweep takes at most " + std::to_string(experiment::MaxSweepValues));
    }
}

}  // namespace

const experiment::SettingWords& KeywordWords()
{
    // An option's keyword where sweep() has one (load-state is start), its
    // module spelling otherwise.
    static const experiment::SettingWords words{[](std::string_view option) {
                                                    const experiment::OptionRow* row =
                                                        experiment::FindOption(option);
                                                    if (row != nullptr && !row->keyword.empty())
                                                        return std::string(row->keyword);
                                                    return ModuleWord(option);
                                                },
                                                "sweep"};
    return words;
}

std::string ModuleWord(std::string_view runnerWord)
{
    std::string word(runnerWord);
    std::replace(word.begin(), word.end(), '-', '_');
    return word;
}

std::string Repr(std::string_view text)
{
    // Bytes that are not UTF-8, as a path may hold, decode as os.fsdecode
    // decodes them rather than failing.
    const auto decoded = py::reinterpret_steal<py::object>(
        PyUnicode_DecodeFSDefaultAndSize(text.data(), static_cast<Py_ssize_t>(text.size())));
    if (!decoded) throw py::error_already_set();
    return py::repr(decoded);
}

std::string ParameterName(const ParameterInfo& parameter) { return experiment::ParameterColumn(parameter); }

const ParameterInfo& ParameterNamed(std::string_view name)
{
    for (const ParameterInfo& parameter : Parameters) {
        if (ParameterName(parameter) == name) return parameter;
    }
    throw py::type_error("unknown parameter " + Repr(name) + "; the parameters are " + ParameterNames());
}

std::int32_t Int32Of(py::handle value, std::string_view name)
{
    constexpr auto Least = std::numeric_limits<std::int32_t>::min();
    constexpr auto Most = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(InRange(value, name, Least, Most));
}

std::int32_t InRangeOf(py::handle value, std::string_view name, std::int32_t least, std::int32_t most)
{
    return static_cast<std::int32_t>(InRange(value, name, least, most));
}

std::int32_t CountOf(py::handle value, std::string_view name, std::int32_t least)
{
    return static_cast<std::int32_t>(InRange(value, name, least, std::numeric_limits<std::int32_t>::max()));
}

std::vector<std::int32_t> ValuesOf(py::handle value, std::string_view name)
{
    if (IntegerOf(value)) return {Int32Of(value, name)};
    // A dict iterates over its keys, which are no sweep's values.
    const py::object mapping = py::module_::import("collections.abc").attr("Mapping");
    if (py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value) ||
        py::isinstance(value, mapping) || !py::isinstance<py::iterable>(value)) {
        throw py::type_error(std::string(name) + " takes an integer, or a list or range of integers, not " +
                             TypeNameOf(value));
    }
    CheckLength(value, name);
    std::vector<std::int32_t> values;
    for (py::handle item : value) {
        if (static_cast<std::int64_t>(values.size()) == experiment::MaxSweepValues) {
            throw py::value_error(std::string(name) + " has more than " +
                                  std::to_string(experiment::MaxSweepValues) +
                                  " values; a sweep takes at most that many");
        }
        values.push_back(Int32Of(item, name));
    }
    if (values.empty()) throw py::value_error(std::string(name) + " holds no values");
    return values;
}

std::uint32_t SeedOf(py::handle value)
{
    if (value.is_none()) return experiment::FreshSeed();
    return static_cast<std::uint32_t>(InRange(value, "seed", 0, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace pelik::python
