// The stand-in EGA/VGA adapter: four 64 KiB planes, the Sequencer and Graphics
// Controller registers behind their index/data ports, and the four latches.
//
// Registers are decoded when they are written; a read loads the latches; a
// write is a pure function of the written byte, the latches and the decoded
// registers, as the hardware computes it. Addresses are 16-bit offsets from
// segment A000h and always wrap, so no coordinate can reach outside the planes.
#pragma once

#include <cstdint>

namespace machine::vga {

constexpr uint16_t SEQ_INDEX = 0x3C4, SEQ_DATA = 0x3C5;
constexpr uint16_t GC_INDEX = 0x3CE, GC_DATA = 0x3CF;
constexpr uint16_t VIDEO_SEGMENT = 0xA000;

// Port I/O. OutWord writes the low byte to `port` and the high byte to
// `port` + 1, as a 16-bit OUT does on an index/data pair.
void OutByte(uint16_t port, uint8_t value);
void OutWord(uint16_t port, uint16_t value);
uint8_t InByte(uint16_t port);

// Memory access at segment:offset within A000h..AFFFh (the offset into the
// planes is (segment - A000h) * 16 + offset, wrapped to 16 bits).
uint8_t ReadByte(uint16_t segment, uint16_t offset);   // loads the latches
void WriteByte(uint16_t segment, uint16_t offset, uint8_t value);

// Runs of accesses, each exactly the sequence of single ReadByte/WriteByte
// calls it names (the drawing code's string moves and column loops); the
// address advances by `step` after each access and wraps at 64 KiB.
//   WriteRepeat: `count` writes of `value` (the latches stay as they are).
//   WriteSeries: writes of values[0..count-1].
//   ModifyRepeat: for each address a read (loading the latches), then a
//     write of `value`.
//   ModifySeries: the same with values[0..count-1].
//   ReadSeries: reads into out[0..count-1] (the last read's latches remain).
void WriteRepeat(uint16_t segment, uint16_t offset, int step, int count, uint8_t value);
void WriteSeries(uint16_t segment, uint16_t offset, int step, int count, const uint8_t* values);
void ModifyRepeat(uint16_t segment, uint16_t offset, int step, int count, uint8_t value);
void ModifySeries(uint16_t segment, uint16_t offset, int step, int count, const uint8_t* values);
void ReadSeries(uint16_t segment, uint16_t offset, int step, int count, uint8_t* out);
//   WriteColumns: for each column c (address offset + c), writes
//     column_values[c][0..rows-1] down it, row_step apart; column after
//     column, no reads (the latches stay as they are).
void WriteColumns(uint16_t segment, uint16_t offset, int columns, int row_step, int rows,
                  const uint8_t* const* column_values);

// The video BIOS's mode set: the visible rows of the mode (0 for text),
// display memory cleared, registers at the mode's defaults.
void ProgramMode(int visible_rows);

// The four latches, plane 0 in the low byte (tests).
uint32_t Latches();

// Host side and tests: the raw planes, and the visible page as colours.
uint8_t PlaneByte(int plane, uint16_t offset);
void SetPlaneByte(int plane, uint16_t offset, uint8_t value);  // tests only
uint8_t PixelColor(int x, int y);  // 0..15, from the visible page

// Visible page geometry of the current mode (640 x 350, 640 x 480, or 0 rows
// in text mode).
int VisibleRows();

// The 16 default colours as 0xRRGGBB.
extern const uint32_t DEFAULT_PALETTE[16];

// The visible page as 0xFFRRGGBB pixels, row by row (640 x VisibleRows()).
void VisiblePageToRgb(uint32_t* out);

// True once if the planes changed since the last call (the window host
// presents a frame only then).
bool TakeDirty();

void ResetAdapter();  // power-on state; called by machine::Reset

}  // namespace machine::vga
