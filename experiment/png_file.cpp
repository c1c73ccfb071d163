#include "experiment/png_file.h"

#include <zlib.h>

#include <array>
#include <limits>
#include <stdexcept>

namespace pelik::experiment {
namespace {

// zlib's default level, named rather than left to Z_DEFAULT_COMPRESSION so
// that every deflate is asked the same. Level 9 saves 5 % of a picture (30 %
// at scale 10) for nine times the time (2.4 times), which --frames pays for
// every generation.
constexpr int CompressionLevel = 6;

constexpr std::array<unsigned char, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char PaletteColorType = 3;
constexpr unsigned char NoFilter = 0;
// A chunk's length is a 31-bit number.
constexpr std::size_t MaxChunkData = std::numeric_limits<std::int32_t>::max();

void PutBigEndian(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xffu));
}

// zlib takes a null buffer as a request for the starting value, and an
// empty view may have a null data(): IEND's CRC would come out 0.
std::uint32_t Crc(std::uint32_t crc, std::string_view bytes)
{
    if (bytes.empty()) return crc;
    return static_cast<std::uint32_t>(
        crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Length, type, data, and the CRC-32 of type and data.
void PutChunk(std::string& out, std::string_view type, std::string_view data)
{
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    out.append(type);
    out.append(data);
    PutBigEndian(out, Crc(Crc(0, type), data));
}

std::string Header(const PaletteImage& image)
{
    std::string header;
    PutBigEndian(header, image.width);
    PutBigEndian(header, image.height);
    // Bit depth and colour type, then deflate, adaptive filtering (each row
    // names its filter) and no interlacing: the only methods PNG defines.
    constexpr unsigned char Rest[] = {PngBitsPerPixel, PaletteColorType, 0, 0, 0};
    for (const unsigned char byte : Rest) header.push_back(static_cast<char>(byte));
    return header;
}

std::string PaletteData(std::span<const Rgb> palette)
{
    std::string data;
    for (const Rgb& color : palette) {
        data.push_back(static_cast<char>(color.red));
        data.push_back(static_cast<char>(color.green));
        data.push_back(static_cast<char>(color.blue));
    }
    return data;
}

// Each row behind the byte that names its filter: none, since an ocean's
// rows repeat whole, which deflate finds without help.
std::string FilteredRows(const PaletteImage& image)
{
    const std::size_t rowBytes = PngRowBytes(image.width);
    std::string filtered;
    filtered.reserve((rowBytes + 1) * image.height);
    for (std::size_t row = 0; row < image.height; ++row) {
        filtered.push_back(static_cast<char>(NoFilter));
        filtered.append(image.rows.substr(row * rowBytes, rowBytes));
    }
    return filtered;
}

// compress2 with its defaults otherwise: a zlib stream, the whole window,
// the default memory level and strategy.
std::optional<std::string> Compressed(const std::string& bytes)
{
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), CompressionLevel) != Z_OK)
        return std::nullopt;
    out.resize(size);
    return out;
}

}  // namespace

std::optional<std::string> PngBytes(const PaletteImage& image)
{
    if (image.palette.empty() || image.palette.size() > PngMaxColors || image.width == 0 ||
        image.height == 0 || image.rows.size() != PngRowBytes(image.width) * image.height)
        throw std::logic_error("a PNG of rows that do not fit its size or palette");
    const std::string filtered = FilteredRows(image);
    if (filtered.size() > MaxChunkData) return std::nullopt;
    const std::optional<std::string> data = Compressed(filtered);
    if (!data || data->size() > MaxChunkData) return std::nullopt;
    std::string png(Signature.begin(), Signature.end());
    PutChunk(png, "IHDR", Header(image));
    PutChunk(png, "PLTE", PaletteData(image.palette));
    PutChunk(png, "IDAT", *data);
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace pelik::experiment
