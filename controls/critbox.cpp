// The critical-error box. Until the box is drawn, every fault is ignored, so
// the DOS call that met it fails as DOS reports it.
#include "controls/critbox.h"

int16_t CriticalErrorBox() { return 0; }
