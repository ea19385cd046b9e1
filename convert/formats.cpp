// The converter's formats (see formats.h). Sections: shared helpers; .ico;
// PNG; PBM; XBM; names.
#include "convert/formats.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "app/icofile.h"

namespace convert {

namespace {

// ---- Shared helpers ------------------------------------------------------------------

// The key under which a document's bytes after its rows ride along, in hex.
constexpr char TRAILER_KEY[] = "pixwright-trailer";
// Lowercase digits; ToHex and HexValue are used as a pair.
constexpr char HEX_DIGITS[] = "0123456789abcdef";

// Two digits a byte, high half first, e.g. {0x0A, 0xFF} gives "0aff"; an empty vector gives an
// empty string.
std::string ToHex(const std::vector<uint8_t>& bytes) {
    std::string out;
    for (uint8_t b : bytes) {
        out += HEX_DIGITS[b >> 4];
        out += HEX_DIGITS[b & 15];
    }
    return out;
}

// Both cases are read, so text written by ToHex and text edited by hand both decode.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hex digits up to the first character that is none; false when their
// count is odd or there are more than a document can hold.
bool FromHex(const std::string& text, std::vector<uint8_t>* out) {
    out->clear();
    std::size_t n = 0;
    while (n < text.size() && HexValue(text[n]) >= 0) ++n;
    if (n % 2 != 0 || n / 2 > static_cast<std::size_t>(icofile::MAX_DOCUMENT_BYTES)) return false;
    for (std::size_t i = 0; i < n; i += 2)
        out->push_back(static_cast<uint8_t>(HexValue(text[i]) * 16 + HexValue(text[i + 1])));
    return true;
}

// 64-bit arithmetic keeps width × height from overflowing: both readers cap numbers at 9 digits
// and PNG sides are 32-bit, so the product always fits.
bool SizeAllowed(int64_t width, int64_t height, std::string* error) {
    if (width <= 0 || height <= 0) {
        *error = "the picture has no pixels";
        return false;
    }
    if (width > MAX_INPUT_SIDE || height > MAX_INPUT_SIDE || width * height > MAX_INPUT_PIXELS) {
        *error = "the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels, more than this program reads (" + std::to_string(MAX_INPUT_SIDE) +
                 " a side, " + std::to_string(MAX_INPUT_PIXELS) + " in all)";
        return false;
    }
    return true;
}

// All pixels start clear and the trailer empty, so callers must set the trailer after this call,
// as every reader here does.
void StartBitmap(int32_t width, int32_t height, Bitmap* out) {
    out->width = width;
    out->height = height;
    out->pixels.assign(static_cast<std::size_t>(width) * height, 0);
    out->trailer.clear();
}

// Rows of whole bytes: `msb_first` puts the leftmost pixel in bit 7 (PBM,
// .ico), else in bit 0 (XBM).
std::vector<uint8_t> PackRows(const Bitmap& in, int32_t row_bytes, bool msb_first) {
    // `row_bytes` must be at least (width + 7) / 8; padding bits stay 0. For x = 10 the pixel goes
    // to byte 1, as 0x20 most-significant-first or 0x04 least-significant-first.
    std::vector<uint8_t> rows(static_cast<std::size_t>(row_bytes) * in.height, 0);
    for (int32_t y = 0; y < in.height; ++y)
        for (int32_t x = 0; x < in.width; ++x)
            if (in.pixels[static_cast<std::size_t>(y) * in.width + x])
                rows[static_cast<std::size_t>(y) * row_bytes + x / 8] |=
                    static_cast<uint8_t>(msb_first ? 0x80 >> (x % 8) : 1 << (x % 8));
    return rows;
}

// `out` must be sized by StartBitmap first; only `width` pixels a row are read, so padding bits
// are ignored.
void UnpackRows(const uint8_t* rows, int32_t row_bytes, bool msb_first, Bitmap* out) {
    for (int32_t y = 0; y < out->height; ++y)
        for (int32_t x = 0; x < out->width; ++x) {
            const uint8_t b = rows[static_cast<std::size_t>(y) * row_bytes + x / 8];
            out->pixels[static_cast<std::size_t>(y) * out->width + x] =
                static_cast<uint8_t>(msb_first ? (b >> (7 - x % 8)) & 1 : (b >> (x % 8)) & 1);
        }
}

void Append(std::vector<uint8_t>* out, const std::string& text) { out->insert(out->end(), text.begin(), text.end()); }

}  // namespace

// ---- .ico -------------------------------------------------------------------------------------

bool ReadIco(const uint8_t* data, std::size_t size, Bitmap* out, std::string* error) {
    // As the editor reads it: its first MAX_DOCUMENT_BYTES, rows the file
    // lacks clear.
    const auto length = static_cast<int32_t>(std::min<std::size_t>(size, icofile::MAX_DOCUMENT_BYTES));
    icofile::Layout layout;
    // Parse fills the layout even when it fails, so its width and height can be named in the
    // message.
    if (!icofile::Parse(data, length, &layout)) {
        *error = layout.width_bytes == 0 || layout.height == 0
                     ? "not an icon document: its size is 0"
                     : "not an icon document: " + std::to_string(layout.width_bytes) + " bytes by " +
                           std::to_string(layout.height) + " rows do not fit in " +
                           std::to_string(icofile::MAX_DOCUMENT_BYTES) + " bytes";
        return false;
    }
    // The buffer is zero-filled to the layout's length, so rows the file lacks read as clear
    // pixels.
    std::vector<uint8_t> document(static_cast<std::size_t>(layout.length), 0);
    std::memcpy(document.data(), data, static_cast<std::size_t>(length));
    // A document's width is whole bytes, so the bitmap is always a multiple of 8 pixels wide.
    StartBitmap(8 * layout.width_bytes, layout.height, out);
    UnpackRows(document.data() + icofile::HEADER_BYTES, layout.width_bytes, true, out);
    // Everything from the rows' end to the layout's length rides along as the trailer.
    out->trailer.assign(document.begin() + layout.rows_end, document.end());
    return true;
}

bool WriteIco(const Bitmap& in, std::vector<uint8_t>* out, bool* padded, std::string* error) {
    // Widths round up to whole bytes, e.g. 13 pixels take 2 bytes and `padded` becomes true: the
    // document holds 16 columns, the last 3 clear.
    const int32_t width_bytes = (in.width + 7) / 8;
    *padded = in.width % 8 != 0;
    // The rows that fit after the header and the trailer; the max with 1 avoids dividing by zero
    // before the width check below refuses widths of 0 or less.
    const int32_t max_rows_by_buffer = (icofile::MAX_DOCUMENT_BYTES - icofile::HEADER_BYTES -
                                        static_cast<int32_t>(in.trailer.size())) /
                                       std::max<int32_t>(width_bytes, 1);
    if (in.width <= 0 || in.height <= 0 || width_bytes > icofile::EDITOR_MAX_WIDTH_BYTES ||
        in.height > icofile::EDITOR_MAX_ROWS_VGA || in.height > max_rows_by_buffer) {
        *error = "the picture is " + std::to_string(in.width) + " x " + std::to_string(in.height) +
                 " pixels, larger than the editor shows: at most " +
                 std::to_string(8 * icofile::EDITOR_MAX_WIDTH_BYTES) + " pixels across, " +
                 std::to_string(icofile::EDITOR_MAX_ROWS_VGA) + " rows (" + std::to_string(icofile::EDITOR_MAX_ROWS_EGA) +
                 " on the EGA), and width in bytes times rows at most " +
                 std::to_string(icofile::MAX_DOCUMENT_BYTES - icofile::HEADER_BYTES);
        return false;
    }
    const std::vector<uint8_t> rows = PackRows(in, width_bytes, true);
    // Compose gets the full document buffer and returns the length it used, 0 when the document
    // does not fit; the vector is then cut to that length.
    out->assign(static_cast<std::size_t>(icofile::MAX_DOCUMENT_BYTES), 0);
    const int32_t n = icofile::Compose(static_cast<uint8_t>(width_bytes), static_cast<uint8_t>(in.height),
                                       rows.data(), in.trailer.data(), static_cast<int32_t>(in.trailer.size()),
                                       out->data(), static_cast<int32_t>(out->size()));
    if (n == 0) {
        *error = "the document would be longer than " + std::to_string(icofile::MAX_DOCUMENT_BYTES) + " bytes";
        return false;
    }
    out->resize(static_cast<std::size_t>(n));
    return true;
}

// ---- PNG ------------------------------------------------------------------------------------

namespace {

// `message` starts empty, so DecodePng can tell whether libpng reported a reason before jumping.
struct PngReadState {
    const uint8_t* data;
    std::size_t size;
    std::size_t pos;
    char message[200];
};

// The message is cut to fit the 200-byte buffer; png_longjmp returns to DecodePng's setjmp and
// never comes back here.
void PngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngReadState*>(png_get_error_ptr(png));
    if (state) std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}
void PngWarning(png_structp, png_const_charp) {}

// Comparing with size − pos cannot overflow, and png_error jumps away, so the copy never reads
// past the input.
void PngRead(png_structp png, png_bytep into, png_size_t length) {
    auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
    if (length > state->size - state->pos) png_error(png, "the file ends early");
    std::memcpy(into, state->data + state->pos, length);
    state->pos += length;
}

// The output grows in memory, so flushing has nothing to do.
void PngWrite(png_structp png, png_bytep bytes, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + length);
}
void PngFlush(png_structp) {}

