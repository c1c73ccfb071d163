/*
 * Draws each point's mean shark count against its mean fish count as one path through time, in a
 * square panel for each layout row. The runs are first folded into curves, and both axes are sized
 * from the largest means of all the curves, so that every panel has the same scale. The legend is
 * built before the page is opened, because its width and height help to set the page's size.
 * Panels, legend and closing tag are then written in document order.
 */
#include "experiment/plot_page.h"
#include "experiment/population_plot.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace pelik::experiment {
namespace {

constexpr double Side = 320;

// Indexes into PointStep::kinds, which is filled in the order of PlottedKinds, so they must change
// together with that table.
constexpr std::size_t FishKind = 0;
constexpr std::size_t SharksKind = 1;

std::int64_t LargestMean(const std::vector<PointCurve>& curves, std::size_t kind)
{
    double largest = 0;
    for (const PointCurve& curve : curves) {
        for (const PointStep& step : curve.steps) largest = std::max(largest, step.kinds[kind].mean);
    }
    // Rounded up so that the axis still covers a fractional mean: 12.3 gives 13.
    return static_cast<std::int64_t>(std::ceil(largest));
}

void WritePath(std::ostream& svg, const Panel& panel, const PlotLayout& layout, const PointCurve& curve)
{
    // The start dot below reads the first point, so a curve without steps draws nothing.
    if (curve.steps.empty()) return;
    PagePoints points;
    for (const PointStep& step : curve.steps)
        points.emplace_back(panel.X(step.kinds[FishKind].mean), panel.Y(step.kinds[SharksKind].mean));
    const std::string classes = "class=\"mean phase\" data-point=\"" + std::to_string(curve.point) + "\"";
    const Rgb color = ColorOfPoint(layout, curve.point);
    WriteGoingCurve(svg, classes, color, points, AllGoingEnd(curve));
    svg << "<circle class=\"start\" data-point=\"" << curve.point << "\" fill=\"" << ColorText(color)
        << "\" cx=\"" << Number(points.front().first) << "\" cy=\"" << Number(points.front().second)
        << "\" r=\"3.5\"/>\n";
}

std::vector<LegendLine> PhaseKey(const PlotLayout& layout)
{
    std::vector<LegendLine> key{{"dot: the first generation", Swatch::Dot, {}}};
    // With one run per point the line is that run itself, so no entry about a mean is added.
    if (layout.runsPerPoint > 1)
        key.insert(
            key.begin(),
            {"line: mean of the point's " + std::to_string(layout.runsPerPoint) + " runs", Swatch::Line, {}});
    // Added unconditionally; LegendOf drops it when no curve has a dashed part.
    key.push_back({"dashed: mean of the runs still going", Swatch::Dashed, {}});
    return key;
}

}  // namespace

void WritePhasePlot(std::ostream& svg, const PlotLayout& layout, std::span<const PlottedRun> runs)
{
    const std::vector<PointCurve> curves = CurvesOf(runs, layout.endGeneration);
    const std::vector<LegendLine> legend = LegendOf(layout, curves, PhaseKey(layout));
    const std::size_t rows = layout.rows.size();
    const Axis fish = AxisFor(0, LargestMean(curves, FishKind));
    const Axis sharks = AxisFor(0, LargestMean(curves, SharksKind));
    const double legendLeft = PlotLeft + Side + LegendGap;
    const double panelsBottom = FirstTop + double(rows) * (Side + BelowPanel);
    OpenPage(svg, layout.title, std::max(legendLeft + LegendWidth(legend) + 16, 620.0),
             std::max(panelsBottom, FirstTop + LegendHeight(legend) + 20));
    for (std::size_t row = 0; row < rows; ++row) {
        const Panel panel{PlotLeft, FirstTop + double(row) * (Side + BelowPanel), Side, Side, fish, sharks};
        const std::string title =
            layout.rows[row].empty() ? "sharks against fish" : "sharks against fish, " + layout.rows[row];
        OpenPanel(svg, panel, title, "fish",
                  "class=\"panel\" data-kind=\"phase\" data-row=\"" + std::to_string(row) + "\"");
        for (const PointCurve& curve : curves) {
            if (layout.RowOf(curve.point) == std::int64_t(row)) WritePath(svg, panel, layout, curve);
        }
        ClosePanel(svg);
    }
    WriteLegend(svg, legendLeft, FirstTop - 12, legend);
    ClosePage(svg);
}

}  // namespace pelik::experiment
