// The SVG plots read back as XML: the mean and the quartiles of each point
// must be those of the CSV's runs, on the page, in the point's own colour,
// with the runs a stop ended said where the mean goes on without them.

#include "experiment/plot_page.h"
#include "experiment/plot_palette.h"
#include "tests/runner/plot_reading.h"
#include "tests/runner/runner_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace pelik::runner {
namespace {

using namespace experiment;
using namespace outputs;

using testing::Lines;
using testing::PlotPoint;
using testing::PlotShape;
using testing::ReadFile;
using testing::ReadPlot;
using testing::ReadPlotFile;
using testing::RunWith;
using testing::ScratchFolder;
using testing::WriteFile;

// Where the counts stand in a row: after the run, its seed and parameters.
// The row columns' places, run first and the counts last.
constexpr std::size_t RunColumn = 0;
// Run and seed take columns 0 and 1, so the generation follows the last parameter. Deriving the
// place from Parameters.size() lets these columns move along when a parameter is added; the two
// counts must stay directly behind it, fish first.
constexpr std::size_t GenerationColumn = 2 + Parameters.size();
constexpr std::size_t FishColumn = GenerationColumn + 1;
constexpr std::size_t SharksColumn = GenerationColumn + 2;

// Splits at bare commas with no notion of quoting and reads each cell as a number, so the header
// row must not be passed in. An empty cell after a trailing comma is dropped: "1,2," gives two
// fields.
std::vector<double> Fields(const std::string& row)
{
    std::vector<double> fields;
    std::istringstream cells(row);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(testing::ReadNumber(cell));
    return fields;
}

// column -> run -> generation -> count, from the CSV's rows.
using Counts = std::map<double, std::map<double, double>>;

// Picks the runs of one point by the half-open range [firstRun, endRun), since runs are numbered
// on from point to point: with 6 runs a point, point 1 holds runs 6 to 11. The defaults take the
// whole CSV of a single point. A range that matches no row gives an empty map, which ExpectedOf
// cannot take.
Counts CountsOf(const std::string& csv, std::size_t column, double firstRun = 0, double endRun = 1e9)
{
    Counts counts;
    const auto rows = Lines(csv);
    // Row 0 is the header with the column names, so reading starts at 1.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto fields = Fields(rows[i]);
        if (fields[RunColumn] >= firstRun && fields[RunColumn] < endRun)
            counts[fields[RunColumn]][fields[GenerationColumn]] = fields[column];
    }
    return counts;
}

// What a plot should show at one generation. The count in going is the number of runs that have a
// row there; it falls below the runs of the point once a stop has ended some of them, which is
// where the dashed part is expected.
struct Expected {
    double mean = 0;
    double lower = 0;
    double upper = 0;
    std::size_t going = 0;
};

// Mean and quartiles (linear between the sorted counts) at each generation
// of the longest run, over the runs that recorded it.
std::map<double, Expected> ExpectedOf(const Counts& counts)
{
    // Compares the runs by their last recorded generation. The map must hold at least one run,
    // because the result is dereferenced below; an inner map is never empty, as CountsOf creates
    // it by storing a count.
    const auto longest = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second.rbegin()->first < b.second.rbegin()->first;
    });
    std::map<double, Expected> expected;
    // The longest run alone supplies the generations, so one recorded just by a shorter run would
    // not appear in the result. The longest run has a value at each of them, which keeps the list
    // of values from being empty.
    for (const auto& [generation, unused] : longest->second) {
        std::vector<double> values;
        for (const auto& [run, samples] : counts) {
            if (samples.contains(generation)) values.push_back(samples.at(generation));
        }
        std::sort(values.begin(), values.end());
        // Needs sorted values. For 10, 20, 30, 50 and q = 0.25, at is 0.75, so the result lies
        // three quarters of the way from 10 to 20: 17.5. For q = 0.75, at is 2.25 and the result
        // is 30 + 0.25 * 20 = 35.
        const auto quantile = [&](double q) {
            const double at = q * double(values.size() - 1);
            const auto below = std::size_t(std::floor(at));
            // Without the cap a single value would read past the end: at is 0, below is 0 and
            // below + 1 does not exist. Capped, both neighbours are that value and it is returned
            // unchanged.
            const auto above = std::min(below + 1, values.size() - 1);
            return values[below] + (at - double(below)) * (values[above] - values[below]);
        };
        double sum = 0;
        for (const double value : values) sum += value;
        expected[generation] = {sum / double(values.size()), quantile(0.25), quantile(0.75), values.size()};
    }
    return expected;
}

