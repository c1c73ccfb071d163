#include "web/zlib/zlib.h"

#include <emscripten.h>

// pako's deflate, which makes zlib's own stream at every level: the page's
// workers and Node load pako before the engine runs. -1 when the stream
// does not fit in `room`, -2 when pako is missing or fails.
// clang-format off
EM_JS(int, PakoDeflate, (const unsigned char* source, unsigned long length, int level, unsigned char* dest,
                         unsigned long room), {
    const pako = globalThis.pako;
    if (!pako) return -2;
    let stream;
    try {
        stream = pako.deflate(HEAPU8.subarray(source, source + length), {level: level});
    } catch (failure) {
        return -2;
    }
    if (stream.length > room) return -1;
    HEAPU8.set(stream, dest);
    return stream.length;
});
// clang-format on

namespace {

constexpr int DefaultLevel = 6;

}  // namespace

extern "C" {

int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int level)
{
    if (level == -1) level = DefaultLevel;
    if (level < 0 || level > 9) return Z_STREAM_ERROR;
    const int written = PakoDeflate(source, sourceLen, level, dest, *destLen);
    if (written == -1) return Z_BUF_ERROR;
    if (written < 0) return Z_MEM_ERROR;
    *destLen = static_cast<uLongf>(written);
    return Z_OK;
}

uLong compressBound(uLong sourceLen)
{
    return sourceLen + (sourceLen >> 12) + (sourceLen >> 14) + (sourceLen >> 25) + 13;
}
}
