#pragma once

// The parts the population plot and the phase plot share: numbers and
// colours as SVG writes them, axes with round ticks, panels that map data to
// the page, curves and the legend beside the panels.
//
// Every coordinate is written on the page itself: no transform scales a
// path, so a stroke is as wide everywhere as its stroke-width says in every
// renderer, with no need of vector-effect, which many ignore.

#include "experiment/plot_layout.h"
#include "experiment/point_curves.h"
#include "sim/ocean_palette.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelik::experiment {

// Presentation attributes rather than a style sheet: simple SVG renderers
// ignore CSS.
inline constexpr std::string_view TextColor = "#000000";
inline constexpr double MeanWidth = 2.5;
inline constexpr double BandOpacity = 0.2;
inline constexpr std::string_view FewerRunsDashes = "7 5";

// Where the panels begin, under the two lines of heading; the room under a
// panel for its tick numbers, its axis name and the next panel's title; the
// gap between the panels and the legend.
inline constexpr double PlotLeft = 70;
inline constexpr double FirstTop = 84;
inline constexpr double BelowPanel = 66;
inline constexpr double LegendGap = 30;
// Points the legend names one by one; the rest it counts in one line, so
// that a plot of thousands of listed points keeps a page of sane height.
inline constexpr std::size_t MaxLegendPoints = 24;

// At most two decimals, enough for a pixel.
std::string Number(double value);
std::string ColorText(Rgb color);  // "#0000ff"
Rgb ColorOfPoint(const PlotLayout& layout, std::int64_t point);

// From a round bottom to a round top, with ticks at a step of 1, 2 or 5
// times a power of ten, about five of them.
struct Axis {
    std::int64_t bottom = 0;
    std::int64_t top = 1;
    std::int64_t step = 1;
};

Axis AxisFor(std::int64_t least, std::int64_t largest);

// A rectangle of the page and the data it shows.
struct Panel {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    Axis x;
    Axis y;

    double X(double value) const;
    double Y(double value) const;
    double Right() const { return left + width; }
    double Bottom() const { return top + height; }
};

// The grid, the ticks and their numbers, the axes, the title above and the
// axis names, all outside the data area but the grid. The group that holds
// the panel's curves carries, for readers of the file, its data area as
// data-box ("left top width height") and as data-scale the matrix that
// places data on the page, which is not applied.
void OpenPanel(std::ostream& svg, const Panel& panel, std::string_view title, std::string_view xName,
               const std::string& attributes);
void ClosePanel(std::ostream& svg);

using PagePoints = std::vector<std::pair<double, double>>;

// A point's bold curve in its colour: solid over the first `allGoing`
// points, where all its runs were going, then dashed from the last of those
// on, so that the two meet. The solid part has data-going="all", the dashed
// one "some".
void WriteGoingCurve(std::ostream& svg, const std::string& attributes, Rgb color, const PagePoints& points,
                     std::size_t allGoing);

// How a legend line shows what it names.
enum class Swatch { None, Line, Dashed, Band, Dot };

struct LegendLine {
    std::string text;
    Swatch swatch = Swatch::None;
    Rgb color{};
};

// Each point's entry (the first MaxLegendPoints, then "and N more points"),
// under its row's heading when there are several rows, saying how many of
// its runs stopped early, then the key to the marks; the key's dashed line
// only when a curve goes on dashed.
std::vector<LegendLine> LegendOf(const PlotLayout& layout, const std::vector<PointCurve>& curves,
                                 std::vector<LegendLine> key);
// What the legend takes on the page, at the font's size.
double LegendWidth(const std::vector<LegendLine>& lines);
double LegendHeight(const std::vector<LegendLine>& lines);
// In a group with the box it takes as data-box, as a panel's.
void WriteLegend(std::ostream& svg, double left, double top, const std::vector<LegendLine>& lines);

// The XML prologue, the page, its title and the two lines of heading.
void OpenPage(std::ostream& svg, const PlotTitle& title, double width, double height);
void ClosePage(std::ostream& svg);

// Which steps of a point's curve had all its runs going: a prefix, since a
// run that stops records nothing after. Returns the end of that prefix.
std::size_t AllGoingEnd(const PointCurve& curve);

}  // namespace pelik::experiment
