#pragma once

// The ocean over the generations as an animated GIF: one frame a
// generation, each the window's picture of that generation pixel for pixel
// (drawn scale times bigger), ten frames a second, looping. The picture has
// three colours, so frames take two bits a pixel; after the first, a frame
// holds only the rectangle that changed, with the unchanged pixels in it
// transparent over the frame before, which is what keeps a long run small.

#include "experiment/gif_lzw.h"
#include "sim/ocean_palette.h"
#include "sim/ocean_world.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

struct GifFileType;

namespace pelik::experiment {

class OceanGif {
public:
    // Writes nothing until the first frame, whose ocean's size every frame
    // has. A cell is cellPixels pixels a side, times scale.
    OceanGif(std::ostream& gif, int scale, int cellPixels = CellPixels);
    // Ends the file if Finish was not called, so that a stream holds a
    // whole GIF of the frames it got.
    ~OceanGif();
    OceanGif(const OceanGif&) = delete;
    OceanGif& operator=(const OceanGif&) = delete;

    // A failure puts the stream in a failed state, as a full disk would.
    void AddFrame(const OceanView& grid);
    // Writes the GIF's end; false when anything could not be written.
    bool Finish();

private:
    void Begin();
    bool PutFrame(const std::vector<std::uint8_t>& cells);
    void Fail();

    std::ostream& gif_;
    int scale_;
    int cellPixels_;
    GifFileType* file_ = nullptr;
    GifLzw lzw_;
    OceanSize size_;                   // the first frame's
    std::vector<std::uint8_t> shown_;  // the picture a viewer shows now, one index a cell
};

}  // namespace pelik::experiment
