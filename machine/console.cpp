// The console device over the text page and the host's terminal.
#include "machine/console.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "machine/bios_video.h"

namespace machine::console {

namespace {

void WriteToHost(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the terminal is gone: the text page still has it
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

// A C stream whose bytes go to the console (glibc's custom streams).
ssize_t StreamWrite(void* cookie, const char* data, std::size_t size) {
    Write(static_cast<int>(reinterpret_cast<std::intptr_t>(cookie)), data, size);
    return static_cast<ssize_t>(size);
}

FILE* OpenStream(int fd, int buffering) {
    cookie_io_functions_t functions{};
    functions.write = StreamWrite;
    FILE* stream = fopencookie(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)), "w", functions);
    if (stream) std::setvbuf(stream, nullptr, buffering, BUFSIZ);
    return stream;
}

}  // namespace

void Write(int fd, const char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') bios::WriteTeletype('\r');
        bios::WriteTeletype(static_cast<uint8_t>(data[i]));
    }
    WriteToHost(fd, data, size);
}

void ConnectStandardStreams() {
    std::fflush(stdout);
    std::fflush(stderr);
    // Standard output is written a line at a time, standard error at once,
    // as the terminal shows them.
    if (FILE* out = OpenStream(STDOUT_FILENO, _IOLBF)) stdout = out;
    if (FILE* err = OpenStream(STDERR_FILENO, _IONBF)) stderr = err;
}

}  // namespace machine::console
