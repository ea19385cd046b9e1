// The picture formats pixwright-convert reads and writes, as bytes in memory
// (no files here, so that each reader can be fuzzed on its own):
//
//   .ico  the editor's document (app/icofile.h): bit 7 of each byte the
//         leftmost pixel, a set bit a set (black) pixel; the width a whole
//         number of bytes.
//   .png  written as 1-bit greyscale (0 black = set, 1 white = clear);
//         read from any PNG (colour, palette, alpha, 16 bits).
//   .pbm  read P1 (text) and P4 (raw), written P4: bit 7 the leftmost pixel,
//         1 black = set, rows padded to whole bytes.
//   .xbm  X11's bitmap files: NAME_width, NAME_height, NAME_bits[]; bit 0 of
//         each byte the leftmost pixel, 1 = set, rows padded to whole bytes.
//
// What a document holds after its rows (a note, say) rides along in a
// comment of the PBM and XBM files and a text chunk of the PNG, so that a
// document comes back byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace convert {

enum class Format : uint8_t { Ico, Png, Pbm, Xbm };

// A picture of pixels, 1 set (black) and 0 clear, row by row.
struct Bitmap {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;   // width * height, one byte each
    std::vector<uint8_t> trailer;  // a document's bytes after its rows
};

// Limits of what any reader takes: larger pictures are refused before they
// take memory.
constexpr int32_t MAX_INPUT_SIDE = 16384;
constexpr int32_t MAX_INPUT_PIXELS = 4 * 1024 * 1024;
// The largest document written is the largest the editor shows
// (icofile::EDITOR_MAX_WIDTH_BYTES and the rows), with rows that fit its
// 3584-byte buffer.

// How a PNG with more than two colours, or with transparency, becomes black
// and white: refused (-1), or a pixel is set when its grey level (after
// blending over white) is below the threshold (0-255).
struct ReadOptions {
    int threshold = -1;
};

// Each reader: true with the picture, or false with what is wrong in *error.
bool ReadIco(const uint8_t* data, std::size_t size, Bitmap* out, std::string* error);
bool ReadPng(const uint8_t* data, std::size_t size, const ReadOptions& options, Bitmap* out,
             std::string* error);
bool ReadPbm(const uint8_t* data, std::size_t size, Bitmap* out, std::string* error);
bool ReadXbm(const uint8_t* data, std::size_t size, Bitmap* out, std::string* error);

// Each writer: true with the file's bytes, or false with what is wrong.
// WriteIco pads a width that is no whole number of bytes with clear pixels
// on the right (*padded tells) and refuses a picture larger than the editor
// shows, naming the limits.
bool WriteIco(const Bitmap& in, std::vector<uint8_t>* out, bool* padded, std::string* error);
bool WritePng(const Bitmap& in, std::vector<uint8_t>* out, std::string* error);
bool WritePbm(const Bitmap& in, std::vector<uint8_t>* out, std::string* error);
// `name` is the C name of the bitmap (the file's name without extension,
// made a C identifier).
bool WriteXbm(const Bitmap& in, const std::string& name, std::vector<uint8_t>* out, std::string* error);

// The format of a file name by its extension (any case); false when none.
bool FormatOfName(const std::string& path, Format* format);
// The C identifier XBM files use for a file's name: its base name without
// extension, every other character '_', a leading digit prefixed with '_'.
std::string XbmName(const std::string& path);

}  // namespace convert
