/*
 * Sorts the points of a sweep plan into panel rows and colours, and writes the title, row headings
 * and legend entries. LayoutOf takes one of three paths: listed points, a plan with nothing swept,
 * or a grid of swept values. The grid path relies on points counting up with the last swept
 * parameter changing fastest, the order that ValuesAt decodes.
 */
#include "experiment/plot_layout.h"

namespace pelik::experiment {
namespace {

// Indices into Parameters, ascending, so the last one is the parameter that changes fastest.
std::vector<std::size_t> SweptParameters(const SweepPlan& plan)
{
    std::vector<std::size_t> swept;
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        if (plan.values[k].size() > 1) swept.push_back(k);
    }
    return swept;
}

// "fish-gestation 3, shark-pop 50": the values of the given parameters at
// a point, read off the odometer of the plan.
std::string ValuesAt(const SweepPlan& plan, std::int64_t point, const std::vector<std::size_t>& named)
{
    std::vector<std::int32_t> values(Parameters.size());
    // Peels off the fastest digit first, hence the walk from the last parameter back. With lists
    // of 2 and 3 values, point 4 takes value 4 % 3 = 1 of the last, then 4 / 3 = 1 leaves value 1
    // of the one before.
    for (std::size_t k = Parameters.size(); k-- > 0;) {
        const auto size = static_cast<std::int64_t>(plan.values[k].size());
        values[k] = plan.values[k][static_cast<std::size_t>(point % size)];
        point /= size;
    }
    std::string text;
    for (const std::size_t k : named) {
        if (!text.empty()) text += ", ";
        text += std::string(Parameters[k].option) + " " + std::to_string(values[k]);
    }
    return text;
}

std::string UnsweptEntry(std::int32_t runs)
{
    return runs == 1 ? "the run" : "mean of " + std::to_string(runs) + " runs";
}

}  // namespace

PlotLayout LayoutOf(const SweepPlan& plan, std::int32_t generations, std::int32_t firstGeneration)
{
    PlotLayout layout;
    layout.title = TitleOf(plan, generations);
    layout.runsPerPoint = plan.repetitions;
    // Widened before the sum, which could overflow 32 bits.
    layout.endGeneration = std::int64_t{firstGeneration} + generations;
    if (plan.points) {
        // Listed points have no grid to lay out in rows: each is its own colour.
        layout.rows = {""};
        // As many colours as points puts every point in row 0.
        layout.colours = plan.PointCount();
        for (std::int64_t point = 0; point < plan.PointCount(); ++point)
            layout.entries.push_back(DescribePoint(plan, point));
        return layout;
    }
    std::vector<std::size_t> swept = SweptParameters(plan);
    if (swept.empty()) {
        layout.rows = {""};
        layout.entries = {UnsweptEntry(plan.repetitions)};
        return layout;
    }
    const std::vector<std::size_t> coloured{swept.back()};
    swept.pop_back();
    layout.colours = static_cast<std::int64_t>(plan.values[coloured.front()].size());
    for (std::int64_t point = 0; point < plan.PointCount(); ++point) {
        layout.entries.push_back(ValuesAt(plan, point, coloured));
        // A row's heading is written once, at its first point: with 3 colours, at points 0, 3, 6.
        // With one parameter swept, the rest is empty and the single heading is "".
        if (layout.ColourOf(point) == 0) layout.rows.push_back(ValuesAt(plan, point, swept));
    }
    return layout;
}

PlotTitle TitleOf(const SweepPlan& plan, std::int32_t generations)
{
    // Five runs read "5 runs from seed 1"; a single run is just "seed 1".
    const std::int64_t count = plan.RunCount();
    const std::string runs = count == 1 ? "" : std::to_string(count) + " runs from ";
    std::string parameters;
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
        const bool named = plan.points && plan.points->named[k];
        // A quiet parameter is left out only when its list is exactly its default; a listed plan
        // that names it keeps it.
        if (Parameters[k].quietAtDefault && !named && plan.values[k] == std::vector{Parameters[k].Default()})
            continue;
        if (!parameters.empty()) parameters += ", ";
        parameters += std::string(Parameters[k].option) + " ";
        if (plan.points && plan.points->named[k]) {
            parameters += "per point";
            continue;
        }
        for (std::size_t v = 0; v < plan.values[k].size(); ++v) {
            if (v != 0) parameters += ',';
            parameters += std::to_string(plan.values[k][v]);
        }
    }
    return {"Planet Pelik: " + runs + "seed " + std::to_string(plan.firstSeed) + ", " +
                std::to_string(generations) + " generations",
            parameters};
}

}  // namespace pelik::experiment
