#include "runner/csv_rows.h"

#include <ostream>

namespace pelik::runner {
namespace {

void WriteHeader(std::ostream& csv, const std::vector<std::string>& columns)
{
    for (std::size_t k = 0; k < columns.size(); ++k) csv << (k == 0 ? "" : ",") << columns[k];
    csv << '\n';
}

void WriteRunNames(std::ostream& csv, const RunStart& run)
{
    csv << run.run << ',' << run.seed;
    for (const ParameterInfo& parameter : Parameters) csv << ',' << run.params.*parameter.field;
}

void WriteOptional(std::ostream& csv, const std::optional<std::int32_t>& value)
{
    csv << ',';
    if (value) csv << *value;
}

}  // namespace

std::string ParameterColumn(const ParameterInfo& parameter)
{
    std::string name(parameter.option);
    for (char& c : name) {
        if (c == '-') c = '_';
    }
    return name;
}

std::vector<std::string> ColumnsNamingTheRun()
{
    std::vector<std::string> columns{"run", "seed"};
    for (const ParameterInfo& parameter : Parameters) columns.push_back(ParameterColumn(parameter));
    return columns;
}

std::vector<std::string> RowColumns()
{
    auto columns = ColumnsNamingTheRun();
    columns.insert(columns.end(), {"generation", "fish", "sharks"});
    return columns;
}

void WriteRowsHeader(std::ostream& csv) { WriteHeader(csv, RowColumns()); }

void WriteRow(std::ostream& csv, const RunStart& run, const Sample& sample)
{
    WriteRunNames(csv, run);
    csv << ',' << sample.generation << ',' << sample.count.fish << ',' << sample.count.sharks << '\n';
}

std::vector<std::string> SummaryColumns()
{
    auto columns = ColumnsNamingTheRun();
    columns.insert(columns.end(), {"generations", "fish_extinct", "sharks_extinct", "fish_min", "fish_max",
                                   "fish_mean", "sharks_min", "sharks_max", "sharks_mean"});
    return columns;
}

void WriteSummaryHeader(std::ostream& csv) { WriteHeader(csv, SummaryColumns()); }

void WriteSummaryRow(std::ostream& csv, const RunStart& run, const RunSummary& summary)
{
    WriteRunNames(csv, run);
    csv << ',' << summary.generationsRun;
    WriteOptional(csv, summary.fishExtinct);
    WriteOptional(csv, summary.sharksExtinct);
    csv << ',' << summary.least.fish << ',' << summary.most.fish << ','
        << ExactMean(summary.fishSum, summary.generationsCounted) << ',' << summary.least.sharks << ','
        << summary.most.sharks << ',' << ExactMean(summary.sharksSum, summary.generationsCounted) << '\n';
}

std::string ExactMean(std::int64_t sum, std::int64_t count)
{
    constexpr std::int64_t Scale = 1'000'000;
    if (count <= 0) return "0.000000";
    std::int64_t whole = sum / count;
    std::int64_t fraction = (sum % count * Scale + count / 2) / count;
    if (fraction == Scale) {
        ++whole;
        fraction = 0;
    }
    std::string digits = std::to_string(fraction);
    return std::to_string(whole) + "." + std::string(6 - digits.size(), '0') + digits;
}

}  // namespace pelik::runner
