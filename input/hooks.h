// Interrupt hooks: the program's own handlers on the keyboard (9), timer (8),
// break (23h) and critical-error (24h) interrupts, and the mouse callback.
//
// The keyboard handler and the mouse callback are the ring's producers: each
// makes at most one event per call. The keyboard handler leaves the BIOS
// buffer empty, so the ring is the program's only keyboard queue. The timer
// handler keeps iTicks. Hooks 8 and 9 and the mouse callback live from
// InstallInput to RemoveInput; the break and critical-error hooks stay until
// the process ends.
#pragma once

#include <cstdint>

// The word DOS passed with the last critical error: high byte DOS's error
// flags (bit 7 set: not a disk error), low byte the drive (0 = A:).
extern int16_t iCritErrorAX;

// The routine the critical-error handler calls; it answers 1 (retry) or 0
// (ignore).
using CriticalErrorRoutine = int16_t (*)();

void InstallInput();
void RemoveInput();
void HookBreak();
void SetCriticalErrorHandler(CriticalErrorRoutine routine);

// The handlers themselves (reached through the vector table and the mouse
// driver; public so that the driver can be handed MouseHandler).
void KeyboardHandler();
void TimerHandler();
void BreakHandler();
void CriticalErrorHandler();
void MouseHandler(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx);