// The trailer from the text chunks, if one is there.
void TakeTrailer(png_structp png, png_infop info, Bitmap* out) {
    png_textp texts = nullptr;
    int count = 0;
    if (png_get_text(png, info, &texts, &count) <= 0) return;
    for (int i = 0; i < count; ++i)
        if (texts[i].key && std::strcmp(texts[i].key, TRAILER_KEY) == 0 && texts[i].text)
            if (!FromHex(texts[i].text, &out->trailer)) out->trailer.clear();
}

// The PNG's pixels as 8-bit RGBA into *rgba: everything that changes after
// the jump point lives in the caller's objects, so a jump back on a damaged
// file leaves nothing half-made in this frame.
bool DecodePng(PngReadState* state, std::vector<uint8_t>* rgba, std::vector<png_bytep>* row_pointers,
               Bitmap* out, std::string* error) {
    // The read state is the error pointer, so PngError can write the reason into it.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, state, PngError, PngWarning);
    if (!png) {
        *error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // This is also where every later png_error lands; if the info struct could not be made, setjmp
    // is never called and the message is still empty, hence "out of memory".
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        *error = std::string("a damaged PNG file (") + (state->message[0] ? state->message : "out of memory") + ")";
        return false;
    }
    // libpng refuses larger sides itself while reading the header; SizeAllowed then checks the
    // pixel count.
    png_set_user_limits(png, MAX_INPUT_SIDE, MAX_INPUT_SIDE);
    png_set_read_fn(png, state, PngRead);
    png_read_info(png, info);
    const uint32_t width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    if (!SizeAllowed(width, height, error)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Every PNG becomes 8-bit RGBA: palettes and small greys expanded,
    // transparency made an alpha channel, 16 bits cut to 8.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applying the transforms makes every row width × 4 bytes, which the buffer below is sized
    // for.
    png_read_update_info(png, info);
    // The pixel buffer is allocated only after the size check has passed.
    rgba->assign(static_cast<std::size_t>(width) * height * 4, 0);
    row_pointers->resize(height);
    for (uint32_t y = 0; y < height; ++y)
        (*row_pointers)[y] = rgba->data() + static_cast<std::size_t>(y) * width * 4;
    png_read_image(png, row_pointers->data());
    png_read_end(png, info);
    // StartBitmap runs after decoding; ReadPng fills the pixels from the RGBA buffer.
    StartBitmap(static_cast<int32_t>(width), static_cast<int32_t>(height), out);
    TakeTrailer(png, info, out);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

bool ReadPng(const uint8_t* data, std::size_t size, const ReadOptions& options, Bitmap* out,
             std::string* error) {
    // The 8-byte signature is checked before libpng sees the data.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        *error = "not a PNG file";
        return false;
    }
    PngReadState state{data, size, 0, ""};
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> row_pointers;
    if (!DecodePng(&state, &rgba, &row_pointers, out, error)) return false;

    // The colours: at most two without a threshold, and no transparency.
    uint32_t colours[2] = {0, 0};
    int colour_count = 0;
    bool alpha = false, many = false;
    // Up to two distinct colours are kept in the order first seen; a third sets `many`. Any alpha
    // below 0xFF sets `alpha`.
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const uint32_t rgb = static_cast<uint32_t>(rgba[i]) << 16 | rgba[i + 1] << 8 | rgba[i + 2];
        alpha = alpha || rgba[i + 3] != 0xFF;
        if (std::find(colours, colours + colour_count, rgb) != colours + colour_count) continue;
        if (colour_count < 2) colours[colour_count++] = rgb;
        else many = true;
    }
    // Integer luminance from 0 to 255, e.g. pure red (255, 0, 0) gives 76.
    auto grey = [](uint32_t r, uint32_t g, uint32_t b) { return (299 * r + 587 * g + 114 * b) / 1000; };
    if (options.threshold < 0 && (alpha || many)) {
        *error = alpha ? "the PNG has transparent pixels; give --threshold N (0-255) to make it black and white"
                       : "the PNG has more than two colours; give --threshold N (0-255) to make it black and white";
        return false;
    }
    // Two colours: the darker one is set. One colour: set when dark.
    uint32_t set_colour = 0xFFFFFFFF;
    if (options.threshold < 0) {
        auto level = [&](uint32_t c) { return grey(c >> 16, (c >> 8) & 0xFF, c & 0xFF); };
        // On equal grey levels the first colour seen is the set one.
        if (colour_count == 2) set_colour = level(colours[0]) <= level(colours[1]) ? colours[0] : colours[1];
        else if (colour_count == 1 && level(colours[0]) < 128) set_colour = colours[0];
    }
    for (std::size_t p = 0, i = 0; i < rgba.size(); ++p, i += 4) {
        if (options.threshold < 0) {
            const uint32_t rgb = static_cast<uint32_t>(rgba[i]) << 16 | rgba[i + 1] << 8 | rgba[i + 2];
            out->pixels[p] = rgb == set_colour;
            continue;
        }
        // Blended over white.
        const uint32_t a = rgba[i + 3];
        // Opaque pixels keep their value and fully transparent ones become white, e.g. c = 0 at a
        // = 128 gives 127.
        auto over_white = [a](uint32_t c) { return (c * a + 255 * (255 - a)) / 255; };
        const uint32_t level = grey(over_white(rgba[i]), over_white(rgba[i + 1]), over_white(rgba[i + 2]));
        // A pixel is set when its grey level is below the threshold, so threshold 0 sets nothing
        // and 255 sets all but pure white.
        out->pixels[p] = level < static_cast<uint32_t>(options.threshold);
    }
    return true;
}

