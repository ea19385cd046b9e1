// The script host. Sections: key names; UTF-8 to code page 866; parsing; the
// host itself.
#include "host/script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>

#include "host/common_keys.h"
#include "machine/codepage.h"
#include "machine/machine.h"
#include "machine/mouse.h"
#include "host/picture.h"

namespace host {

namespace {

// ---- Key names -----------------------------------------------------------------

// Named keys as the BIOS's enhanced service reports them on a US keyboard:
// the grey cursor block carries E0h in the low byte, the keypad forms 00h.
constexpr NamedKey NAMED_KEYS[] = {
    {"Enter", 0x1C0D},   {"KpEnter", 0xE00D},  {"Esc", 0x011B},     {"Tab", 0x0F09},
    {"S-Tab", 0x0F00},   {"Space", 0x3920},    {"Backspace", 0x0E08},
    {"Insert", 0x52E0},  {"Delete", 0x53E0},   {"Left", 0x4BE0},    {"Right", 0x4DE0},
    {"Up", 0x48E0},      {"Down", 0x50E0},     {"Home", 0x47E0},    {"End", 0x4FE0},
    {"PgUp", 0x49E0},    {"PgDn", 0x51E0},
    {"KpInsert", 0x5200}, {"KpDelete", 0x5300}, {"KpLeft", 0x4B00}, {"KpRight", 0x4D00},
    {"KpUp", 0x4800},    {"KpDown", 0x5000},   {"KpHome", 0x4700},  {"KpEnd", 0x4F00},
    {"KpPgUp", 0x4900},  {"KpPgDn", 0x5100},
    {"F1", 0x3B00},  {"F2", 0x3C00}, {"F3", 0x3D00}, {"F4", 0x3E00},  {"F5", 0x3F00},
    {"F6", 0x4000},  {"F7", 0x4100}, {"F8", 0x4200}, {"F9", 0x4300},  {"F10", 0x4400},
    {"F11", 0x8500}, {"F12", 0x8600},
};

// Alt with a digit has scan codes of its own (Alt-1 78h .. Alt-0 81h).
constexpr uint8_t ALT_DIGIT_SCAN_1 = 0x78;


// ---- UTF-8 to code page 866 --------------------------------------------------------

// The Russian layout: the US key under each Cyrillic small letter а..я, then ё.
constexpr char RUSSIAN_KEYS[] = "f,dult;pbqrkvyjghcnea[wxio]sm'.z`";

using machine::codepage::BAD_UTF8;
using machine::codepage::DecodeUtf8;

// The key word that types this character: ASCII through the US table,
// Cyrillic letters in code page 866 (the machine's own table) with the scan
// code of their key on the Russian layout. 0 when the character has no key.
uint16_t CharacterKeyWord(uint32_t cp) {
    if (cp < 0x80) return AsciiKeyWord(static_cast<unsigned char>(cp));
    int small = -1;  // index of the small letter а..я, 32 = ё
    if (cp >= 0x0410 && cp <= 0x042F) small = static_cast<int>(cp - 0x0410);
    else if (cp >= 0x0430 && cp <= 0x044F) small = static_cast<int>(cp - 0x0430);
    else if (cp == 0x0401 || cp == 0x0451) small = 32;
    const int code = machine::codepage::FromUnicode(cp);
    if (small < 0 || code < 0) return 0;
    const uint16_t us = AsciiKeyWord(static_cast<unsigned char>(RUSSIAN_KEYS[small]));
    return static_cast<uint16_t>((us & 0xFF00) | code);
}

// A key name of the `key` command: a single character, a named key, C-x or
// A-x, or a key word's number (0xHHHH).
uint16_t NameToKeyWord(const std::string& name) {
    for (const NamedKey& k : NAMED_KEYS)
        if (name == k.name) return k.word;
    if (name.size() == 3 && name[1] == '-' && (name[0] == 'C' || name[0] == 'A')) {
        const unsigned char c = static_cast<unsigned char>(name[2]);
        const uint16_t plain = AsciiKeyWord(c);
        if (!plain) return 0;
        if (name[0] == 'C') {
            if (c >= 'a' && c <= 'z') return static_cast<uint16_t>((plain & 0xFF00) | (c & 0x1F));
            if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>((plain & 0xFF00) | (c & 0x1F));
            return 0;
        }
        if (c >= '1' && c <= '9') return static_cast<uint16_t>((ALT_DIGIT_SCAN_1 + (c - '1')) << 8);
        if (c == '0') return static_cast<uint16_t>((ALT_DIGIT_SCAN_1 + 9) << 8);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return plain & 0xFF00;
        return 0;
    }
    // A key word by its number, as recordings write a key no name types.
    if (name.size() == 6 && name[0] == '0' && name[1] == 'x') {
        char* end = nullptr;
        const unsigned long word = std::strtoul(name.c_str() + 2, &end, 16);
        return *end == 0 && name[2] != '-' && name[2] != '+' ? static_cast<uint16_t>(word) : 0;
    }
    size_t pos = 0;
    if (name.empty()) return 0;
    const uint32_t cp = DecodeUtf8(name, &pos);
    if (cp == BAD_UTF8 || pos != name.size()) return 0;
    return CharacterKeyWord(cp);
}

// ---- Parsing -----------------------------------------------------------------------

constexpr int DRAG_STEP = 4;  // pixels per movement report of a drag
constexpr uint32_t MAX_WAIT = 1000000;  // ticks; about 15 hours of virtual time
constexpr unsigned long MAX_END_CODE = 255;  // an exit code
// A bad line is shown in its message at most this long, a word quoted from it
// at most QUOTED_BYTES, so that a huge line never floods the terminal.
constexpr std::size_t SHOWN_LINE_BYTES = 80;
constexpr std::size_t QUOTED_BYTES = 24;

// Script text as a message shows it: characters that would not print (control
// bytes, a NUL, broken UTF-8) as \xNN, and cut after `limit` bytes of the
// original with "..." so that it can never stop short or run on.
std::string Shown(const std::string& text, std::size_t limit) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size() && pos < limit) {
        const std::size_t start = pos;
        const uint32_t cp = DecodeUtf8(text, &pos);
        if (cp == BAD_UTF8 || cp < 0x20 || cp == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[start]));
            out += hex;
            pos = start + 1;
        } else {
            out.append(text, start, pos - start);
        }
    }
    if (pos < text.size()) out += "...";
    return out;
}

