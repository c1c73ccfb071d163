/*
 * Draws the mean and quartile curves of each point as an SVG page with one row of two panels, fish
 * and sharks, per layout row. WritePlot first reduces the runs to curves, then derives the legend,
 * the axes and the page size from them, because the opening of the page already needs its width
 * and height. WriteRow then draws the panels one row at a time, and the legend comes last. Kinds
 * are passed as an index into PlottedKinds, which must match the order of PointStep::kinds and of
 * the two panels.
 */
#include "experiment/population_plot.h"

#include "experiment/plot_page.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace pelik::experiment {
namespace {

constexpr double PanelWidth = 330;
constexpr double ColumnGap = 80;

// A single row gets a taller panel; several rows share the page at 170 each.
double PanelHeight(std::size_t rows) { return rows == 1 ? 260 : 170; }

// Looks at the mean as well as the upper quartile, since the mean can lie above it: counts 0, 0,
// 0, 0, 100 have an upper quartile of 0 and a mean of 20. The lower quartile never exceeds the
// upper one, so it needs no look. Rounding up keeps the largest value inside the axis.
std::int64_t LargestShown(const std::vector<PointCurve>& curves, std::size_t kind)
{
    double largest = 0;
    for (const PointCurve& curve : curves) {
        for (const PointStep& step : curve.steps)
            largest = std::max({largest, step.kinds[kind].mean, step.kinds[kind].upper});
    }
    return static_cast<std::int64_t>(std::ceil(largest));
}

// Takes a run's first sample as its earliest, so samples must be in generation order. Runs without
// samples are passed over; if there are no others, the axis is asked for from endGeneration to
// endGeneration.
Axis GenerationAxis(std::span<const PlottedRun> runs, const PlotLayout& layout)
{
    std::int64_t first = layout.endGeneration;
    for (const PlottedRun& run : runs) {
        if (!run.samples.empty()) first = std::min<std::int64_t>(first, run.samples.front().generation);
    }
    return AxisFor(first, layout.endGeneration);
}

// Gives, for example, class="mean fish" data-point="3".
std::string Classes(std::string_view role, std::string_view kind, std::int64_t point)
{
    return "class=\"" + std::string(role) + " " + std::string(kind) + "\" data-point=\"" +
           std::to_string(point) + "\"";
}

void WriteBand(std::ostream& svg, const Panel& panel, const PlotLayout& layout, const PointCurve& curve,
               std::size_t kind)
{
    svg << "<polygon " << Classes("band", PlottedKinds[kind].name, curve.point) << " fill=\""
        << ColorText(ColorOfPoint(layout, curve.point)) << "\" fill-opacity=\"" << Number(BandOpacity)
        << "\" stroke=\"none\" points=\"";
    // The outline runs forward along the upper quartiles and back along the lower ones: for two
    // steps, upper 1, upper 2, lower 2, lower 1. Going forward both times would make the polygon
    // cross itself.
    for (const PointStep& step : curve.steps)
        svg << Number(panel.X(step.generation)) << ',' << Number(panel.Y(step.kinds[kind].upper)) << ' ';
    for (auto step = curve.steps.rbegin(); step != curve.steps.rend(); ++step)
        svg << Number(panel.X(step->generation)) << ',' << Number(panel.Y(step->kinds[kind].lower))
            << (step + 1 == curve.steps.rend() ? "" : " ");
    svg << "\"/>\n";
}

void WriteMean(std::ostream& svg, const Panel& panel, const PlotLayout& layout, const PointCurve& curve,
               std::size_t kind)
{
    PagePoints points;
    for (const PointStep& step : curve.steps)
        points.emplace_back(panel.X(step.generation), panel.Y(step.kinds[kind].mean));
    WriteGoingCurve(svg, Classes("mean", PlottedKinds[kind].name, curve.point),
                    ColorOfPoint(layout, curve.point), points, AllGoingEnd(curve));
}

// A row without a label shows the kind alone, with no dangling comma.
std::string PanelTitle(const PlotLayout& layout, std::size_t row, std::string_view kind)
{
    return layout.rows[row].empty() ? std::string(kind) : std::string(kind) + ", " + layout.rows[row];
}

void WriteRow(std::ostream& svg, const PlotLayout& layout, const std::vector<PointCurve>& curves,
              std::size_t row, const std::array<Panel, 2>& panels)
{
    for (std::size_t kind = 0; kind < PlottedKinds.size(); ++kind) {
        const Panel& panel = panels[kind];
        const std::string attributes = "class=\"panel\" data-kind=\"" + std::string(PlottedKinds[kind].name) +
                                       "\" data-row=\"" + std::to_string(row) + "\"";
        OpenPanel(svg, panel, PanelTitle(layout, row, PlottedKinds[kind].name), "generation", attributes);
        // All bands are written before any mean, because SVG paints later elements over earlier
        // ones; in a single loop the band of one point would tint the mean of another. A point
        // with one run has equal quartiles, so its band would have no area and is left out.
        for (const PointCurve& curve : curves) {
            if (layout.RowOf(curve.point) == std::int64_t(row) && curve.runs > 1)
                WriteBand(svg, panel, layout, curve, kind);
        }
        for (const PointCurve& curve : curves) {
            if (layout.RowOf(curve.point) == std::int64_t(row)) WriteMean(svg, panel, layout, curve, kind);
        }
        ClosePanel(svg);
    }
}

std::vector<LegendLine> PlotKey(const PlotLayout& layout)
{
    // With one run per point the line is that run itself and no band is drawn, so there is nothing
    // to explain.
    if (layout.runsPerPoint == 1) return {};
    const std::string runs = std::to_string(layout.runsPerPoint);
    return {{"line: mean of the point's " + runs + " runs", Swatch::Line, {}},
            {"shaded: between the quartiles of its runs", Swatch::Band, {}},
            {"dashed: mean of the runs still going", Swatch::Dashed, {}}};
}

}  // namespace

