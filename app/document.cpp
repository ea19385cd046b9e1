// The icon document: load, save, create and clear.
//
// Sections: names; load; save; new and clear.
#include "app/document.h"

#include <cstring>

#include "app/canvas.h"
#include "app/commands.h"
#include "app/icofile.h"
#include "app/history.h"
#include "controls/inputstring.h"
#include "controls/msgbox.h"
#include "files/dos.h"
#include "files/dosfile.h"
#include "files/selector.h"

namespace {

constexpr char LOAD_ERROR[] = "\tLoad File Error";
constexpr char SAVE_ERROR[] = "\tSave File Error";
constexpr char NO_DOCUMENT[] = "   There is no file load yet.";
constexpr char BAD_NAME[] = "      Define file name correct";
constexpr char RESERVED_NAME[] = "     This  reserved  DOS  name \t\tis not allowed.";
constexpr char BAD_SIZE[] = "   Please,define icon size correct";
constexpr char EXISTS_QUESTION[] = "File %s already exit. Create?";
constexpr char DEFAULT_EXTENSION[] = ".ico";

static_assert(icofile::MAX_DOCUMENT_BYTES == FILE_BUFF_SIZE, "the document bytes are the buffer");

constexpr int MAX_DRIVE = 3, MAX_DIR = 66, MAX_NAME = 9, MAX_EXT = 5;  // with their zeros
constexpr int DOC_PATH_SIZE = MAX_DRIVE + MAX_DIR + MAX_NAME + MAX_EXT;

// ---- Names ---------------------------------------------------------------------------

// A typed name taken apart as DOS does: drive ("C:"), directory (up to its
// last backslash), name (8 characters at most) and extension (its dot and 3).
struct NameParts {
    char drive[MAX_DRIVE] = "";
    char dir[MAX_DIR] = "";
    char name[MAX_NAME] = "";
    char ext[MAX_EXT] = "";
    bool wildcards = false;
};

void CopyCut(char* destination, const char* source, size_t length, size_t size) {
    if (length > size - 1) length = size - 1;
    std::memcpy(destination, source, length);
    destination[length] = 0;
}

// The document's name is kept in small letters (code page 866), whatever
// case it was typed or listed in; the panel shows it in capitals.
void NameDocument(const char* name) {
    CopyCut(FileName, name, std::strlen(name), sizeof FileName);
    for (char* c = FileName; *c; ++c) *c = LowerCaseChar(*c);
}

// The DOS split that every box uses for a typed name (SplitTypedPath).
NameParts SplitName(const char* text) {
    NameParts p;
    p.wildcards = std::strpbrk(text, "*?") != nullptr;
    PathParts whole;
    SplitTypedPath(text, &whole);
    CopyCut(p.drive, whole.drive, std::strlen(whole.drive), sizeof p.drive);
    CopyCut(p.dir, whole.dir, std::strlen(whole.dir), sizeof p.dir);
    // "." and ".." name directories, not files.
    if (std::strcmp(whole.name, ".") != 0 && std::strcmp(whole.name, "..") != 0) {
        CopyCut(p.name, whole.name, std::strlen(whole.name), sizeof p.name);
        CopyCut(p.ext, whole.ext, std::strlen(whole.ext), sizeof p.ext);
    } else {
        std::strncat(p.dir, whole.name, sizeof p.dir - 1 - std::strlen(p.dir));
    }
    return p;
}

// name + (the extension, or ".ico") into `out` of DOC_PATH_SIZE bytes, after
// `prefix`.
void JoinName(char* out, const char* prefix, const NameParts& p) {
    std::strcpy(out, prefix);
    std::strcat(out, p.name);
    std::strcat(out, p.ext[0] ? p.ext : DEFAULT_EXTENSION);
}

// A bare document name is a file of the current directory: spelled ".\name"
// for DOS, so that it never reaches the fallback that finds the program's
// own resource files elsewhere.
void DocumentPath(const char* name, char* out, size_t size) {
    const bool bare = std::strpbrk(name, ":\\/") == nullptr;
    CopyCut(out, bare ? ".\\" : "", bare ? 2 : 0, size);
    std::strncat(out, name, size - 1 - std::strlen(out));
}

int16_t Refuse(const char* message) {
    MessageBox(message);
    return 0;
}

}  // namespace

// ---- Load ----------------------------------------------------------------------------------