bool WritePng(const Bitmap& in, std::vector<uint8_t>* out, std::string* error) {
    out->clear();
    // Without an error function libpng's own handler reports and jumps to png_jmpbuf, which the
    // setjmp below sets.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, PngWarning);
    if (!png) {
        *error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    const int32_t row_bytes = (in.width + 7) / 8;
    // 1-bit grey: 0 is black, so a set pixel is a clear bit.
    std::vector<uint8_t> rows = PackRows(in, row_bytes, true);
    // PNG 1-bit grey has 0 as black, so set pixels become clear bits.
    for (uint8_t& b : rows) b = static_cast<uint8_t>(~b);
    for (int32_t y = 0; y < in.height && in.width % 8 != 0; ++y)
        rows[static_cast<std::size_t>(y) * row_bytes + row_bytes - 1] &= static_cast<uint8_t>(0xFF00 >> (in.width % 8));
    const std::string hex = ToHex(in.trailer);
    // These are made before setjmp, so code after the jump point creates no object a jump back
    // would skip.
    std::vector<png_bytep> row_pointers(static_cast<std::size_t>(in.height));
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *error = "the PNG could not be made";
        return false;
    }
    png_set_write_fn(png, out, PngWrite, PngFlush);
    png_set_IHDR(png, info, static_cast<uint32_t>(in.width), static_cast<uint32_t>(in.height), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The trailer goes into one uncompressed text chunk in hex, which TakeTrailer reads back.
    if (!in.trailer.empty()) {
        png_text text{};
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = const_cast<char*>(TRAILER_KEY);
        text.text = const_cast<char*>(hex.c_str());
        text.text_length = hex.size();
        png_set_text(png, info, &text, 1);
    }
    png_write_info(png, info);
    for (int32_t y = 0; y < in.height; ++y) row_pointers[y] = rows.data() + static_cast<std::size_t>(y) * row_bytes;
    png_write_image(png, row_pointers.data());
    // No info is passed, so nothing is written after the image data besides the end chunk.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ---- PBM ------------------------------------------------------------------------------------

namespace {

// A reader over text with '#' comments, which it collects (a trailer may
// be in one).
class Scanner {
public:
    Scanner(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t pos() const { return pos_; }
    // A comment's text runs from after the '#' to the line end, so "# key hex" is kept as " key
    // hex" with its leading space.
    void SkipBlanksAndComments() {
        while (pos_ < size_) {
            if (std::isspace(data_[pos_])) {
                ++pos_;
            } else if (data_[pos_] == '#') {
                const std::size_t start = ++pos_;
                while (pos_ < size_ && data_[pos_] != '\n' && data_[pos_] != '\r') ++pos_;
                comments_.emplace_back(reinterpret_cast<const char*>(data_) + start, pos_ - start);
            } else {
                break;
            }
        }
    }
    // A decimal number of at most 9 digits.
    bool Number(int64_t* out) {
        SkipBlanksAndComments();
        std::size_t n = 0;
        int64_t v = 0;
        while (pos_ < size_ && std::isdigit(data_[pos_]) && n < 9) v = v * 10 + (data_[pos_++] - '0'), ++n;
        if (n == 0 || (pos_ < size_ && std::isdigit(data_[pos_]))) return false;
        *out = v;
        return true;
    }
    // -1 at the end; bytes are unsigned, so no real byte reads as -1.
    int Next() { return pos_ < size_ ? data_[pos_++] : -1; }
    const std::vector<std::string>& comments() const { return comments_; }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::vector<std::string> comments_;
};

void TrailerFromComments(const std::vector<std::string>& comments, Bitmap* out) {
    // The leading space matches the comment text the Scanner keeps after "#"; the last matching
    // comment decides.
    const std::string key = std::string(" ") + TRAILER_KEY + " ";
    for (const std::string& c : comments)
        if (c.compare(0, key.size(), key) == 0 && !FromHex(c.substr(key.size()), &out->trailer)) out->trailer.clear();
}

}  // namespace

bool ReadPbm(const uint8_t* data, std::size_t size, Bitmap* out, std::string* error) {
    if (size < 2 || data[0] != 'P' || (data[1] != '1' && data[1] != '4')) {
        *error = "not a PBM file (P1 or P4)";
        return false;
    }
    const bool raw = data[1] == '4';
    // The scanner starts after the 2-byte magic, so its positions are 2 less than positions in
    // `data`.
    Scanner s(data + 2, size - 2);
    int64_t width = 0, height = 0;
    if (!s.Number(&width) || !s.Number(&height)) {
        *error = "a PBM file without its width and height";
        return false;
    }
    if (!SizeAllowed(width, height, error)) return false;
    StartBitmap(static_cast<int32_t>(width), static_cast<int32_t>(height), out);
    if (raw) {
        // One blank, then the rows, each padded to whole bytes.
        const int c = s.Next();
        if (c < 0 || !std::isspace(c)) {
            *error = "a damaged PBM file: no blank before its rows";
            return false;
        }
        const std::size_t row_bytes = static_cast<std::size_t>((width + 7) / 8);
        const std::size_t start = 2 + s.pos();
        // E.g. width 10 and height 3 need 2 × 3 = 6 bytes from `start`.
        if (size - start < row_bytes * static_cast<std::size_t>(height)) {
            *error = "a damaged PBM file: it ends inside its rows";
            return false;
        }
        UnpackRows(data + start, static_cast<int32_t>(row_bytes), true, out);
    } else {
        // Each pixel is one character, so "0110" gives four pixels with or without blanks between
        // them; comments between pixels are collected too.
        for (std::size_t p = 0; p < out->pixels.size(); ++p) {
            s.SkipBlanksAndComments();
            const int c = s.Next();
            if (c != '0' && c != '1') {
                *error = c < 0 ? "a damaged PBM file: it ends inside its pixels"
                               : "a damaged PBM file: a pixel that is neither 0 nor 1";
                return false;
            }
            out->pixels[p] = static_cast<uint8_t>(c - '0');
        }
    }
    // Comments anywhere in the header or among P1 pixels can carry the trailer.
    TrailerFromComments(s.comments(), out);
    return true;
}

bool WritePbm(const Bitmap& in, std::vector<uint8_t>* out, std::string* error) {
    out->clear();
    Append(out, "P4\n");
    // The trailer comment comes before the size line, where ReadPbm's Number call skips and
    // collects it.
    if (!in.trailer.empty()) Append(out, std::string("# ") + TRAILER_KEY + " " + ToHex(in.trailer) + "\n");
    Append(out, std::to_string(in.width) + " " + std::to_string(in.height) + "\n");
    const std::vector<uint8_t> rows = PackRows(in, (in.width + 7) / 8, true);
    out->insert(out->end(), rows.begin(), rows.end());
    return true;
}

// ---- XBM ------------------------------------------------------------------------------------

namespace {

// The number after "#define <anything>SUFFIX", or -1.
int64_t DefinedNumber(const std::string& text, const std::string& suffix) {
    // The first define whose name ends in `suffix` decides, e.g. "#define foo_width 16" gives 16;
    // if it has no number -1 is returned without looking further.
    std::size_t at = 0;
    while ((at = text.find("#define", at)) != std::string::npos) {
        at += 7;
        std::size_t p = at;
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
        const std::size_t name_start = p;
        while (p < text.size() && (std::isalnum(static_cast<unsigned char>(text[p])) || text[p] == '_')) ++p;
        const std::string name = text.substr(name_start, p - name_start);
        if (name.size() < suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
        int64_t v = 0;
        std::size_t digits = 0;
        // Reading stops after 9 digits, so longer numbers give the value of their first nine.
        while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])) && digits < 9)
            v = v * 10 + (text[p++] - '0'), ++digits;
        return digits > 0 ? v : -1;
    }
    return -1;
}

}  // namespace