// A shape's points as data, through its panel's matrix.
std::vector<PlotPoint> DataOf(const ReadPlotFile& plot, const PlotShape& shape)
{
    std::vector<PlotPoint> points;
    for (const PlotPoint& point : shape.points) points.push_back(plot.panels.at(shape.panel).ToData(point));
    return points;
}

// Page coordinates carry two decimals: a data value is exact to half a
// hundredth of a pixel.
double Tolerance(const ReadPlotFile& plot, const PlotShape& shape, bool vertical)
{
    const auto& matrix = plot.panels.at(shape.panel).matrix;
    // Slightly more than 0.005, to leave room for floating-point error. Dividing by the panel's
    // scale turns pixels into data units: at 0.05 pixels a fish the tolerance is about 0.1 fish.
    // The absolute value is needed because page y grows downward, so a scale that draws larger
    // counts higher is negative.
    return 0.0051 / std::abs(vertical ? matrix[3] : matrix[0]);
}

// The mean curve of a point and a kind, solid and dashed parts joined.
std::vector<PlotPoint> MeanOf(const ReadPlotFile& plot, const std::string& kind, int point,
                              std::vector<const PlotShape*>* parts = nullptr)
{
    // Joins the parts in the order Shapes returns them, so the solid part has to come before the
    // dashed one. The optional parts list receives the shapes themselves, for callers that check
    // attributes or the place where the parts meet.
    std::vector<PlotPoint> joined;
    for (const PlotShape* shape : plot.Shapes("mean " + kind)) {
        if (shape->Attribute("data-point") != std::to_string(point)) continue;
        if (parts) parts->push_back(shape);
        auto points = DataOf(plot, *shape);
        // Keeping the shared point would count its generation twice, and the curve would have one
        // point more than there are expected generations.
        if (!joined.empty()) points.erase(points.begin());  // the dashed part begins where the solid ends
        joined.insert(joined.end(), points.begin(), points.end());
    }
    return joined;
}

// Walks the curve and the expected generations in step, checking both coordinates. The assertions
// leave just this function when they fail, so the calling test goes on with its next check; the
// trace names the kind and point in the failure.
void ExpectMean(const ReadPlotFile& plot, const std::string& kind, int point,
                const std::map<double, Expected>& expected)
{
    SCOPED_TRACE(kind + " point " + std::to_string(point));
    std::vector<const PlotShape*> parts;
    const auto mean = MeanOf(plot, kind, point, &parts);
    ASSERT_FALSE(parts.empty());
    // Equal lengths are what keeps step from running past the end of the map in the loop below.
    ASSERT_EQ(mean.size(), expected.size());
    auto step = expected.begin();
    for (const PlotPoint& at : mean) {
        // The tolerance comes from the first part but is applied to the points of both, which
        // relies on the two parts being drawn to the same scale.
        EXPECT_NEAR(at.x, step->first, Tolerance(plot, *parts[0], false));
        EXPECT_NEAR(at.y, step->second.mean, Tolerance(plot, *parts[0], true))
            << "generation " << step->first;
        ++step;
    }
}

