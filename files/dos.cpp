// The system's calls into DOS: one machine service each.
#include "files/dos.h"

machine::InterruptHandler DosGetVector(uint8_t vector) { return machine::dos::GetVector(vector); }
void DosSetVector(uint8_t vector, machine::InterruptHandler handler) { machine::dos::SetVector(vector, handler); }

uint8_t DosGetBreakFlag() { return machine::dos::GetBreakFlag(); }
void DosSetBreakFlag(uint8_t on) { machine::dos::SetBreakFlag(on); }

uint8_t DosSelectDisk(uint8_t drive) { return machine::dos::SelectDisk(drive); }
uint8_t DosCurrentDisk() { return machine::dos::CurrentDisk(); }

int16_t DosChangeDir(const char* path) { return machine::dos::ChangeDirectory(path).carry ? 0 : 1; }

// The drive number 0 asks DOS for the default drive, so the path is the current drive's; a set
// carry becomes 0 and a clear one 1.
int16_t DosGetCurDir(char* buffer) { return machine::dos::CurrentDirectory(0, buffer).carry ? 0 : 1; }

int16_t DosDelete(const char* path) { return machine::dos::Delete(path).carry ? 0 : 1; }
int16_t DosRename(const char* from, const char* to) { return machine::dos::Rename(from, to).carry ? 0 : 1; }

// DOS writes the found entry into the transfer area, so `record` is made that area for this call
// only; the previous area is put back before the result is checked, even when the search failed.
int16_t DosFindFirst(const char* pattern, uint16_t attributes, DosFindRecord* record) {
    DosFindRecord* previous = machine::dos::GetTransferAddress();
    machine::dos::SetTransferAddress(record);
    machine::dos::Result r = machine::dos::FindFirst(pattern, attributes);
    machine::dos::SetTransferAddress(previous);
    return r.carry ? 0 : 1;
}

// DOS resumes from the search state kept in the transfer area, so `record` must be the one that
// DosFindFirst filled.
int16_t DosFindNext(DosFindRecord* record) {
    DosFindRecord* previous = machine::dos::GetTransferAddress();
    machine::dos::SetTransferAddress(record);
    machine::dos::Result r = machine::dos::FindNext();
    machine::dos::SetTransferAddress(previous);
    return r.carry ? 0 : 1;
}

uint8_t DosReadKey() { return machine::dos::ReadConsoleKey(); }

void DosExit(uint8_t code) { machine::dos::Exit(code); }
