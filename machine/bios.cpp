// The stand-in BIOS: the keyboard buffer, the tick count, the equipment list
// and low memory, with the machine's own handlers behind vectors 8 and 9.
#include "machine/bios.h"

#include "machine/machine.h"

namespace machine::bios {

namespace {

// Low memory up to and including the DOS byte at 0000:0504 and a little more.
constexpr int LOW_MEMORY_BYTES = 0x600;
uint8_t g_low_memory[LOW_MEMORY_BYTES];

// The keyboard buffer is a ring of 16 words. Head == tail means empty, and one
// slot always stays free so that a full ring can be told from an empty one:
// 15 keys can wait, the 16th is dropped as the PC drops it.
uint16_t g_key_buffer[KEYBOARD_BUFFER_WORDS];
int g_key_head = 0;
int g_key_tail = 0;
uint16_t g_pending_key = 0;

uint32_t g_ticks = 0;
bool g_rolled_over = false;

int NextSlot(int slot) { return (slot + 1) % KEYBOARD_BUFFER_WORDS; }

}  // namespace

bool KeyAvailable() { return g_key_head != g_key_tail; }

uint16_t ReadKey() {
    if (!KeyAvailable()) return 0;
    uint16_t key = g_key_buffer[g_key_head];
    g_key_head = NextSlot(g_key_head);
    return key;
}

uint32_t ReadTickCount(bool* rolled_over) {
    if (rolled_over) *rolled_over = g_rolled_over;
    g_rolled_over = false;
    return g_ticks;
}

void SetTickCount(uint32_t ticks) {
    g_ticks = ticks % TICKS_PER_DAY;
    g_rolled_over = false;
}

uint16_t EquipmentList() {
    // Bit 0: diskette drives present; bits 5-4: initial video mode 80x25
    // colour; bits 7-6: diskette drives - 1. A second diskette drive exists
    // only when B: is mapped to a host directory.
    const bool second_drive = !CurrentSettings().drives[1].empty();
    uint16_t list = 0x0021;
    if (second_drive) list |= 0x0040;
    return list;
}

uint8_t ReadLowByte(uint16_t address) {
    return address < LOW_MEMORY_BYTES ? g_low_memory[address] : 0;
}

void WriteLowByte(uint16_t address, uint8_t value) {
    if (address < LOW_MEMORY_BYTES) g_low_memory[address] = value;
}

void KeyboardInterrupt() {
    uint16_t key = g_pending_key;
    g_pending_key = 0;
    if (key == 0) return;  // Shift, Ctrl, Alt alone or a release: no key word
    int next = NextSlot(g_key_tail);
    if (next == g_key_head) return;  // buffer full: the key is lost
    g_key_buffer[g_key_tail] = key;
    g_key_tail = next;
}

void TimerInterrupt() {
    if (++g_ticks >= TICKS_PER_DAY) {
        g_ticks = 0;
        g_rolled_over = true;
    }
}

void SetPendingKeyWord(uint16_t key_word) { g_pending_key = key_word; }

void ResetBios(uint32_t start_ticks) {
    for (auto& b : g_low_memory) b = 0;
    for (auto& k : g_key_buffer) k = 0;
    g_key_head = g_key_tail = 0;
    g_pending_key = 0;
    SetTickCount(start_ticks);
}

}  // namespace machine::bios
