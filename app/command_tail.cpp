// The document named by the command tail (see command_tail.h).
#include "app/command_tail.h"

#include <cstring>

#include "app/entry.h"
#include "files/selector.h"
#include "machine/dos_psp.h"

void LoadCommandTailDocument() {
    const uint8_t* psp = machine::dos::ProgramPrefix();
    const uint8_t* tail = psp + machine::dos::COMMAND_TAIL_OFFSET;
    int length = tail[0] <= machine::dos::COMMAND_TAIL_MAX ? tail[0] : machine::dos::COMMAND_TAIL_MAX;
    const char* text = reinterpret_cast<const char*>(tail + 1);
    // The first word of the tail, as DOS programs take their arguments.
    while (length > 0 && *text == ' ') ++text, --length;
    int word = 0;
    while (word < length && text[word] != ' ' && text[word] != '\r') ++word;
    if (word == 0) return;

    char name[machine::dos::COMMAND_TAIL_MAX + 1];  // the longest word the tail can hold
    std::memcpy(name, text, static_cast<size_t>(word));
    name[word] = 0;
    if (IsReservedName(name)) {
        ShowReservedNameMessage();
        return;
    }
    if (!FileExists(name)) {
        ShowFileNotFound(name);
        return;
    }
    // The list shows names in small letters, and hands the box's Ok the name
    // as it shows it.
    for (char* c = name; *c != 0; ++c) *c = LowerCaseChar(*c);
    LoadIcon(name);
}
