#include "experiment/population_plot.h"

#include "sim/ocean_palette.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <ostream>
#include <string_view>
#include <vector>

namespace pelik::experiment {
namespace {

constexpr int PageWidth = 800;
constexpr int PageHeight = 510;
constexpr int PlotLeft = 80;
constexpr int PlotRight = 770;
constexpr int PlotTop = 60;
constexpr int PlotBottom = 430;

// Presentation attributes rather than a style sheet: simple SVG renderers
// ignore CSS.
constexpr std::string_view TextFont = "font-family=\"sans-serif\" font-size=\"12\"";
constexpr std::string_view GridLine = "stroke=\"#dddddd\" stroke-width=\"1\"";
constexpr std::string_view FaintStroke = "stroke-width=\"1\" stroke-opacity=\"0.25\"";
constexpr std::string_view BoldStroke = "stroke-width=\"2\"";

// Shortest text that reads back as the same double.
std::string Number(double value)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// One axis from 0 to a round top: ticks at a step of 1, 2 or 5 times a
// power of ten, about five of them.
struct Axis {
    std::int64_t step = 1;
    std::int64_t top = 1;
};

Axis AxisFor(std::int64_t largest)
{
    largest = std::max<std::int64_t>(largest, 1);
    Axis axis;
    for (std::int64_t power = 1;; power *= 10) {
        for (const std::int64_t factor : {1, 2, 5}) {
            axis.step = factor * power;
            if (largest <= 6 * axis.step) {
                axis.top = (largest + axis.step - 1) / axis.step * axis.step;
                return axis;
            }
        }
    }
}

std::int64_t LargestCount(std::span<const PlottedRun> runs)
{
    std::int64_t largest = 0;
    for (const auto& run : runs) {
        for (const auto& sample : run.samples)
            largest = std::max({largest, std::int64_t{sample.count.fish}, std::int64_t{sample.count.sharks}});
    }
    return largest;
}

std::int64_t LastGeneration(std::span<const PlottedRun> runs)
{
    std::int64_t last = 0;
    for (const auto& run : runs) {
        if (!run.samples.empty()) last = std::max<std::int64_t>(last, run.samples.back().generation);
    }
    return last;
}

void WriteAxes(std::ostream& svg, const Axis& x, const Axis& y)
{
    const double xScale = double(PlotRight - PlotLeft) / double(x.top);
    const double yScale = double(PlotBottom - PlotTop) / double(y.top);
    for (std::int64_t tick = 0; tick <= x.top; tick += x.step) {
        const std::string at = Number(PlotLeft + double(tick) * xScale);
        svg << "<line " << GridLine << " x1=\"" << at << "\" y1=\"" << PlotTop << "\" x2=\"" << at
            << "\" y2=\"" << PlotBottom + 5 << "\"/>\n"
            << "<text x=\"" << at << "\" y=\"" << PlotBottom + 20 << "\" text-anchor=\"middle\">" << tick
            << "</text>\n";
    }
    for (std::int64_t tick = 0; tick <= y.top; tick += y.step) {
        const std::string at = Number(PlotBottom - double(tick) * yScale);
        svg << "<line " << GridLine << " x1=\"" << PlotLeft - 5 << "\" y1=\"" << at << "\" x2=\"" << PlotRight
            << "\" y2=\"" << at << "\"/>\n"
            << "<text x=\"" << PlotLeft - 8 << "\" y=\"" << at << "\" dy=\"4\" text-anchor=\"end\">" << tick
            << "</text>\n";
    }
    svg << "<path fill=\"none\" stroke=\"#000000\" d=\"M" << PlotLeft << ' ' << PlotTop << " V" << PlotBottom
        << " H" << PlotRight << "\"/>\n"
        << "<text x=\"" << (PlotLeft + PlotRight) / 2 << "\" y=\"" << PlotBottom + 40
        << "\" text-anchor=\"middle\">generation</text>\n"
        << "<text x=\"22\" y=\"" << (PlotTop + PlotBottom) / 2
        << "\" text-anchor=\"middle\" transform=\"rotate(-90 22 " << (PlotTop + PlotBottom) / 2
        << ")\">count</text>\n";
}

// Points "generation,value" in the order given.
template <typename Value>
void WritePolyline(std::ostream& svg, const std::string& attributes,
                   const std::vector<std::pair<std::int32_t, Value>>& points)
{
    svg << "<polyline " << attributes << " points=\"";
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (k > 0) svg << ' ';
        svg << points[k].first << ',' << points[k].second;
    }
    svg << "\"/>\n";
}

struct Kind {
    std::string_view name;
    Rgb rgb;
    std::int32_t PopulationCount::*field;