bool ReadXbm(const uint8_t* data, std::size_t size, Bitmap* out, std::string* error) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int64_t width = DefinedNumber(text, "_width"), height = DefinedNumber(text, "_height");
    // The pixel bytes start at the first '{' after the first "_bits" in the text.
    const std::size_t bits = text.find("_bits");
    const std::size_t open = bits == std::string::npos ? bits : text.find('{', bits);
    if (width < 0 || height < 0 || open == std::string::npos) {
        *error = "not an X bitmap file (no _width, _height or _bits[])";
        return false;
    }
    if (!SizeAllowed(width, height, error)) return false;
    const std::size_t row_bytes = static_cast<std::size_t>((width + 7) / 8);
    const std::size_t wanted = row_bytes * static_cast<std::size_t>(height);
    std::vector<uint8_t> rows;
    std::size_t p = open + 1;
    for (;;) {
        while (p < text.size() && (std::isspace(static_cast<unsigned char>(text[p])) || text[p] == ',')) ++p;
        if (p >= text.size()) {
            *error = "a damaged X bitmap file: no closing brace";
            return false;
        }
        if (text[p] == '}') break;
        int64_t v = 0;
        std::size_t digits = 0;
        // Hex takes up to 5 digits and decimal up to 4, enough for a value above 0xFF to be seen
        // and refused, e.g. "0x100" or "256".
        if (text[p] == '0' && p + 1 < text.size() && (text[p + 1] == 'x' || text[p + 1] == 'X')) {
            p += 2;
            while (p < text.size() && HexValue(text[p]) >= 0 && digits < 5) v = v * 16 + HexValue(text[p++]), ++digits;
        } else {
            while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])) && digits < 4)
                v = v * 10 + (text[p++] - '0'), ++digits;
        }
        // A letter or digit right after the number, as in "0x1g" or "12345", makes the byte
        // invalid.
        if (digits == 0 || v > 0xFF || (p < text.size() && std::isalnum(static_cast<unsigned char>(text[p])))) {
            *error = "a damaged X bitmap file: a byte that is no number from 0 to 255";
            return false;
        }
        // The check comes before the push, so at most `wanted` bytes are ever stored.
        if (rows.size() == wanted) {
            *error = "a damaged X bitmap file: more bytes than its size takes";
            return false;
        }
        rows.push_back(static_cast<uint8_t>(v));
    }
    if (rows.size() != wanted) {
        *error = "a damaged X bitmap file: " + std::to_string(rows.size()) + " bytes where its size takes " +
                 std::to_string(wanted);
        return false;
    }
    StartBitmap(static_cast<int32_t>(width), static_cast<int32_t>(height), out);
    UnpackRows(rows.data(), static_cast<int32_t>(row_bytes), false, out);
    const std::string key = std::string("/* ") + TRAILER_KEY + " ";
    const std::size_t t = text.find(key);
    if (t != std::string::npos && !FromHex(text.substr(t + key.size()), &out->trailer)) out->trailer.clear();
    return true;
}

