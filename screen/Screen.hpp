// The screen services' state: the in-memory text screen, its size, the
// attribute of console output, the colour switch, and the host that shows
// the screen and delivers keys.
//
// The screen is ScreenWidth x ScreenHeight cells, row by row, each a
// character byte and an attribute byte. Columns and rows are 1-based. How
// the cell operations treat positions off the screen is said in Cells.hpp.
#pragma once

#include <cstdint>

#include "base/Types.hpp"
#include "screen/Host.hpp"

inline constexpr int MaxScreenWidth = 132;
inline constexpr int MaxScreenCells = MaxScreenWidth * 60;

extern std::uint16_t ScreenWidth;
extern std::uint16_t ScreenHeight;
// Attribute of console output, clearing and scrolling.
extern std::uint8_t CurrentTextAttr;
// False on black-and-white displays: ChooseAttr then picks the mono member.
extern bool UseColorAttrs;
// Asks ReinitScreen to look for a multitasking environment's shadow buffer.
// This host has none, so the switch has no effect beyond being stored.
extern bool FindShadowBuffer;

// The physical screen's cells.
Cell* ScreenCells() noexcept;
// Where cell writes go: the screen, or an off-screen copy of the same size
// installed by the window system. Console output, scrolling and the cursor
// always use the screen.
Cell* WriteTarget() noexcept;
// Installs `target` (ScreenWidth x ScreenHeight cells) as the write target;
// null gives the screen back.
void SetWriteTarget(Cell* target) noexcept;

// Starts the services over `host`: reads the size (as much of the host's as
// the screen array holds, told to the host) and the colour capability,
// clears the screen to blanks in 0x07, homes the cursor, sets the output
// window to the whole screen and CurrentTextAttr from the cell under the
// cursor. The host stays owned by the caller.
void StartScreen(Host* host) noexcept;
// The host in use (null before StartScreen).
Host* CurrentHost() noexcept;
// Reads the display's size and mode again.
void ReinitScreen() noexcept;
// Waits until the display has room for `width` x `height` cells, or the
// user leaves instead (Host::AwaitSize); false when the user left. True
// without a host.
bool AwaitScreenSize(std::uint16_t width, std::uint16_t height) noexcept;
// Sends the screen and the cursor to the host; called before every wait.
void FlushScreen() noexcept;
// Has the next flush send the whole screen again, whatever the terminal
// shows now (the repaint key).
void RepaintScreen() noexcept;