    // As SVG writes it: "#0000ff".
    std::string Color() const
    {
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
        return text;
    }
};

constexpr Kind Kinds[] = {{"fish", FishColor, &PopulationCount::fish},
                          {"sharks", SharkColor, &PopulationCount::sharks}};

// The class that names a curve, and how it is stroked. The stroke keeps its
// width on the page whatever the transform of the data does to it.
std::string CurveAttributes(const Kind& kind, std::string_view role, std::string_view stroke)
{
    return "class=\"" + std::string(kind.name) + " " + std::string(role) + "\" fill=\"none\" stroke=\"" +
           kind.Color() + "\" " + std::string(stroke) + " vector-effect=\"non-scaling-stroke\"";
}

void WriteRunCurves(std::ostream& svg, std::span<const PlottedRun> runs, const Kind& kind, bool sweep)
{
    const bool batch = runs.size() > 1;
    for (const PlottedRun& run : runs) {
        std::vector<std::pair<std::int32_t, std::int32_t>> points;
        points.reserve(run.samples.size());
        for (const Sample& sample : run.samples)
            points.emplace_back(sample.generation, sample.count.*kind.field);
        std::string attributes =
            batch ? CurveAttributes(kind, "run", FaintStroke) : CurveAttributes(kind, "single", BoldStroke);
        if (batch)
            attributes += " data-run=\"" + std::to_string(run.run) + "\" data-seed=\"" +
                          std::to_string(run.seed) + "\"";
        if (sweep) attributes += " data-point=\"" + std::to_string(run.point) + "\"";
        WritePolyline(svg, attributes, points);
    }
}

// The mean of the point's runs at each generation that any of them
// recorded, over those that did: a run stopped early leaves the later mean
// to the runs that went on.
std::vector<std::pair<std::int32_t, double>> MeanOf(std::span<const PlottedRun> runs, std::int64_t point,
                                                    const Kind& kind)
{
    std::map<std::int32_t, std::pair<std::int64_t, std::int64_t>> sums;  // generation: sum, runs
    for (const PlottedRun& run : runs) {
        if (run.point != point) continue;
        for (const Sample& sample : run.samples) {
            auto& [sum, count] = sums[sample.generation];
            sum += sample.count.*kind.field;
            ++count;
        }
    }
    std::vector<std::pair<std::int32_t, double>> means;
    for (const auto& [generation, total] : sums)
        means.emplace_back(generation, double(total.first) / double(total.second));
    return means;
}

// The points in the order of their first run.
std::vector<std::int64_t> PointsOf(std::span<const PlottedRun> runs)
{
    std::vector<std::int64_t> points;
    for (const PlottedRun& run : runs) {
        if (points.empty() || points.back() != run.point) points.push_back(run.point);
    }
    return points;
}

void WriteMeanCurves(std::ostream& svg, std::span<const PlottedRun> runs, const Kind& kind, bool sweep)
{
    for (const std::int64_t point : PointsOf(runs)) {
        const auto means = MeanOf(runs, point, kind);
        std::vector<std::pair<std::int32_t, std::string>> points;
        for (const auto& [generation, mean] : means) points.emplace_back(generation, Number(mean));
        std::string attributes = CurveAttributes(kind, "mean", BoldStroke);
        if (sweep) attributes += " data-point=\"" + std::to_string(point) + "\"";
        WritePolyline(svg, attributes, points);
    }
}

// For a sweep, each point's name at the end of its mean curves, on the page.
void WritePointLabels(std::ostream& svg, std::span<const PlottedRun> runs,
                      const std::vector<std::string>& labels, const Axis& x, const Axis& y)
{
    const double xScale = double(PlotRight - PlotLeft) / double(x.top);
    const double yScale = double(PlotBottom - PlotTop) / double(y.top);
    for (const std::int64_t point : PointsOf(runs)) {
        if (point < 0 || point >= std::ssize(labels)) continue;
        for (const Kind& kind : Kinds) {
            const auto means = MeanOf(runs, point, kind);
            if (means.empty()) continue;
            svg << "<text class=\"label\" fill=\"" << kind.Color() << "\" text-anchor=\"end\" x=\""
                << Number(PlotLeft + means.back().first * xScale - 4) << "\" y=\""
                << Number(PlotBottom - means.back().second * yScale - 4) << "\">"
                << labels[static_cast<std::size_t>(point)] << "</text>\n";
        }
    }
}

void WriteCurves(std::ostream& svg, std::span<const PlottedRun> runs, const std::vector<std::string>& labels,
                 const Axis& x, const Axis& y)
{
    const bool sweep = !labels.empty();
    // Data coordinates in, page coordinates out: y grows upward from the x axis.
    svg << "<g transform=\"matrix(" << Number(double(PlotRight - PlotLeft) / double(x.top)) << " 0 0 "
        << Number(-double(PlotBottom - PlotTop) / double(y.top)) << ' ' << PlotLeft << ' ' << PlotBottom
        << ")\">\n";
    for (const Kind& kind : Kinds) WriteRunCurves(svg, runs, kind, sweep);
    if (runs.size() > 1) {
        for (const Kind& kind : Kinds) WriteMeanCurves(svg, runs, kind, sweep);
    }
    svg << "</g>\n";
    if (sweep) WritePointLabels(svg, runs, labels, x, y);
}

// Under the x axis, where no curve can run through it.
void WriteLegend(std::ostream& svg, std::size_t runCount, bool sweep)
{
    const bool batch = runCount > 1;
    const std::string suffix = sweep   ? ", mean of each point"
                               : batch ? ", mean of " + std::to_string(runCount) + " runs"
                                       : "";
    const int row = PlotBottom + 65;
    int left = batch ? PlotLeft + 60 : PlotLeft + 220;
    for (const Kind& kind : Kinds) {
        svg << "<line stroke=\"" << kind.Color() << "\" " << BoldStroke << " x1=\"" << left << "\" y1=\""
            << row - 4 << "\" x2=\"" << left + 30 << "\" y2=\"" << row - 4 << "\"/>\n"
            << "<text x=\"" << left + 38 << "\" y=\"" << row << "\">" << kind.name << suffix << "</text>\n";
        left += 200;
    }
    if (!batch) return;
    svg << "<line stroke=\"#000000\" " << FaintStroke << " x1=\"" << left << "\" y1=\"" << row - 4
        << "\" x2=\"" << left + 30 << "\" y2=\"" << row - 4 << "\"/>\n"
        << "<text x=\"" << left + 38 << "\" y=\"" << row << "\">faint: each run</text>\n";
}

}  // namespace

