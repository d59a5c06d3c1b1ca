// The description flow's screens, written through console output at the
// cursor (1-based columns and rows, 80 x 25): the banner box on rows 1-3,
// the prompt and gauge of the short description, the hint line of the long
// description, and the message row used to report a failure.
//
// Layout: the rows named here and wherever the flow places something are
// those of an 80 x 25 display. On a display of 24 rows both screens leave
// out row 5, which is blank on both: every row from 6 down moves up one
// (LayoutRow). The display's rows are read when screen 1 is first drawn, so
// the layout chosen then holds for the rest of the run.
#pragma once

#include <cstdint>
#include <string_view>

#include "flow/FlowSettings.hpp"

// The fewest columns and rows the screens fit in (with row 5 left out).
inline constexpr std::uint16_t FlowScreenColumns = 80;
inline constexpr std::uint16_t FlowLeastRows = 24;

// The row on this display of `row` of the 80 x 25 layout (row 5 itself,
// left out on 24 rows, is not asked for).
int LayoutRow(int row) noexcept;

// The gauge above the short-description field: its "1" stands in column 20,
// above the field's first character, and its "]" in column 80.
inline constexpr std::string_view GaugeLine =
    "<length gauge>    [1...|....|....|....|....|....|....|....|....|....|....|...60]";
static_assert(GaugeLine.find("[1") + 2 == ShortDescColumn + ShortDescPrompt.size(),
              "the gauge's 1 stands above the field's first character");

// Writes the three banner rows in blue on cyan; leaves the cursor at column
// 1 of row 4 and the background black.
void ShowBanner() noexcept;
// Screen 1: clears the screen (reading the display's size again), the
// banner, the centred prompt line on row 7 and the gauge on row 10; the
// field itself is drawn by the field editor.
void ShowShortDescriptionScreen() noexcept;
// Screen 2: clears the screen, the banner, and the centred hint on row 6;
// leaves the cursor at row 8 in yellow on black.
void ShowLongDescriptionScreen() noexcept;
// Throws away waiting keys and waits for one key. A break signal meanwhile
// is a stop request that ends the wait, as it is in the editors (the
// Ctrl-Break check is off while it waits).
void WaitForAnyKey() noexcept;
// Shows "<text>. Press any key..." on the bottom row (FlowBottomRow) in
// FlowMessageColors, waits for a key (WaitForAnyKey), and gives the row back
// as it was.
void ShowFlowMessage(std::string_view text) noexcept;