// The band runs along the upper quartiles and back along the lower ones.
void ExpectBand(const ReadPlotFile& plot, const std::string& kind, int point,
                const std::map<double, Expected>& expected)
{
    SCOPED_TRACE(kind + " band of point " + std::to_string(point));
    const PlotShape* band = nullptr;
    for (const PlotShape* shape : plot.Shapes("band " + kind)) {
        if (shape->Attribute("data-point") == std::to_string(point)) band = shape;
    }
    ASSERT_NE(band, nullptr);
    const auto points = DataOf(plot, *band);
    // Two points a generation. For generations 0 to 20 that is 42: indices 0 to 20 are the upper
    // quartiles, 21 is the lower quartile of generation 20 and 41 that of generation 0. The index
    // k therefore runs on through both loops, while the second walks the map backwards. Just the y
    // values are compared.
    ASSERT_EQ(points.size(), 2 * expected.size());
    std::size_t k = 0;
    for (auto step = expected.begin(); step != expected.end(); ++step, ++k)
        EXPECT_NEAR(points[k].y, step->second.upper, Tolerance(plot, *band, true)) << step->first;
    for (auto step = expected.rbegin(); step != expected.rend(); ++step, ++k)
        EXPECT_NEAR(points[k].y, step->second.lower, Tolerance(plot, *band, true)) << step->first;
}

// Looks at the raw page coordinates, not at data values, and counts the page's edges as inside. It
// covers the points of shapes; the text of the title and legend is not measured.
void ExpectOnThePage(const ReadPlotFile& plot)
{
    for (const PlotShape& shape : plot.shapes) {
        for (const PlotPoint& point : shape.points)
            EXPECT_TRUE(point.x >= 0 && point.x <= plot.width && point.y >= 0 && point.y <= plot.height)
                << shape.Attribute("class") << " at " << point.x << ',' << point.y;
    }
}

TEST(Plot, OneRunsCurvesHoldTheCsvNumbersInPanelsOfTheirOwn)
{
    const ScratchFolder folder;
    // With no --csv given, the rows come back in outcome.out, and the curves are compared with
    // them. The parameters each get a distinct value, so the title check at the end can tell them
    // apart.
    const auto outcome = RunWith({"--seed", "9", "--generations", "40", "--fish-pop", "321",
                                  "--fish-gestation", "4", "--shark-pop", "77", "--shark-gestation", "12",
                                  "--stomach-size", "6", "--svg", folder / "plot.svg"});
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    const ReadPlotFile plot = ReadPlot(ReadFile(folder / "plot.svg"));
    ASSERT_EQ(plot.error, "");
    ASSERT_EQ(plot.panels.size(), 2u);
    for (const auto& [kind, column] : {std::pair{"fish", FishColumn}, std::pair{"sharks", SharksColumn}}) {
        ExpectMean(plot, kind, 0, ExpectedOf(CountsOf(outcome.out, column)));
        const auto curves = plot.Shapes(std::string("mean ") + kind);
        ASSERT_EQ(curves.size(), 1u);
        EXPECT_EQ(plot.panels[curves[0]->panel].kind, kind) << "each kind in its own panel";
    }
    // With a single run both quartiles equal the mean, so a band would have no height.
    EXPECT_TRUE(plot.Shapes("band fish").empty()) << "one run has no spread";
    EXPECT_EQ(plot.legend, std::vector<std::string>{"the run"});
    ExpectOnThePage(plot);
    for (const char* named : {"seed 9", "40 generations", "fish-pop 321", "fish-gestation 4", "shark-pop 77",
                              "shark-gestation 12", "stomach-size 6"})
        EXPECT_NE(plot.title.find(named), std::string::npos) << plot.title;
}

TEST(Plot, BatchDrawsTheMeanOverTheQuartilesOfItsRuns)
{
    const ScratchFolder folder;
    // The seed is the largest unsigned 32-bit value; the title must show it in full, which a
    // signed conversion would turn into -1. The batch has a single point, so CountsOf needs no run
    // range here.
    const auto outcome = RunWith({"--seed", "4294967295", "--runs", "4", "--generations", "20", "--jobs", "2",
                                  "--svg", folder / "plot.svg"});
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    const ReadPlotFile plot = ReadPlot(ReadFile(folder / "plot.svg"));
    ASSERT_EQ(plot.error, "");
    for (const auto& [kind, column] : {std::pair{"fish", FishColumn}, std::pair{"sharks", SharksColumn}}) {
        const auto expected = ExpectedOf(CountsOf(outcome.out, column));
        ExpectMean(plot, kind, 0, expected);
        ExpectBand(plot, kind, 0, expected);
        for (const PlotShape* mean : plot.Shapes(std::string("mean ") + kind))
            EXPECT_EQ(mean->Attribute("data-going"), "all");
    }
    // Without a stop, the legend has no dashes to explain.
    EXPECT_EQ(plot.legend, (std::vector<std::string>{"mean of 4 runs", "line: mean of the point's 4 runs",
                                                     "shaded: between the quartiles of its runs"}));
    ExpectOnThePage(plot);
    EXPECT_NE(plot.title.find("4 runs from seed 4294967295"), std::string::npos) << plot.title;
}

