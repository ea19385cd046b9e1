// The critical-error box: the routine that the DOS critical-error hook calls
// when a drive fails during a DOS call (no diskette in the drive, a read
// error). It asks "Retry ?" and answers 1 (retry) or 0 (ignore).
//
// It runs inside the failing DOS call, so it makes no DOS call of its own: it
// draws directly, saves the screen under it into the start-up reserve
// (iCriticalBox, left set for the caller of the DOS call to test and clear)
// and takes its events from the ring, which the input handlers keep filling.
#pragma once

#include <cstdint>

// The box's answer the last time it was shown: 1 retry, 0 ignore. A caller
// that finds iCriticalBox set tells from it whether the call went through in
// the end (the drive stops failing only under a retry).
extern int16_t iCritErrorAnswer;

constexpr int16_t CRIT_TEXT_SIZE = 40;  // "Disk Error on Drive A:" and its zero
constexpr uint16_t CRIT_NOT_DISK = 0x8000;  // bit 15 of the word: not a disk error

int16_t CriticalErrorBox();
