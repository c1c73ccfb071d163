/*
 * Writes the pieces of an SVG plot as text straight to a stream. Axes pick round ticks, and panels
 * use them to turn data into page coordinates. Calls must nest as the markup does: OpenPage, then
 * for each panel OpenPanel, its curves and ClosePanel, then the legend and ClosePage. The legend's
 * size functions use the same constants as its writer, so a caller can size the page before
 * writing anything. Texts go out unescaped and must hold no markup characters.
 */
#include "experiment/plot_page.h"

#include "experiment/plot_palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <span>

namespace pelik::experiment {
namespace {

constexpr std::string_view GridLine = "stroke=\"#e0e0e0\" stroke-width=\"1\"";
constexpr std::string_view AxisLine = "stroke=\"#000000\" stroke-width=\"1\"";
constexpr double LegendRow = 18;
constexpr double SwatchWidth = 26;
constexpr double SwatchGap = 8;
// A generous average width of a character of the 12-pixel sans-serif font.
constexpr double CharWidth = 7;

void WriteXTicks(std::ostream& svg, const Panel& panel)
{
    // The axis spans a whole number of steps, so the last tick falls exactly on the panel's right
    // edge.
    for (std::int64_t tick = panel.x.bottom; tick <= panel.x.top; tick += panel.x.step) {
        const std::string at = Number(panel.X(double(tick)));
        svg << "<line " << GridLine << " x1=\"" << at << "\" y1=\"" << Number(panel.top) << "\" x2=\"" << at
            << "\" y2=\"" << Number(panel.Bottom() + 4) << "\"/>\n"
            << "<text x=\"" << at << "\" y=\"" << Number(panel.Bottom() + 17) << "\" text-anchor=\"middle\">"
            << tick << "</text>\n";
    }
}

void WriteYTicks(std::ostream& svg, const Panel& panel)
{
    for (std::int64_t tick = panel.y.bottom; tick <= panel.y.top; tick += panel.y.step) {
        const std::string at = Number(panel.Y(double(tick)));
        svg << "<line " << GridLine << " x1=\"" << Number(panel.left - 4) << "\" y1=\"" << at << "\" x2=\""
            << Number(panel.Right()) << "\" y2=\"" << at << "\"/>\n"
            << "<text x=\"" << Number(panel.left - 7) << "\" y=\"" << at << "\" dy=\"4\" text-anchor=\"end\">"
            << tick << "</text>\n";
    }
}

void WriteSwatch(std::ostream& svg, double left, double middle, const LegendLine& line)
{
    const std::string color = ColorText(line.color);
    const std::string x1 = Number(left);
    const std::string x2 = Number(left + SwatchWidth);
    const std::string y = Number(middle);
    switch (line.swatch) {
        case Swatch::None: return;
        case Swatch::Line:
        case Swatch::Dashed:
            svg << "<line stroke=\"" << color << "\" stroke-width=\"" << Number(MeanWidth) << "\""
                << (line.swatch == Swatch::Dashed
                        ? " stroke-dasharray=\"" + std::string(FewerRunsDashes) + "\""
                        : "")
                << " x1=\"" << x1 << "\" y1=\"" << y << "\" x2=\"" << x2 << "\" y2=\"" << y << "\"/>\n";
            return;
        case Swatch::Band:
            svg << "<rect fill=\"" << color << "\" fill-opacity=\"" << Number(BandOpacity) << "\" x=\"" << x1
                << "\" y=\"" << Number(middle - 6) << "\" width=\"" << Number(SwatchWidth)
                << "\" height=\"12\"/>\n";
            return;
        case Swatch::Dot:
            svg << "<circle fill=\"" << color << "\" cx=\"" << Number(left + SwatchWidth / 2) << "\" cy=\""
                << y << "\" r=\"3.5\"/>\n";
            return;
    }
}

// A single run names the generation of its last step, or 0 when it has none; several runs give a
// count, such as " (2 of 5 runs stopped early)".
std::string StopNote(const PointCurve& curve)
{
    if (curve.stoppedEarly == 0) return "";
    if (curve.runs == 1)
        return ", stopped early at generation " +
               std::to_string(curve.steps.empty() ? 0 : curve.steps.back().generation);
    return " (" + std::to_string(curve.stoppedEarly) + " of " + std::to_string(curve.runs) +
           " runs stopped early)";
}

// The grey of the key's marks, which belong to no single point.
Rgb Key() { return {0x55, 0x55, 0x55}; }

}  // namespace

std::string Number(double value)
{
    char text[40];
    // Adding 0.0 turns a negative zero positive: -0.001 rounds to -0 and comes out as "0".
    std::snprintf(text, sizeof text, "%.2f", std::round(value * 100) / 100 + 0.0);
    // Trailing zeros go first, then a bare point: "12.50" becomes "12.5" and "12.00" becomes "12".
    // The point stops the loop, so the zeros of "100.00" before it stay.
    std::string number(text);
    while (number.back() == '0') number.pop_back();
    if (number.back() == '.') number.pop_back();
    return number == "-0" ? "0" : number;
}

std::string ColorText(Rgb color)
{
    // Room for the hash sign, six hex digits and the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color.red, color.green, color.blue);
    return text;
}

Rgb ColorOfPoint(const PlotLayout& layout, std::int64_t point)
{
    // Starts over when the palette runs out, so colour indexes 0 and PlotColors.size() look the
    // same.
    return PlotColors[static_cast<std::size_t>(layout.ColourOf(point)) % PlotColors.size()];
}

Axis AxisFor(std::int64_t least, std::int64_t largest)
{
    // Keeps the range at least one wide, since Panel divides by it: 0 to 0 becomes 0 to 1.
    largest = std::max(largest, least + 1);
    // Tries steps of 1, 2, 5, 10, 20 and so on, and takes the first that spans the range in at
    // most six. For 0 to 37, a step of 5 reaches only 30, so 10 is taken and the top is rounded up
    // to 40.
    for (std::int64_t power = 1;; power *= 10) {
        for (const std::int64_t factor : {1, 2, 5}) {
            const std::int64_t step = factor * power;
            // Integer division truncates towards zero, so a negative least is negated and rounded
            // up instead: -7 with a step of 5 gives -10, not -5.
            const std::int64_t bottom =
                least >= 0 ? least / step * step : -((-least + step - 1) / step * step);
            if (largest - bottom <= 6 * step)
                return {bottom, bottom + (largest - bottom + step - 1) / step * step, step};
        }
    }
}

double Panel::X(double value) const
{
    // Nothing is clamped: a value beyond the axis lands outside the panel.
    return left + (value - double(x.bottom)) * width / double(x.top - x.bottom);
}

double Panel::Y(double value) const
{
    // Page coordinates grow downwards, so values are measured up from the bottom edge.
    return Bottom() - (value - double(y.bottom)) * height / double(y.top - y.bottom);
}

void OpenPanel(std::ostream& svg, const Panel& panel, std::string_view title, std::string_view xName,
               const std::string& attributes)
{
    // SVG paints in document order, so the grid goes first and the axes and curves lie over it.
    WriteXTicks(svg, panel);
    WriteYTicks(svg, panel);
    svg << "<path fill=\"none\" " << AxisLine << " d=\"M" << Number(panel.left) << ' ' << Number(panel.top)
        << " V" << Number(panel.Bottom()) << " H" << Number(panel.Right()) << "\"/>\n"
        << "<text x=\"" << Number(panel.left) << "\" y=\"" << Number(panel.top - 8)
        << "\" font-weight=\"bold\">" << title << "</text>\n"
        << "<text x=\"" << Number(panel.left + panel.width / 2) << "\" y=\"" << Number(panel.Bottom() + 33)
        << "\" text-anchor=\"middle\">" << xName << "</text>\n";
    // The matrix repeats the arithmetic of X() and Y() as a scale and an offset. Its numbers
    // bypass Number(), whose two decimals would lose a small scale: 320 pixels over 100000 is
    // 0.0032, which would be written as 0.
    const double xScale = panel.width / double(panel.x.top - panel.x.bottom);
    const double yScale = panel.height / double(panel.y.top - panel.y.bottom);
    svg << "<g " << attributes << " data-box=\"" << Number(panel.left) << ' ' << Number(panel.top) << ' '
        << Number(panel.width) << ' ' << Number(panel.height) << "\" data-scale=\"matrix(" << xScale
        << " 0 0 " << -yScale << ' ' << panel.left - double(panel.x.bottom) * xScale << ' '
        << panel.Bottom() + double(panel.y.bottom) * yScale << ")\">\n";
}

void ClosePanel(std::ostream& svg) { svg << "</g>\n"; }

namespace {

void WriteCurve(std::ostream& svg, const std::string& attributes, Rgb color, bool dashed,
                const PagePoints& points)
{
    svg << "<polyline " << attributes << " fill=\"none\" stroke=\"" << ColorText(color)
        << "\" stroke-width=\"" << Number(MeanWidth)
        << "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
    if (dashed) svg << " stroke-dasharray=\"" << FewerRunsDashes << "\"";
    svg << " points=\"";
    for (std::size_t k = 0; k < points.size(); ++k)
        svg << (k > 0 ? " " : "") << Number(points[k].first) << ',' << Number(points[k].second);
    svg << "\"/>\n";
}

}  // namespace

void WriteGoingCurve(std::ostream& svg, const std::string& attributes, Rgb color, const PagePoints& points,
                     std::size_t allGoing)
{
    // allGoing must not exceed the number of points, or the iterator would pass the end.
    const auto split = points.begin() + std::ptrdiff_t(allGoing);
    if (allGoing > 0)
        WriteCurve(svg, attributes + " data-going=\"all\"", color, false, PagePoints(points.begin(), split));
    // Steps back to the last solid point: of 5 points with allGoing 3, the solid part takes 0 to 2
    // and the dashed one 2 to 4. With allGoing 0 there is no solid point to join, so it begins at
    // the first.
    if (allGoing < points.size())
        WriteCurve(svg, attributes + " data-going=\"some\"", color, true,
                   PagePoints(allGoing == 0 ? split : split - 1, points.end()));
}

std::vector<LegendLine> LegendOf(const PlotLayout& layout, const std::vector<PointCurve>& curves,
                                 std::vector<LegendLine> key)
{
    std::vector<LegendLine> lines;
    const bool headed = layout.rows.size() > 1;
    // No row has this number, so the first curve brings its heading whichever row it is in.
    std::int64_t row = -1;
    const std::size_t named = std::min(curves.size(), MaxLegendPoints);
    for (const PointCurve& curve : std::span(curves).first(named)) {
        // A batch continued with --first-run may begin part way into a row.
        if (headed && layout.RowOf(curve.point) != row) {
            row = layout.RowOf(curve.point);
            lines.push_back({layout.rows[static_cast<std::size_t>(row)], Swatch::None, {}});
        }
        // Entries are indexed by the point's own number, not by its place among the curves, which
        // need not begin at point 0.
        lines.push_back({layout.entries[static_cast<std::size_t>(curve.point)] + StopNote(curve),
                         Swatch::Line, ColorOfPoint(layout, curve.point)});
    }
    if (const std::size_t more = curves.size() - named; more > 0)
        lines.push_back(
            {"and " + std::to_string(more) + (more == 1 ? " more point" : " more points"), Swatch::None, {}});
    const bool dashed =
        std::ranges::any_of(curves, [](const PointCurve& c) { return AllGoingEnd(c) < c.steps.size(); });
    // The key is this function's own copy, so its lines can be recoloured and moved from.
    for (LegendLine& line : key) {
        if (line.swatch == Swatch::Dashed && !dashed) continue;
        line.color = Key();
        lines.push_back(std::move(line));
    }
    return lines;
}

double LegendWidth(const std::vector<LegendLine>& lines)
{
    std::size_t longest = 0;
    for (const LegendLine& line : lines) longest = std::max(longest, line.text.size());
    // An estimate from the byte count, with no font measured: 20 characters take 26 + 8 + 7 * 20 =
    // 174. Headings are allowed a swatch's room too, though they start at the left edge.
    return SwatchWidth + SwatchGap + CharWidth * double(longest);
}

double LegendHeight(const std::vector<LegendLine>& lines) { return LegendRow * double(lines.size()); }

void WriteLegend(std::ostream& svg, double left, double top, const std::vector<LegendLine>& lines)
{
    svg << "<g class=\"legend\" data-box=\"" << Number(left) << ' ' << Number(top) << ' '
        << Number(LegendWidth(lines)) << ' ' << Number(LegendHeight(lines)) << "\">\n";
    double middle = top + LegendRow / 2;
    for (const LegendLine& line : lines) {
        WriteSwatch(svg, left, middle, line);
        // Also true of the line that counts the points left out, which is therefore bold and
        // unindented.
        const bool heading = line.swatch == Swatch::None;
        svg << "<text x=\"" << Number(heading ? left : left + SwatchWidth + SwatchGap) << "\" y=\""
            << Number(middle + 4) << "\"" << (heading ? " font-weight=\"bold\"" : "") << ">" << line.text
            << "</text>\n";
        middle += LegendRow;
    }
    svg << "</g>\n";
}

void OpenPage(std::ostream& svg, const PlotTitle& title, double width, double height)
{
    // Rounded up to whole pixels, so that a fraction at the edge is not cut off.
    const std::string w = Number(std::ceil(width));
    const std::string h = Number(std::ceil(height));
    // The white rectangle is written before anything visible, so it lies behind the whole plot
    // instead of leaving the page transparent.
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
        << "\" viewBox=\"0 0 " << w << ' ' << h << "\" font-family=\"sans-serif\" font-size=\"12\" fill=\""
        << TextColor << "\">\n"
        << "<title>" << title.heading << "; " << title.parameters << "</title>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<text font-size=\"15\" x=\"" << Number(width / 2) << "\" y=\"24\" text-anchor=\"middle\">"
        << title.heading << "</text>\n"
        << "<text x=\"" << Number(width / 2) << "\" y=\"44\" text-anchor=\"middle\">" << title.parameters
        << "</text>\n";
}

void ClosePage(std::ostream& svg) { svg << "</svg>\n"; }

std::size_t AllGoingEnd(const PointCurve& curve)
{
    // Ends at steps.size() when no step lacks a run, which callers take to mean that nothing is
    // dashed; a curve without steps gives 0.
    std::size_t end = 0;
    while (end < curve.steps.size() && curve.steps[end].going == curve.runs) ++end;
    return end;
}

}  // namespace pelik::experiment
