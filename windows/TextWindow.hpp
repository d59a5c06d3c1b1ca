// The text window: a rectangle of the screen with its own text colours, fill
// character and cursor, a frame one cell outside it (or none), and two cell
// buffers, one for the screen it covers and one for its own interior.
//
// Coordinates are absolute, 1-based screen columns and rows unless an
// operation says window-relative (SetCursorXY, GetCursorXY: 1,1 is the
// top-left cell of the interior). Rectangles are inclusive.
//
// This class declares the whole table of virtual operations of the window
// family, in its fixed order; the levels above (StackedWindow,
// InteractiveWindow, the memo editor) replace entries of it. Operations that
// belong to a higher level have a plain form here (for instance Error only
// records the code).
//
// The screen context (OutputWindow, CurrentTextAttr, cursor, mouse
// settings) belongs to the CurrentWindow. A window that is drawn and not
// current keeps its cursor in CursorX/CursorY and its mouse state in
// MouseX/MouseY/MouseShown; SaveState and RestoreState move these between
// the window and the screen services.
//
// The class is one family of files: TextWindow.cpp (construction, the plain
// forms of the operations), TextWindowMove.cpp (the moves) and
// WindowDrawing.cpp (the drawing steps and the screen state they keep).
#pragma once

#include <cstdint>

#include "base/BaseObject.hpp"
#include "frames/WindowFrame.hpp"
#include "screen/ColorPalette.hpp"
#include "windows/RectSaveBuffer.hpp"
#include "windows/WindowArea.hpp"
#include "windows/WindowOptions.hpp"

class TextWindow;
class InteractiveWindow;

// Mouse areas reported by MouseHit: 0 to 7 are the places on the frame
// (corners, then sides, as FramePos numbers them), then:
inline constexpr std::uint8_t maInterior = 8;     // inside X1..X2, Y1..Y2
inline constexpr std::uint8_t maInsideFrame = 9;  // inside the frame, outside the interior
inline constexpr std::uint8_t maOutside = 10;     // outside the frame

// The steps a window family adds to a move (MoveTo): BeforeErase takes the
// drawn child windows off the screen before the window itself; AfterMove
// moves them by the change of the window's top-left corner once it stands
// at its new place. They are drawn back with the window.
struct FamilyMove {
  void (*BeforeErase)(TextWindow& window) noexcept;
  void (*AfterMove)(TextWindow& window, int dx, int dy) noexcept;
};

// A procedure called with a window (ShowHook, HideHook, NumberHook).
using WindowHook = void (*)(TextWindow& window);
// The hook that does nothing, the start value of every window hook.
void NoWindowHook(TextWindow& window) noexcept;

// The window that owns the screen context; null when none.
extern TextWindow* CurrentWindow;
// True while screen output goes to the display itself; false while an
// off-screen copy of the screen is the write target.
extern bool OnPhysicalScreen;
// Run once the screen has been written back from an off-screen copy (after
// a move or a rearrangement of the stack); null when nothing waits for it.
// The command windows put here the showing of errors reported while output
// went off the screen, where a message would be invisible while its key is
// awaited (InteractiveWindow::ReportError).
extern void (*AfterScreenWrittenBack)() noexcept;
// Calls AfterScreenWrittenBack (once) when output goes to the display.
void ScreenWrittenBack() noexcept;

class TextWindow : public WindowArea {
 public:
  TextWindow() noexcept = default;

  // Builds the window over the interior (x1, y1)-(x2, y2), pair 0 of
  // `colors` as text colours, and `options`. Failure codes in
  // ConstructionStatus (nothing is left allocated): 8100 for an inverted
  // rectangle, a zero coordinate, or an interior or frame that leaves the
  // screen; 8 when a buffer's cell memory cannot be had; a frame's own code.
  bool Init(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, const ColorPalette& colors,
            WindowOptions options) noexcept;

