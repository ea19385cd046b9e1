// The editing canvas. Until a document can be drawn there is nothing under
// the controls to act on, and events that no control takes are dropped.
#include "app/canvas.h"

void CanvasEvent() {}
