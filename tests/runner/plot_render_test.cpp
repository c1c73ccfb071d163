// The plots as a renderer draws them: rsvg-convert (Debian's librsvg, which
// ignores vector-effect) turns the SVG into pixels, and the pixels must show
// strokes as wide where a curve is steep as where it is flat, no text over a
// curve, no curve outside its panel but the legend's samples, and a colour
// of its own for each point of a panel.

#include "experiment/plot_layout.h"
#include "experiment/plot_page.h"
#include "experiment/plot_palette.h"
#include "experiment/population_plot.h"
#include "tests/runner/plot_reading.h"
#include "tests/runner/runner_test_support.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QStringList>

#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace pelik::runner {
namespace {

using namespace experiment;
using testing::ReadFile;
using testing::ReadPlot;
using testing::ReadPlotFile;
using testing::RunWith;
using testing::ScratchFolder;

// Null when rsvg-convert failed; its complaint is logged.
QImage Render(const std::string& svg)
{
    const std::string png = svg + ".png";
    const auto rsvg =
        pelik::testing::RunProgram({PELIK_RSVG_CONVERT, "-o", png, svg}, std::chrono::minutes(1));
    if (!rsvg.Succeeded()) {
        ADD_FAILURE() << "rsvg-convert failed: " << rsvg.err;
        return {};
    }
    return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
}

struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    bool Holds(int x, int y, double inset = 0) const
    {
        return x >= left + inset && x < left + width - inset && y >= top + inset && y < top + height - inset;
    }
};

// The data-box attributes of the panels and of the legend, in that order.
std::vector<Box> BoxesOf(const std::string& svg)
{
    std::vector<Box> boxes;
    for (std::size_t at = svg.find("data-box=\""); at != std::string::npos;
         at = svg.find("data-box=\"", at + 1)) {
        std::istringstream numbers(svg.substr(at + 10, svg.find('"', at + 10) - at - 10));
        Box box;
        numbers >> box.left >> box.top >> box.width >> box.height;
        boxes.push_back(box);
    }
    return boxes;
}

int Distance(QRgb pixel, Rgb color)
{
    return std::max({std::abs(qRed(pixel) - color.red), std::abs(qGreen(pixel) - color.green),
                     std::abs(qBlue(pixel) - color.blue)});
}

// The palette colour a pixel shows, where a stroke covers it whole.
std::optional<std::size_t> PaletteColorOf(QRgb pixel)
{
    for (std::size_t k = 0; k < PlotColors.size(); ++k) {
        if (Distance(pixel, PlotColors[k]) <= 6) return k;
    }
    return std::nullopt;
}

// Text is black; no palette colour is this dark and this grey.
bool IsText(QRgb pixel)
{
    const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    return high < 90 && high - low < 20;
}

// How much of a pixel a stroke of the colour covers, from white (0) to the
// colour itself (1).
double Coverage(QRgb pixel, Rgb color)
{
    const double along[] = {255.0 - color.red, 255.0 - color.green, 255.0 - color.blue};
    const double seen[] = {255.0 - qRed(pixel), 255.0 - qGreen(pixel), 255.0 - qBlue(pixel)};
    double dot = 0;
    double norm = 0;
    for (int k = 0; k < 3; ++k) {
        dot += along[k] * seen[k];
        norm += along[k] * along[k];
    }
    return std::clamp(dot / norm, 0.0, 1.0);
}

// The stroke's width across a line of pixels: the coverage summed within a
// few pixels of where it is strongest.
double WidthAcross(const QImage& image, Rgb color, int fixed, bool alongColumn, int from, int to)
{
    int strongest = from;
    const auto at = [&](int k) { return alongColumn ? image.pixel(fixed, k) : image.pixel(k, fixed); };
    for (int k = from; k < to; ++k) {
        if (Coverage(at(k), color) > Coverage(at(strongest), color)) strongest = k;
    }
    double width = 0;
    for (int k = std::max(from, strongest - 5); k <= std::min(to - 1, strongest + 5); ++k)
        width += Coverage(at(k), color);
    return width;
}

// A curve flat at 1,000 fish, straight up to 9,000 between generations 49
// and 50, and flat again: the flat parts are measured down a column, the
// steep one across a row, all away from the grid lines.
TEST(PlotRendering, StrokesAreAsWideWhereTheCurveIsSteepAsWhereItIsFlat)
{
    std::vector<Sample> samples;
    for (std::int32_t generation = 0; generation <= 100; ++generation)
        samples.push_back({generation, {generation < 50 ? 1000 : 9000, 20 + generation}});
    const PlottedRun runs[] = {{0, 1, 0, samples}};
    const ScratchFolder folder;
    const std::string path = folder / "plot.svg";
    {
        std::ofstream svg(path);
        WritePlot(svg, LayoutOf(SweepPlan::Single(SimParams{}, 1, 1), 100), runs);
    }
    const QImage image = Render(path);
    ASSERT_FALSE(image.isNull());
    const ReadPlotFile plot = ReadPlot(ReadFile(path));
    const auto& fish = plot.panels.at(0);
    const auto pageX = [&](double g) { return int(std::lround(fish.matrix[0] * g + fish.matrix[4])); };
    const auto pageY = [&](double v) { return int(std::lround(fish.matrix[3] * v + fish.matrix[5])); };
    const Rgb color = PlotColors[0];
    std::vector<double> widths;
    for (const double generation : {10.0, 30.0, 70.0, 90.0}) {
        const double level = generation < 50 ? 1000 : 9000;
        widths.push_back(
            WidthAcross(image, color, pageX(generation), true, pageY(level) - 8, pageY(level) + 8));
    }
    for (const double level : {3000.0, 5000.0, 7000.0})
        widths.push_back(WidthAcross(image, color, pageY(level), false, pageX(49.5) - 8, pageX(49.5) + 8));
    for (const double width : widths) {
        EXPECT_NEAR(width, MeanWidth, 0.35);
        EXPECT_NEAR(width, widths.front(), 0.3);
    }
}