  // ---- The table of virtual operations of the window family, in order. ----
  // 1. Erases a drawn window, then destroys AltFrame, Frame, ContentsBuffer
  // and CoverBuffer in that order.
  void Done(bool dispose = false) noexcept override;
  // 2. Discards every recorded error of the window and its parts.
  virtual void ClearErrors() noexcept;
  // 3. True when the screen extents of the two windows share a cell.
  virtual bool Overlaps(TextWindow& other) noexcept;
  // 4. Puts the window on the screen, or repaints the current window.
  virtual void Draw() noexcept;
  // 5. Fills the interior with FillChar in the text colour; cursor to 1,1.
  virtual void Clear() noexcept;
  // 6. Takes the current window off the screen.
  virtual void Erase() noexcept;
  // 7. Brings the window to the front (here: draws it when not drawn).
  virtual void Select() noexcept;
  // 8. Runs the command loop (nothing at this level).
  virtual void Process() noexcept;
  // 9. Reports an error code (here: records it in LastError).
  virtual void Error(ErrorCode code) noexcept;
  // 10, 11. The pending error, taken or only read (here: LastError).
  virtual ErrorCode TakeError() noexcept;
  virtual ErrorCode PeekError() noexcept;
  // 12. Moves and resizes to a new interior.
  virtual void SetRect(int nx1, int ny1, int nx2, int ny2) noexcept;
  // 13. Moves by a delta.
  virtual void MoveBy(int dx, int dy) noexcept;
  // 14. Resizes by a delta (needs OptResizable).
  virtual void GrowBy(int dx, int dy) noexcept;
  // 15. Enlarges to the position limits (needs OptResizable).
  virtual void Zoom() noexcept;
  // 16. Returns to the rectangle saved by Zoom.
  virtual void Unzoom() noexcept;
  // 17. TextColors := (color, MonoFor(color, mono)); nothing is repainted.
  virtual void SetTextColors(std::uint8_t color, std::uint8_t mono) noexcept;
  // 18. FillChar := ch.
  virtual void SetFillChar(std::uint8_t ch) noexcept;
  // 19. Places the cursor, window-relative, without clipping.
  virtual void SetCursorXY(int x, int y) noexcept;
  // 20. The window-relative cursor position.
  virtual void GetCursorXY(int& x, int& y) noexcept;
  // 21. StateDrawn is set.
  virtual bool IsDrawn() noexcept;
  // 22. The window holds the screen context (here: it is the CurrentWindow).
  virtual bool IsInFront() noexcept;
  // 23. StateZoomed is set.
  virtual bool IsZoomed() noexcept;
  // 24, 25. The addresses of Frame and AltFrame.
  virtual WindowFrame* GetFrame() noexcept;
  virtual WindowFrame* GetAltFrame() noexcept;
  // 26. The frame on the screen for the window: Frame when it is the
  // CurrentWindow or has no OptAltFrame, else AltFrame.
  virtual WindowFrame* CurrentFrame() noexcept;
  // 27. Draws the interior; nothing at this level.
  virtual void DrawContents() noexcept;
  // 28. CurrentWindow := this window.
  virtual void SetCurrent() noexcept;
  // 29. Called when the window stops being current; nothing at this level.
  virtual void Deactivate() noexcept;
  // 30. With OptKeepContents, saves the interior into ContentsBuffer.
  virtual void SaveContents() noexcept;
  // 31. Gives the frames' scroll bars their ranges (horizontal to the top
  // and bottom bars, vertical to the left and right ones).
  virtual void SetScrollRanges(std::int32_t hMin, std::int32_t hMax, std::int32_t vMin, std::int32_t vMax) noexcept;
  // 32. Gives the frames' scroll bars their positions.
  virtual void SetScrollPositions(std::int32_t h, std::int32_t v) noexcept;
  // 33, 34. Shifts the interior's cells n columns (rows); the strip that
  // comes free is filled with FillChar in the text colour.
  virtual void ShiftColumns(int n) noexcept;
  virtual void ShiftRows(int n) noexcept;
  // 35. Keeps the cursor's window-relative place after the interior moved
  // from the old rectangle.
  virtual void KeepCursorAfterMove(int oldX1, int oldY1, int oldX2, int oldY2) noexcept;
  // 36. Moves both frames to a new outer rectangle (and the buffers with
  // them).
  virtual void MoveFrames(int fx1, int fy1, int fx2, int fy2) noexcept;
  // 37. Widens the largest size and the right and bottom position limits,
  // on the window and both frames.
  virtual void ShiftLimits(int dx, int dy) noexcept;
  // 38. Gives the window a number (nothing at this level).
  virtual void AssignNumber() noexcept;
  // 39. The command loop proper (nothing at this level).
  virtual void ProcessCommands() noexcept;
  // 40. Reads the next command (nothing at this level).
  virtual void FetchCommand() noexcept;
  // 41. Passes a help request on (nothing at this level).
  virtual void InvokeHelp(std::uint16_t item) noexcept;
  // 42. The window as a command window (InteractiveWindow), which takes
  // commands and errors; null at this level. The family's own type
  // knowledge, in place of the run-time type information that the program
  // is built without.
  virtual InteractiveWindow* CommandWindow() noexcept;
  // ---- End of the table. ----

