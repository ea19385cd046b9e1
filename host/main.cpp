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
//
// The command line: `pixwright [FILE]`. With a file the program starts in
// the file's folder (drive C:) and the stand-in DOS hands the program the
// file's DOS name as its command tail. --help and --version print and end
// with 0; any other option, or a second file, ends with 2 and one line.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/startup.h"
#include "host/script.h"
#include "host/settings.h"
#include "host/signals.h"
#include "host/window.h"
#include "host/window_recorder.h"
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

// The build names the version (CMake's project version).
constexpr char VERSION[] = PW_VERSION;

constexpr char HELP_TEXT[] =
    "Usage: pixwright [FILE]\n"
    "       pixwright --help | --version\n"
    "\n"
    "Pixwright, an editor of small black-and-white icons (.ico documents:\n"
    "two bytes, width in bytes and height in rows, then the rows).\n"
    "\n"
    "With FILE the editor starts in the file's folder, which is drive C:,\n"
    "and opens the file as File, Load would. A name that is not a DOS 8.3\n"
    "name is opened through its alias (MYLONG~1.ICO).\n"
    "\n"
    "Settings come from the environment:\n"
    "  PIXWRIGHT_SCRIPT=FILE     run the input script FILE without a window\n"
    "  PIXWRIGHT_RECORD=FILE     write what you do in the window as a script\n"
    "  PIXWRIGHT_TIMING=1        say how soon the window showed its first picture\n"
    "  PIXWRIGHT_ADAPTER=vga|ega|none, PIXWRIGHT_MOUSE=1|0,\n"
    "  PIXWRIGHT_DRIVE_<letter>=DIR, PIXWRIGHT_MEMORY=KiB, PIXWRIGHT_TICKS=N\n"
    "\n"
    "Exit codes: 0 normal end; 1 Esc at the missing-mouse warning, or no\n"
    "display; 2 a bad setting, script or option; 3 a fatal error.\n"
    "See pixwright(1) for more.\n";

// What the command line asks for. A run with a file names it by its host
// folder and its name there.
struct CommandLine {
    bool help = false, version = false;
    bool has_file = false;
    std::string file;
};

// The command line's meaning, or false with the one line that says what is
// wrong in *error.
bool ParseCommandLine(int argc, char** argv, CommandLine* line, std::string* error) {
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!options_end && std::strcmp(arg, "--") == 0) {
            options_end = true;
        } else if (!options_end && std::strcmp(arg, "--help") == 0) {
            line->help = true;
        } else if (!options_end && std::strcmp(arg, "--version") == 0) {
            line->version = true;
        } else if (!options_end && arg[0] == '-' && arg[1] != 0) {
            *error = std::string("unknown option ") + arg + " (pixwright [FILE], --help, --version)";
            return false;
        } else if (line->has_file) {
            *error = std::string("one file at most: ") + arg + " is a second one";
            return false;
        } else {
            line->has_file = true;
            line->file = arg;
        }
    }
    return true;
}

// Starts the program in the folder of `file` and names the file to the
// machine. A folder that cannot be entered leaves the program where it was;
// the name then names nothing there, and loading it fails with a message.
std::string EnterFileFolder(const std::string& file, std::string* name_there) {
    const size_t slash = file.rfind('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    if (slash != std::string::npos) {
        const std::string folder = slash == 0 ? "/" : file.substr(0, slash);
        if (chdir(folder.c_str()) != 0) name = file;
    }
    *name_there = name.empty() ? file : name;
    return CurrentDirectory();
}

// A path the user gave in a setting (the script, the recording), as seen
// from the folder the program was started in, which it has left when a file
// was named on the command line.
std::string FromLaunchFolder(const char* path, const std::string& launch_dir, const std::string& start_dir) {
    return path[0] == '/' || launch_dir == start_dir ? std::string(path) : launch_dir + "/" + path;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    if (std::string error; !ParseCommandLine(argc, argv, &line, &error)) {
        std::fprintf(stderr, "pixwright: %s\n", error.c_str());
        return 2;
    }
    if (line.help) {
        std::fputs(HELP_TEXT, stdout);
        return 0;
    }
    if (line.version) {
        std::printf("pixwright %s\n", VERSION);
        return 0;
    }
    // Paths the user gave (the script, the recording, a shot's file) are
    // taken from where the program was started, before it enters the file's
    // folder.
    const std::string launch_dir = CurrentDirectory();
    std::string command_file;
    const std::string start_dir = line.has_file ? EnterFileFolder(line.file, &command_file) : launch_dir;
    machine::Settings settings;
    if (std::string error; !host::SettingsFromEnvironment(start_dir, &settings, &error)) {
        std::fprintf(stderr, "pixwright: %s\n", error.c_str());
        return 2;
    }
    settings.command_file = command_file;
    settings.resource_dir = ResourceDirectory();
    // The machine first: a host may set it up further (the window host starts
    // the tick count from the time of day).
    machine::Reset(settings);

    machine::Host* host = nullptr;
    const char* script = std::getenv("PIXWRIGHT_SCRIPT");
    const bool windowed = !script || !*script;
    if (!windowed) {
        std::string error;
        host = host::CreateScriptHost(FromLaunchFolder(script, launch_dir, start_dir), launch_dir, &error);
        if (!host) {
            std::fprintf(stderr, "pixwright: %s\n", error.c_str());
            return 2;
        }
    } else {
        std::string error;
        // What the user does is written as a script from the first input on.
        if (const char* record = std::getenv("PIXWRIGHT_RECORD"); record && *record) {
            if (!host::StartRecording(FromLaunchFolder(record, launch_dir, start_dir), &error)) {
                std::fprintf(stderr, "pixwright: %s\n", error.c_str());
                return 2;
            }
        }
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
