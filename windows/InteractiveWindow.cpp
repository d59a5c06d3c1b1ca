// The command window: the loop around the descendant's ProcessCommands,
// commands and help through the dispatcher, error reporting, and the mouse
// questions of the editors.
//
// Mouse positions are absolute 1-based screen cells. The screen services
// give the last click (ClickColumn, ClickRow) 1-based within the mouse
// window, so the absolute cell is the mouse window's top-left corner plus
// the click position less one.
#include "windows/InteractiveWindow.hpp"

#include <cstdint>

#include "keys/KeyDispatcher.hpp"
#include "screen/Keyboard.hpp"
#include "screen/Mouse.hpp"
#include "screen/Strings.hpp"

namespace {
// At most this many ActiveChild links are followed, so that a damaged chain
// can never loop forever.
constexpr int maxChildChain = 4096;

// Error reports waiting for the screen to be written back, in the order
// reported. One operation meets at most a few; any beyond these are
// recorded in the windows but not shown.
struct WaitingReport {
  InteractiveWindow* Window;  // the innermost window whose routine runs
  ErrorCode Code;
  PString Message;
};
constexpr int maxWaitingReports = 4;
WaitingReport waiting[maxWaitingReports];
int waitingCount = 0;
}  // namespace

bool InteractiveWindow::Init(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                             const ColorPalette& colors, WindowOptions options, KeyDispatcher* dispatcher,
                             std::uint8_t unitCode) noexcept {
  HelpItem = 0;
  LastCommand = 0;
  LastKey = 0;
  Dispatcher = dispatcher;
  ErrorRoutine = DefaultErrorRoutine;
  PendingError = 0;
  UnitCode = unitCode;
  ExitCommands = nullptr;
  PressKind = 0;
  return StackedWindow::Init(x1, y1, x2, y2, colors, options);
}

void InteractiveWindow::Process() noexcept {
  SetLastCommand(cmdNotProcessed);
  InteractiveWindow* inner = Innermost();
  if (inner->PendingError != 0) return;
  inner->ClearErrors();

  const bool mouseWasShown = MouseHideSaving();
  if (Dispatcher != nullptr && (Dispatcher->Options & kdMouse) != 0) {
    MouseShow();
    const MouseRect m = GetMouseWindow();
    MouseHit(m.X1 + ClickColumn - 1, m.Y1 + ClickRow - 1);
    PressKind = HotSpotKind;
  }
  const bool breakCheck = GetBreakCheck();
  SetBreakCheck(false);

  if (ActiveChild == nullptr) {
    ProcessCommands();
  } else {
    TextWindow* saved = CurrentWindow;
    CurrentWindow = ActiveChild;
    ActiveChild->Process();
    CurrentWindow = saved;
  }

  SetBreakCheck(breakCheck);
  MouseRestore(mouseWasShown);
}

void InteractiveWindow::Error(ErrorCode code) noexcept {
  ReportError(code, ErrorProper(code) == errNoMemory ? InsufficientMemoryMessage : std::string_view{});
}

ErrorCode InteractiveWindow::TakeError() noexcept {
  InteractiveWindow* inner = Innermost();
  const ErrorCode e = inner->PendingError;
  inner->PendingError = 0;
  return e;
}

ErrorCode InteractiveWindow::PeekError() noexcept { return Innermost()->PendingError; }

void InteractiveWindow::ProcessCommands() noexcept {}

void InteractiveWindow::FetchCommand() noexcept {
  InteractiveWindow* inner = Innermost();
  if (inner->Dispatcher == nullptr) {
    inner->ReportError(errNoDispatcher, {});
    return;
  }
  KeyWord key = 0;
  inner->LastCommand = inner->Dispatcher->ReadCommand(key);
  inner->LastKey = key;
}

void InteractiveWindow::InvokeHelp(std::uint16_t item) noexcept {
  InteractiveWindow* inner = Innermost();
  if (inner->Dispatcher == nullptr) {
    inner->ReportError(errNoDispatcher, {});
    return;
  }
  inner->Dispatcher->InvokeHelp(inner->UnitCode, this, item);
}

void InteractiveWindow::ReportError(ErrorCode code, std::string_view message) noexcept {
  // The routine gets its own copy: it can neither change the caller's text
  // nor see more than 255 characters.
  PString copy;
  if (!message.empty()) copy.Assign(message);  // an empty view may carry a null pointer
  LastError = code;
  InteractiveWindow* inner = Innermost();
  inner->PendingError = code;
  if (ErrorProper(code) == 0) return;
  if (!OnPhysicalScreen) {
    // The screen shows nothing of what is written now: the routine (which
    // may show the message and wait for a key) runs once it is written back.
    if (waitingCount < maxWaitingReports) waiting[waitingCount++] = WaitingReport{inner, code, copy};
    AfterScreenWrittenBack = &ShowWaitingReports;
    return;
  }
  if (inner->ErrorRoutine != nullptr) inner->ErrorRoutine(inner->UnitCode, inner->PendingError, copy.View());
  if (ErrorClassOf(inner->PendingError) != 0) inner->PendingError = 0;
}

