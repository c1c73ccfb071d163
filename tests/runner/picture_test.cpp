// The PNG of the final ocean against the dump of the same run, pixel by
// pixel, and the picture's orientation on a hand-made grid, as Qt reads them.

#include "experiment/ocean_png.h"

#include "tests/runner/runner_test_support.h"

#include <gtest/gtest.h>
#include <QImage>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace pelik::runner {
namespace {

using namespace experiment;
using namespace outputs;

using testing::Lines;
using testing::ReadFile;
using testing::RunWith;
using testing::ScratchFolder;

constexpr QRgb Water = qRgb(0, 255, 255);
constexpr QRgb FishColor = qRgb(0, 0, 255);
constexpr QRgb SharkColor = qRgb(255, 0, 0);

// The kinds of a grid as a dump lists them: cells not listed are empty.
OceanGrid GridFromDump(const std::string& dump)
{
    OceanGrid grid{};
    for (const auto& line : Lines(dump)) {
        std::istringstream fields(line);
        int x = -1;
        int y = -1;
        Cell cell;
        fields >> x >> y >> cell.kind >> cell.breedTimer >> cell.stomach;
        EXPECT_TRUE(fields && x >= 0 && x < grid.Width() && y >= 0 && y < grid.Height()) << line;
        if (fields) grid[x][y] = cell;
    }
    return grid;
}

QRgb ColorOfKind(std::int32_t kind) { return kind == Fish ? FishColor : kind == Shark ? SharkColor : Water; }

// Each cell's whole 3 x 3 square, x to the right and y downward.
void ExpectPictureOf(const QImage& image, const OceanGrid& grid)
{
    ASSERT_EQ(image.width(), 300);
    ASSERT_EQ(image.height(), 300);
    int wrong = 0;
    for (int px = 0; px < 300; ++px) {
        for (int py = 0; py < 300; ++py) {
            const QRgb expected = ColorOfKind(grid[px / 3][py / 3].kind);
            const QRgb got = image.pixel(px, py) | 0xff000000u;
            if (got != expected && ++wrong <= 5) {
                ADD_FAILURE() << "pixel " << px << ',' << py << " is " << std::hex << got << ", not "
                              << expected;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Picture, PngOfARunMatchesItsDump)
{
    const ScratchFolder folder;
    for (const char* seed : {"7", "31337"}) {
        SCOPED_TRACE(seed);
        const auto outcome = RunWith({"--seed", seed, "--generations", "60", "--csv", folder / "rows.csv",
                                      "--dump", folder / "ocean.txt", "--png", folder / "ocean.png"});
        ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
        const std::string dump = ReadFile(folder / "ocean.txt");
        ASSERT_FALSE(dump.empty());
        QImage image;
        ASSERT_TRUE(image.load(QString::fromStdString(folder / "ocean.png"), "PNG"));
        ExpectPictureOf(image, GridFromDump(dump));
    }
}

TEST(Picture, CornersShowWhichWayTheAxesRun)
{
    auto world = std::make_unique<OceanWorld>();
    world->grids.SetCurrent(99, 0, {Fish, 0, 0});   // top right
    world->grids.SetCurrent(0, 99, {Shark, 0, 3});  // bottom left
    world->grids.SetCurrent(1, 0, {Shark, 0, 0});
    world->grids.SetCurrent(50, 51, {Empty, 4, 2});  // leftovers in an empty cell draw as water
    const std::optional<std::string> png = OceanPng(world->grids.CurrentView());
    ASSERT_TRUE(png);
    const QImage image =
        QImage::fromData(reinterpret_cast<const uchar*>(png->data()), static_cast<int>(png->size()), "PNG")
            .convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(297, 0) | 0xff000000u, FishColor);
    EXPECT_EQ(image.pixel(299, 2) | 0xff000000u, FishColor);
    EXPECT_EQ(image.pixel(0, 299) | 0xff000000u, SharkColor);
    EXPECT_EQ(image.pixel(3, 0) | 0xff000000u, SharkColor);
    EXPECT_EQ(image.pixel(2, 0) | 0xff000000u, Water);
    ExpectPictureOf(image, ToGrid(world->grids.CurrentView()));
}

}  // namespace
}  // namespace pelik::runner
