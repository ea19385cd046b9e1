// The document's history: undo and redo, the unsaved mark, and what the
// window is told about the document (its title, and the bytes to keep should
// the program be ended from outside).
//
// Every change to the document is one step: a pen stroke from press to
// release, Clear, New, Load. Before a step changes the document, the whole
// document as it is (name, size, rows, the bytes after the rows, length) is
// kept in a slot of the history's own fixed memory, never in the toolkit's
// block arena, so that no box can ever lack memory because of it. The
// HISTORY_STEPS slots hold the undo steps followed by the redo steps; an
// undo swaps the document with the last undo slot, which then becomes the
// first redo slot, and a redo swaps it back. A new step drops the redo steps
// and, with every slot taken, the oldest undo step.
//
// Each state of the document has a number; saving remembers the number of
// the state saved, so undoing back to it clears the unsaved mark again.
#pragma once

#include <cstdint>

constexpr int HISTORY_STEPS = 256;

// The start: no steps, no document, nothing unsaved.
void ResetHistory();

// Load, New and Clear: called before they change the document.
void RecordStep();
// A loaded document is what its file holds: nothing unsaved.
void MarkSaved();

// Strokes: BeginStroke opens a stroke (nothing happens when one is open);
// the stroke's step is taken at its first change of a pixel (NoteStrokeChange,
// called before the change), so a stroke that changes nothing is no step.
// EndStroke closes it.
void BeginStroke();
void NoteStrokeChange();
void EndStroke();

// 1 after undoing (redoing) a step and redrawing the canvas and the info
// panel, or 0 after a beep when there is nothing to undo (redo).
int16_t UndoStep();
int16_t RedoStep();
int16_t UndoCount();
int16_t RedoCount();

// 1 while the document has changes not yet saved.
int16_t HasUnsavedChanges();

// Tells the machine the window's title ("SMILE.ICO * - Pixwright",
// "SMILE.ICO - Pixwright", "Pixwright") when it changed, and which document
// to keep on an end from outside (only one with unsaved changes). Called
// after every change of the document or of its saved state.
void ShowDocumentState();

// The history's keys at the desktop: Ctrl-Z and Alt-Backspace undo, Ctrl-Y
// redoes. 1 when `key` was one of them.
constexpr uint16_t KEY_CTRL_Z = 0x2C1A;
constexpr uint16_t KEY_ALT_BACKSPACE = 0x0E00;
constexpr uint16_t KEY_CTRL_Y = 0x1519;
int16_t HistoryKey();