  // The outer rectangle of the frame: the interior grown by one cell on
  // every side with OptFramed, else the interior.
  ScreenRect FrameRect() const noexcept;
  // The smallest rectangle holding the interior, the outer rectangles of
  // both frames, their headers and their shadows.
  ScreenRect Extent() const noexcept;
  // The screen the window covers and gives back when erased (the
  // CoverBuffer's rectangle): the frame rectangle united with every cell
  // the headers of both frames are drawn on. At the frames' rectangle
  // (fx1, fy1)-(fx2, fy2) as a move would leave them, for CoveredRectAt.
  ScreenRect CoveredRect() const noexcept;
  ScreenRect CoveredRectAt(int fx1, int fy1, int fx2, int fy2) const noexcept;
  // ClearRect with the mouse pointer hidden around it.
  void FillRect(int x1, int y1, int x2, int y2, std::uint8_t attr, std::uint8_t ch) noexcept;
  // CursorType := t; shown at once when the window is the CurrentWindow.
  void SetCursorType(std::uint8_t t) noexcept;

  // The screen-state steps shared by drawing, erasing and the stack.
  // DrawCore puts the window on the screen (or re-activates a drawn one),
  // EraseCore takes it off, SaveState stores the screen services' cursor and
  // mouse settings into the window, RestoreState gives them back.
  void DrawCore() noexcept;
  void EraseCore() noexcept;
  void SaveState() noexcept;
  void RestoreState() noexcept;
  // Records the screen state in force now (cursor, output window, text
  // attribute, mouse) as the state to give back when the window is erased.
  void RecordScreenState() noexcept;
  // Takes over the screen state that `from` recorded before it was drawn.
  void TakeSavedStateFrom(const TextWindow& from) noexcept;

  // The first non-zero error of LastError, Frame, AltFrame, CoverBuffer,
  // ContentsBuffer, taken at its source (Take) or only read (Peek).
  ErrorCode TakeWindowError() noexcept;
  ErrorCode PeekWindowError() noexcept;

  // Classifies an absolute screen position (a frame place 0 to 7, or
  // maInterior, maInsideFrame, maOutside) and finds the hot spot there;
  // sets MouseArea, HotSpotKind and HotSpotValue.
  void MouseHit(int x, int y) noexcept;

  bool HasOption(WindowOptions o) const noexcept { return (WinOptions & o) != 0; }

