// Construction, destruction, options, the hooks, the memo's error messages
// and the status call of the memo editor. The buffer primitives are in
// MemoText.cpp and the view in MemoView.cpp.
#include "memo/MemoEditor.hpp"

#include "base/Allocator.hpp"
#include "base/ErrorCodes.hpp"
#include "keys/KeyDispatcher.hpp"
#include "windows/TextWindow.hpp"

bool MemoEditor::Init(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, const ColorPalette& colors,
                      WindowOptions options, std::uint8_t* buffer, std::uint16_t bufferSize) noexcept {
  Buffer = nullptr;
  BufferSize = 0;
  Options = 0;
  Journal.Init();
  if (!InteractiveWindow::Init(x1, y1, x2, y2, colors, options | OptRedrawsContents, &MemoDispatcher, MemoUnitCode))
    return false;
  // A buffer is needed to hold at least the end-of-text byte.
  if (buffer == nullptr || bufferSize == 0) {
    Done();
    ConstructionStatus = errBadRect;
    return false;
  }
  // Ownership of the buffer is never inherited from the defaults: only the
  // creator that allocated it may set moOwnsBuffer, or Done would free a
  // block that is not the allocator's.
  Options = DefaultMemoOptions & ~moOwnsBuffer;
  MaxLines = 32767;
  RightMargin = 254;
  TabSize = 8;
  WrapMargin = static_cast<std::uint8_t>(X2 - X1);
  ViewWidth = static_cast<std::uint8_t>(X2 - X1 + 1);
  ControlColors = colors[palControl];
  StatusRoutine = nullptr;
  Buffer = buffer;
  BufferSize = bufferSize;
  AttachText(Buffer);
  ConstructionStatus = 0;
  return true;
}

void MemoEditor::Done(bool dispose) noexcept {
  if ((Options & moOwnsBuffer) != 0 && Buffer != nullptr) ReleaseChecked(Buffer, BufferSize);
  Options &= ~moOwnsBuffer;
  Buffer = nullptr;
  BufferSize = 0;
  Journal.Done();
  InteractiveWindow::Done(dispose);
}

void MemoEditor::UpdateStatus() noexcept {
  if (StatusRoutine != nullptr && IsInFront() && OnPhysicalScreen) StatusRoutine(*this);
}

// The hooks do nothing here; a derived editor overrides them.
void MemoEditor::CharsChanged(std::uint16_t, int, int) noexcept {}
void MemoEditor::LinesDeleted(std::uint16_t, std::uint16_t) noexcept {}
void MemoEditor::LineSplit(std::uint16_t, int) noexcept {}
void MemoEditor::LinesJoined(std::uint16_t) noexcept {}

void MemoEditor::SetOptions(MemoOptions bits) noexcept { Options |= bits & ~LockedMemoOptions; }

void MemoEditor::ClearOptions(MemoOptions bits) noexcept { Options &= ~(bits & ~LockedMemoOptions); }

// 255 would let a loaded line fill LineText with no column left for the
// cursor past it; 0 would leave no column to break at.
void MemoEditor::SetRightMargin(std::uint8_t n) noexcept { RightMargin = n > 254 ? 254 : (n < 1 ? 1 : n); }

std::string_view MemoEditor::MemoErrorMessage(ErrorCode code) noexcept {
  switch (ErrorProper(code)) {
    case ErrorProper(meBufferFull):
      return "Edit buffer is full";
    case ErrorProper(meLineTooLong):
      return "Line too long, carriage return inserted";
    case ErrorProper(meLineLimit):
      return "Limit on number of lines has been reached";
    case ErrorProper(meLinesExceeded):
      return "Limit on number of lines has been exceeded";
    default:
      return "Error";
  }
}

void MemoEditor::ReportMemoError(ErrorCode code) noexcept {
  std::string_view message = MemoErrorMessage(code);
  if (message.size() > 45) message = message.substr(0, 45);
  ReportError(code, message);
}
