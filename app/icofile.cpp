// The ".ico" document as bytes (see icofile.h).
#include "app/icofile.h"

#include <cstring>

namespace icofile {

// Parse first clamps `length` into 0..MAX_DOCUMENT_BYTES, so header bytes beyond the end read as
// 0. For example, a one-byte file holding 3 gives width 3, height 0, rows_end 2, and false.
bool Parse(const uint8_t* bytes, int32_t length, Layout* layout) {
    if (length < 0) length = 0;
    if (length > MAX_DOCUMENT_BYTES) length = MAX_DOCUMENT_BYTES;
    Layout l;
    l.width_bytes = length > 0 ? bytes[0] : 0;
    l.height = length > 1 ? bytes[1] : 0;
    // This is computed in int32_t, so even 255 x 255 (rows_end 65027) cannot wrap before the check
    // against MAX_DOCUMENT_BYTES.
    l.rows_end = HEADER_BYTES + static_cast<int32_t>(l.width_bytes) * l.height;
    // For example, width 2 and height 16 give rows_end 34, so a 10-byte file still gets length 34.
    l.length = length > l.rows_end ? length : l.rows_end;
    *layout = l;
    // The layout is written even when the answer is false.
    return l.width_bytes != 0 && l.height != 0 && l.rows_end <= MAX_DOCUMENT_BYTES;
}

int32_t Compose(uint8_t width_bytes, uint8_t height, const uint8_t* rows, const uint8_t* trailer,
                int32_t trailer_length, uint8_t* out, int32_t out_size) {
    // These refusals happen before anything is written, so `out` is left untouched when 0 comes
    // back.
    if (width_bytes == 0 || height == 0 || trailer_length < 0) return 0;
    const int32_t rows_bytes = static_cast<int32_t>(width_bytes) * height;
    const int32_t total = HEADER_BYTES + rows_bytes + trailer_length;
    if (total > out_size || total > MAX_DOCUMENT_BYTES) return 0;
    out[0] = width_bytes;
    out[1] = height;
    std::memcpy(out + HEADER_BYTES, rows, static_cast<size_t>(rows_bytes));
    if (trailer_length > 0) std::memcpy(out + HEADER_BYTES + rows_bytes, trailer, static_cast<size_t>(trailer_length));
    return total;
}

}  // namespace icofile