  ColorPair TextColors;
  WindowOptions WinOptions = 0;
  std::uint8_t FillChar = ' ';
  ErrorCode LastError = 0;
  std::uint8_t CursorType = 0;
  std::uint8_t CursorX = 1, CursorY = 1;
  std::uint8_t MouseArea = maOutside;
  std::uint8_t HotSpotKind = 0;
  std::uint32_t HotSpotValue = 0;
  std::uint8_t SavedTextAttr = 0x07;
  std::uint16_t SavedWindowMin = 0, SavedWindowMax = 0;
  std::uint16_t SavedCursorShape = 0;
  std::uint16_t SavedCursorPos = 0x0101;
  std::uint8_t MouseX = 1, MouseY = 1;
  std::uint8_t MouseShown = 0;
  struct {
    std::uint8_t x1 = 1, y1 = 1, x2 = 80, y2 = 25;
  } SavedMouseWindow;
  std::uint8_t SavedMouseX = 1, SavedMouseY = 1, SavedMouseShown = 0;
  WindowFrame Frame;
  WindowFrame AltFrame;
  RectSaveBuffer ContentsBuffer;
  RectSaveBuffer CoverBuffer;
  WindowHook ShowHook = NoWindowHook;
  WindowHook HideHook = NoWindowHook;
  TextWindow* PreviousCurrent = nullptr;
  // Set while a window with OptCoverOnDraw is erased only to be drawn again
  // at once (a child moved with its parent): the erase keeps the cover's
  // memory, which the next draw takes again, so that nothing need be
  // allocated. Cleared by that draw.
  bool KeepCoverMemory = false;

 protected:
  // Frames and buffers set-up of Init over the frame rectangle; the result
  // is 0 or the failure's code.
  ErrorCode SetUpFramesAndBuffers(int fx1, int fy1, int fx2, int fy2, const FrameChars& chars,
                                  const ColorPalette& colors) noexcept;
  // True when the new interior respects the size limits and its frame the
  // position limits.
  bool FitsLimits(int nx1, int ny1, int nx2, int ny2) const noexcept;
  // Moves a window that is not drawn, or the current one, to a new interior
  // (the common part of SetRect without the checks of the levels above),
  // with the steps of its family when given.
  void MoveTo(int nx1, int ny1, int nx2, int ny2, const FamilyMove* family = nullptr) noexcept;
  // The move proper, with the buffers it needs held for its length: false,
  // with nothing changed, when their memory cannot be had. `offScreen`:
  // the window was drawn again in an off-screen copy of the screen, now
  // written back.
  bool MoveWithBuffers(int nx1, int ny1, int nx2, int ny2, const FamilyMove* family, bool& offScreen) noexcept;
  // Moves a window that is not drawn by (dx, dy), its size unchanged: the
  // interior, both frames, the buffers (their memory and saved cells kept)
  // and the cursor. Nothing is allocated: a move that keeps the size changes
  // no header's length and no shadow's size.
  void ShiftBy(int dx, int dy) noexcept;
  // SetScrollRanges and SetScrollPositions with the frame that is on the
  // screen for the window given (null when none is): that one writes its
  // bars, the other only stores the values.
  void ScrollRangesOn(WindowFrame* shown, std::int32_t hMin, std::int32_t hMax, std::int32_t vMin,
                      std::int32_t vMax) noexcept;
  void ScrollPositionsOn(WindowFrame* shown, std::int32_t h, std::int32_t v) noexcept;
  // Fills the interior and homes the cursor (Clear without the context).
  void ClearInterior() noexcept;
  // Step 9 of DrawCore: the mouse confinement, position and visibility.
  void ApplyMouseSettings() noexcept;
  // After the window has given up the current role: the new CurrentWindow
  // gets its frame and screen context back, or, when there is none, the
  // screen state saved before this window was drawn is given back.
  void GiveBackScreenState() noexcept;
  // Cuts this window out of the chain of previous-current links.
  void CutFromChain() noexcept;
  // Cuts it out too, the window that linked to it taking over the screen
  // state this window saved before it was drawn.
  void HandOverChainLink() noexcept;
  // Makes sure no global refers to the window any more (used by Done).
  void ForgetWindow() noexcept;
};
