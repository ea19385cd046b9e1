// The toolkit globals that start-up sets. They live apart from Initialize so
// that code reading them (and its tests) does not pull in the whole start-up.
#include "core/startup.h"

int16_t iSystemFontHeight = 0;
int16_t iSystemFontWidth = 0;
int16_t iMaxY = 0;
CursorShape* pStdCursor = nullptr;
uint8_t* SaveReserve = nullptr;
char StartDir[START_DIR_SIZE];
