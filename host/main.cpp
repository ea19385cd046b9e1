// The program: reads the host settings, resets the stand-in PC, picks a host
// and runs the system's program entry.
//
// The script host runs when PIXWRIGHT_SCRIPT names a script; otherwise the
// window host. Ctrl-C from a terminal (SIGINT) is
// handed to the machine as interrupt 23h at the next look for input, never
// inside the signal handler.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/startup.h"
#include "host/script.h"
#include "host/settings.h"
#include "host/window.h"
#include "machine/console.h"
#include "machine/host.h"
#include "machine/machine.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void OnInterrupt(int) { g_interrupted = 1; }

// Wraps the chosen host: a pending SIGINT becomes interrupt 23h when the
// system next looks for input.
class BreakingHost : public machine::Host {
public:
    explicit BreakingHost(machine::Host* inner) : inner_(inner) {}
    void Poll() override {
        if (g_interrupted) {
            g_interrupted = 0;
            machine::RaiseBreak();
        }
        inner_->Poll();
    }
    void Sound(const machine::speaker::Tone* tones, std::size_t count) override {
        inner_->Sound(tones, count);
    }
    void Close() override { inner_->Close(); }

private:
    machine::Host* inner_;
};

std::string CurrentDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

std::string ExecutableDirectory() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool IsDirectory(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// The program's own resource files: `data` beside the executable (the build
// tree), else the installed share directory.
std::string ResourceDirectory() {
    const std::string exe = ExecutableDirectory();
    if (IsDirectory(exe + "/data")) return exe + "/data";
    return exe + "/../share/pixwright";
}

}  // namespace

int main() {
    const std::string start_dir = CurrentDirectory();
    machine::Settings settings = host::SettingsFromEnvironment(start_dir);
    settings.resource_dir = ResourceDirectory();
    // The machine first: a host may set it up further (the window host starts
    // the tick count from the time of day).
    machine::Reset(settings);

    machine::Host* host = nullptr;
    if (const char* script = std::getenv("PIXWRIGHT_SCRIPT"); script && *script) {
        std::string error;
        host = host::CreateScriptHost(script, start_dir, &error);
        if (!host) {
            std::fprintf(stderr, "pixwright: %s\n", error.c_str());
            return 2;
        }
    } else {
        std::string error;
        host = host::CreateWindowHost(&error);
        if (!host) {
            std::fprintf(stderr, "pixwright: %s (set PIXWRIGHT_SCRIPT to run a script without a window)\n",
                         error.c_str());
            return 1;
        }
    }

    static BreakingHost breaking(host);
    machine::SetHost(&breaking);
    // What the program prints goes onto the text page as well as out.
    machine::console::ConnectStandardStreams();
    std::signal(SIGINT, OnInterrupt);

    const int code = ProgramEntry();
    breaking.Close();
    std::fflush(stdout);
    return code;
}
