// The description flow's screens, written through console output at the
// cursor (1-based columns and rows, 80 x 25): the banner box on rows 1-3,
// the prompt and gauge of the short description, the hint line of the long
// description, and the message row used to report a failure.
#pragma once

#include <string_view>

// The gauge above the short-description field: its "1" stands in column 20,
// above the field's first character, and its "]" in column 80.
inline constexpr std::string_view GaugeLine =
    "<length gauge>    [1...|....|....|....|....|....|....|....|....|....|....|...60]";
inline constexpr std::string_view ShortDescPrompt = "      Short Desc : ";
inline constexpr int ShortDescRow = 11;
inline constexpr int ShortDescMaxLength = 60;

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
// Shows "<text>. Press any key..." on row 25 in the message colours, waits
// for a key (WaitForAnyKey), and gives the row back as it was.
void ShowFlowMessage(std::string_view text) noexcept;
