// The host's settings of the machine, read from PIXWRIGHT_* variables.
#include "host/settings.h"

#include <cstdint>
#include <cstdlib>

namespace host {

namespace {

const char* Env(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value && *value ? value : nullptr;
}

// A decimal number of at most 9 digits; false for anything else.
bool ParseCount(const char* text, uint32_t* value) {
    uint32_t v = 0;
    int digits = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9' || ++digits > 9) return false;
        v = v * 10 + static_cast<uint32_t>(*p - '0');
    }
    if (digits == 0) return false;
    *value = v;
    return true;
}

}  // namespace

machine::Settings SettingsFromEnvironment(const std::string& start_dir) {
    using machine::AdapterKind;
    machine::Settings s;
    if (const char* a = Env("PIXWRIGHT_ADAPTER")) {
        std::string v = a;
        if (v == "none") s.adapter = AdapterKind::None;
        else if (v == "ega") s.adapter = AdapterKind::Ega;
        else s.adapter = AdapterKind::Vga;
    }
    if (const char* m = Env("PIXWRIGHT_MOUSE")) s.mouse_installed = std::string(m) != "0";
    s.drives[2] = start_dir;
    for (int d = 0; d < 26; ++d) {
        std::string name = "PIXWRIGHT_DRIVE_";
        name += static_cast<char>('A' + d);
        if (const char* dir = Env(name)) s.drives[d] = dir;
    }
    uint32_t v = 0;
    // The arena is at most 640 KiB, as conventional memory was.
    if (const char* mem = Env("PIXWRIGHT_MEMORY"); mem && ParseCount(mem, &v))
        s.memory_kib = v > 640 ? 640 : v;
    if (const char* t = Env("PIXWRIGHT_TICKS"); t && ParseCount(t, &v))
        s.start_ticks = v;
    return s;
}

}  // namespace host
