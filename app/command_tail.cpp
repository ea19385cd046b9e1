// The document named by the command tail (see command_tail.h).
#include "app/command_tail.h"

#include <cstring>

#include "app/entry.h"
#include "controls/msgbox.h"
#include "files/selector.h"
#include "machine/dos_psp.h"

namespace {

// What the load box allows a name, and how its messages show one: in capital
// letters, control characters blanked, a long name shortened to its first 15 characters,
// "..." and its end, 40 in all.
constexpr int NAME_SIZE = 128;
constexpr int16_t MESSAGE_NAME_KEEP = 15;
constexpr int16_t MESSAGE_NAME_MAX = 40;

}  // namespace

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

    char name[NAME_SIZE];
    std::memcpy(name, text, static_cast<size_t>(word));
    name[word] = 0;
    if (IsReservedName(name)) {
        MessageBoxPrintf("This reserved DOS name is not allowed.");
        return;
    }
    if (!FileExists(name)) {
        char shown[NAME_SIZE];
        std::memcpy(shown, name, sizeof shown);
        for (char* c = shown; *c != 0; ++c) *c = static_cast<uint8_t>(*c) < 0x20 ? ' ' : UpperCaseChar(*c);
        ShortenString(shown, MESSAGE_NAME_KEEP, MESSAGE_NAME_MAX);
        MessageBoxPrintf("File %s not found", shown);
        return;
    }
    // The list shows names in small letters, and hands the box's Ok the name
    // as it shows it.
    for (char* c = name; *c != 0; ++c) *c = LowerCaseChar(*c);
    LoadIcon(name);
}
