// The SVG plot read back as XML: its curves must hold exactly the numbers
// of the CSV, placed inside the page, under a title naming the run.

#include "tests/runner/runner_test_support.h"

#include <gtest/gtest.h>
#include <QString>
#include <QXmlStreamReader>

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace pelik::runner {
namespace {

using namespace experiment;
using namespace outputs;

using testing::Lines;
using testing::ReadFile;
using testing::RunWith;
using testing::ScratchFolder;

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

void PrintTo(const Point& point, std::ostream* os) { *os << '(' << point.x << ',' << point.y << ')'; }

struct Curve {
    std::string classes;
    std::optional<std::string> run;
    std::optional<std::string> seed;
    std::vector<Point> points;
};

struct Plot {
    std::string error;  // empty when the file is well-formed XML
    double width = 0;
    double height = 0;
    std::string title;
    std::array<double, 6> transform{};  // matrix(a b c d e f) of the curves' group
    std::vector<Curve> curves;
};

double ReadNumber(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) ADD_FAILURE() << "not a number: " << text;
    return value;
}

std::vector<Point> ReadPoints(const std::string& text)
{
    std::vector<Point> points;
    std::istringstream words(text);
    for (std::string pair; words >> pair;) {
        const auto comma = pair.find(',');
        if (comma == std::string::npos) {
            ADD_FAILURE() << "not a point: " << pair;
            continue;
        }
        points.push_back({ReadNumber(std::string_view(pair).substr(0, comma)),
                          ReadNumber(std::string_view(pair).substr(comma + 1))});
    }
    return points;
}

std::optional<std::string> Attribute(const QXmlStreamReader& xml, const char* name)
{
    const auto attributes = xml.attributes();
    if (!attributes.hasAttribute(QString::fromLatin1(name))) return std::nullopt;
    return attributes.value(QString::fromLatin1(name)).toString().toStdString();
}

void ReadElement(QXmlStreamReader& xml, Plot& plot)
{
    const auto name = xml.name();
    if (name == QStringLiteral("svg")) {
        plot.width = ReadNumber(Attribute(xml, "width").value_or(""));
        plot.height = ReadNumber(Attribute(xml, "height").value_or(""));
    } else if (name == QStringLiteral("title")) {
        plot.title = xml.readElementText().toStdString();
    } else if (name == QStringLiteral("g")) {
        std::string transform = Attribute(xml, "transform").value_or("");
        if (transform.rfind("matrix(", 0) == 0) {
            std::istringstream numbers(transform.substr(7));
            for (double& value : plot.transform) numbers >> value;
        }
    } else if (name == QStringLiteral("polyline")) {
        plot.curves.push_back({Attribute(xml, "class").value_or(""), Attribute(xml, "data-run"),
                               Attribute(xml, "data-seed"),
                               ReadPoints(Attribute(xml, "points").value_or(""))});
    }
}

Plot ReadPlot(const std::string& text)
{
    Plot plot;
    QXmlStreamReader xml(QByteArray::fromStdString(text));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) ReadElement(xml, plot);
    }
    if (xml.hasError()) plot.error = xml.errorString().toStdString();
    return plot;
}

std::vector<const Curve*> CurvesOf(const Plot& plot, const std::string& classes)
{
    std::vector<const Curve*> found;
    for (const auto& curve : plot.curves) {
        if (curve.classes == classes) found.push_back(&curve);
    }
    return found;
}

// Where the counts stand in a row: after the run, its seed and parameters.
constexpr std::size_t GenerationColumn = 7;
constexpr std::size_t FishColumn = 8;
constexpr std::size_t SharksColumn = 9;

// The columns of a CSV row, as numbers.
std::vector<double> Fields(const std::string& row)
{
    std::vector<double> fields;
    std::istringstream cells(row);
    for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(ReadNumber(cell));
    return fields;
}

// The points of one column against the generation column; with a run,
// only that run's rows of a batch CSV.
std::vector<Point> ColumnPoints(const std::vector<std::string>& rows, std::size_t generationColumn,
                                std::size_t countColumn, std::optional<double> run = std::nullopt)
{
    std::vector<Point> points;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto fields = Fields(rows[i]);
        if (run && fields[0] != *run) continue;
        points.push_back({fields[generationColumn], fields[countColumn]});
    }
    return points;
}

// Every point of every curve lands on the page.
void ExpectCurvesOnThePage(const Plot& plot)
{
    const auto& [a, b, c, d, e, f] = plot.transform;
    for (const auto& curve : plot.curves) {
        for (const auto& point : curve.points) {
            const double x = a * point.x + c * point.y + e;
            const double y = b * point.x + d * point.y + f;
            EXPECT_TRUE(x >= 0 && x <= plot.width && y >= 0 && y <= plot.height)
                << curve.classes << " point " << ::testing::PrintToString(point) << " lands at " << x << ','
                << y;
        }
    }
}