// Sharks die out in some runs of each point and not in others.
TEST(Plot, RunsAStopEndedLeaveTheMeanDashedAndAreCountedInTheLegend)
{
    const ScratchFolder folder;
    // 200 is not a multiple of 7, the nearest below being 196. The test counts a run as stopped if
    // its last row is before 200, so it depends on full-length runs recording their final
    // generation as well.
    const auto outcome = RunWith({"--seed", "2", "--runs", "6", "--shark-pop", "10", "--fish-gestation",
                                  "3,8", "--stomach-size", "3", "--generations", "200", "--every", "7",
                                  "--stop-when", "sharks-extinct", "--svg", folder / "plot.svg"});
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    const ReadPlotFile plot = ReadPlot(ReadFile(folder / "plot.svg"));
    ASSERT_EQ(plot.error, "");
    std::vector<std::string> entries;
    for (int point = 0; point < 2; ++point) {
        const Counts counts = CountsOf(outcome.out, SharksColumn, 6 * point, 6 * point + 6);
        const auto expected = ExpectedOf(counts);
        ExpectMean(plot, "sharks", point, expected);
        ExpectBand(plot, "sharks", point, expected);
        std::size_t stopped = 0;
        for (const auto& [run, samples] : counts) stopped += samples.rbegin()->first < 200;
        // Both bounds are needed for a curve with two parts. At least one stopped run gives a
        // generation with fewer than six runs, and at least one survivor carries the mean on to
        // generation 200.
        ASSERT_GT(stopped, 0u);
        ASSERT_LT(stopped, 6u);
        entries.push_back("fish-gestation " + std::string(point == 0 ? "3" : "8") + " (" +
                          std::to_string(stopped) + " of 6 runs stopped early)");
        // Solid while all six went on, dashed from the last generation all reached.
        std::vector<const PlotShape*> parts;
        MeanOf(plot, "sharks", point, &parts);
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[0]->Attribute("data-going"), "all");
        EXPECT_EQ(parts[1]->Attribute("data-going"), "some");
        EXPECT_NE(parts[1]->Attribute("stroke-dasharray"), "");
        // The first generation that some run no longer reached. The bounds on stopped ensure there
        // is one: generation 200 is in the map and a stopped run has no row there. The step back
        // with prev is valid because the runs all record the start, so this is not the first
        // entry.
        const auto allUntil = std::find_if(expected.begin(), expected.end(),
                                           [](const auto& step) { return step.second.going < 6; });
        EXPECT_NEAR(DataOf(plot, *parts[0]).back().x, std::prev(allUntil)->first, 0.01);
        EXPECT_NEAR(DataOf(plot, *parts[1]).front().x, std::prev(allUntil)->first, 0.01);
    }
    entries.insert(entries.end(),
                   {"line: mean of the point's 6 runs", "shaded: between the quartiles of its runs",
                    "dashed: mean of the runs still going"});
    EXPECT_EQ(plot.legend, entries);
}

