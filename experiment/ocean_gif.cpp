#include "experiment/ocean_gif.h"

#include "experiment/gif_lzw.h"
#include "experiment/picture_colors.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <ostream>
#include <utility>

namespace pelik::experiment {
namespace {

// Hundredths of a second a frame stays: ten frames a second, as Python's
// plotting.animate shows them.
constexpr int FrameDelay = 10;

// The picture's colours take the first indices; the last of the four a
// two-bit palette holds marks a pixel that did not change.
constexpr auto Unchanged = static_cast<GifPixelType>(PictureColors.size());
constexpr int PaletteSize = 1 << GifLzw::MinCodeSize;
static_assert(Unchanged < PaletteSize);

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

int WriteBytes(GifFileType* file, const GifByteType* bytes, int count)
{
    auto& stream = *static_cast<std::ostream*>(file->UserData);
    stream.write(reinterpret_cast<const char*>(bytes), count);
    return stream ? count : 0;
}

// The smallest rectangle of cells holding every cell that differs; empty
// when none does.
Rect ChangedRect(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                 OceanSize size)
{
    int left = size.width;
    int right = -1;
    int top = size.height;
    int bottom = -1;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * size.width + x;
            if (before[at] == after[at]) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

bool PutLoopForever(GifFileType* file)
{
    static constexpr char Application[] = "NETSCAPE2.0";
    static constexpr unsigned char Repeat[] = {1, 0, 0};  // sub-block 1: repeat 0 times more, for ever
    return EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(file, sizeof Application - 1, Application) == GIF_OK &&
           EGifPutExtensionBlock(file, sizeof Repeat, Repeat) == GIF_OK &&
           EGifPutExtensionTrailer(file) == GIF_OK;
}

// Each frame is drawn over the one before, which stays where the frame is
// transparent.
bool PutFrameControl(GifFileType* file)
{
    const GraphicsControlBlock control{DISPOSE_DO_NOT, false, FrameDelay, Unchanged};
    GifByteType bytes[4];
    const auto size = static_cast<int>(EGifGCBToExtension(&control, bytes));
    return EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, size, bytes) == GIF_OK;
}

// The compressed image after its descriptor, whose minimum code size giflib
// wrote from the two-bit palette; then the empty block that ends it.
bool PutImageData(GifFileType* file, const std::vector<std::uint8_t>& blocks)
{
    for (std::size_t at = 0; at < blocks.size(); at += std::size_t{blocks[at]} + 1) {
        const int put = at == 0 ? EGifPutCode(file, GifLzw::MinCodeSize, &blocks[at])
                                : EGifPutCodeNext(file, &blocks[at]);
        if (put != GIF_OK) return false;
    }
    return EGifPutCodeNext(file, nullptr) == GIF_OK;
}

}  // namespace

OceanGif::OceanGif(std::ostream& gif, int scale, int cellPixels)
    : gif_(gif), scale_(scale), cellPixels_(cellPixels)
{
}

OceanGif::~OceanGif()
{
    if (file_ != nullptr) (void)EGifCloseFile(file_, nullptr);
}

void OceanGif::Fail() { gif_.setstate(std::ios::badbit); }

void OceanGif::Begin()
{
    int error = 0;
    file_ = EGifOpen(&gif_, WriteBytes, &error);
    if (file_ == nullptr) throw std::bad_alloc();
    EGifSetGifVersion(file_, true);
    GifColorType colors[PaletteSize]{};
    for (std::size_t k = 0; k < PictureColors.size(); ++k)
        colors[k] = {PictureColors[k].red, PictureColors[k].green, PictureColors[k].blue};
    ColorMapObject* map = GifMakeMapObject(PaletteSize, colors);
    if (map == nullptr) throw std::bad_alloc();
    const PictureSize picture = PictureOf(size_, cellPixels_ * scale_);
    const bool begun = EGifPutScreenDesc(file_, picture.width, picture.height, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    if (!begun || !PutLoopForever(file_)) Fail();
}

void OceanGif::AddFrame(const OceanView& grid)
{
    if (!gif_) return;
    if (file_ == nullptr) {
        size_ = grid.Size();
        Begin();
    }
    std::vector<std::uint8_t> cells = IndexedCells(grid);
    if (gif_ && !PutFrame(cells)) Fail();
    shown_ = std::move(cells);
}

// The first frame whole; then the rectangle of cells that changed, or one
// transparent cell when nothing did, since every generation has its frame.
bool OceanGif::PutFrame(const std::vector<std::uint8_t>& cells)
{
    Rect rect = shown_.empty() ? Rect{0, 0, size_.width, size_.height} : ChangedRect(shown_, cells, size_);
    if (rect.width == 0) rect = {0, 0, 1, 1};
    const int square = cellPixels_ * scale_;  // a cell's side in pixels
    if (!PutFrameControl(file_) ||
        EGifPutImageDesc(file_, rect.left * square, rect.top * square, rect.width * square,
                         rect.height * square, false, nullptr) != GIF_OK)
        return false;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(rect.width * square));
    for (int y = rect.top; y < rect.top + rect.height; ++y) {
        for (int x = 0; x < rect.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * size_.width + rect.left + x;
            const bool same = !shown_.empty() && shown_[at] == cells[at];
            std::fill_n(line.begin() + x * square, square, same ? Unchanged : cells[at]);
        }
        for (int copy = 0; copy < square; ++copy) lzw_.Put(line);
    }
    return PutImageData(file_, lzw_.Finish());
}

bool OceanGif::Finish()
{
    if (file_ == nullptr && gif_) Begin();
    GifFileType* file = std::exchange(file_, nullptr);
    if (file != nullptr && EGifCloseFile(file, nullptr) != GIF_OK) Fail();
    return static_cast<bool>(gif_);
}

}  // namespace pelik::experiment
