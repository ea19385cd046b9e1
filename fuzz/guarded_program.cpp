// The program with the path guard (fuzz/guard.h) armed for its whole life:
// the soak's build. Linked beside host/main.cpp, it arms the guard before
// main runs, with the roots the program may reach: the drives the settings
// map (C: the start folder), the resource folder beside the executable, and
// the script file. The guard is taken down at exit, before the sanitizer's
// leak check reads its own files.
//
// The start server. With PIXWRIGHT_SOAK_SERVER=1 the process does not run
// the program itself: before main it reads requests from standard input, one
// a line, fields separated by tabs,
//
//     FOLDER  OUT-FILE  ERR-FILE  SECONDS  NAME=VALUE ...
//
// and for each forks a child that takes the PIXWRIGHT_* settings given (and
// no others), starts in FOLDER with standard output and error written to the
// two files, and runs the program from main as a fresh process would: every
// object of the program, the machine included, in its state before main. The
// answer is one line on standard output: "exit N", "signal N", or "timeout"
// (the child was killed after SECONDS). The server ends at the end of its
// input. A start so costs a fork instead of loading and setting up the
// sanitizer's runtime and the libraries each time.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/guard.h"

extern char** environ;

namespace {

constexpr long POLL_NANOSECONDS = 200000;  // how often a waiting server looks at its child

std::string ExecutableFolder() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    const std::string path(buffer, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/'));
}

std::vector<std::string> Roots() {
    std::vector<std::string> roots;
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) roots.push_back(cwd);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string name = std::string("PIXWRIGHT_DRIVE_") + letter;
        if (const char* dir = std::getenv(name.c_str())) roots.push_back(dir);
    }
    roots.push_back(ExecutableFolder() + "/data");
    roots.push_back(ExecutableFolder() + "/../share/pixwright");
    if (const char* script = std::getenv("PIXWRIGHT_SCRIPT")) roots.push_back(script);
    return roots;
}

void Arm() {
    fuzz::SetGuardRoots(Roots());
    fuzz::ArmOpenGuard(true);
    std::atexit([] { fuzz::ArmOpenGuard(false); });
}

// ---- The start server ----------------------------------------------------------

bool ReadLine(std::string* line) {
    line->clear();
    char c;
    while (true) {
        const ssize_t n = read(0, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return !line->empty();
        if (c == '\n') return true;
        line->push_back(c);
    }
}

void Answer(const std::string& text) {
    const std::string line = text + "\n";
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = write(1, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(1);
        done += static_cast<std::size_t>(n);
    }
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (true) {
        const std::size_t tab = line.find('\t', at);
        out.push_back(line.substr(at, tab - at));
        if (tab == std::string::npos) return out;
        at = tab + 1;
    }
}

void RedirectTo(int fd, const std::string& path) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0 || dup2(file, fd) < 0) _exit(125);
    close(file);
}

// In the child: the request's settings and folder, then back to start-up.
void BecomeTheRun(const std::vector<std::string>& f) {
    std::vector<std::string> names;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "PIXWRIGHT_", 10) == 0) names.emplace_back(*e, std::strcspn(*e, "="));
    for (const std::string& name : names) unsetenv(name.c_str());
    for (std::size_t i = 4; i < f.size(); ++i) {
        const std::size_t eq = f[i].find('=');
        if (eq != std::string::npos) setenv(f[i].substr(0, eq).c_str(), f[i].substr(eq + 1).c_str(), 1);
    }
    const int null = ::open("/dev/null", O_RDONLY);
    if (null < 0 || dup2(null, 0) < 0) _exit(125);
    close(null);
    RedirectTo(1, f[1]);
    RedirectTo(2, f[2]);
    if (chdir(f[0].c_str()) != 0) _exit(125);
}

std::string Wait(pid_t child, double seconds) {
    timespec start{}, now{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    while (true) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
            return "signal " + std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        }
        if (done < 0 && errno != EINTR) return "signal 0";
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec - start.tv_sec + (now.tv_nsec - start.tv_nsec) * 1e-9 > seconds) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return "timeout";
        }
        const timespec pause{0, POLL_NANOSECONDS};
        nanosleep(&pause, nullptr);
    }
}

// Returns in a child, which then runs the program; the server itself ends
// at the end of its input.
void Serve() {
    for (std::string line; ReadLine(&line);) {
        const std::vector<std::string> f = Fields(line);
        if (f.size() < 4) {
            Answer("bad request");
            continue;
        }
        const pid_t child = fork();
        if (child < 0) {
            Answer("signal 0");
            continue;
        }
        if (child == 0) {
            BecomeTheRun(f);
            return;
        }
        Answer(Wait(child, std::atof(f[3].c_str())));
    }
    _exit(0);
}

const bool ARMED = [] {
    const char* server = std::getenv("PIXWRIGHT_SOAK_SERVER");
    if (server && std::strcmp(server, "1") == 0) Serve();
    Arm();
    return true;
}();

}  // namespace