void WritePlot(std::ostream& svg, const PlotLayout& layout, std::span<const PlottedRun> runs)
{
    const std::vector<PointCurve> curves = CurvesOf(runs, layout.endGeneration);
    const std::vector<LegendLine> legend = LegendOf(layout, curves, PlotKey(layout));
    const std::size_t rows = layout.rows.size();
    const double height = PanelHeight(rows);
    const Axis x = GenerationAxis(runs, layout);
    // Each kind has one count axis, taken over all points and not per row, so heights can be
    // compared between rows.
    const Axis y[] = {AxisFor(0, LargestShown(curves, 0)), AxisFor(0, LargestShown(curves, 1))};
    // The legend starts right of both panels: PlotLeft plus 2 * 330 + 80 = 740, plus the gap.
    const double legendLeft = PlotLeft + 2 * PanelWidth + ColumnGap + LegendGap;
    const double panelsBottom = FirstTop + double(rows) * (height + BelowPanel);
    // The page is as tall as the longer of the two, the panels or the legend, so a sweep with many
    // points does not have its legend cut off.
    OpenPage(svg, layout.title, legendLeft + LegendWidth(legend) + 16,
             std::max(panelsBottom, FirstTop + LegendHeight(legend) + 20));
    for (std::size_t row = 0; row < rows; ++row) {
        const double top = FirstTop + double(row) * (height + BelowPanel);
        const std::array<Panel, 2> panels{
            Panel{PlotLeft, top, PanelWidth, height, x, y[0]},
            Panel{PlotLeft + PanelWidth + ColumnGap, top, PanelWidth, height, x, y[1]}};
        WriteRow(svg, layout, curves, row, panels);
    }
    WriteLegend(svg, legendLeft, FirstTop - 12, legend);
    ClosePage(svg);
}

}  // namespace pelik::experiment
