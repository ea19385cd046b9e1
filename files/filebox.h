// The file-name boxes: a titled box with one file-name field, "  Ok  " and
// "Cancel" (the save box is one of these), and the load box of the file
// selector with its mask field, directory line, file list and buttons.
//
// Unlike the message and ask boxes they are not modal: each draws itself on
// the level the menu command pushed and returns; the main loop then serves
// its controls. "  Ok  " is a menu button, so activating it pushes a level
// and calls UserCommand; "Cancel" closes the box.
#pragma once

#include <cstdint>

// The text the box's field was defined with: the document's name for the
// save box, the mask for the load box (the selector puts it back).
extern const char* pFileNameText;

constexpr int16_t FILE_TITLE_SIZE = 80;   // the title buffer, with its zero
constexpr int16_t FILE_TITLE_LEN = 31;    // characters of a title shown
constexpr int16_t FILE_TITLE_KEEP = 15;   // its head kept when shortened
constexpr int16_t SAVE_TITLE_SIZE = 160;  // the save box's title and directory

// Each returns 0 when the screen under the box could not be saved (the level
// has then been given back), nonzero otherwise. LoadFileNameBox also returns
// 0 when the list could not be built (its level is then closed again).
int16_t FileNameBox(int16_t x, int16_t y, const char* title, const char* text);
int16_t SaveFileNameBox(int16_t x, int16_t y, const char* title, const char* text);
int16_t LoadFileNameBox(int16_t x, int16_t y, const char* mask);
