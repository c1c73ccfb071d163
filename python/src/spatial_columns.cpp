/*
 * Collects spatial samples as text, one list per table column, and turns the lists into numpy
 * arrays through ArrayOf when taken.
 */
#include "python/src/spatial_columns.h"

#include "python/src/summary_columns.h"

namespace pelik::python {

SpatialColumns::SpatialColumns(std::int32_t columnsBound)
    : table_(experiment::SpatialColumnTable(columnsBound)), texts_(table_.size())
{
}

void SpatialColumns::Add(const experiment::PlannedRun& run,
                         const std::vector<experiment::SpatialSample>& samples)
{
    for (const experiment::SpatialSample& sample : samples) {
        for (std::size_t k = 0; k < table_.size(); ++k) texts_[k].push_back(table_[k].text(run, sample));
    }
}

py::dict SpatialColumns::Take()
{
    py::dict columns;
    for (std::size_t k = 0; k < table_.size(); ++k) {
        columns[py::str(table_[k].name)] = ArrayOf(table_[k].kind, texts_[k]);
        // The emptied list keeps its place, so texts_ still matches table_ and a later Add starts
        // again at row 0.
        texts_[k] = {};
    }
    return columns;
}

}  // namespace pelik::python
