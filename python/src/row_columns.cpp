/*
 * Turns recorded runs into integer columns, with index k naming the same column in the
 * experiment's table and in columns_.
 */
#include "python/src/row_columns.h"

#include "experiment/csv_rows.h"

namespace pelik::python {

RowColumns::RowColumns()
{
    for (const experiment::RowColumn& column : experiment::RowColumnTable())
        columns_.push_back({column.name, {}, {}});
}

void RowColumns::Add(const experiment::RecordedRun& run)
{
    const auto& table = experiment::RowColumnTable();
    run.samples.ForEach([&](const experiment::Sample& sample) {
        for (std::size_t k = 0; k < table.size(); ++k) {
            const auto value = table[k].value(run.start, sample);
            // The size before the push is the index of the row being added, so the third row's
            // empty cell is noted as 2.
            if (!value) columns_[k].empty.push_back(columns_[k].values.size());
            columns_[k].values.push_back(value.value_or(0));
        }
    });
}

std::vector<TakenColumn> RowColumns::Take()
{
    std::vector<TakenColumn> taken = std::move(columns_);
    columns_.clear();
    // The names come back from the taken columns, so Add can go on at row 0.
    for (const TakenColumn& column : taken) columns_.push_back({column.name, {}, {}});
    return taken;
}

}  // namespace pelik::python
