// pixwright-convert: icons between the editor's .ico documents and PNG, PBM
// and XBM files, by the files' extensions.
//
//   pixwright-convert [OPTIONS] IN OUT
//   pixwright-convert [OPTIONS] -o DIR IN...
//
// A host program beside the editor rather than a part of it: it works on
// host files with host names and libpng, which the editor's DOS world never
// sees, and shares with the editor only the document's bytes (app/icofile).
// Each output is written whole or not at all: into a scratch file in the
// output's folder, which then takes the output's name in one step (and never
// over an existing file without --force). Exit codes: 0 every input
// converted, 1 some failed (each named on standard error), 2 a usage error.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "convert/formats.h"

namespace {

constexpr char PROGRAM[] = "pixwright-convert";
constexpr int EXIT_OK = 0, EXIT_SOME_FAILED = 1, EXIT_USAGE = 2;
// No input this program reads is larger (a PNG of MAX_INPUT_PIXELS pixels
// in 16-bit RGBA without compression would be 32 MiB).
constexpr off_t MAX_INPUT_BYTES = 64 * 1024 * 1024;
// --scale at most (an editor's largest icon, 200 x 199, becomes 3200 x 3184).
constexpr int MAX_SCALE = 16;

constexpr char HELP_TEXT[] =
    "Usage: pixwright-convert [OPTIONS] IN OUT\n"
    "       pixwright-convert [OPTIONS] -o DIR IN...\n"
    "\n"
    "Converts black-and-white icons between Pixwright's .ico documents and\n"
    "PNG, PBM and XBM files. The format of each file is its extension:\n"
    "\n"
    "  .ico  Pixwright's document: two bytes (width in bytes, height in rows),\n"
    "        then the rows, top first; bit 7 of each byte is the leftmost\n"
    "        pixel, a set bit a set (black) pixel.\n"
    "  .png  written as 1-bit greyscale (0 = black = set); any PNG is read.\n"
    "  .pbm  P1 and P4 are read, P4 is written: bit 7 of each byte is the\n"
    "        leftmost pixel, 1 = black = set; rows padded to whole bytes.\n"
    "  .xbm  X11 bitmap (NAME_width, NAME_height, NAME_bits[]): bit 0 of each\n"
    "        byte is the leftmost pixel, 1 = set; rows padded to whole bytes.\n"
    "\n"
    "An .ico is a whole number of bytes wide: a narrower picture is padded\n"
    "with clear pixels on the right. The editor shows at most 200 pixels\n"
    "across and 199 rows (139 on the EGA), width in bytes times rows at most\n"
    "3582; a larger picture is refused. Bytes an .ico holds after its rows\n"
    "are carried in a comment (PBM, XBM) or a text chunk (PNG) and come back.\n"
    "\n"
    "Options:\n"
    "  -o DIR         write each IN into DIR, named as IN with the new extension\n"
    "  -t, --to EXT   the format of -o's outputs: ico, png, pbm or xbm\n"
    "                 (default: png for .ico inputs, ico for the others)\n"
    "  --threshold N  a PNG of more than two colours or with transparency is\n"
    "                 made black and white: a pixel whose grey level (over\n"
    "                 white) is below N (0-255) is set; without it such a PNG\n"
    "                 is refused\n"
    "  --scale N      enlarge N times (1-16): each pixel becomes N x N\n"
    "  -f, --force    replace existing output files (never done otherwise)\n"
    "  -h, --help     this text;  --version  the version\n"
    "\n"
    "Exit codes: 0 all converted, 1 some inputs failed (each is named),\n"
    "2 a usage error.\n";

struct Options {
    bool force = false;
    std::string out_dir;
    bool has_out_dir = false;
    std::string to;
    int scale = 1;
    convert::ReadOptions read;
    std::vector<std::string> files;
};

[[noreturn]] void Usage(const std::string& message) {
    std::fprintf(stderr, "%s: %s (see %s --help)\n", PROGRAM, message.c_str(), PROGRAM);
    std::exit(EXIT_USAGE);
}

// A whole decimal number from `low` to `high`, and nothing after it.
bool ParseNumber(const std::string& text, long low, long high, int* out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != 0 || v < low || v > high) return false;
    *out = static_cast<int>(v);
    return true;
}

