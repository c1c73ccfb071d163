// The animation and the numbered frames of a run: every frame, as a viewer
// shows it, is the --png of its generation pixel for pixel, one per
// recorded row; --scale draws each pixel as a square; and every refused
// command line says why and leaves nothing behind.

#include "runner/exit_status.h"
#include "runner/frame_outputs.h"
#include "tests/runner/runner_test_support.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pelik::runner {
namespace {

using testing::Lines;
using testing::Listing;
using testing::ReadFile;
using testing::RunWith;
using testing::ScratchFolder;
using testing::WriteFile;

// The frames of a GIF as a viewer shows them: each drawn over the picture
// before it, where its transparent pixels let that picture show through.
std::vector<QImage> ShownFrames(const std::string& path)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    // Opening and decoding fail in different ways: a failed open returns null and fills error,
    // while a failed DGifSlurp leaves its reason in gif->Error and a handle that still has to be
    // closed. Either way the caller gets an empty list, which its own check of the frame count
    // then stops on.
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << path
                      << " is not a GIF giflib can read: " << GifErrorString(gif ? gif->Error : error);
        if (gif != nullptr) DGifCloseFile(gif, &error);
        return {};
    }
    std::vector<QImage> frames;
    // One canvas lives through the whole loop, because a frame may cover only part of the screen
    // and leave the rest to the frames before it. Its format is the one Loaded converts to, so
    // pixel values of both compare directly.
    QImage canvas(gif->SWidth, gif->SHeight, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    for (int k = 0; k < gif->ImageCount; ++k) {
        const SavedImage& image = gif->SavedImages[k];
        GraphicsControlBlock control{};
        EXPECT_EQ(DGifSavedExtensionToGCB(gif, k, &control), GIF_OK) << "frame " << k;
        // Drawing each frame over the last is right only when no frame is cleared after it is
        // shown, which is what this disposal mode says.
        EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT) << "frame " << k;
        // GIF delays count hundredths of a second, so 10 is a tenth of a second per frame.
        EXPECT_EQ(control.DelayTime, 10) << "frame " << k;
        EXPECT_FALSE(image.ImageDesc.Interlace);
        // A frame's own colour table takes precedence over the one shared by the whole file.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& at = image.ImageDesc;
        for (int y = 0; y < at.Height; ++y) {
            for (int x = 0; x < at.Width; ++x) {
                // The raster is packed to the frame's own width, not the canvas width: in a frame
                // 20 pixels wide, the pixel at x 3, y 2 is byte 43.
                const int index = image.RasterBits[y * at.Width + x];
                // Skipping the pixel keeps what earlier frames drew there. A frame without a
                // transparent colour has -1 here, which no index from 0 to 255 equals.
                if (index == control.TransparentColor) continue;
                const GifColorType& color = map->Colors[index];
                // Frame coordinates start at the frame's corner, so its offset on the screen is
                // added.
                canvas.setPixel(at.Left + x, at.Top + y, qRgb(color.Red, color.Green, color.Blue));
            }
        }
        // A snapshot of this moment, since later frames go on changing the canvas.
        frames.push_back(canvas.copy());
    }
    DGifCloseFile(gif, &error);
    return frames;
}

// Reads a PNG into the pixel format of the GIF canvas. A failed load is recorded without ending
// the test and gives back a null image.
QImage Loaded(const std::string& path)
{
    QImage image;
    EXPECT_TRUE(image.load(QString::fromStdString(path), "PNG")) << path;
    return image.convertToFormat(QImage::Format_RGB32);
}

// The pixels in which two pictures differ; all of them when their sizes do.
std::int64_t DifferingPixels(const QImage& got, const QImage& expected)
{
    // The sizes must agree before pixels are read, as the loops below use one pair of bounds for
    // both pictures. An expected picture of 300 by 300 then counts as 90000 differences.
    if (got.size() != expected.size()) return std::int64_t{expected.width()} * expected.height();
    std::int64_t differing = 0;
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) differing += (got.pixel(x, y) != expected.pixel(x, y)) ? 1 : 0;
    }
    return differing;
}

// The generation column of the rows a run wrote.
std::vector<std::int32_t> RowGenerations(const std::string& csv)
{
    // The column is looked up by its name in the header, so the rows may gain or reorder columns
    // without breaking this reader. A file with no lines makes at(0) throw, which fails the test.
    const std::vector<std::string> lines = Lines(csv);
    std::vector<std::string> header;
    std::stringstream names(lines.at(0));
    for (std::string name; std::getline(names, name, ',');) header.push_back(name);
    const auto column = std::find(header.begin(), header.end(), "generation") - header.begin();
    std::vector<std::int32_t> generations;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        std::stringstream fields(lines[k]);
        std::string field;
        // Each pass overwrites field, so after column + 1 reads it holds the wanted one: for
        // column 2, the third field of the line.
        for (std::ptrdiff_t c = 0; c <= column; ++c) std::getline(fields, field, ',');
        generations.push_back(std::stoi(field));
    }
    return generations;
}

