// Fuzz target: pixwright-convert's readers (convert/formats.h), which take
// files from anywhere. The input's first byte picks the reader (0 .ico,
// 1 PNG, 2 PNG with a threshold of the second byte, 3 PBM, 4 XBM; the rest
// modulo 5), the rest is the file. Whatever a reader takes must survive the
// writers and come back the same through each reader: a picture the
// converter writes is always one it reads again, pixel for pixel, with its
// trailer.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/formats.h"

namespace {

void Same(const convert::Bitmap& a, const convert::Bitmap& b) {
    if (a.width != b.width || a.height != b.height || a.pixels != b.pixels || a.trailer != b.trailer) std::abort();
}

// Through one writer and back through its reader.
void RoundTrip(const convert::Bitmap& in) {
    std::vector<uint8_t> bytes;
    std::string error;
    convert::Bitmap back;
    if (!convert::WritePng(in, &bytes, &error)) std::abort();
    if (!convert::ReadPng(bytes.data(), bytes.size(), {}, &back, &error)) std::abort();
    Same(in, back);
    if (!convert::WritePbm(in, &bytes, &error) || !convert::ReadPbm(bytes.data(), bytes.size(), &back, &error))
        std::abort();
    Same(in, back);
    if (!convert::WriteXbm(in, "fuzz", &bytes, &error) ||
        !convert::ReadXbm(bytes.data(), bytes.size(), &back, &error))
        std::abort();
    Same(in, back);
    bool padded = false;
    if (convert::WriteIco(in, &bytes, &padded, &error)) {
        if (!convert::ReadIco(bytes.data(), bytes.size(), &back, &error)) std::abort();
        if (back.height != in.height || back.width != (in.width + 7) / 8 * 8 || back.trailer != in.trailer)
            std::abort();
        for (int32_t y = 0; y < in.height; ++y)
            for (int32_t x = 0; x < back.width; ++x) {
                const uint8_t want = x < in.width ? in.pixels[static_cast<std::size_t>(y) * in.width + x] : 0;
                if (back.pixels[static_cast<std::size_t>(y) * back.width + x] != want) std::abort();
            }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int reader = data[0] % 5;
    convert::ReadOptions options;
    if (reader == 2) options.threshold = data[1];
    const std::size_t skip = reader == 2 ? 2 : 1;
    const uint8_t* file = data + skip;
    const std::size_t length = size - skip;
    convert::Bitmap bitmap;
    std::string error;
    bool read = false;
    switch (reader) {
    case 0: read = convert::ReadIco(file, length, &bitmap, &error); break;
    case 1:
    case 2: read = convert::ReadPng(file, length, options, &bitmap, &error); break;
    case 3: read = convert::ReadPbm(file, length, &bitmap, &error); break;
    default: read = convert::ReadXbm(file, length, &bitmap, &error); break;
    }
    if (!read) {
        if (error.empty()) std::abort();  // every refusal says why
        return 0;
    }
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height)
        std::abort();
    // Small pictures only: the writers' cost is not what is fuzzed here.
    if (bitmap.pixels.size() <= 65536) RoundTrip(bitmap);
    return 0;
}