// `name` goes into the defines as given; XbmName makes one from a path.
bool WriteXbm(const Bitmap& in, const std::string& name, std::vector<uint8_t>* out, std::string* error) {
    out->clear();
    std::string text;
    if (!in.trailer.empty()) text += std::string("/* ") + TRAILER_KEY + " " + ToHex(in.trailer) + " */\n";
    text += "#define " + name + "_width " + std::to_string(in.width) + "\n";
    text += "#define " + name + "_height " + std::to_string(in.height) + "\n";
    text += "static unsigned char " + name + "_bits[] = {";
    const std::vector<uint8_t> rows = PackRows(in, (in.width + 7) / 8, false);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "0x%02x", rows[i]);
        // Twelve bytes a line, each line starting with three spaces, e.g. a 13 × 2 picture gives
        // one line of 4 bytes.
        text += i % 12 == 0 ? "\n   " : " ";
        text += byte;
        if (i + 1 < rows.size()) text += ",";
    }
    text += "};\n";
    Append(out, text);
    return true;
}

// ---- Names -----------------------------------------------------------------------------------

bool FormatOfName(const std::string& path, Format* format) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // Only a dot after the last slash starts an extension, so "dir.x/file" has none; "file." gives
    // an empty extension and false.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    std::string ext = path.substr(dot + 1);
    // Extensions match in any case, e.g. "A.PNG" is PNG.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "ico") *format = Format::Ico;
    else if (ext == "png") *format = Format::Png;
    else if (ext == "pbm") *format = Format::Pbm;
    else if (ext == "xbm") *format = Format::Xbm;
    else return false;
    return true;
}

std::string XbmName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    // A dot at position 0 is kept, so ".icon" stays whole and becomes "_icon".
    if (dot != std::string::npos && dot > 0) base.resize(dot);
    for (char& c : base)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    // Names must not be empty or start with a digit, e.g. "icons/2-up.png" becomes "2_up" and then
    // "_2_up".
    if (base.empty() || std::isdigit(static_cast<unsigned char>(base[0]))) base = "_" + base;
    return base;
}

}  // namespace convert
