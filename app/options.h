// The Options dialog: a check box for the grid, a choice of three colours
// for clear pixels and of four pen sizes, "  Ok  " and "Cancel". Its Ok
// takes the settings into the canvas's iGrid, iBackColor and iPenSize and
// redraws the canvas; they last for the session.
#pragma once

#include <cstdint>

// The Options dialog on the current level at (a, b): 0 when the screen
// under it could not be saved.
int16_t OptionsDialog(int16_t a, int16_t b);
// Options, Ok: takes the settings, closes the dialogs, redraws the canvas.
void OptionsOk();