struct Rendered {
    std::string svg;
    QImage image;
    std::vector<Box> boxes;  // the panels, then the legend
};

Rendered RenderRun(const ScratchFolder& folder, std::vector<std::string> args)
{
    const std::string path = folder / "plot.svg";
    args.insert(args.end(), {"--csv", folder / "rows.csv", "--svg", path});
    const auto outcome = RunWith(args);
    EXPECT_EQ(outcome.status, ExitDone) << outcome.err;
    Rendered rendered{ReadFile(path), Render(path), {}};
    rendered.boxes = BoxesOf(rendered.svg);
    return rendered;
}

// No text inside a panel; a curve's colour outside the panels only in the
// legend, whose box meets no panel.
void ExpectLabelsApartFromCurves(const Rendered& plot)
{
    const Box legend = plot.boxes.back();
    const std::vector<Box> panels(plot.boxes.begin(), plot.boxes.end() - 1);
    for (const Box& panel : panels) {
        EXPECT_TRUE(panel.left + panel.width <= legend.left || legend.top + legend.height <= panel.top ||
                    panel.top + panel.height <= legend.top);
    }
    int text = 0;
    int stray = 0;
    for (int y = 0; y < plot.image.height(); ++y) {
        for (int x = 0; x < plot.image.width(); ++x) {
            const QRgb pixel = plot.image.pixel(x, y);
            const bool inPanel =
                std::ranges::any_of(panels, [&](const Box& box) { return box.Holds(x, y, 2); });
            text += inPanel && IsText(pixel);
            stray += !std::ranges::any_of(panels, [&](const Box& box) { return box.Holds(x, y, -2); }) &&
                     !legend.Holds(x, y) && PaletteColorOf(pixel).has_value();
        }
    }
    EXPECT_EQ(text, 0) << "text pixels inside the panels";
    EXPECT_EQ(stray, 0) << "curve pixels outside the panels and the legend";
}

// The palette colours a box shows, with the pixels of each.
std::map<std::size_t, int> ColorsIn(const QImage& image, const Box& box)
{
    std::map<std::size_t, int> colors;
    for (int y = int(box.top); y < int(box.top + box.height); ++y) {
        for (int x = int(box.left); x < int(box.left + box.width); ++x) {
            if (const auto color = PaletteColorOf(image.pixel(x, y))) ++colors[*color];
        }
    }
    return colors;
}

TEST(PlotRendering, EachPointOfASweepHasAColourOfItsOwnAndLabelsKeepOffTheCurves)
{
    const ScratchFolder folder;
    const Rendered plot =
        RenderRun(folder, {"--seed", "1", "--runs", "3", "--generations", "150", "--every", "2",
                           "--fish-gestation", "3,6", "--shark-pop", "50,100,150,200"});
    ASSERT_FALSE(plot.image.isNull());
    ASSERT_EQ(plot.boxes.size(), 5u);
    ExpectLabelsApartFromCurves(plot);
    for (std::size_t panel = 0; panel < 4; ++panel) {
        SCOPED_TRACE(panel);
        const auto colors = ColorsIn(plot.image, plot.boxes[panel]);
        // Four points a row, each its own colour, each drawn along the panel.
        ASSERT_EQ(colors.size(), 4u);
        for (const auto& [color, pixels] : colors) {
            EXPECT_LT(color, 4u);
            EXPECT_GT(pixels, int(plot.boxes[panel].width / 2)) << "colour " << color;
        }
    }
    // The legend shows the four colours too, once for each row.
    const auto legend = ColorsIn(plot.image, plot.boxes.back());
    EXPECT_EQ(legend.size(), 4u);
}

// A single run's sharks get their own scale: a few hundred of them under
// thousands of fish still fill their panel.
TEST(PlotRendering, ASingleRunsSharkCurveFillsItsPanel)
{
    const ScratchFolder folder;
    const Rendered plot = RenderRun(folder, {"--seed", "9", "--generations", "200"});
    ASSERT_FALSE(plot.image.isNull());
    ASSERT_EQ(plot.boxes.size(), 3u);
    ExpectLabelsApartFromCurves(plot);
    const Box& sharks = plot.boxes[1];
    int top = plot.image.height();
    int bottom = 0;
    int columns = 0;
    for (int x = int(sharks.left) + 1; x < int(sharks.left + sharks.width); ++x) {
        bool drawn = false;
        for (int y = int(sharks.top); y < int(sharks.top + sharks.height); ++y) {
            if (PaletteColorOf(plot.image.pixel(x, y)) != 0u) continue;
            drawn = true;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        columns += drawn;
    }
    EXPECT_GT(columns, int(sharks.width * 0.95)) << "the curve runs the whole way across";
    EXPECT_GT(bottom - top, int(sharks.height * 0.5)) << "and rises over half the panel";
}

}  // namespace
}  // namespace pelik::runner