// One recording and the frames it must yield. The seed also drives the separate reference runs,
// even when the recording itself takes its seed from a saved state.
struct AnimationCase {
    const char* seed;
    std::vector<std::string> recording;  // --generations, --every, --load-state
    const char* scale;
    std::vector<std::int32_t> generations;  // of the frames
    std::int32_t start = 0;                 // the generation a saved state was saved at
};

// Each frame against the --png of a separate run of its generation from the
// same seed, a saved state included: a run resumed goes on exactly.
TEST(Animation, EveryFrameIsThePngOfItsRecordedGeneration)
{
    const ScratchFolder folder;
    // The first and last generations are recorded besides the multiples of --every: 25 generations
    // by 4 give 0, 4 and so on to 24, then 25. Multiples count from generation 0, not from the
    // resumed one: six more generations from 5 by 3 give 5, 6, 9 and 11.
    const AnimationCase cases[] = {
        {"7", {"--generations", "6"}, "1", {0, 1, 2, 3, 4, 5, 6}},
        {"31337", {"--generations", "25", "--every", "4"}, "2", {0, 4, 8, 12, 16, 20, 24, 25}},
        {"11", {"--generations", "0"}, "1", {0}},
        {"5",
         {"--generations", "6", "--every", "3", "--load-state", folder / "at5.state"},
         "3",
         {5, 6, 9, 11},
         5},
    };
    for (const auto& [seed, recording, scale, generations, start] : cases) {
        SCOPED_TRACE(::testing::PrintToString(recording) + " scale " + scale);
        // The frames of the case before would make the folder non-empty, and --frames refuses such
        // a folder.
        std::filesystem::remove_all(folder / "frames");
        // The state has to be on disk before the recording run loads it. Only the case with a
        // start above 0 needs it.
        if (start > 0) {
            const auto saved = RunWith({"--seed", seed, "--generations", std::to_string(start),
                                        "--save-state", folder / "at5.state"});
            ASSERT_EQ(saved.status, ExitDone) << saved.err;
        }
        // A saved state brings its seed.
        std::vector<std::string> line{
            "--scale",          scale, "--gif", folder / "run.gif", "--frames", folder / "frames", "--csv",
            folder / "rows.csv"};
        if (start == 0) line.insert(line.end(), {"--seed", seed});
        line.insert(line.end(), recording.begin(), recording.end());
        const auto outcome = RunWith(line);
        ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
        // The rows and the pictures are held to the same list, so a frame without a row, or a row
        // without a frame, fails here or below.
        EXPECT_EQ(RowGenerations(ReadFile(folder / "rows.csv")), generations);

        const std::vector<QImage> shown = ShownFrames(folder / "run.gif");
        // This ends the test on a mismatch, because the loop below indexes shown by the positions
        // in generations.
        ASSERT_EQ(shown.size(), generations.size());
        std::vector<std::string> names;
        for (std::size_t k = 0; k < generations.size(); ++k) {
            const std::string generation = std::to_string(generations[k]);
            SCOPED_TRACE("generation " + generation);
            // The reference always starts from generation 0. In the resumed case, the frame of
            // generation 9 was reached as 5 saved and 4 more, and is compared with nine
            // generations run in one go.
            const auto png = RunWith({"--seed", seed, "--generations", generation, "--scale", scale, "--png",
                                      folder / "expected.png"});
            ASSERT_EQ(png.status, ExitDone) << png.err;
            const QImage expected = Loaded(folder / "expected.png");
            EXPECT_EQ(expected.width(), 300 * std::stoi(scale));
            EXPECT_EQ(DifferingPixels(shown[k], expected), 0);
            // The last generation sets the width of the number, so it is passed along with each
            // frame's own.
            names.push_back(FrameName(generations[k], generations.back()));
            EXPECT_EQ(DifferingPixels(Loaded(folder / ("frames/" + names.back())), expected), 0);
        }
        // The whole listing is compared, so a stray or leftover file in the folder fails too.
        EXPECT_EQ(Listing(folder / "frames"), names);
    }
}

