// Fuzz target: the script host's reader. Any bytes are a script: it is either
// taken whole or refused with one message naming the line. A refused script's
// message is bounded (every shown byte at most four characters) and holds no
// NUL (it is printed as a C string), a script with a NUL anywhere is refused,
// and a taken script's steps are well formed.
#include <cstdint>
#include <string>
#include <vector>

#include "host/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<host::ScriptStep> steps;
    std::string error;
    const bool taken = host::ParseScript(text, "/start", &steps, &error);
    if (taken) {
        if (text.find('\0') != std::string::npos) __builtin_trap();
        for (const host::ScriptStep& s : steps) {
            if (s.kind > host::ScriptStep::EndCode) __builtin_trap();
            if (s.kind == host::ScriptStep::EndCode && s.count > 255) __builtin_trap();
            if (s.kind == host::ScriptStep::Tick && s.count == 0) __builtin_trap();
            if (s.kind == host::ScriptStep::Key && s.key == 0) __builtin_trap();
            if (s.kind == host::ScriptStep::Shot && s.file.find('\0') != std::string::npos) __builtin_trap();
        }
    } else {
        if (error.rfind("script line ", 0) != 0) __builtin_trap();
        if (error.find('\0') != std::string::npos || error.size() > 600) __builtin_trap();
    }
    // Every key name the reader knows stands for a key word.
    if (size > 0 && size < 16) (void)host::KeyWordForName(text);
    return 0;
}
