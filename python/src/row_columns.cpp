#include "python/src/row_columns.h"

#include "python/src/python_arguments.h"
#include "runner/csv_rows.h"

#include <stdexcept>

namespace pelik::python {

RowColumns::RowColumns() : names_(runner::RowColumns())
{
    for (const std::string& name : names_) columns_.push_back(ColumnNamed(name));
    values_.resize(columns_.size());
}

RowColumns::Column RowColumns::ColumnNamed(const std::string& name)
{
    constexpr std::pair<const char*, Source> Named[] = {{"run", Source::Run},
                                                        {"seed", Source::Seed},
                                                        {"generation", Source::Generation},
                                                        {"fish", Source::Fish},
                                                        {"sharks", Source::Sharks}};
    for (const auto& [known, source] : Named) {
        if (name == known) return {source};
    }
    for (const ParameterInfo& parameter : Parameters) {
        if (name == ParameterName(parameter)) return {Source::Parameter, parameter.field};
    }
    throw std::logic_error("the runner's column '" + name + "' has no source in the Python module");
}

std::int64_t RowColumns::ValueOf(const Column& column, const runner::RunStart& start,
                                 const runner::Sample& sample)
{
    switch (column.source) {
        case Source::Run: return start.run;
        case Source::Seed: return start.seed;
        case Source::Parameter: return start.params.*column.parameter;
        case Source::Generation: return sample.generation;
        case Source::Fish: return sample.count.fish;
        case Source::Sharks: return sample.count.sharks;
    }
    return 0;
}

void RowColumns::Add(const runner::RecordedRun& run)
{
    for (const runner::Sample& sample : run.samples) {
        for (std::size_t k = 0; k < columns_.size(); ++k)
            values_[k].push_back(ValueOf(columns_[k], run.start, sample));
    }
}

std::vector<std::pair<std::string, std::vector<std::int64_t>>> RowColumns::Take()
{
    std::vector<std::pair<std::string, std::vector<std::int64_t>>> taken;
    for (std::size_t k = 0; k < columns_.size(); ++k) taken.emplace_back(names_[k], std::move(values_[k]));
    return taken;
}

}  // namespace pelik::python
