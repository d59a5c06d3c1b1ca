// The description flow's settings of its two editors, in one place: where
// each stands on the screen, its sizes and limits, its colours, options and
// keys. The flow sets its field and its memo up through the functions
// below; the tests, benchmarks and fuzz targets that stand in for the flow
// take the same values and functions from here, so that a setting changed
// here changes them all.
//
// Columns and rows are 1-based and absolute. Rows are those of the 80 x 25
// layout; the functions below place them on the display in use with
// LayoutRow (FlowScreens.hpp), which on 24 rows moves every row from 6 down
// up one.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/Types.hpp"

class FieldEditor;
class KeyDispatcher;
class MemoEditor;
class MemoFile;
struct PString;

// --- Screen 1: the short description's field ---

// The prompt, on row 11 from column 1; the field follows it directly.
inline constexpr std::string_view ShortDescPrompt = "      Short Desc : ";
inline constexpr int ShortDescRow = 11;
inline constexpr int ShortDescColumn = 1;
// The most characters the short description may have. The field shows all
// of them (its window is as wide), and one cell more for the cursor after
// a full text.
inline constexpr int ShortDescMaxLength = 60;
// The field blue on cyan, after a black-on-cyan prompt.
inline constexpr ColorPair ShortDescFieldColors{0x31, 0x07};
inline constexpr ColorPair ShortDescPromptColors{0x30, 0x07};

// Sets up a field editor built with DefaultColors as the flow's: beeps on
// refused keys, no upper-casing (options 0x23F from the defaults), the
// colours above.
void ConfigureShortDescriptionField(FieldEditor& field) noexcept;
// Edits `s` in the flow's field (ReadField with the prompt, place and
// length above).
void ReadShortDescriptionField(PString& s, FieldEditor& field) noexcept;

// --- Screen 2: the long description's memo ---

// The memo's text area: columns 2-79, rows 9-23; its frame is one cell
// outside, headed LongDescriptionHeader on its top edge.
inline constexpr std::uint8_t LongDescriptionX1 = 2;
inline constexpr std::uint8_t LongDescriptionY1 = 9;
inline constexpr std::uint8_t LongDescriptionX2 = 79;
inline constexpr std::uint8_t LongDescriptionY2 = 23;
inline constexpr std::string_view LongDescriptionHeader = " Extended (long) file description ";
// Size of the memo's text buffer in bytes.
inline constexpr std::uint16_t LongDescriptionBufferSize = 1200;
// The longest line the memo keeps, and the most lines it may have.
inline constexpr std::uint8_t LongDescriptionRightMargin = 78;
inline constexpr std::uint16_t LongDescriptionMaxLines = 15;

// The bottom row: the memo's status line, and the messages of the memo and
// of the flow over it.
inline constexpr int FlowBottomRow = 25;
// The status line white on blue (its monochrome attribute keeps its
// default); the messages yellow on blue.
inline constexpr std::uint8_t StatusLineColor = 0x1F;
inline constexpr ColorPair FlowMessageColors{0x1E, 0x0F};

// Builds `memo` in the flow's text area with DefaultColors, a frame
// (DefaultWindowOptions with OptFramed) and a buffer of `bufferSize` bytes
// of its own; false, with ConstructionStatus, when it cannot be built.
bool InitLongDescriptionMemo(MemoFile& memo, std::uint16_t bufferSize = LongDescriptionBufferSize) noexcept;
// The same over the caller's `buffer` of `bufferSize` bytes.
bool InitLongDescriptionMemo(MemoEditor& memo, std::uint8_t* buffer, std::uint16_t bufferSize) noexcept;
// Sets a built memo up as the flow's: the status line and the error
// messages on the bottom row in the colours above, the flow's limits, no
// end-of-file byte and no backup when saving, and the header.
void ConfigureLongDescriptionMemo(MemoEditor& memo) noexcept;
// The flow's limits alone: LongDescriptionRightMargin and
// LongDescriptionMaxLines.
void SetLongDescriptionLimits(MemoEditor& memo) noexcept;

// The keys the flow adds to the memo's dispatcher at start-up: F2
// (cmdSaveFile), F3 (cmdUserF3), ^U (cmdUndo) and ^Q ^U (cmdRedo). The
// help and the key lists of --help and the man page read them from the
// table they were added to.
void AddMemoFlowBindings(KeyDispatcher& memoKeys) noexcept;
