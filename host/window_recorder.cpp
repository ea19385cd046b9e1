// Recordings of the window host (see window_recorder.h).
#include "host/window_recorder.h"

#include <cstdio>
#include <map>

#include "host/script.h"
#include "machine/codepage.h"
#include "machine/mouse.h"

namespace host {

namespace {

// Key word to the name that types it: the script host's named keys first,
// then single characters (ASCII and Cyrillic), then C-x and A-x. Each name
// is looked up in the script host's own tables (KeyWordForName), so a name
// written here always types the key word it stands for.
const std::map<uint16_t, std::string>& NameTable() {
    static const std::map<uint16_t, std::string> table = [] {
        std::map<uint16_t, std::string> t;
        auto add = [&t](const std::string& name) {
            const uint16_t word = KeyWordForName(name);
            if (word) t.emplace(word, name);
        };
        for (const NamedKey& key : NamedKeys()) add(key.name);
        // '#' would start a comment.
        for (int c = 0x21; c <= 0x7E; ++c)
            if (c != '#') add(std::string(1, static_cast<char>(c)));
        for (int b = 0x80; b <= 0xFF; ++b) {
            const uint32_t cp = machine::codepage::ToUnicode(static_cast<uint8_t>(b));
            if (cp < 0x400 || cp > 0x4FF) continue;  // the letters only
            std::string utf8;
            machine::codepage::EncodeUtf8(cp, &utf8);
            add(utf8);
        }
        for (char c = 'a'; c <= 'z'; ++c) {
            add(std::string("C-") + c);
            add(std::string("A-") + c);
        }
        for (char c = '0'; c <= '9'; ++c) add(std::string("A-") + c);
        return t;
    }();
    return table;
}

// A key that `type` can carry: one character that is not a blank.
bool Typable(const std::string& name) {
    if (name.size() == 1) return name[0] != ' ';
    std::size_t pos = 0;
    const uint32_t cp = machine::codepage::DecodeUtf8(name, &pos);
    return cp != machine::codepage::BAD_UTF8 && pos == name.size() && cp >= 0x400;
}

struct Recorder {
    std::FILE* file = nullptr;
    uint32_t ticks = 0;       // raised since the last input
    std::string text;         // characters typed with no tick between, not yet written
    bool pointer_known = false;
    int16_t x = 0, y = 0;     // where the last recorded report put the pointer
};
Recorder g;

void Line(const std::string& line) {
    std::fputs(line.c_str(), g.file);
    std::fputc('\n', g.file);
    std::fflush(g.file);
}

// Typed text and ticks waiting to be written go out before anything else.
void FlushText() {
    if (g.text.empty()) return;
    Line("type " + g.text);
    g.text.clear();
}
void FlushPending() {
    if (g.ticks > 0) {
        FlushText();
        Line("wait " + std::to_string(g.ticks));
        g.ticks = 0;
    }
}

}  // namespace

std::string KeyNameForWord(uint16_t key_word) {
    const auto& table = NameTable();
    const auto found = table.find(key_word);
    if (found != table.end()) return found->second;
    char raw[8];
    std::snprintf(raw, sizeof raw, "0x%04X", key_word);
    return raw;
}

bool StartRecording(const std::string& path, std::string* error) {
    EndRecording();
    g = Recorder{};
    g.file = std::fopen(path.c_str(), "w");
    if (!g.file) {
        *error = "PIXWRIGHT_RECORD=" + path + ": the recording cannot be written there";
        return false;
    }
    Line("# Recorded by the window host; replay with PIXWRIGHT_SCRIPT=<this file>.");
    return true;
}

void RecordTicks(uint32_t count) {
    if (g.file) g.ticks += count;
}

void RecordKey(uint16_t key_word) {
    if (!g.file) return;
    FlushPending();
    const std::string name = KeyNameForWord(key_word);
    if (Typable(name)) {
        g.text += name;
        return;
    }
    FlushText();
    Line("key " + name);
}

void RecordMouse(uint16_t mask, int16_t x, int16_t y) {
    if (!g.file) return;
    FlushPending();
    FlushText();
    namespace mouse = machine::mouse;
    const bool moved = (mask & mouse::MOVED) != 0 || !g.pointer_known || x != g.x || y != g.y;
    // A button report takes the pointer where it is: when it came with a
    // move, the move goes first.
    if (moved) Line("move " + std::to_string(x) + " " + std::to_string(y));
    g.pointer_known = true;
    g.x = x;
    g.y = y;
    if (mask & mouse::LEFT_PRESSED) Line("press left");
    if (mask & mouse::LEFT_RELEASED) Line("release left");
    if (mask & mouse::RIGHT_PRESSED) Line("press right");
    if (mask & mouse::RIGHT_RELEASED) Line("release right");
}

void RecordWheel(int16_t notches, int16_t x, int16_t y) {
    if (!g.file || notches == 0) return;
    FlushPending();
    FlushText();
    if (!g.pointer_known || x != g.x || y != g.y) Line("move " + std::to_string(x) + " " + std::to_string(y));
    g.pointer_known = true;
    g.x = x;
    g.y = y;
    // The script turns the wheel at most MAX_WHEEL_NOTCHES a line.
    const char* way = notches > 0 ? "down" : "up";
    int left = notches > 0 ? notches : -notches;
    while (left > 0) {
        const int n = left < MAX_WHEEL_NOTCHES ? left : MAX_WHEEL_NOTCHES;
        Line(std::string("wheel ") + way + " " + std::to_string(n));
        left -= n;
    }
}

void EndRecording() {
    if (!g.file) return;
    FlushPending();
    FlushText();
    std::fclose(g.file);
    g.file = nullptr;
}

}  // namespace host