// Every pixel of the window's picture becomes a square; without --scale the
// picture is the window's own size.
TEST(Animation, ScaleDrawsEachPixelAsASquare)
{
    const ScratchFolder folder;
    for (const char* scale : {"2", "3", "10"}) {
        SCOPED_TRACE(scale);
        ASSERT_EQ(RunWith({"--seed", "9", "--generations", "20", "--png", folder / "plain.png"}).status,
                  ExitDone);
        ASSERT_EQ(
            RunWith({"--seed", "9", "--generations", "20", "--png", folder / "big.png", "--scale", scale})
                .status,
            ExitDone);
        const QImage plain = Loaded(folder / "plain.png");
        const QImage big = Loaded(folder / "big.png");
        const int factor = std::stoi(scale);
        // Both sizes are settled before any pixel is read: at scale 10 the largest x is 2999, and
        // 2999 / 10 is 299, the last column of the plain picture.
        ASSERT_EQ(plain.size(), QSize(300, 300));
        ASSERT_EQ(big.size(), QSize(300 * factor, 300 * factor));
        // Mismatches are counted and checked once, as a check per pixel could report up to nine
        // million failures at scale 10.
        std::int64_t wrong = 0;
        // Integer division takes each pixel back to the one it was drawn from: at scale 3, columns
        // 6, 7 and 8 all come from column 2.
        for (int y = 0; y < big.height(); ++y) {
            for (int x = 0; x < big.width(); ++x)
                wrong += big.pixel(x, y) != plain.pixel(x / factor, y / factor);
        }
        EXPECT_EQ(wrong, 0);
    }
}

// Numbers are padded with zeros to six digits, or to as many as the last generation has, so that
// names in text order are also in number order. With a last generation of 1000000, which has seven
// digits, 42 becomes 0000042. A minus sign comes on top of the padding.
TEST(Animation, FrameNamesSortAsTheirGenerations)
{
    EXPECT_EQ(FrameName(0, 100), "gen-000000.png");
    EXPECT_EQ(FrameName(42, 999999), "gen-000042.png");
    EXPECT_EQ(FrameName(42, 1000000), "gen-0000042.png");
    EXPECT_EQ(FrameName(2147483647, 2147483647), "gen-2147483647.png");
    EXPECT_EQ(FrameName(-3, 10), "gen--000003.png");
}

// An existing empty folder is replaced by the folder of frames, with its
// mode kept.
TEST(Animation, EmptyFolderTakesTheFrames)
{
    const ScratchFolder folder;
    // The mode is set by a separate chmod because the one given at creation depends on the
    // process's umask.
    std::filesystem::create_directory(folder / "frames");
    ::chmod((folder / "frames").c_str(), 0750);
    const auto outcome = RunWith(
        {"--seed", "3", "--generations", "2", "--frames", folder / "frames/", "--csv", folder / "rows.csv"});
    ASSERT_EQ(outcome.status, ExitDone) << outcome.err;
    EXPECT_EQ(Listing(folder / "frames"),
              (std::vector<std::string>{"gen-000000.png", "gen-000001.png", "gen-000002.png"}));
    struct stat status {};
    ASSERT_EQ(::stat((folder / "frames").c_str(), &status), 0);
    // The mask drops the file type bits that st_mode carries beside the permissions.
    EXPECT_EQ(status.st_mode & 0777, 0750u);
    // Nothing may remain beside the frames and the rows, such as a folder used while the frames
    // were being written.
    EXPECT_EQ(Listing(folder / ""), (std::vector<std::string>{"frames", "rows.csv"}));
}

// A GIF on standard output goes out as the run goes: a stopped run leaves
// there a whole GIF of the generations it recorded, and says so.
TEST(Animation, StoppedRunEndsTheAnimationOnAStream)
{
    const ScratchFolder folder;
    // The stop is already set when the run begins, so the outcome does not depend on timing:
    // generation 0 is recorded and nothing after it.
    const std::atomic<int> stop{SIGINT};
    std::ostringstream out;
    const auto outcome = testing::RunOn({"--seed", "4", "--generations", "10", "--csv", folder / "rows.csv",
                                         "--gif", "-", "--frames", folder / "frames"},
                                        out, {.stopSignal = &stop});
    // The shell's convention for a process ended by a signal; SIGINT is 2, so the status is 130.
    EXPECT_EQ(outcome.status, 128 + SIGINT);
    EXPECT_EQ(outcome.err,
              "planet-pelik-sim: stopped by SIGINT after generation 0 of 10: the run is incomplete; standard "
              "output holds the animation of generations 0..0 and nothing else was written\n");
    // The reader opens a GIF by its path, so the captured stream goes to a file first.
    WriteFile(folder / "streamed.gif", out.str());
    const std::vector<QImage> shown = ShownFrames(folder / "streamed.gif");
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(RunWith({"--seed", "4", "--generations", "0", "--png", folder / "expected.png"}).status,
              ExitDone);
    EXPECT_EQ(DifferingPixels(shown[0], Loaded(folder / "expected.png")), 0);
    // Both names are files this test made itself. The rows and the folder of frames the stopped
    // run was asked for are absent.
    EXPECT_EQ(Listing(folder / ""), (std::vector<std::string>{"expected.png", "streamed.gif"}));
}

