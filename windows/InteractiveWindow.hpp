// The command window: a stacked window driven by commands from a
// KeyDispatcher. It remembers the last command and the key that produced
// it, passes help requests to the dispatcher, reports errors through an
// installable routine, and offers its caller Process, which runs the
// descendant's command loop (ProcessCommands) to its end. After Process the
// caller reads LatestCommand to learn why the loop ended.
//
// With an ActiveChild every operation here works on the innermost window of
// the chain of active children (Innermost); without one that is the window
// itself. Errors: ReportError records the code in LastError of the window
// it is called on and in PendingError of Innermost, calls Innermost's
// routine, and clears the pending code again unless it is of class 0.
//
// Mouse positions are absolute 1-based screen columns and rows.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/ByteSet.hpp"
#include "windows/StackedWindow.hpp"
#include "windows/WindowErrors.hpp"

class KeyDispatcher;

// PressKind when a press began outside every hot spot and the interior.
inline constexpr std::uint8_t PressOutside = 0xFE;
// The hot-spot kind of a scroll bar.
inline constexpr std::uint8_t HotSpotScrollBar = 5;

class InteractiveWindow : public StackedWindow {
 public:
  InteractiveWindow() noexcept = default;

  // Sets the fields of this level (ErrorRoutine := DefaultErrorRoutine),
  // then Init of StackedWindow with the first six arguments; its failure
  // fails this one. `dispatcher` may be null (FetchCommand then reports
  // 8108).
  bool Init(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, const ColorPalette& colors,
            WindowOptions options, KeyDispatcher* dispatcher, std::uint8_t unitCode) noexcept;

  // Runs the command loop once: LastCommand := 5 (cmdNotProcessed); returns
  // at once while an error is pending; otherwise clears the errors, turns
  // the break check off and runs ProcessCommands (or the ActiveChild's
  // Process).
  void Process() noexcept override;
  // ReportError with "Insufficient memory" when code mod 10000 is 8, else
  // with the empty message.
  void Error(ErrorCode code) noexcept override;
  ErrorCode TakeError() noexcept override;
  ErrorCode PeekError() noexcept override;
  // The loop proper, supplied by the descendant. Contract: draw the window
  // with Draw and return at once when PeekWindowError is then not 0; get
  // each command with FetchCommand and apply it; end when a command ends the
  // edit (leaving it in LastCommand), when LastCommand is 5 after a
  // command, or on an unhandled code <= 255 that is in ExitCommands; ask for
  // help with InvokeHelp(HelpItem). Nothing at this level.
  void ProcessCommands() noexcept override;
  // Innermost.LastCommand := ReadCommand of its Dispatcher (which also
  // stores the key in LastKey); 8108 without a dispatcher.
  void FetchCommand() noexcept override;
  // Passes (UnitCode of Innermost, this window, item) to the dispatcher's
  // InvokeHelp; 8108 without a dispatcher.
  void InvokeHelp(std::uint16_t item) noexcept override;
  // This window.
  InteractiveWindow* CommandWindow() noexcept override { return this; }

  // Leaves no error report of this window waiting to be shown, then Done of
  // StackedWindow.
  void Done(bool dispose = false) noexcept override;

  // Records and shows an error (see the file comment). The message is cut to
  // 255 characters and passed as a copy. While output goes to an off-screen
  // copy of the screen, the code is recorded at once but the routine runs
  // only when the screen has been written back (after the windows are put
  // back), so that what it shows can be seen.
  void ReportError(ErrorCode code, std::string_view message) noexcept;
  // The window reached by following ActiveChild until a window has none.
  InteractiveWindow* Innermost() noexcept;
  // LastCommand of Innermost, read or set.
  CommandCode LatestCommand() noexcept;
  void SetLastCommand(CommandCode c) noexcept;
  // ExitCommands of Innermost (null when none).
  const CommandSet* GetExitCommands() noexcept;
  void SetExitCommands(const CommandSet* set) noexcept;
  // Installs the error routine on Innermost.
  void SetErrorRoutine(ErrorRoutineProc routine) noexcept;
  // Runs the routines of the reports that waited for the screen to be
  // written back (AfterScreenWrittenBack).
  static void ShowWaitingReports() noexcept;

  // MouseHit at the last click (the mouse window's top-left corner plus
  // ClickColumn, ClickRow); area and kind out, the hot spot's value back.
  std::uint32_t MouseHitAtClick(std::uint8_t& area, std::uint8_t& kind) noexcept;
  // True when the dispatcher tracks presses, the command is not a press
  // (134) and the kind differs from where the press began; a press (134)
  // is recorded with RecordPress.
  bool IsDragElsewhere(bool& tracking, CommandCode command, std::uint8_t area, std::uint8_t kind) noexcept;
  // PressKind := kind, or 0xFE when kind is 0 and the area is not the
  // interior.
  void RecordPress(std::uint8_t area, std::uint8_t kind) noexcept;
  // The scroll-bar value on side `side` (4 to 7) of Frame that corresponds
  // to the cell `pos`, stepping from `value` by `step`. Without a bar on that
  // side, or for a position outside the bar's slider track (Frame records
  // 18100), `value` is given back unchanged.
  std::int32_t SliderValueAt(std::uint8_t side, std::uint8_t pos, std::int32_t value, std::int32_t step) noexcept;

  std::uint16_t HelpItem = 0;
  CommandCode LastCommand = 0;
  KeyWord LastKey = 0;
  KeyDispatcher* Dispatcher = nullptr;
  ErrorRoutineProc ErrorRoutine = nullptr;
  ErrorCode PendingError = 0;
  std::uint8_t UnitCode = 0;
  const CommandSet* ExitCommands = nullptr;
  std::uint8_t PressKind = 0;
};