int16_t LoadIcon(const char* path) {
    // The file goes into a scratch buffer first: a read that fails, or a
    // document the canvas cannot show, leaves the current one untouched.
    static uint8_t scratch[FILE_BUFF_SIZE];
    char dos_path[FILE_NAME_SIZE + 2];
    if (std::strlen(path) >= FILE_NAME_SIZE) return Refuse(LOAD_ERROR);
    DocumentPath(path, dos_path, sizeof dos_path);

    const int32_t kept_length = lFileLength;
    std::memset(scratch, 0, sizeof scratch);
    const int16_t read = ReadFileFrom(dos_path, scratch, 0, FILE_BUFF_SIZE);
    const int32_t length = lFileLength;
    lFileLength = kept_length;
    if (!read) return Refuse(LOAD_ERROR);

    // Rows that the file does not hold read as clear pixels and become part
    // of the document, so that what is drawn there is saved too.
    icofile::Layout layout;
    const bool whole = icofile::Parse(scratch, length, &layout);
    const uint8_t width = layout.width_bytes, height = layout.height;
    if (!whole || !CanvasCanShow(width, height)) return Refuse(LOAD_ERROR);

    RecordStep();
    std::memcpy(FileBuff, scratch, FILE_BUFF_SIZE);
    lFileLength = length > layout.rows_end ? length : layout.rows_end;
    NameDocument(path);
    iIconLoaded = 1;
    iIconByteWidth = width;
    iIconPixelHeight = height;
    IconBits = FileBuff + 2;
    DrawCanvas();
    MarkSaved();
    return 1;
}

// ---- Save ----------------------------------------------------------------------------------

namespace {

// WriteFileData's open, write and close, with the file cut at the count
// written (a write of no bytes cuts at the position), so that a shorter
// document leaves no tail of a longer file behind. The stand-in DOS changes
// the file on the disk at once and whole at the close, and keeps the old one
// byte for byte when any step fails: 1, or 0.
int16_t WriteDocument(const char* path, const void* bytes, uint16_t count) {
    int16_t handle = DosOpen(path);
    if (handle < 0) handle = DosCreate(path);
    if (handle < 0) return 0;
    const bool written = DosWrite(handle, bytes, count) == count && DosWrite(handle, bytes, 0) == 0;
    const bool closed = DosClose(handle) == 0;
    return written && closed ? 1 : 0;
}

}  // namespace

int16_t SaveIcon() {
    const NameParts p = SplitName(ISText[0]);
    char dir[DOC_PATH_SIZE], full[DOC_PATH_SIZE];
    std::strcpy(dir, p.drive);
    std::strcat(dir, p.dir);
    JoinName(full, dir, p);

    if (!iIconLoaded) return Refuse(NO_DOCUMENT);
    if (p.name[0] == 0 || p.wildcards) return Refuse(BAD_NAME);
    if (!ValidatePath(dir)) return 0;
    if (IsReservedName(full)) return Refuse(RESERVED_NAME);
    const int32_t length = lFileLength < FILE_BUFF_SIZE ? lFileLength : FILE_BUFF_SIZE;
    char dos_path[DOC_PATH_SIZE + 2];
    DocumentPath(full, dos_path, sizeof dos_path);
    if (!WriteDocument(dos_path, FileBuff, static_cast<uint16_t>(length))) return Refuse(SAVE_ERROR);
    MarkSaved();
    return 1;
}

// ---- New and clear ---------------------------------------------------------------------------

int16_t CreateNewIcon(uint8_t width, uint8_t height) {
    const NameParts p = SplitName(ISText[0]);
    char name[DOC_PATH_SIZE];
    JoinName(name, "", p);

    const int32_t length = 2 + static_cast<int32_t>(width) * height;
    if (width == 0 || height == 0 || length > FILE_BUFF_SIZE || !CanvasCanShow(width, height))
        return Refuse(BAD_SIZE);
    if (p.name[0] == 0 || p.wildcards) return Refuse(BAD_NAME);
    if (IsReservedName(name)) return Refuse(RESERVED_NAME);
    if (FileExists(name) && !AskBoxPrintf(EXISTS_QUESTION, name)) return 0;

    RecordStep();
    NameDocument(name);
    iIconLoaded = 1;
    iIconByteWidth = width;
    iIconPixelHeight = height;
    lFileLength = length;
    IconBits = FileBuff + 2;
    FileBuff[0] = width;
    FileBuff[1] = height;
    ClearIcon();
    ShowDocumentState();
    return 1;
}

// Only the rows are emptied: bytes after them travel with the document
// unchanged, as they do through drawing and saving.
void ClearIcon() {
    if (lFileLength <= 2) return;
    const int32_t rows = static_cast<int32_t>(iIconByteWidth) * iIconPixelHeight;
    const int32_t room = (lFileLength < FILE_BUFF_SIZE ? lFileLength : FILE_BUFF_SIZE) - 2;
    std::memset(IconBits, 0, static_cast<size_t>(rows < room ? rows : room));
}
