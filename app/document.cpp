// The icon document: load, save, create and clear.
//
// Sections: names; load; save; new and clear.
#include "app/document.h"

#include <strings.h>

#include <cstring>

#include "app/canvas.h"
#include "app/commands.h"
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

// The file a save writes first, and the name the old file has while the new
// one takes its place; both in the target's directory.
constexpr char SCRATCH_NAME[] = "PIXWSAVE.$$$";
constexpr char ASIDE_NAME[] = "PIXWOLD.$$$";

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

// The selector's split, cut to what DOS keeps of each part.
NameParts SplitName(const char* text) {
    NameParts p;
    while (*text == ' ') ++text;
    p.wildcards = std::strpbrk(text, "*?") != nullptr;
    PathParts whole;
    SplitPath(text, &whole);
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

    const uint8_t width = scratch[0], height = scratch[1];
    // Rows that the file does not hold read as clear pixels and become part
    // of the document, so that what is drawn there is saved too.
    const int32_t rows_end = 2 + static_cast<int32_t>(width) * height;
    if (!CanvasCanShow(width, height) || rows_end > FILE_BUFF_SIZE) return Refuse(LOAD_ERROR);

    RecordStep();
    std::memcpy(FileBuff, scratch, FILE_BUFF_SIZE);
    lFileLength = length > rows_end ? length : rows_end;
    CopyCut(FileName, path, std::strlen(path), sizeof FileName);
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

// Writes `count` bytes as the whole of the file `path`, in `dir` (drive and
// directory, possibly empty). The bytes go to a scratch file first; only when
// all of them were written does it take the target's place, the old file
// being renamed aside until then, so that at every step either the old or the
// new file is there. On failure no scratch file is left and the old file is
// as it was: 1, or 0.
int16_t ReplaceFile(const char* path, const char* dir, const void* bytes, uint16_t count) {
    char scratch[DOC_PATH_SIZE], aside[DOC_PATH_SIZE];
    std::strcpy(scratch, dir);
    std::strcat(scratch, SCRATCH_NAME);
    std::strcpy(aside, dir);
    std::strcat(aside, ASIDE_NAME);

    // A target that is itself one of the two helper names cannot be
    // replaced through them.
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '\\' || *c == '/' || *c == ':') name = c + 1;
    if (strcasecmp(name, SCRATCH_NAME) == 0 || strcasecmp(name, ASIDE_NAME) == 0) return 0;

    DosFindRecord record;
    const bool exists = DosFindFirst(path, SEARCH_FILES, &record) != 0;
    if (exists && (record.attribute & ATTR_READ_ONLY)) return 0;

    const int16_t handle = DosCreate(scratch);
    if (handle < 0) return 0;
    const bool written = DosWrite(handle, bytes, count) == count;
    if (DosClose(handle) != 0 || !written) {
        DosDelete(scratch);
        return 0;
    }
    if (exists) {
        DosDelete(aside);  // left over from a save that was cut short
        if (!DosRename(path, aside)) {
            DosDelete(scratch);
            return 0;
        }
    }
    if (!DosRename(scratch, path)) {
        if (exists) DosRename(aside, path);
        DosDelete(scratch);
        return 0;
    }
    if (exists) DosDelete(aside);
    return 1;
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
    if (!ReplaceFile(full, dir, FileBuff, static_cast<uint16_t>(length))) return Refuse(SAVE_ERROR);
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
    CopyCut(FileName, name, std::strlen(name), sizeof FileName);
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

void ClearIcon() {
    if (lFileLength <= 2) return;
    const int32_t rows = lFileLength - 2 < FILE_BUFF_SIZE - 2 ? lFileLength - 2 : FILE_BUFF_SIZE - 2;
    std::memset(IconBits, 0, static_cast<size_t>(rows));
}