// The last swept parameter takes the colours, the first a row of panels
// each: a colour means the same value in every row.
TEST(Plot, TwoSweptParametersTakeRowsAndColours)
{
    const ScratchFolder folder;
    const auto outcome = RunWith({"--seed", "3", "--runs", "2", "--generations", "12", "--fish-gestation",
                                  "3,6", "--shark-pop", "50,100,150", "--svg", folder / "plot.svg"});
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    const ReadPlotFile plot = ReadPlot(ReadFile(folder / "plot.svg"));
    ASSERT_EQ(plot.error, "");
    ASSERT_EQ(plot.panels.size(), 4u);
    // Points count through the last parameter fastest. Point 4 is fish-gestation 6 with shark-pop
    // 100: it owns runs 8 and 9, belongs in row 4 / 3 = 1 and takes colour 4 % 3 = 1, the same
    // colour as point 1, which has shark-pop 100 in row 0.
    for (int point = 0; point < 6; ++point) {
        for (const auto& [kind, column] :
             {std::pair{"fish", FishColumn}, std::pair{"sharks", SharksColumn}}) {
            ExpectMean(plot, kind, point,
                       ExpectedOf(CountsOf(outcome.out, column, 2 * point, 2 * point + 2)));
            std::vector<const PlotShape*> parts;
            MeanOf(plot, kind, point, &parts);
            ASSERT_EQ(parts.size(), 1u);
            EXPECT_EQ(plot.panels[parts[0]->panel].row, point / 3);
            EXPECT_EQ(parts[0]->Attribute("stroke"), ColorText(PlotColors[std::size_t(point % 3)]));
        }
    }
    EXPECT_EQ(plot.legend,
              (std::vector<std::string>{"fish-gestation 3", "shark-pop 50", "shark-pop 100", "shark-pop 150",
                                        "fish-gestation 6", "shark-pop 50", "shark-pop 100", "shark-pop 150",
                                        "line: mean of the point's 2 runs",
                                        "shaded: between the quartiles of its runs"}));
    ExpectOnThePage(plot);
}

// Listed points by the thousand would make a legend metres long: past the
// first few it counts them, while every point keeps its curves.
TEST(Plot, ManyPointsAreCountedInTheLegendNotListed)
{
    const ScratchFolder folder;
    // Each call overwrites the same points file and plot, which works because the plot is read
    // back before the next call. The status is checked with EXPECT since a fatal assertion cannot
    // return from a function that yields a value.
    const auto plotOf = [&](int points) {
        std::string file = "shark-pop\n";
        for (int k = 0; k < points; ++k) file += std::to_string(10 + k) + "\n";
        WriteFile(folder / "points.csv", file);
        const auto outcome = RunWith({"--seed", "5", "--generations", "4", "--points", folder / "points.csv",
                                      "--svg", folder / "plot.svg"});
        EXPECT_EQ(outcome.status, ExitDone) << outcome.err;
        return ReadPlot(ReadFile(folder / "plot.svg"));
    };
    // One point over the limit is the smallest list that gets a counting line, so it also covers
    // the singular "point". Both lists start at shark-pop 10 and count up, which is why their
    // listed entries must agree.
    const ReadPlotFile few = plotOf(int(MaxLegendPoints) + 1);
    const ReadPlotFile many = plotOf(300);
    ASSERT_EQ(many.error, "");
    ASSERT_EQ(many.legend.size(), few.legend.size());
    for (std::size_t line = 0; line < many.legend.size(); ++line) {
        if (line != MaxLegendPoints) {
            EXPECT_EQ(many.legend[line], few.legend[line]);
        }
    }
    EXPECT_EQ(few.legend[MaxLegendPoints], "and 1 more point");
    // 300 - 276 = 24 points are listed. The literal fixes MaxLegendPoints at 24, so a change of
    // that limit has to be made here too.
    EXPECT_EQ(many.legend[MaxLegendPoints], "and 276 more points");
    EXPECT_EQ(many.height, few.height);
    // The legend is cut short, but each of the 300 points still has its curve.
    EXPECT_EQ(many.Shapes("mean fish").size(), 300u);
    ExpectOnThePage(many);
}