void InteractiveWindow::ShowWaitingReports() noexcept {
  // Taken out first: a routine may report again.
  WaitingReport reports[maxWaitingReports];
  const int n = waitingCount;
  for (int i = 0; i < n; ++i) reports[i] = waiting[i];
  waitingCount = 0;
  for (int i = 0; i < n; ++i) {
    InteractiveWindow& w = *reports[i].Window;
    // The routine works on the pending code as it would have at once, unless
    // something took or replaced that code meanwhile; then on a copy.
    const bool stillPending = w.PendingError == reports[i].Code;
    ErrorCode code = reports[i].Code;
    ErrorCode& shown = stillPending ? w.PendingError : code;
    if (w.ErrorRoutine != nullptr) w.ErrorRoutine(w.UnitCode, shown, reports[i].Message.View());
    if (stillPending && ErrorClassOf(w.PendingError) != 0) w.PendingError = 0;
  }
}

void InteractiveWindow::Done(bool dispose) noexcept {
  int kept = 0;
  for (int i = 0; i < waitingCount; ++i)
    if (waiting[i].Window != this) waiting[kept++] = waiting[i];
  waitingCount = kept;
  StackedWindow::Done(dispose);
}

InteractiveWindow* InteractiveWindow::Innermost() noexcept {
  InteractiveWindow* w = this;
  for (int i = 0; i < maxChildChain && w->ActiveChild != nullptr; ++i) {
    // A child that is not a command window cannot take commands or errors.
    InteractiveWindow* child = w->ActiveChild->CommandWindow();
    if (child == nullptr) break;
    w = child;
  }
  return w;
}

CommandCode InteractiveWindow::LatestCommand() noexcept { return Innermost()->LastCommand; }

void InteractiveWindow::SetLastCommand(CommandCode c) noexcept { Innermost()->LastCommand = c; }

const CommandSet* InteractiveWindow::GetExitCommands() noexcept { return Innermost()->ExitCommands; }

void InteractiveWindow::SetExitCommands(const CommandSet* set) noexcept { Innermost()->ExitCommands = set; }

void InteractiveWindow::SetErrorRoutine(ErrorRoutineProc routine) noexcept { Innermost()->ErrorRoutine = routine; }

std::uint32_t InteractiveWindow::MouseHitAtClick(std::uint8_t& area, std::uint8_t& kind) noexcept {
  const MouseRect m = GetMouseWindow();
  MouseHit(m.X1 + ClickColumn - 1, m.Y1 + ClickRow - 1);
  area = MouseArea;
  kind = HotSpotKind;
  return HotSpotValue;
}

bool InteractiveWindow::IsDragElsewhere(bool& tracking, CommandCode command, std::uint8_t area,
                                        std::uint8_t kind) noexcept {
  tracking = Dispatcher != nullptr && (Dispatcher->Options & kdTrackPress) != 0;
  if (tracking && command != cmdMousePress && kind != PressKind) return true;
  if (command == cmdMousePress) RecordPress(area, kind);
  return false;
}

void InteractiveWindow::RecordPress(std::uint8_t area, std::uint8_t kind) noexcept {
  PressKind = kind == 0 && area != maInterior ? PressOutside : kind;
}

std::int32_t InteractiveWindow::SliderValueAt(std::uint8_t side, std::uint8_t pos, std::int32_t value,
                                              std::int32_t step) noexcept {
  if (side < fpTop || side > fpRight) return value;
  const ScrollBar* bar = Frame.BarOn(side);
  if (bar == nullptr) return value;
  if (!bar->InTrack(pos)) {
    Frame.SetError(errLimits);
    return value;
  }
  if (bar->MaxValue <= bar->MinValue) return value;
  // The walk of the slider (down by Step while the slider would stand past
  // Pos, up while before it, one step back when that overshot) is computed
  // without walking: over a 32-bit range it would take billions of steps.
  // The cell of v is lo + (v - Min) * r div span (v clamped to the range),
  // never decreasing in v, so the values whose cell is at least Pos begin
  // at `first` and those whose cell is at most Pos end at `last`; each
  // while loop of the walk is one jump by whole steps to the first value
  // across that bound. All in 64 bits: nothing overflows near the ends of
  // the 32-bit range, and a step below 1 counts as 1.
  const std::int64_t s = step < 1 ? 1 : step;
  const std::int64_t lo = bar->First + 1, r = (bar->Last - 1) - lo;
  const std::int64_t span = static_cast<std::int64_t>(bar->MaxValue) - bar->MinValue;
  const std::int64_t k = pos - lo;  // 0..r: pos lies in the track
  auto ceilDiv = [](std::int64_t n, std::int64_t d) { return (n + d - 1) / d; };
  std::int64_t v = value;
  if (r > 0) {
    const bool hasLast = k < r;
    const bool hasFirst = k > 0;
    const std::int64_t last = bar->MinValue + ceilDiv((k + 1) * span, r) - 1;
    const std::int64_t first = bar->MinValue + ceilDiv(k * span, r);
    if (hasLast && v > last) v -= ceilDiv(v - last, s) * s;
    if (hasFirst && v < first) v += ceilDiv(first - v, s) * s;
    if (hasLast && v > last) v -= s;
  }
  if (v < INT32_MIN) v = INT32_MIN;
  if (v > INT32_MAX) v = INT32_MAX;
  return static_cast<std::int32_t>(v);
}
