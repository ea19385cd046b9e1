// Standard error kept quiet for a moment: the display and sound libraries
// report a missing display or sound card there by themselves, line after
// line, where the host says itself in one line what happened.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace host {

// Standard error points at /dev/null for the object's life.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        if (saved_ < 0) return;  // no standard error to keep quiet
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace host
