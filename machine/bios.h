// The stand-in BIOS: keyboard services (16h), time of day (1Ah), equipment
// list (11h), the BIOS data area byte the system writes, and the machine's own
// handlers behind vectors 8 and 9.
#pragma once

#include <cstdint>

namespace machine::bios {

// Keyboard (interrupt 16h, enhanced functions). The BIOS buffer holds 16 key
// words, one slot kept free as on the PC, so 15 keys can wait.
constexpr int KEYBOARD_BUFFER_WORDS = 16;
bool KeyAvailable();   // 11h: true when a key waits (zero flag clear)
uint16_t ReadKey();    // 10h: takes the oldest key; 0 if none waits

// Time of day (interrupt 1Ah, AH = 0): the tick count since midnight; reading
// it clears the day-rollover flag, which is returned through `rolled_over`.
uint32_t ReadTickCount(bool* rolled_over = nullptr);
constexpr uint32_t TICKS_PER_DAY = 0x1800B0;
// Sets the tick count (the window host starts it from the time of day).
void SetTickCount(uint32_t ticks);

// Equipment list (interrupt 11h): bits 7-6 = diskette drives - 1, bit 0 set
// when any diskette drive exists.
uint16_t EquipmentList();

// Bytes of low memory (0000:0000 .. 0000:04FF+); the system uses 0000:0504,
// the single-floppy logical-drive byte.
uint8_t ReadLowByte(uint16_t address);
void WriteLowByte(uint16_t address, uint8_t value);

// The machine's own interrupt handlers (the "previous" handlers the system
// chains to): interrupt 9 puts the pending key word into the buffer (a word
// of 0 stores nothing), interrupt 8 advances the tick count with the day
// rollover.
void KeyboardInterrupt();
void TimerInterrupt();
// The key word that the keyboard controller holds for the next interrupt 9.
void SetPendingKeyWord(uint16_t key_word);

void ResetBios(uint32_t start_ticks);  // power-on state; called by machine::Reset

}  // namespace machine::bios
