// Whole-program runs for scenario tests: a fresh temporary drive directory
// with fixture files, the program run there under the script host with a
// given environment, and what came out (standard output and error, the exit
// code, the files written, the screenshots as pixel arrays).
//
// Layout of one run: <root>/script.txt holds the script, <root>/c is the
// start directory (drive C:), so the script never shows in a file listing.
// A relative `shot` file lands in <root>/c.
//
//   scenario::ProgramRun run;
//   run.WriteFile("smile.ico", bytes);
//   run.SetEnv("PIXWRIGHT_ADAPTER", "ega");
//   scenario::RunResult r = run.Run("wait 2\nshot a.png\n");
//   scenario::Picture p = run.Shot("a.png");   // p.At(x, y) == 0xRRGGBB
//
// With PW_KEEP_RUNS set in the environment the folder of each run is kept
// (its path is printed) so that a failing run can be looked at.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/scenario/screen_places.h"

namespace scenario {

// The two screens (Screen, SCREENS) are among the places of screen_places.h.

// How a failing test prints its parameter.
inline void PrintTo(const Screen& s, std::ostream* os) { *os << s.adapter; }
inline std::string ScreenName(const testing::TestParamInfo<Screen>& info) {
    return info.param.adapter;
}

struct RunResult {
    int exit_code = -1;  // -1: killed by a signal (for example the time limit)
    int signal = 0;      // the signal that ended it, if any
    std::string out;     // standard output
    std::string err;     // standard error
};

// The window titles a run's program showed, in order: the script host
// prints each as a line "title TEXT" on standard error.
std::vector<std::string> Titles(const std::string& err);

// A PNG loaded as 0xRRGGBB pixels, row by row.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool Valid() const { return width > 0 && height > 0; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
Picture LoadPng(const std::string& path);

// The default 16 colours as 0xRRGGBB.
uint32_t Colour(int index);

// How many pixels of the rectangle (x1, y1)-(x2, y2), both corners
// included, show the default colour `colour`.
inline int Count(const Picture& p, int x1, int y1, int x2, int y2, int colour) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += p.At(x, y) == Colour(colour);
    return n;
}

class ProgramRun {
public:
    ProgramRun();
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    const std::string& Root() const { return root_; }
    const std::string& Dir() const { return dir_; }  // drive C:

    // A file in the drive (subdirectories are made as needed).
    void WriteFile(const std::string& name, const std::string& bytes);
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;
    void MakeDir(const std::string& name);
    // Copies a resource file of the build's data directory into the drive.
    void CopyResource(const std::string& name);

    // Environment for the run, on top of the test's own (any PIXWRIGHT_*
    // variable of the test process is dropped first).
    void SetEnv(const std::string& name, const std::string& value) { env_[name] = value; }

    // A command the program is run under (its absolute path first, then its
    // arguments; the program's path follows them), such as a tracer or a
    // change of user. Empty: the program is run directly.
    void SetWrapper(const std::vector<std::string>& argv) { wrapper_ = argv; }
    // The command line after the program's name (none by default), and the
    // program itself (<build>/pixwright by default).
    void SetArguments(const std::vector<std::string>& args) { args_ = args; }
    void SetProgram(const std::string& path) { program_ = path; }

    // Writes the script and runs the program in Dir() with standard
    // input from /dev/null and XDG_STATE_HOME at Root()/state. A run longer
    // than `time_limit_s` is killed.
    RunResult Run(const std::string& script, int time_limit_s = 60);
    // The same, and once standard error holds `err_text` the program gets
    // `signal`.
    RunResult RunAndSignal(const std::string& script, const std::string& err_text, int signal,
                           int time_limit_s = 60);

    Picture Shot(const std::string& name) const { return LoadPng(dir_ + "/" + name); }

private:
    std::string root_, dir_;
    std::map<std::string, std::string> env_;
    std::vector<std::string> wrapper_;
    std::vector<std::string> args_;
    std::string program_;
};

// A suite run on both screens: each test starts with one program run set to
// its screen's adapter.
class ScreenRun : public testing::TestWithParam<Screen> {
protected:
    ProgramRun run;
    void SetUp() override { run.SetEnv("PIXWRIGHT_ADAPTER", GetParam().adapter); }
};

}  // namespace scenario
