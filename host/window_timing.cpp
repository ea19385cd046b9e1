// The first picture's time (see window_timing.h).
#include "host/window_timing.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace host {

namespace {

// The process's start in seconds since boot: field 22 of /proc/self/stat,
// in clock ticks (the name in field 2 may hold blanks, so fields are counted
// after its closing parenthesis). Negative when it cannot be read.
double ProcessStartSeconds() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    // Field 3 is the first after the parenthesis; field 22 is 19 further.
    for (int i = 3; i < 22 && fields >> field;) ++i;
    unsigned long long start_ticks = 0;
    if (!(fields >> start_ticks)) return -1;
    const long hz = sysconf(_SC_CLK_TCK);
    return hz > 0 ? static_cast<double>(start_ticks) / static_cast<double>(hz) : -1;
}

}  // namespace

void NoteFirstPicture() {
    static bool noted = false;
    if (noted) return;
    noted = true;
    const char* wanted = std::getenv("PIXWRIGHT_TIMING");
    if (!wanted || std::strcmp(wanted, "1") != 0) return;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double start = ProcessStartSeconds();
    if (start < 0) return;
    const double ms = (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - start) * 1000.0;
    std::fprintf(stderr, "pixwright: first picture %.0f ms after the process started\n", ms);
}

}  // namespace host
