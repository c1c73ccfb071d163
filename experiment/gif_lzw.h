#pragma once

// The LZW compression of one GIF image of two-bit pixels, as GIF89a
// specifies it: codes from 3 to 12 bits, a clear code first and whenever
// the table of 4,096 codes is full, the end code last, packed from the
// lowest bit up and cut into sub-blocks of at most 255 bytes. giflib's own
// compressor looks each pixel up in a hash table; with four pixel values a
// plain table of each code's four successors does the same far faster,
// which is most of the time a long animation takes.

#include <cstdint>
#include <span>
#include <vector>

namespace pelik::experiment {

class GifLzw {
public:
    // Pixels are 0..3: the minimum code size is 2.
    static constexpr int MinCodeSize = 2;

    GifLzw();

    // The next pixels of the image, row after row.
    void Put(std::span<const std::uint8_t> pixels);

    // The image's data sub-blocks, each its length byte and its bytes,
    // without the empty block that ends them. The encoder starts afresh.
    std::vector<std::uint8_t> Finish();

private:
    void Emit(std::uint32_t code);
    void Clear();

    static constexpr std::uint32_t ClearCode = 1u << MinCodeSize;
    static constexpr std::uint32_t EndCode = ClearCode + 1;
    static constexpr std::uint32_t CodeLimit = 4096;
    static constexpr int PixelValues = 4;

    std::vector<std::uint16_t> successor_;  // code * 4 + pixel -> code, 0 for none
    std::uint32_t lastCode_ = EndCode;      // the highest code in the table
    int codeSize_ = MinCodeSize + 1;
    std::int32_t prefix_ = -1;  // the code of the pixels read but not yet sent
    std::uint32_t bits_ = 0;
    int bitCount_ = 0;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace pelik::experiment