TEST(Plot, OneRunsCurvesHoldTheCsvNumbers)
{
    const ScratchFolder folder;
    const auto outcome = RunWith({"--seed", "9", "--generations", "40", "--fish-pop", "321",
                                  "--fish-gestation", "4", "--shark-pop", "77", "--shark-gestation", "12",
                                  "--stomach-size", "6", "--svg", folder / "plot.svg"});
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    const Plot plot = ReadPlot(ReadFile(folder / "plot.svg"));
    ASSERT_EQ(plot.error, "");
    const auto rows = Lines(outcome.out);
    ASSERT_EQ(plot.curves.size(), 2u);
    const auto fish = CurvesOf(plot, "fish single");
    const auto sharks = CurvesOf(plot, "sharks single");
    ASSERT_EQ(fish.size(), 1u);
    ASSERT_EQ(sharks.size(), 1u);
    EXPECT_EQ(fish[0]->points, ColumnPoints(rows, GenerationColumn, FishColumn));
    EXPECT_EQ(sharks[0]->points, ColumnPoints(rows, GenerationColumn, SharksColumn));
    ExpectCurvesOnThePage(plot);
    for (const char* named : {"seed 9", "40 generations", "fish-pop 321", "fish-gestation 4", "shark-pop 77",
                              "shark-gestation 12", "stomach-size 6"}) {
        EXPECT_NE(plot.title.find(named), std::string::npos) << plot.title;
    }
}

TEST(Plot, BatchHoldsEveryRunAndTheirMean)
{
    const ScratchFolder folder;
    const std::int32_t runs = 3;
    const auto outcome = RunWith({"--seed", "4294967295", "--runs", std::to_string(runs), "--generations",
                                  "20", "--jobs", "2", "--svg", folder / "plot.svg"});
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    const Plot plot = ReadPlot(ReadFile(folder / "plot.svg"));
    ASSERT_EQ(plot.error, "");
    const auto rows = Lines(outcome.out);
    const std::string seeds[] = {"4294967295", "0", "1"};
    for (const auto& [kind, column] : {std::pair{"fish", FishColumn}, std::pair{"sharks", SharksColumn}}) {
        SCOPED_TRACE(kind);
        const auto each = CurvesOf(plot, std::string(kind) + " run");
        ASSERT_EQ(each.size(), std::size_t(runs));
        std::vector<Point> sum = ColumnPoints(rows, GenerationColumn, column, 0);
        for (std::int32_t k = 0; k < runs; ++k) {
            EXPECT_EQ(each[k]->run, std::to_string(k));
            EXPECT_EQ(each[k]->seed, seeds[k]);
            const auto expected = ColumnPoints(rows, GenerationColumn, column, k);
            EXPECT_EQ(each[k]->points, expected) << "run " << k;
            if (k > 0) {
                for (std::size_t g = 0; g < sum.size(); ++g) sum[g].y += expected[g].y;
            }
        }
        const auto mean = CurvesOf(plot, std::string(kind) + " mean");
        ASSERT_EQ(mean.size(), 1u);
        ASSERT_EQ(mean[0]->points.size(), sum.size());
        for (std::size_t g = 0; g < sum.size(); ++g) {
            EXPECT_EQ(mean[0]->points[g].x, sum[g].x);
            EXPECT_DOUBLE_EQ(mean[0]->points[g].y, sum[g].y / runs) << "generation " << g;
        }
    }
    ExpectCurvesOnThePage(plot);
    EXPECT_NE(plot.title.find("3 runs from seed 4294967295"), std::string::npos) << plot.title;
}

struct EdgeCase {
    const char* name;
    std::vector<std::string> args;
    std::size_t points;
};

// Degenerate ranges must still make a readable page: one generation,
// nothing alive, huge counts.
TEST(Plot, EdgeRangesStayWellFormedAndOnThePage)
{
    const EdgeCase cases[] = {
        {"no generations", {"--generations", "0"}, 1},
        {"empty ocean", {"--generations", "5", "--fish-pop", "0", "--shark-pop", "0"}, 6},
        {"negative parameters",
         {"--generations", "3", "--fish-gestation", "-5", "--stomach-size", "-2147483648"},
         4},
        {"full ocean", {"--generations", "7", "--fish-pop", "100000", "--shark-pop", "0"}, 8},
        {"batch of one generation", {"--generations", "1", "--runs", "2"}, 2},
    };
    const ScratchFolder folder;
    for (const auto& [name, args, points] : cases) {
        SCOPED_TRACE(name);
        std::vector<std::string> line{"--seed",           "5", "--csv", folder / "rows.csv", "--svg",
                                      folder / "plot.svg"};
        line.insert(line.end(), args.begin(), args.end());
        const auto outcome = RunWith(line);
        ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
        const Plot plot = ReadPlot(ReadFile(folder / "plot.svg"));
        ASSERT_EQ(plot.error, "");
        ASSERT_FALSE(plot.curves.empty());
        for (const auto& curve : plot.curves) EXPECT_EQ(curve.points.size(), points) << curve.classes;
        ExpectCurvesOnThePage(plot);
    }
}

}  // namespace
}  // namespace pelik::runner
