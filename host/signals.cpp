// Flags set by the signal handlers.
#include "host/signals.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "host/recovery.h"

namespace host {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
volatile std::sig_atomic_t g_end = 0;
void (*g_normal_end)() = nullptr;

void OnInterrupt(int) { g_interrupted = 1; }
void OnEnd(int) { g_end = 1; }

void Handle(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // A file read or write in progress goes on: the flag is read later.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallSignalHandlers() {
    Handle(SIGINT, OnInterrupt);
    Handle(SIGTERM, OnEnd);
    Handle(SIGHUP, OnEnd);
}

bool TakeInterrupt() {
    if (!g_interrupted) return false;
    g_interrupted = 0;
    return true;
}

bool EndRequested() { return g_end != 0; }

void RequestEnd() { g_end = 1; }

void SetNormalEnd(void (*end)()) { g_normal_end = end; }

void EndNormallyNow() {
    // Every end that is not the program's own passes here: what the user
    // has not saved goes to a file of its own first.
    WriteRecoveryFile();
    if (g_normal_end) g_normal_end();
    std::fflush(nullptr);
    std::exit(0);
}

}  // namespace host
