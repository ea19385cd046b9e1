// Whole-program runs: temporary drive, child process, captured output, PNGs.
#include "tests/scenario/program_run.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// The process environment that the run's child environment is built from.
extern char** environ;

namespace scenario {

namespace {

// The default 16 colours, indexed through Colour().
constexpr uint32_t PALETTE[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Reads a whole file as bytes; a file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// Keeps only lines that begin with "title " and drops that six-character prefix, so "title
// Untitled" gives "Untitled".
std::vector<std::string> Titles(const std::string& err) {
    std::vector<std::string> out;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("title ", 0) == 0) out.push_back(line.substr(6));
    return out;
}

// The index is masked to 0..15, so Colour(17) equals Colour(1).
uint32_t Colour(int index) { return PALETTE[index & 15]; }

Picture LoadPng(const std::string& path) {
    Picture picture;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // On any read failure an empty Picture comes back, and its Valid() is false.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    // Asks libpng to convert the image to 8-bit RGB, three bytes per pixel, whatever its stored
    // format.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 lets libpng lay the rows out contiguously, which the packing loop below
    // relies on.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return picture;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
    return picture;
}

ProgramRun::ProgramRun() {
    char templ[] = "/tmp/pixwright-run-XXXXXX";
    // mkdtemp replaces the XXXXXX in templ itself, so templ then holds the created path.
    if (!mkdtemp(templ)) throw std::runtime_error("mkdtemp failed");
    root_ = templ;
    dir_ = root_ + "/c";
    std::filesystem::create_directory(dir_);
}

ProgramRun::~ProgramRun() {
    // PW_KEEP_RUNS=1 keeps every run's folder (script, shots, files) to look at.
    if (std::getenv("PW_KEEP_RUNS") != nullptr) {
        std::fprintf(stderr, "run kept in %s\n", root_.c_str());
        return;
    }
    // Errors are swallowed so that the destructor never throws.
    std::error_code ignored;
    // Make read-only fixtures removable again.
    for (auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
}

void ProgramRun::WriteFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = std::filesystem::path(dir_) / name;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary: the file is replaced and closed before WriteFile returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ProgramRun::ReadFile(const std::string& name) const { return Slurp(dir_ + "/" + name); }

bool ProgramRun::Exists(const std::string& name) const {
    return std::filesystem::exists(std::filesystem::path(dir_) / name);
}

void ProgramRun::MakeDir(const std::string& name) {
    std::filesystem::create_directories(std::filesystem::path(dir_) / name);
}

void ProgramRun::CopyResource(const std::string& name) {
    WriteFile(name, Slurp(std::string(PW_DATA_DIR) + "/" + name));
}

RunResult ProgramRun::Run(const std::string& script, int time_limit_s) {
    return RunAndSignal(script, "", 0, time_limit_s);
}

RunResult ProgramRun::RunAndSignal(const std::string& script, const std::string& err_text, int signal,
                                   int time_limit_s) {
    // The script lives in root_, not in dir_, so the program's file listings never show it.
    const std::string script_path = root_ + "/script.txt";
    std::ofstream(script_path, std::ios::binary) << script;
    const std::string out_path = root_ + "/stdout.txt", err_path = root_ + "/stderr.txt";
    const std::string program = program_.empty() ? std::string(PW_BINARY_DIR) + "/pixwright" : program_;

    // The child's environment: ours without PIXWRIGHT_* and without what the
    // run sets itself (the first of two entries is the one a program sees),
    // then the run's.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Drops the test process's PIXWRIGHT_* entries and any name that env_ sets, so the run's
        // value is the only one the child sees.
        if (entry.starts_with("PIXWRIGHT_") || env_.count(entry.substr(0, entry.find('=')))) continue;
        env.push_back(entry);
    }
    env.push_back("PIXWRIGHT_SCRIPT=" + script_path);
    // A document kept on an end from outside goes into the run's folder.
    env.push_back("XDG_STATE_HOME=" + root_ + "/state");
    for (const auto& [name, value] : env_) env.push_back(name + "=" + value);
    std::vector<char*> envp;
    // envp points into the strings of env, so env must stay unchanged until execve.
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);

    RunResult result;
    // Emptied here, so that no run reads the last run's standard error.
    std::ofstream(err_path, std::ios::trunc).flush();
    const pid_t pid = fork();
    // If fork fails, the result keeps exit_code -1 and empty output.
    if (pid < 0) return result;
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Exit code 125 marks a failed setup in the child; 126 marks a failed execve.
        if (in < 0 || out < 0 || err < 0 || chdir(dir_.c_str()) != 0) _exit(125);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // The default action of SIGALRM ends the child, which then shows as result.signal.
        alarm(static_cast<unsigned>(time_limit_s));  // survives exec: a hung run is killed
        std::vector<char*> argv;
        // Wrapper arguments come first, so argv[0] is the wrapper when one is set; execve does no
        // PATH search, so it needs a full path.
        for (const std::string& a : wrapper_) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args_) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execve(argv[0], argv.data(), envp.data());
        _exit(126);
    }
    int status = 0;
    bool ended = false;
    if (signal != 0) {
        // Standard error is looked at every 10 ms until it holds the text.
        for (int waited = 0; waited < time_limit_s * 100; ++waited) {
            if (Slurp(err_path).find(err_text) != std::string::npos) {
                kill(pid, signal);
                break;
            }
            // WNOHANG returns 0 while the child still runs; once it has been reaped here, the
            // blocking wait below must be skipped.
            if (waitpid(pid, &status, WNOHANG) == pid) {  // ended before it
                ended = true;
                break;
            }
            usleep(10000);
        }
    }
    // Retries a wait that a signal interrupted.
    while (!ended && waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A child that neither exited nor was killed by a signal leaves exit_code at -1.
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.out = Slurp(out_path);
    result.err = Slurp(err_path);
    return result;
}

}  // namespace scenario
