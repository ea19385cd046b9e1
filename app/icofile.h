// The ".ico" document as bytes, with nothing of the screen or of files: two
// bytes (width in bytes of 8 pixels, height in rows), then the rows top
// first, bit 7 of each byte the leftmost pixel (a set bit is a set pixel),
// then whatever the file holds after its rows (kept as it is). The editor's
// load and the converter (convert/) both read documents through here, and
// the converter writes them through here, so the two never disagree on what
// a document is.
#pragma once

#include <cstdint>

namespace icofile {

constexpr int32_t HEADER_BYTES = 2;
// The editor's document buffer: a longer file is read up to here, and rows
// that would end past it make a document the editor cannot hold.
constexpr int32_t MAX_DOCUMENT_BYTES = 3584;

// A document's parts, as offsets into its bytes.
struct Layout {
    uint8_t width_bytes = 0;  // 8 pixels each
    uint8_t height = 0;       // rows
    int32_t rows_end = 0;     // HEADER_BYTES + width_bytes * height
    // The document's length: the bytes read, or rows_end when the file ends
    // inside its rows (the missing rows are clear pixels of the document).
    int32_t length = 0;
};

// Takes apart the first `length` bytes of a file (at most
// MAX_DOCUMENT_BYTES are looked at; missing header bytes count as 0). False
// when the rows would end past MAX_DOCUMENT_BYTES or the size is zero.
bool Parse(const uint8_t* bytes, int32_t length, Layout* layout);

// The largest document the editor's canvas shows, whose cells must be at
// least 2 pixels wide (and so 1 high): 25 bytes (200 pixels) across, as the
// grid takes at most 400 pixels; 199 rows on the VGA and 139 on the EGA, the
// rows below the menu bar and above the banner. The preview beside the grid
// is cut where it does not fit, so it sets no limit. The canvas's own test
// checks these against what it shows.
constexpr int32_t EDITOR_MAX_WIDTH_BYTES = 25;
constexpr int32_t EDITOR_MAX_ROWS_VGA = 199;
constexpr int32_t EDITOR_MAX_ROWS_EGA = 139;

// Writes a whole document into `out` (of `out_size` bytes): header, the
// rows (width_bytes * height bytes from `rows`), then `trailer`. The length
// written, or 0 when it does not fit in `out` or in MAX_DOCUMENT_BYTES or
// the size is zero.
int32_t Compose(uint8_t width_bytes, uint8_t height, const uint8_t* rows, const uint8_t* trailer,
                int32_t trailer_length, uint8_t* out, int32_t out_size);

}  // namespace icofile
