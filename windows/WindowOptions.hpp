// Window option bits and the start values of new windows.
//
// A WindowOptions set is 32 bits: the low 16 bits are options chosen by the
// creator of a window, the high 16 bits are state kept by the windows
// themselves (drawn, zoomed, child relations).
#pragma once

#include <cstdint>

using WindowOptions = std::uint32_t;

// The frame lies one cell outside the interior and is drawn with
// DefaultFrameChars; without it the frame rectangle is the interior and
// nothing of it is drawn.
inline constexpr WindowOptions OptFramed = 0x00000001;
// Drawn without saved contents, the interior is filled with FillChar.
inline constexpr WindowOptions OptClearOnDraw = 0x00000002;
// The interior is kept in the ContentsBuffer while the window is not current
// or not drawn, and put back when it is drawn again.
inline constexpr WindowOptions OptKeepContents = 0x00000004;
// The window repaints its own interior (DrawContents), so it may be taken off
// and put back while the stack is rearranged.
inline constexpr WindowOptions OptRedrawsContents = 0x00000008;
// AltFrame is shown in place of Frame while the window is not current.
inline constexpr WindowOptions OptAltFrame = 0x00000020;
// While current, the mouse is confined to the frame rectangle.
inline constexpr WindowOptions OptMouseInFrame = 0x00000040;
// While current, the mouse may move over the whole screen.
inline constexpr WindowOptions OptMouseOnScreen = 0x00000080;
// GrowBy and Zoom are allowed.
inline constexpr WindowOptions OptResizable = 0x00000100;
// Read by the memo editor: a click outside the interior ends its loop.
inline constexpr WindowOptions OptClickOutsideEnds = 0x00000200;
// Set in DefaultWindowOptions; nothing tests it.
inline constexpr WindowOptions OptUnnamed400 = 0x00000400;
// The screen under the window is never saved or restored.
inline constexpr WindowOptions OptNoCoverSave = 0x00000800;
// The CoverBuffer takes its cell memory at each draw and gives it back at
// each erase, instead of holding it from construction on.
inline constexpr WindowOptions OptCoverOnDraw = 0x00001000;

inline constexpr WindowOptions StateHasChildren = 0x10000000;
inline constexpr WindowOptions StateIsChild = 0x20000000;
inline constexpr WindowOptions StateZoomed = 0x40000000;
inline constexpr WindowOptions StateDrawn = 0x80000000;

// Start values copied into every new window.
extern WindowOptions DefaultWindowOptions;  // 0x00000506
extern std::uint8_t DefaultFillChar;        // a blank
extern std::uint8_t DefaultCursorType;      // 0, normal