bool ParseCoordinate(const std::string& word, int16_t* out) {
    if (word.empty() || word.size() > 6) return false;
    char* end = nullptr;
    const long v = std::strtol(word.c_str(), &end, 10);
    if (*end != 0 || v < -32768 || v > 32767) return false;
    *out = static_cast<int16_t>(v);
    return true;
}

class Parser {
public:
    Parser(const std::string& start_dir, std::vector<ScriptStep>* steps)
        : start_dir_(start_dir), steps_(steps) {}

    // Returns an empty string, or what is wrong with the line.
    std::string Line(const std::string& raw) {
        std::string line = raw;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A NUL would end the line early for every C string it reaches (a
        // number, a shot's file name), so no line may hold one.
        if (line.find('\0') != std::string::npos) return "a NUL byte in the line";
        std::istringstream in(line);
        std::string command;
        if (!(in >> command) || command[0] == '#') return "";
        std::vector<std::string> args;
        for (std::string w; in >> w;) {
            if (w[0] == '#') break;
            args.push_back(w);
        }
        if (command == "move" || command == "click" || command == "rclick") {
            int16_t x, y;
            if (args.size() != 2 || !ParseCoordinate(args[0], &x) || !ParseCoordinate(args[1], &y))
                return "expected: " + command + " X Y";
            Move(x, y);
            if (command == "click") { Button(true, true); Button(true, false); }
            if (command == "rclick") { Button(false, true); Button(false, false); }
            return "";
        }
        if (command == "press" || command == "release") {
            if (args.size() != 1 || (args[0] != "left" && args[0] != "right"))
                return "expected: " + command + " left|right";
            Button(args[0] == "left", command == "press");
            return "";
        }
        if (command == "drag") {
            int16_t c[4];
            if (args.size() != 4) return "expected: drag X1 Y1 X2 Y2";
            for (int i = 0; i < 4; ++i)
                if (!ParseCoordinate(args[i], &c[i])) return "expected: drag X1 Y1 X2 Y2";
            Move(c[0], c[1]);
            Button(true, true);
            const int dx = c[2] - c[0], dy = c[3] - c[1];
            const int longest = std::max(std::abs(dx), std::abs(dy));
            const int n = (longest + DRAG_STEP - 1) / DRAG_STEP;
            for (int k = 1; k <= n; ++k)
                Move(static_cast<int16_t>(c[0] + dx * k / n), static_cast<int16_t>(c[1] + dy * k / n));
            Button(true, false);
            return "";
        }
        if (command == "wheel") {
            // One report of N notches (1 when not given), at the pointer.
            char* end = nullptr;
            const long n = args.size() == 2 ? std::strtol(args[1].c_str(), &end, 10) : 1;
            if (args.empty() || args.size() > 2 || (args[0] != "up" && args[0] != "down") ||
                (args.size() == 2 && (*end != 0 || n < 1 || n > MAX_WHEEL_NOTCHES)))
                return "expected: wheel up|down [N] (N 1.." + std::to_string(MAX_WHEEL_NOTCHES) + ")";
            ScriptStep s;
            s.kind = ScriptStep::Wheel;
            s.buttons = buttons_;
            s.notches = static_cast<int16_t>(args[0] == "down" ? n : -n);
            steps_->push_back(s);
            return "";
        }
        if (command == "key") {
            if (args.empty()) return "expected: key NAME ...";
            for (const std::string& name : args) {
                const uint16_t word = NameToKeyWord(name);
                if (!word) return "unknown key name \"" + Shown(name, QUOTED_BYTES) + "\"";
                Key(word);
            }
            return "";
        }
        if (command == "type") {
            // The rest of the line after one blank, as written.
            const size_t at = line.find("type") + 4;
            const std::string text = at < line.size() ? line.substr(at + 1) : "";
            if (text.empty()) return "expected: type TEXT";
            for (size_t pos = 0; pos < text.size();) {
                const uint32_t cp = DecodeUtf8(text, &pos);
                if (cp == BAD_UTF8) return "text is not UTF-8";
                const uint16_t word = CharacterKeyWord(cp);
                if (!word) return "a character of the text has no key";
                Key(word);
            }
            return "";
        }
        if (command == "wait") {
            char* end = nullptr;
            const unsigned long n = args.size() == 1 ? std::strtoul(args[0].c_str(), &end, 10) : 0;
            if (args.size() != 1 || args[0][0] == '-' || *end != 0 || n > MAX_WAIT)
                return "expected: wait N (0.." + std::to_string(MAX_WAIT) + ")";
            if (n > 0) {
                ScriptStep s;
                s.kind = ScriptStep::Tick;
                s.count = static_cast<uint32_t>(n);
                steps_->push_back(s);
            }
            return "";
        }
        if (command == "end") {
            char* end = nullptr;
            const unsigned long n = args.size() == 1 ? std::strtoul(args[0].c_str(), &end, 10) : 0;
            if (args.size() != 1 || args[0][0] == '-' || *end != 0 || n > MAX_END_CODE)
                return "expected: end N (0.." + std::to_string(MAX_END_CODE) + ")";
            ScriptStep s;
            s.kind = ScriptStep::EndCode;
            s.count = static_cast<uint32_t>(n);
            steps_->push_back(s);
            return "";
        }
        if (command == "shot") {
            if (args.size() != 1) return "expected: shot FILE";
            ScriptStep s;
            s.kind = ScriptStep::Shot;
            s.file = args[0][0] == '/' ? args[0] : start_dir_ + "/" + args[0];
            steps_->push_back(s);
            return "";
        }
        return "unknown command \"" + Shown(command, QUOTED_BYTES) + "\"";
    }

private:
    void Move(int16_t x, int16_t y) {
        ScriptStep s;
        s.kind = ScriptStep::Mouse;
        s.mask = machine::mouse::MOVED;
        s.buttons = buttons_;
        s.x = x;
        s.y = y;
        steps_->push_back(s);
    }
    void Button(bool left, bool down) {
        namespace mouse = machine::mouse;
        const uint16_t bit = left ? mouse::LEFT_BUTTON : mouse::RIGHT_BUTTON;
        buttons_ = down ? (buttons_ | bit) : (buttons_ & ~bit);
        ScriptStep s;
        s.kind = ScriptStep::Mouse;
        s.mask = left ? (down ? mouse::LEFT_PRESSED : mouse::LEFT_RELEASED)
                      : (down ? mouse::RIGHT_PRESSED : mouse::RIGHT_RELEASED);
        s.buttons = buttons_;
        s.at_pointer = true;
        steps_->push_back(s);
    }
    void Key(uint16_t word) {
        ScriptStep s;
        s.kind = ScriptStep::Key;
        s.key = word;
        steps_->push_back(s);
    }

    std::string start_dir_;
    std::vector<ScriptStep>* steps_;
    uint16_t buttons_ = 0;
};

// ---- The host ------------------------------------------------------------------------

class ScriptHost : public machine::Host {
public:
    // `end` is no step at a look: the last one names the code of running out.
    explicit ScriptHost(std::vector<ScriptStep> steps) {
        for (ScriptStep& step : steps) {
            if (step.kind == ScriptStep::EndCode) end_code_ = static_cast<int>(step.count);
            else steps_.push_back(std::move(step));
        }
    }

