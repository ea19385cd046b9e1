// The application's entry points: the five calls the toolkit makes into the
// program built on it. This is the only application header that the toolkit
// (input/ gfx/ core/ controls/ files/) includes; everything else in app/ is
// the application's own business.
#pragma once

#include <cstdint>

// Once before the main loop, after start-up: the application draws its
// desktop and defines the menu bar.
void UserStart();
// For every activated menu button, with the new level pushed: runs the
// command that the path names, or gives the level back.
void UserCommand();
// Every event that no control of the current level takes: 1 when the
// application acted on it (the toolkit marks it handled either way).
int16_t CanvasEvent();
// The window's close button was pressed (taken by the main loop, never from
// inside a box's own loop): the application asks as its own Exit does, when
// a level is free for the question.
void AskExit();
// The load box's Ok named an existing file, its directory is current and the
// box is closed: the application reads it. 1 on success, 0 after a message.
int16_t LoadIcon(const char* path);
