// The visible page written as a PNG with libpng.
#include "host/picture.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "machine/vga.h"

namespace host {

bool WriteVisiblePagePng(const std::string& path) {
    constexpr int WIDTH = 640;
    const int rows = machine::vga::VisibleRows();
    if (rows <= 0) return false;
    // The file first: a shot that cannot be written costs no conversion (the
    // soak's progress marks are shots into a folder that does not exist).
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::vector<uint32_t> argb(static_cast<size_t>(WIDTH) * rows);
    machine::vga::VisiblePageToRgb(argb.data());
    std::vector<uint8_t> rgb(argb.size() * 3);
    for (size_t i = 0; i < argb.size(); ++i) {
        rgb[3 * i] = static_cast<uint8_t>(argb[i] >> 16);
        rgb[3 * i + 1] = static_cast<uint8_t>(argb[i] >> 8);
        rgb[3 * i + 2] = static_cast<uint8_t>(argb[i]);
    }

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        return false;
    }
    std::vector<png_bytep> row_pointers(rows);
    for (int y = 0; y < rows; ++y) row_pointers[y] = rgb.data() + static_cast<size_t>(y) * WIDTH * 3;
    if (setjmp(png_jmpbuf(png))) {  // libpng reports its errors by longjmp
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, WIDTH, rows, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, row_pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace host
