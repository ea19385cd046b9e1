// File and memory services over DOS handles and paragraph blocks.
//
// Sections: handle family; whole-file operations; stream family; memory.
#include "files/dosfile.h"

#include "machine/dos.h"

int32_t lFileLength = 0;

void ResetDosFileState() { lFileLength = 0; }

namespace {

namespace dos = machine::dos;

constexpr uint16_t RAW_MODE = dos::DEVICE_RAW;
constexpr uint16_t CHARACTER_DEVICE = dos::DEVICE_IS_CHARACTER;

int16_t HandleOrFail(const dos::Result& r) { return r.carry ? -1 : static_cast<int16_t>(r.ax); }

}  // namespace

// ---- Handle family ---------------------------------------------------------------

int16_t DosCreate(const char* path) { return HandleOrFail(dos::Create(path, 0)); }

namespace {

// Opens for reading and writing and puts a character device into raw mode.
// With `or_read_only` a file refused for writing (a read-only file) is opened
// for reading instead; a missing file is not asked for twice, so a drive
// fault reaches the critical-error box once.
int16_t OpenHandle(const char* path, bool or_read_only) {
    dos::Result r = dos::Open(path, dos::ACCESS_READ_WRITE);
    if (or_read_only && r.carry && r.ax == dos::ERROR_ACCESS_DENIED) r = dos::Open(path, dos::ACCESS_READ);
    if (r.carry) return -1;
    uint16_t handle = r.ax;
    dos::Result info = dos::GetDeviceInfo(handle);
    if (info.carry) return -1;
    if (info.dx & CHARACTER_DEVICE) {
        if (dos::SetDeviceInfo(handle, static_cast<uint16_t>((info.dx & 0x00FF) | RAW_MODE)).carry) return -1;
    }
    return static_cast<int16_t>(handle);
}

}  // namespace

// A read-only file still opens, for reading: the file list shows such files,
// so loading them must work. Writes through the handle then fail.
int16_t DosOpen(const char* path) { return OpenHandle(path, true); }

int16_t DosRead(int16_t handle, void* buffer, uint16_t count) {
    return HandleOrFail(dos::Read(static_cast<uint16_t>(handle), buffer, count));
}

int16_t DosWrite(int16_t handle, const void* buffer, uint16_t count) {
    return HandleOrFail(dos::Write(static_cast<uint16_t>(handle), buffer, count));
}

int16_t DosSeek(int16_t handle, int32_t position, int16_t origin) {
    dos::Result r = dos::Seek(static_cast<uint16_t>(handle), static_cast<uint8_t>(origin & 0xFF), position);
    return r.carry ? -1 : 0;
}

int16_t DosClose(int16_t handle) { return dos::Close(static_cast<uint16_t>(handle)).carry ? -1 : 0; }

int32_t DosTell(int16_t handle) {
    dos::Result r = dos::Seek(static_cast<uint16_t>(handle), 1, 0);
    if (r.carry) return -1;
    return static_cast<int32_t>((static_cast<uint32_t>(r.dx) << 16) | r.ax);
}

// ---- Whole-file operations ------------------------------------------------------------

int16_t CopyFileData(int16_t source, int16_t destination, int32_t count) {
    uint8_t chunk[COPY_CHUNK];
    while (count > 0) {
        uint16_t step = count >= COPY_CHUNK ? COPY_CHUNK : static_cast<uint16_t>(count);
        dos::Result in = dos::Read(static_cast<uint16_t>(source), chunk, step);
        if (in.carry) return -1;
        // Only what was read is written; a source that ends early or a
        // destination that takes less than it was given fails the copy.
        dos::Result out = dos::Write(static_cast<uint16_t>(destination), chunk, in.ax);
        if (out.carry || out.ax != in.ax || in.ax != step) return -1;
        count -= step;
    }
    return 1;
}

int16_t LoadFile(const char* path, void* buffer, uint16_t buffer_size) {
    int16_t handle = DosOpen(path);
    if (handle < 0) return -1;
    dos::Result end = dos::Seek(static_cast<uint16_t>(handle), 2, 0);
    int16_t result = -1;
    if (!end.carry && end.dx == 0 && end.ax <= buffer_size && DosSeek(handle, 0, 0) == 0) {
        dos::Result r = dos::Read(static_cast<uint16_t>(handle), buffer, end.ax);
        if (!r.carry && r.ax == end.ax && r.ax <= 0x7FFF) result = static_cast<int16_t>(r.ax);
    }
    DosClose(handle);
    return result;
}