void WritePlot(std::ostream& svg, const PlotTitle& title, std::span<const PlottedRun> runs,
               const std::vector<std::string>& pointLabels)
{
    const Axis x = AxisFor(LastGeneration(runs));
    const Axis y = AxisFor(LargestCount(runs));
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << PageWidth << "\" height=\"" << PageHeight
        << "\" viewBox=\"0 0 " << PageWidth << ' ' << PageHeight << "\" " << TextFont << ">\n"
        << "<title>" << title.heading << "; " << title.parameters << "</title>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<text font-size=\"15\" x=\"" << PageWidth / 2 << "\" y=\"24\" text-anchor=\"middle\">"
        << title.heading << "</text>\n"
        << "<text x=\"" << PageWidth / 2 << "\" y=\"44\" text-anchor=\"middle\">" << title.parameters
        << "</text>\n";
    WriteAxes(svg, x, y);
    if (!runs.empty()) WriteCurves(svg, runs, pointLabels, x, y);
    WriteLegend(svg, runs.size(), !pointLabels.empty());
    svg << "</svg>\n";
}

PlotTitle TitleOf(const SweepPlan& plan, std::int32_t generations)
{
    const std::int64_t count = plan.RunCount();
    const std::string runs = count == 1 ? "" : std::to_string(count) + " runs from ";
    std::string parameters;
    for (std::size_t k = 0; k < Parameters.size(); ++k) {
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