Options ParseArguments(int argc, char** argv) {
    Options o;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= argc) Usage(arg + " needs " + what);
            return argv[++i];
        };
        if (options_end || arg.empty() || arg[0] != '-' || arg == "-") {
            o.files.push_back(arg);
        } else if (arg == "--") {
            options_end = true;
        } else if (arg == "-h" || arg == "--help") {
            std::fputs(HELP_TEXT, stdout);
            std::exit(EXIT_OK);
        } else if (arg == "--version") {
            std::printf("%s %s\n", PROGRAM, PW_VERSION);
            std::exit(EXIT_OK);
        } else if (arg == "-f" || arg == "--force") {
            o.force = true;
        } else if (arg == "-o") {
            o.out_dir = value("a folder");
            o.has_out_dir = true;
        } else if (arg == "-t" || arg == "--to") {
            o.to = value("a format (ico, png, pbm or xbm)");
            convert::Format f;
            if (!convert::FormatOfName("." + o.to, &f)) Usage("unknown format " + o.to + " (ico, png, pbm or xbm)");
        } else if (arg == "--scale") {
            const std::string v = value("a number from 1 to 16");
            if (!ParseNumber(v, 1, MAX_SCALE, &o.scale)) Usage("--scale takes a number from 1 to 16, not " + v);
        } else if (arg == "--threshold") {
            const std::string v = value("a number from 0 to 255");
            if (!ParseNumber(v, 0, 255, &o.read.threshold)) Usage("--threshold takes a number from 0 to 255, not " + v);
        } else {
            Usage("unknown option " + arg);
        }
    }
    if (o.has_out_dir) {
        if (o.files.empty()) Usage("no input files");
    } else {
        if (!o.to.empty()) Usage("--to goes with -o DIR");
        if (o.files.size() != 2) Usage("expected IN OUT, or -o DIR IN...");
    }
    return o;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* out, std::string* error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    auto fail = [&](const std::string& why) {
        close(fd);
        *error = why;
        return false;
    };
    const std::string too_large = "larger than " + std::to_string(MAX_INPUT_BYTES / (1024 * 1024)) + " MiB";
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail("not a file");
    if (st.st_size > MAX_INPUT_BYTES) return fail(too_large);
    out->clear();
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        out->insert(out->end(), buffer, buffer + n);
        // The file may have grown since it was measured.
        if (out->size() > static_cast<std::size_t>(MAX_INPUT_BYTES)) return fail(too_large);
    }
    close(fd);
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The bytes become the file `path` whole, or nothing changes: they go to a
// scratch file beside it, which takes the name in one step once all is
// written and on the disk. Without `force` an existing file is never
// replaced, not even one that appeared meanwhile.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes, bool force, std::string* error) {
    std::string scratch = FolderOf(path) + "/.pixwright-convert.XXXXXX";
    const int fd = mkstemp(scratch.data());
    if (fd < 0) {
        *error = "cannot write in " + FolderOf(path) + ": " + std::strerror(errno);
        return false;
    }
    // The error of the first step that failed (write, mode, sync, close), 0
    // while none has; a write that takes no bytes counts as a full disk.
    int failure = 0;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (failure == 0 && (fchmod(fd, 0644) != 0 || fsync(fd) != 0)) failure = errno;
    if (close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        *error = std::string("cannot write ") + path + ": " + std::strerror(failure);
        unlink(scratch.c_str());
        return false;
    }
    int placed;
    if (force) {
        placed = rename(scratch.c_str(), path.c_str());
    } else {
        placed = renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
        // A file system that cannot rename without replacing still makes
        // hard links only where no file is.
        if (placed != 0 && (errno == EINVAL || errno == ENOSYS)) {
            placed = link(scratch.c_str(), path.c_str());
            if (placed == 0) unlink(scratch.c_str());
        }
    }
    if (placed != 0) {
        *error = errno == EEXIST ? path + " exists (--force replaces it)" : "cannot write " + path + ": " + std::strerror(errno);
        unlink(scratch.c_str());
        return false;
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Each pixel made n x n pixels.
convert::Bitmap Enlarged(const convert::Bitmap& in, int n) {
    convert::Bitmap out;
    out.width = in.width * n;
    out.height = in.height * n;
    out.trailer = in.trailer;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int32_t y = 0; y < out.height; ++y)
        for (int32_t x = 0; x < out.width; ++x)
            out.pixels[static_cast<std::size_t>(y) * out.width + x] =
                in.pixels[static_cast<std::size_t>(y / n) * in.width + x / n];
    return out;
}