TEST(Plot, PhasePlotDrawsEachPointsMeanSharksAgainstItsMeanFish)
{
    const ScratchFolder folder;
    const auto outcome =
        RunWith({"--seed", "5", "--runs", "3", "--generations", "30", "--every", "3", "--fish-gestation",
                 "3,6", "--svg", folder / "plot.svg", "--phase-svg", folder / "phase.svg"});
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    const ReadPlotFile plot = ReadPlot(ReadFile(folder / "phase.svg"));
    ASSERT_EQ(plot.error, "");
    ASSERT_EQ(plot.panels.size(), 1u);
    EXPECT_EQ(plot.panels[0].kind, "phase");
    // The curves are matched to points by their order in the file, here and in the loop, without
    // looking at data-point; the stroke colour checked below would show a swap.
    const auto curves = plot.Shapes("mean phase");
    ASSERT_EQ(curves.size(), 2u);
    for (int point = 0; point < 2; ++point) {
        SCOPED_TRACE(point);
        const auto fish = ExpectedOf(CountsOf(outcome.out, FishColumn, 3 * point, 3 * point + 3));
        const auto sharks = ExpectedOf(CountsOf(outcome.out, SharksColumn, 3 * point, 3 * point + 3));
        const auto points = DataOf(plot, *curves[std::size_t(point)]);
        // Checking the length against fish is enough for both iterators: the two maps are built
        // from the same rows and so hold the same generations.
        ASSERT_EQ(points.size(), fish.size());
        auto f = fish.begin();
        auto s = sharks.begin();
        for (const PlotPoint& at : points) {
            EXPECT_NEAR(at.x, (f++)->second.mean, Tolerance(plot, *curves[0], false));
            EXPECT_NEAR(at.y, (s++)->second.mean, Tolerance(plot, *curves[0], true));
        }
        EXPECT_EQ(curves[std::size_t(point)]->Attribute("stroke"), ColorText(PlotColors[std::size_t(point)]));
    }
    EXPECT_EQ(plot.Shapes("start").size(), 2u);
    EXPECT_EQ(plot.legend,
              (std::vector<std::string>{"fish-gestation 3", "fish-gestation 6",
                                        "line: mean of the point's 3 runs", "dot: the first generation"}));
    ExpectOnThePage(plot);
}

// The args are appended to a common command line. The points member is the length expected of each
// polyline in both plots: the recorded generations, including generation 0.
struct EdgeCase {
    const char* name;
    std::vector<std::string> args;
    std::size_t points;
};

// Degenerate ranges must still make a readable page: one generation,
// nothing alive, huge counts.
TEST(Plot, EdgeRangesStayWellFormedAndOnThePage)
{
    // The lengths follow from the starting generation being recorded: 5 generations give 6 points
    // and 0 give 1. With no sharks to begin with, the stop applies at generation 0, so 9 requested
    // generations still leave 1 point.
    const EdgeCase cases[] = {
        {"no generations", {"--generations", "0"}, 1},
        {"empty ocean", {"--generations", "5", "--fish-pop", "0", "--shark-pop", "0"}, 6},
        {"negative parameters",
         {"--generations", "3", "--fish-gestation", "-5", "--stomach-size", "-2147483648"},
         4},
        {"full ocean", {"--generations", "7", "--fish-pop", "100000", "--shark-pop", "0"}, 8},
        {"batch of one generation", {"--generations", "1", "--runs", "2"}, 2},
        {"everything stops at once",
         {"--generations", "9", "--runs", "2", "--shark-pop", "0", "--stop-when", "sharks-extinct"},
         1},
    };
    const ScratchFolder folder;
    for (const auto& [name, args, points] : cases) {
        SCOPED_TRACE(name);
        std::vector<std::string> line{"--seed",      "5",
                                      "--csv",       folder / "rows.csv",
                                      "--svg",       folder / "plot.svg",
                                      "--phase-svg", folder / "phase.svg"};
        line.insert(line.end(), args.begin(), args.end());
        const auto outcome = RunWith(line);
        ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
        for (const char* file : {"plot.svg", "phase.svg"}) {
            const ReadPlotFile plot = ReadPlot(ReadFile(folder / file));
            ASSERT_EQ(plot.error, "") << file;
            // Guards the loop below, which would pass without checking anything if the page held
            // no shapes.
            ASSERT_FALSE(plot.shapes.empty()) << file;
            for (const auto& shape : plot.shapes) {
                // The length applies to the curves alone; a band, for example, has two points for
                // each generation.
                if (shape.element == "polyline") {
                    EXPECT_EQ(shape.points.size(), points) << shape.Attribute("class");
                }
            }
            ExpectOnThePage(plot);
        }
    }
}

}  // namespace
}  // namespace pelik::runner
