// The icon document: its ".ico" file (two bytes, width in bytes and height in
// rows, then the rows top first, bit 7 of each byte the leftmost pixel), and
// the commands that load, save, create and clear it. The document itself
// lives in FileBuff (app/commands.h).
#pragma once

#include <cstdint>

#include "app/entry.h"  // LoadIcon

// Saves the document under the name in input string 0: 1, or 0 after the
// message saying why.
int16_t SaveIcon();
// A new empty document of `width` bytes by `height` rows named by input
// string 0: 1, or 0 after the message saying why (nothing changed).
int16_t CreateNewIcon(uint8_t width, uint8_t height);
// Clears every pixel of the document (lFileLength - 2 bytes after the header).
void ClearIcon();