int16_t ReadFileFrom(const char* path, void* buffer, int16_t start, uint16_t buffer_size) {
    int16_t handle = DosOpen(path);
    if (handle < 0) return 0;
    if (DosSeek(handle, 0, 2) != 0) {
        DosClose(handle);
        return 0;
    }
    int32_t length = DosTell(handle);
    // The rest of the file from `start` must fit the caller's buffer; a file
    // that would not fit is refused before anything is read or recorded.
    int32_t rest = length - start;
    if (length < 0 || start < 0 || rest < 0 || rest > buffer_size) {
        DosClose(handle);
        return 0;
    }
    lFileLength = length;
    if (DosSeek(handle, start, 0) != 0) {
        DosClose(handle);
        return 0;
    }
    dos::Result r = dos::Read(static_cast<uint16_t>(handle), buffer, static_cast<uint16_t>(rest));
    if (r.carry || r.ax != rest) {
        DosClose(handle);
        return 0;
    }
    return DosClose(handle) == 0 ? 1 : 0;
}

int16_t WriteFileData(const char* path, const void* buffer, uint16_t count) {
    // Only a handle that can write will do: a read-only file (or one of the
    // program's own data files) is not written through a read handle, and
    // the create below then decides.
    int16_t handle = OpenHandle(path, false);
    if (handle < 0) handle = DosCreate(path);
    if (handle < 0) return 0;
    dos::Result r = dos::Write(static_cast<uint16_t>(handle), buffer, count);
    if (r.carry || r.ax != count) {
        DosClose(handle);
        return 0;
    }
    return DosClose(handle) == 0 ? 1 : 0;
}

// ---- Stream family ------------------------------------------------------------------------

// The stream functions keep an error flag per stream that is set by any
// failed or short transfer; the whole-file jobs report it after closing.
namespace {

struct Stream {
    int16_t handle = -1;
    bool error = false;
};

Stream OpenStream(const char* path, bool for_writing) {
    Stream s;
    dos::Result r = for_writing ? dos::Create(path, 0) : dos::Open(path, dos::ACCESS_READ);
    if (!r.carry) s.handle = static_cast<int16_t>(r.ax);
    return s;
}

}  // namespace

int16_t ReadStreamFrom(const char* path, void* buffer, int16_t start, uint16_t buffer_size) {
    Stream s = OpenStream(path, false);
    if (s.handle < 0) return 0;
    dos::Result end = dos::Seek(static_cast<uint16_t>(s.handle), 2, 0);
    int32_t length = static_cast<int32_t>((static_cast<uint32_t>(end.dx) << 16) | end.ax);
    int32_t rest = length - start;
    if (end.carry || start < 0 || rest < 0 || rest > buffer_size) {
        dos::Close(static_cast<uint16_t>(s.handle));
        return 0;
    }
    lFileLength = length;
    if (dos::Seek(static_cast<uint16_t>(s.handle), 0, start).carry) s.error = true;
    if (!s.error) {
        dos::Result r = dos::Read(static_cast<uint16_t>(s.handle), buffer, static_cast<uint16_t>(rest));
        if (r.carry) s.error = true;
    }
    if (dos::Close(static_cast<uint16_t>(s.handle)).carry) s.error = true;
    return s.error ? 0 : 1;
}

int16_t WriteStream(const char* path, const void* buffer, uint16_t count) {
    Stream s = OpenStream(path, true);
    if (s.handle < 0) return 0;
    if (count > 0) {
        dos::Result r = dos::Write(static_cast<uint16_t>(s.handle), buffer, count);
        if (r.carry || r.ax != count) s.error = true;
    }
    if (dos::Close(static_cast<uint16_t>(s.handle)).carry) s.error = true;
    return s.error ? 0 : 1;
}

// ---- Memory ---------------------------------------------------------------------------------

void* AllocBlock(uint16_t size) {
    dos::Result r = dos::Allocate(static_cast<uint16_t>((size >> 4) + 1));
    if (r.carry) return nullptr;
    dos::LimitBlock(r.ax, size);
    return dos::SegmentPointer(r.ax);
}

void FreeBlock(void* block) {
    if (block) dos::Release(dos::PointerSegment(block));
}

void LimitBlock(void* block, uint16_t bytes) {
    if (block) dos::LimitBlock(dos::PointerSegment(block), bytes);
}
