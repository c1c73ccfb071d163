#include "python/src/row_columns.h"

#include "experiment/csv_rows.h"

namespace pelik::python {

RowColumns::RowColumns() : values_(experiment::RowColumnTable().size()) {}

void RowColumns::Add(const experiment::RecordedRun& run)
{
    const auto& table = experiment::RowColumnTable();
    for (const experiment::Sample& sample : run.samples) {
        for (std::size_t k = 0; k < table.size(); ++k)
            values_[k].push_back(table[k].value(run.start, sample));
    }
}

std::vector<std::pair<std::string, std::vector<std::int64_t>>> RowColumns::Take()
{
    const auto& table = experiment::RowColumnTable();
    std::vector<std::pair<std::string, std::vector<std::int64_t>>> taken;
    for (std::size_t k = 0; k < table.size(); ++k) taken.emplace_back(table[k].name, std::move(values_[k]));
    return taken;
}

}  // namespace pelik::python
