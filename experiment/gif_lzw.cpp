#include "experiment/gif_lzw.h"

#include <algorithm>
#include <cstddef>

namespace pelik::experiment {

GifLzw::GifLzw() : successor_(CodeLimit * PixelValues) { Emit(ClearCode); }

void GifLzw::Emit(std::uint32_t code)
{
    bits_ |= code << bitCount_;
    bitCount_ += codeSize_;
    while (bitCount_ >= 8) {
        bytes_.push_back(static_cast<std::uint8_t>(bits_ & 0xffu));
        bits_ >>= 8;
        bitCount_ -= 8;
    }
}

// Sent at the width of the full table, after which both sides start over.
void GifLzw::Clear()
{
    Emit(ClearCode);
    std::fill(successor_.begin(), successor_.end(), std::uint16_t{0});
    lastCode_ = EndCode;
    codeSize_ = MinCodeSize + 1;
}

// A decoder adds each entry one code later than the encoder, and widens its
// codes one entry earlier: both read and write every code at the width
// that holds the encoder's highest code.
void GifLzw::Put(std::span<const std::uint8_t> pixels)
{
    for (const std::uint8_t pixel : pixels) {
        if (prefix_ < 0) {
            prefix_ = pixel;
            continue;
        }
        const auto at = static_cast<std::size_t>(prefix_) * PixelValues + pixel;
        if (successor_[at] != 0) {
            prefix_ = successor_[at];
            continue;
        }
        Emit(static_cast<std::uint32_t>(prefix_));
        successor_[at] = static_cast<std::uint16_t>(++lastCode_);
        if (lastCode_ >= (1u << codeSize_)) ++codeSize_;
        if (lastCode_ == CodeLimit - 1) Clear();
        prefix_ = pixel;
    }
}

std::vector<std::uint8_t> GifLzw::Finish()
{
    if (prefix_ >= 0) {
        Emit(static_cast<std::uint32_t>(prefix_));
        // The decoder adds an entry for the code just sent, which may widen
        // the end code.
        if (lastCode_ + 1 >= (1u << codeSize_) && codeSize_ < 12) ++codeSize_;
    }
    Emit(EndCode);
    if (bitCount_ > 0) bytes_.push_back(static_cast<std::uint8_t>(bits_ & 0xffu));
    std::vector<std::uint8_t> blocks;
    blocks.reserve(bytes_.size() + bytes_.size() / 255 + 1);
    for (std::size_t at = 0; at < bytes_.size(); at += 255) {
        const std::size_t size = std::min<std::size_t>(255, bytes_.size() - at);
        blocks.push_back(static_cast<std::uint8_t>(size));
        blocks.insert(blocks.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                      bytes_.begin() + static_cast<std::ptrdiff_t>(at + size));
    }
    *this = GifLzw();
    return blocks;
}

}  // namespace pelik::experiment
