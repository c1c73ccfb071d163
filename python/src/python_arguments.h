#pragma once

// Python's arguments as the runner's numbers, with the errors a Python user
// expects: TypeError for the wrong kind of value or an unknown name,
// ValueError for a number out of range, each naming the argument.

#include "sim/parameter_table.h"

#include "experiment/settings_check.h"

#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelik::python {

// The settings as Python's keywords name them, for the core's checks.
const experiment::SettingWords& KeywordWords();

namespace py = pybind11;

// Text the caller gave (a name, a path as bytes), shown as Python shows a
// string: quoted, with newlines and escape sequences written as \n and
// \x1b, so that an echoed word can neither split nor drive a terminal.
std::string Repr(std::string_view text);

// The parameter's keyword and attribute name, its CSV column: "fish_gestation".
std::string ParameterName(const ParameterInfo& parameter);

// The parameter with that keyword name; a TypeError naming the five otherwise.
const ParameterInfo& ParameterNamed(std::string_view name);

// An integer in -2147483648..2147483647: a Python or numpy integer, not a
// bool, a float or a string.
std::int32_t Int32Of(py::handle value, std::string_view name);

// A count such as generations (least 0) or runs (least 1).
// An integer in least..most; TypeError or ValueError naming `name` otherwise.
std::int32_t InRangeOf(py::handle value, std::string_view name, std::int32_t least, std::int32_t most);

std::int32_t CountOf(py::handle value, std::string_view name, std::int32_t least);

// One integer, or the integers of a list, tuple, range or array, in order.
std::vector<std::int32_t> ValuesOf(py::handle value, std::string_view name);

// A stop word as the module spells it: the runner's "fish-extinct" becomes
// "fish_extinct", like every other name in Python.
std::string ModuleWord(std::string_view runnerWord);

// A seed in 0..4294967295; None draws a fresh one from the system's entropy.
std::uint32_t SeedOf(py::handle value);

}  // namespace pelik::python