// The arguments are added to a common command line. The message leaves out the program's name and
// the line end, which the check adds.
struct RefusedCase {
    std::vector<std::string> args;
    std::string message;
};

// Each refusal is one line, and the folder it names is as it was: no
// temporary file, no temporary folder, nothing replaced.
TEST(Animation, RefusedPicturesSayWhyAndLeaveNothing)
{
    const ScratchFolder folder;
    const std::string full = folder / "full";
    const std::string empty = folder / "empty";
    const std::string file = folder / "file.png";
    const std::string link = folder / "link";
    std::filesystem::create_directory(full);
    WriteFile(full + "/gen-000000.png", "mine");
    std::filesystem::create_directory(empty);
    WriteFile(file, "mine");
    // The link's target is relative, so it resolves beside the link, to the empty folder. That
    // folder would be accepted under its own name, so the refusal is due to the link alone.
    std::filesystem::create_directory_symlink("empty", link);
    const std::string missing = folder / "missing/frames";
    const std::string gif = folder / "run.gif";
    // Some cases break two rules at once and fix which is reported: with a missing parent folder
    // and a sweep, the complaint is about the sweep, so options are judged before the path is
    // tried.
    std::vector<RefusedCase> cases = {
        {{"--scale", "0"}, "--scale must be 1..10, got '0' (see --help)"},
        {{"--scale", "11"}, "--scale must be 1..10, got '11' (see --help)"},
        {{"--scale", "2x"},
         "--scale needs a 32-bit integer (-2147483648..2147483647), got '2x' (see --help)"},
        {{"--gif", gif, "--runs", "2"},
         "--gif shows one ocean, so it cannot be used with --runs 2 (see --help)"},
        {{"--frames", missing, "--fish-pop", "10,20"},
         "--frames shows one ocean, so it cannot be used with a sweep of 2 points (see --help)"},
        {{"--frames", missing, "--first-run", "1", "--runs", "2"},
         "--frames shows one ocean, so it cannot be used with --runs 2 (see --help)"},
        {{"--gif", folder / "missing/run.gif"},
         "cannot open '" + folder / "missing/run.gif" + "' for writing: No such file or directory"},
        {{"--frames", missing}, "cannot open '" + missing + "' for writing: No such file or directory"},
        {{"--frames", full},
         "cannot open '" + full + "' for writing: it is a folder that is not empty, which is never replaced"},
        {{"--frames", link},
         "cannot open '" + link + "' for writing: it is a symbolic link, which is not followed for a folder"},
        {{"--frames", file}, "cannot open '" + file + "' for writing: Not a directory"},
        {{"--frames", empty, "--gif", empty + "/run.gif"},
         "the animation ('" + empty + "/run.gif') cannot go into the folder of the frames ('" + empty + "')"},
        {{"--frames", gif, "--svg", gif},
         "the plot ('" + gif + "') and the frames ('" + gif + "') would go to the same place"},
        {{"--gif", gif, "--png", gif}, "the picture and the animation would both go to '" + gif + "'"},
    };
    // The owner of a folder could not write in it only when not root.
    if (::geteuid() != 0) {
        const std::string locked = folder / "locked";
        std::filesystem::create_directory(locked);
        ::chmod(locked.c_str(), 0555);
        cases.push_back({{"--frames", locked + "/frames"},
                         "cannot open '" + locked + "/frames' for writing: Permission denied"});
        cases.push_back({{"--gif", locked + "/run.gif"},
                         "cannot open '" + locked + "/run.gif' for writing: Permission denied"});
    }
    // Taken after all the setup, the locked folder included, so any difference later comes from a
    // refused run.
    const std::vector<std::string> before = Listing(folder / "");
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        // Every line also asks for rows, so a refusal over a picture must leave no rows.csv
        // either.
        std::vector<std::string> line{"--seed", "1", "--generations", "3", "--csv", folder / "rows.csv"};
        line.insert(line.end(), args.begin(), args.end());
        const auto outcome = RunWith(line);
        EXPECT_EQ(outcome.status, ExitBadInput);
        // The comparison is exact, so a second line or a further warning fails as well.
        EXPECT_EQ(outcome.err, "planet-pelik-sim: " + message + "\n");
        EXPECT_EQ(Listing(folder / ""), before);
        EXPECT_EQ(Listing(full), std::vector<std::string>{"gen-000000.png"});
        EXPECT_EQ(Listing(empty), std::vector<std::string>{});
        EXPECT_EQ(ReadFile(file), "mine");
    }
}

}  // namespace
}  // namespace pelik::runner