    void Poll() override {
        while (!steps_.empty() && steps_.front().kind == ScriptStep::Shot) {
            TakeShot(steps_.front().file);
            steps_.pop_front();
        }
        if (steps_.empty()) {
            // The script is used up while the program still runs.
            Close();
            std::fflush(stdout);
            std::exit(end_code_);
        }
        ScriptStep& front = steps_.front();
        if (front.kind == ScriptStep::Tick) {
            // One tick of a wait at each look.
            machine::RaiseTimerTick();
            if (--front.count == 0) steps_.pop_front();
            return;
        }
        const ScriptStep step = front;
        steps_.pop_front();
        switch (step.kind) {
            case ScriptStep::Mouse: {
                int16_t x = step.x, y = step.y;
                if (step.at_pointer) {
                    x = machine::mouse::State().x;
                    y = machine::mouse::State().y;
                }
                machine::RaiseMouse(step.mask, step.buttons, x, y);
                break;
            }
            case ScriptStep::Key: machine::RaiseKeystroke(step.key); break;
            case ScriptStep::Wheel:
                machine::RaiseWheel(step.notches, step.buttons, machine::mouse::State().x,
                                    machine::mouse::State().y);
                break;
            case ScriptStep::Tick: machine::RaiseTimerTick(); break;
            case ScriptStep::Shot:
            case ScriptStep::EndCode: break;
        }
    }

