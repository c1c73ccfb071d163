#include "web/binding/png_array.h"

#include "experiment/ocean_png.h"

#include <stdexcept>

namespace pelik::web {

emscripten::val PngArray(const OceanView& grid)
{
    const auto png = experiment::OceanPng(grid);
    if (!png) throw std::runtime_error("the picture could not be encoded");
    const auto* bytes = reinterpret_cast<const unsigned char*>(png->data());
    // A copy the page owns, made before the string goes.
    return emscripten::val::global("Uint8Array")
        .new_(emscripten::val(emscripten::typed_memory_view(png->size(), bytes)));
}

}  // namespace pelik::web
