#include "python/src/option_binding.h"

#include "experiment/experiment_file.h"
#include "experiment/option_table.h"
#include "experiment/sweep_values.h"
#include "python/src/file_text.h"
#include "python/src/python_arguments.h"
#include "python/src/without_gil.h"

#include <pybind11/stl.h>

#include <string>

namespace pelik::python {
namespace {

using experiment::OptionRow;
using experiment::ValueKind;

// The value in sweep()'s terms: an int, a list of ints, a word spelt as the
// module spells it, or a path. The file's reading checked its form; sweep()
// checks its range, as it checks a keyword given in the call.
py::object KeywordValue(const OptionRow& option, const std::string& text)
{
    switch (option.kind) {
        case ValueKind::Number: return py::int_(py::str(text));
        case ValueKind::Values: {
            experiment::SweepValues values = experiment::ParseSweepValues(text);
            if (!values.error.empty()) throw py::value_error(std::string(option.name) + ": " + values.error);
            return py::cast(values.values);
        }
        case ValueKind::Word: return py::str(ModuleWord(text));
        default: return py::str(text);
    }
}

// sweep()'s keywords from the file, the last of each key; the runner's
// outputs are the runner's and are left out.
py::dict ExperimentKeywords(py::handle path)
{
    const std::string file = PathOf(path).string();
    experiment::ReadExperiment read;
    WithoutGil([&] { read = experiment::ReadExperimentFile(file, InterruptedWithoutGil); });
    if (PyErr_Occurred() != nullptr) throw py::error_already_set();
    py::dict keywords;
    for (const experiment::OptionValue& value : read.options) {
        const OptionRow& option = *experiment::FindOption(value.name);
        if (option.keyword.empty()) continue;
        try {
            keywords[py::str(std::string(option.keyword))] = KeywordValue(option, value.text);
        } catch (py::value_error& error) {
            throw py::value_error(experiment::FileLine(file, value.line) + error.what());
        }
    }
    if (!read.problem.empty()) throw py::value_error(read.problem);
    return keywords;
}

const char* KindName(ValueKind kind)
{
    switch (kind) {
        case ValueKind::Number: return "number";
        case ValueKind::Word: return "word";
        case ValueKind::Values: return "values";
        case ValueKind::Path: return "path";
        case ValueKind::None: break;
    }
    return "none";
}

// What Python needs of each option: its name, its keyword, its kind of
// value, whether a file holds it.
py::list OptionRows()
{
    py::list rows;
    for (const OptionRow& option : experiment::OptionTable())
        rows.append(py::make_tuple(std::string(option.name), std::string(option.keyword),
                                   KindName(option.kind), option.inFile));
    return rows;
}

}  // namespace

void BindOptions(py::module_& module)
{
    module.def(
        "experiment_keywords", &ExperimentKeywords, py::arg("path"),
        "sweep()'s keywords from a TOML experiment file, read as planet-pelik-sim --experiment reads it; "
        "the runner's outputs are left out. ValueError names the file, the line and the key.");
    module.def("option_rows", &OptionRows,
               "The runner's options as (name, sweep() keyword or '', kind of value, held by experiment "
               "files), in --help's order; the kinds are number, word, values, path and none.");
}

}  // namespace pelik::python