// Converts one file; false after the message naming it.
bool ConvertOne(const std::string& in, const std::string& out, const Options& o, bool* padding_said) {
    auto fail = [&](const std::string& what) {
        std::fprintf(stderr, "%s: %s: %s\n", PROGRAM, in.c_str(), what.c_str());
        return false;
    };
    convert::Format in_format, out_format;
    if (!convert::FormatOfName(in, &in_format)) return fail("unknown extension (.ico, .png, .pbm or .xbm)");
    if (!convert::FormatOfName(out, &out_format))
        return fail(out + ": unknown extension (.ico, .png, .pbm or .xbm)");
    if (!o.force && Exists(out)) return fail(out + " exists (--force replaces it)");

    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(in, &bytes, &error)) return fail(error);
    convert::Bitmap bitmap;
    bool read = false;
    switch (in_format) {
    case convert::Format::Ico: read = convert::ReadIco(bytes.data(), bytes.size(), &bitmap, &error); break;
    case convert::Format::Png: read = convert::ReadPng(bytes.data(), bytes.size(), o.read, &bitmap, &error); break;
    case convert::Format::Pbm: read = convert::ReadPbm(bytes.data(), bytes.size(), &bitmap, &error); break;
    case convert::Format::Xbm: read = convert::ReadXbm(bytes.data(), bytes.size(), &bitmap, &error); break;
    }
    if (!read) return fail(error);
    if (o.scale > 1) bitmap = Enlarged(bitmap, o.scale);

    std::vector<uint8_t> result;
    bool written = false, padded = false;
    switch (out_format) {
    case convert::Format::Ico: written = convert::WriteIco(bitmap, &result, &padded, &error); break;
    case convert::Format::Png: written = convert::WritePng(bitmap, &result, &error); break;
    case convert::Format::Pbm: written = convert::WritePbm(bitmap, &result, &error); break;
    case convert::Format::Xbm: written = convert::WriteXbm(bitmap, convert::XbmName(out), &result, &error); break;
    }
    if (!written) return fail(error);
    if (padded && !*padding_said) {
        std::fprintf(stderr,
                     "%s: note: an .ico is a whole number of bytes wide; narrower pictures are padded with "
                     "clear pixels on the right (%s: %d pixels become %d)\n",
                     PROGRAM, in.c_str(), bitmap.width, (bitmap.width + 7) / 8 * 8);
        *padding_said = true;
    }
    if (!WriteWholeFile(out, result, o.force, &error)) return fail(error);
    return true;
}

std::string BatchOutput(const std::string& in, const Options& o) {
    const std::size_t slash = in.rfind('/');
    std::string base = slash == std::string::npos ? in : in.substr(slash + 1);
    convert::Format f;
    std::string ext = o.to;
    if (ext.empty()) ext = convert::FormatOfName(in, &f) && f == convert::Format::Ico ? "png" : "ico";
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) base.resize(dot);
    return o.out_dir + "/" + base + "." + ext;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = ParseArguments(argc, argv);
    if (o.has_out_dir) {
        struct stat st;
        if (stat(o.out_dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) Usage("-o " + o.out_dir + " is not a folder");
    }
    bool padding_said = false;
    int failed = 0;
    if (!o.has_out_dir) {
        failed += !ConvertOne(o.files[0], o.files[1], o, &padding_said);
    } else {
        for (const std::string& in : o.files) failed += !ConvertOne(in, BatchOutput(in, o), o, &padding_said);
    }
    return failed == 0 ? EXIT_OK : EXIT_SOME_FAILED;
}
