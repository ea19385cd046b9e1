// The program: reads the host settings, resets the stand-in PC, picks a host
// and runs the system's program entry.
//
// The script host runs when PIXWRIGHT_SCRIPT names a script; otherwise the
// window host. Signals are acted on at the next look for input, never inside
// a signal handler: SIGTERM and SIGHUP end the program normally (the input
// hooks removed, Shutdown, exit code 0). In the window host SIGINT is the
// window's close button, and a second one while the Exit question is up (or
// still to come) ends the program normally; under the script host it is the
// break interrupt 23h, which the program swallows.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/startup.h"
#include "host/script.h"
#include "host/settings.h"
#include "host/signals.h"
#include "host/window.h"
#include "input/hooks.h"
#include "machine/console.h"
#include "machine/host.h"
#include "machine/machine.h"

namespace {

// Wraps the chosen host: what the signals asked for is done when the system
// looks for input, before and after the host hands over its input (the
// window host may have slept through a signal).
class SignalledHost : public machine::Host {
public:
    SignalledHost(machine::Host* inner, bool interrupt_closes)
        : inner_(inner), interrupt_closes_(interrupt_closes) {}
    void Poll() override {
        ActOnSignals();
        inner_->Poll();
        ActOnSignals();
    }
    void Sound(const machine::speaker::Tone* tones, std::size_t count) override {
        inner_->Sound(tones, count);
    }
    void SetTitle(const char* title) override { inner_->SetTitle(title); }
    void Close() override { inner_->Close(); }

private:
    void ActOnSignals() {
        if (host::TakeInterrupt()) {
            if (!interrupt_closes_) machine::RaiseBreak();
            else if (!machine::RequestClose()) host::EndNormallyNow();
        }
        if (host::EndRequested()) host::EndNormallyNow();
    }

    machine::Host* inner_;
    bool interrupt_closes_;
};

SignalledHost* g_host = nullptr;

// The program's normal end, from wherever the system is looking for input:
// as the program entry ends after its main loop.
[[noreturn]] void EndNormally() {
    RemoveInput();
    Shutdown();
    if (g_host) g_host->Close();
    std::fflush(nullptr);
    std::exit(0);
}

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
    machine::Settings settings;
    if (std::string error; !host::SettingsFromEnvironment(start_dir, &settings, &error)) {
        std::fprintf(stderr, "pixwright: %s\n", error.c_str());
        return 2;
    }
    settings.resource_dir = ResourceDirectory();
    // The machine first: a host may set it up further (the window host starts
    // the tick count from the time of day).
    machine::Reset(settings);

    machine::Host* host = nullptr;
    const char* script = std::getenv("PIXWRIGHT_SCRIPT");
    const bool windowed = !script || !*script;
    if (!windowed) {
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

    static SignalledHost signalled(host, windowed);
    g_host = &signalled;
    host::SetNormalEnd(EndNormally);
    machine::SetHost(&signalled);
    // What the program prints goes onto the text page as well as out.
    machine::console::ConnectStandardStreams();
    host::InstallSignalHandlers();

    const int code = ProgramEntry();
    signalled.Close();
    std::fflush(stdout);
    return code;
}