    void Sound(const machine::speaker::Tone*, std::size_t) override {
        std::fputs("beep\n", stderr);
        std::fflush(stderr);
    }

    // The title, in UTF-8, so that a test can follow it.
    void SetTitle(const char* title) override {
        std::fprintf(stderr, "title %s\n", machine::codepage::FromCodePage866(title).c_str());
        std::fflush(stderr);
    }

    void Close() override { std::fflush(stderr); }

private:
    static void TakeShot(const std::string& file) {
        if (!WriteVisiblePagePng(file))
            std::fprintf(stderr, "pixwright: shot %s: no picture written (text mode or unwritable file)\n",
                         file.c_str());
    }

    std::deque<ScriptStep> steps_;
    int end_code_ = 0;
};

}  // namespace

uint16_t KeyWordForName(const std::string& name) { return NameToKeyWord(name); }

std::span<const NamedKey> NamedKeys() { return NAMED_KEYS; }

bool ParseScript(const std::string& text, const std::string& start_dir,
                 std::vector<ScriptStep>* steps, std::string* error) {
    Parser parser(start_dir, steps);
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string problem = parser.Line(line);
        if (!problem.empty()) {
            *error = "script line " + std::to_string(number) + ": " + problem + ": " +
                     Shown(line, SHOWN_LINE_BYTES);
            return false;
        }
    }
    return true;
}

machine::Host* CreateScriptHost(const std::string& script_path, const std::string& start_dir,
                                std::string* error) {
    std::ifstream file(script_path, std::ios::binary);
    if (!file) {
        *error = "cannot read the script " + script_path;
        return nullptr;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::vector<ScriptStep> steps;
    if (!ParseScript(text.str(), start_dir, &steps, error)) return nullptr;
    return new ScriptHost(std::move(steps));
}

}  // namespace host
