#include "windows/InteractiveWindow.hpp"

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "keys/KeyDispatcher.hpp"
#include "screen/Attributes.hpp"
#include "screen/KeyCodes.hpp"
#include "screen/Keyboard.hpp"
#include "screen/Mouse.hpp"
#include "tests/support/windows/WindowTestFixture.hpp"

namespace {

// The demonstration window: a command loop that types characters into its
// interior, asks for help on F1 and ends on Esc, Ctrl-Break, a caller's code
// (200 and up, here F2 gives 200) or one of its ExitCommands.
class DemoWindow : public InteractiveWindow {
 public:
  void ProcessCommands() noexcept override {
    commandAtStart = LastCommand;
    ++loops;
    Draw();
    if (PeekWindowError() != 0) return;
    for (;;) {
      FetchCommand();
      breakCheckInLoop = GetBreakCheck();
      currentInLoop = CurrentWindow;
      const CommandCode c = LastCommand;
      if (c == cmdNotProcessed || c == cmdQuit || c >= cmdFirstCallerCode) return;
      if (c == cmdChar) {
        int x, y;
        GetCursorXY(x, y);
        WriteAt(std::string(1, static_cast<char>(LastKey & 0xFF)), Y1 + y - 1, X1 + x - 1, ChooseAttr(TextColors));
        SetCursorXY(x + 1, y);
      } else if (c == cmdHelp) {
        InvokeHelp(HelpItem);
      } else if (const CommandSet* exits = GetExitCommands(); exits != nullptr && exits->Contains(c)) {
        return;
      }
    }
  }
  CommandCode commandAtStart = 0xFFFF;
  int loops = 0;
  bool breakCheckInLoop = true;
  TextWindow* currentInLoop = nullptr;
};

// Esc -> quit, Ctrl-Break -> quit, F1 -> help, F2 -> 200, ^A -> 50.
// clang-format off
KeyTable demoKeys[64] = {2, 0x1B, cmdQuit, 3, 0x00, 0x00, cmdQuit, 3, 0x00, 0x3B, cmdHelp,
                         3, 0x00, 0x3C, 200, 2, 0x01, 50, 0};
// clang-format on

// What the error routine was given.
struct RoutineLog {
  int calls = 0;
  std::uint8_t unit = 0;
  ErrorCode code = 0;
  std::string message;
  ErrorCode replaceWith = 0;  // the routine changes the code when not 0
  bool replace = false;
} logged;

void LoggingRoutine(std::uint8_t unit, ErrorCode& code, std::string_view message) {
  ++logged.calls;
  logged.unit = unit;
  logged.code = code;
  logged.message = std::string(message);
  if (logged.replace) code = logged.replaceWith;
}

struct HelpLog {
  int calls = 0;
  std::uint8_t unit = 0;
  void* requester = nullptr;
  std::uint16_t item = 0;
} helped;

void LoggingHelp(std::uint8_t unit, void* requester, std::uint16_t item) {
  ++helped.calls;
  helped.unit = unit;
  helped.requester = requester;
  helped.item = item;
}

class CommandWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    logged = RoutineLog{};
    helped = HelpLog{};
    ASSERT_TRUE(dispatcher.Init(demoKeys, 63));
    ASSERT_TRUE(w.Init(10, 5, 30, 10, DefaultColors, DefaultWindowOptions | OptFramed, &dispatcher, 7));
  }
  void TearDown() override {
    w.Done();
    dispatcher.Done();
    WindowTest::TearDown();
  }
  KeyDispatcher dispatcher;
  DemoWindow w;
};

TEST_F(CommandWindowTest, ProcessRunsTheLoopAndLeavesTheLastCommand) {
  EXPECT_EQ(w.ErrorRoutine, &DefaultErrorRoutine);
  EXPECT_EQ(w.UnitCode, 7);
  EXPECT_EQ(w.LastCommand, 0);
  host.Type("ab");
  TypeKeys(host, "{Esc}");
  EXPECT_TRUE(GetBreakCheck());
  w.Process();
  EXPECT_EQ(w.commandAtStart, cmdNotProcessed);
  EXPECT_EQ(w.LatestCommand(), cmdQuit);
  EXPECT_EQ(w.LastKey, kb::Esc);
  EXPECT_TRUE(w.IsDrawn());
  EXPECT_EQ(RowText(5, 10, 13), "ab  ");
  // The break check is off while the loop runs and back on afterwards.
  EXPECT_FALSE(w.breakCheckInLoop);
  EXPECT_TRUE(GetBreakCheck());
  EXPECT_FALSE(host.break_check == false);

  // The second Process starts with 5 again: it does not see the first's
  // command, and the drawn window is only repainted.
  TypeKeys(host, "{F2}");
  w.Process();
  EXPECT_EQ(w.commandAtStart, cmdNotProcessed);
  EXPECT_EQ(w.LatestCommand(), 200);
  EXPECT_EQ(RowText(5, 10, 13), "ab  ");
  w.Erase();
}

TEST_F(CommandWindowTest, ExitCommandsEndTheLoop) {
  CommandSet exits;
  exits.Add(50);
  w.SetExitCommands(&exits);
  EXPECT_EQ(w.GetExitCommands(), &exits);
  TypeKeys(host, "{^A}x");
  w.Process();
  EXPECT_EQ(w.LatestCommand(), 50);
  EXPECT_EQ(host.KeysLeft(), 1u);
  EXPECT_FALSE(exits.Contains(300));
  w.Erase();
}

TEST_F(CommandWindowTest, PendingErrorMakesProcessReturnAtOnce) {
  FillPattern();
  const auto before = Snapshot();
  w.Error(8);
  EXPECT_EQ(host.beeps, 1u);
  EXPECT_EQ(w.PeekError(), 8);
  TypeKeys(host, "{Esc}");
  w.Process();
  EXPECT_EQ(w.loops, 0);
  EXPECT_EQ(w.LatestCommand(), cmdNotProcessed);
  EXPECT_FALSE(w.IsDrawn());
  EXPECT_EQ(host.KeysLeft(), 1u);
  EXPECT_EQ(DiffCells(before, Snapshot()), "");

  // Once the error is taken the loop runs again.
  EXPECT_EQ(w.TakeError(), 8);
  EXPECT_EQ(w.PeekError(), 0);
  w.Process();
  EXPECT_EQ(w.loops, 1);
  EXPECT_EQ(w.LatestCommand(), cmdQuit);
  w.Erase();
}

TEST_F(CommandWindowTest, ProcessStartsByClearingTheRecordedErrors) {
  w.LastError = 18104;
  w.Frame.SetError(8);
  w.AltFrame.SetError(8);
  w.CoverBuffer.SetError(8);
  w.ContentsBuffer.SetError(8);
  TypeKeys(host, "{Esc}");
  w.Process();
  // The loop ran: its Draw found no error left.
  EXPECT_EQ(w.LatestCommand(), cmdQuit);
  EXPECT_EQ(w.PeekWindowError(), 0);
  EXPECT_EQ(host.beeps, 0u);
  w.Erase();
}

TEST_F(CommandWindowTest, DrawFailureInTheLoopEndsItWithFive) {
  auto* cw = New<DemoWindow>(10, 5, 30, 10, DefaultColors, OptFramed | OptCoverOnDraw, &dispatcher, 7);
  ASSERT_NE(cw, nullptr);
  TheWindowPile.Resize(8);
  alloc_control::FailAfter(1);  // the cover memory at Draw
  TypeKeys(host, "{Esc}");
  cw->Process();
  alloc_control::Reset();
  EXPECT_EQ(cw->LatestCommand(), cmdNotProcessed);
  EXPECT_EQ(host.KeysLeft(), 1u);
  EXPECT_EQ(cw->PeekWindowError(), errNoMemory);
  cw->Done(true);
  EXPECT_EQ(CurrentWindow, nullptr);
}

TEST_F(CommandWindowTest, ErrorReportingByClass) {
  w.SetErrorRoutine(LoggingRoutine);
  struct Case {
    ErrorCode code;
    const char* message;  // what Error passes
    ErrorCode pendingAfter;
  };
  const Case cases[] = {
      {8, "Insufficient memory", 8},
      {10008, "Insufficient memory", 0},
      {18104, "", 0},
      {28105, "", 0},
      {8108, "", 8108},
      {40008, "Insufficient memory", 40008},
      {39999, "", 0},
  };
  for (const Case& c : cases) {
    logged = RoutineLog{};
    w.PendingError = 0;
    w.Error(c.code);
    EXPECT_EQ(logged.calls, 1) << c.code;
    EXPECT_EQ(logged.unit, 7);
    EXPECT_EQ(logged.code, c.code);
    EXPECT_EQ(logged.message, c.message) << c.code;
    EXPECT_EQ(w.PeekError(), c.pendingAfter) << c.code;
    EXPECT_EQ(w.LastError, c.code);
  }
}

TEST_F(CommandWindowTest, ClassOneErrorIsClearedButStaysInLastErrorUntilTaken) {
  w.Error(18104);
  EXPECT_EQ(host.beeps, 1u);
  EXPECT_EQ(w.PeekError(), 0);
  EXPECT_EQ(w.LastError, 18104);
  EXPECT_EQ(w.PeekWindowError(), 18104);
  EXPECT_EQ(w.TakeWindowError(), 18104);
  EXPECT_EQ(w.LastError, 0);
  w.Error(18104);
  w.ClearErrors();
  EXPECT_EQ(w.LastError, 0);
}

TEST_F(CommandWindowTest, ZeroProperCodesCallNoRoutine) {
  w.SetErrorRoutine(LoggingRoutine);
  w.PendingError = 8;
  w.ReportError(0, "ignored");
  EXPECT_EQ(w.PeekError(), 0);
  w.ReportError(20000, "ignored");
  EXPECT_EQ(w.PeekError(), 20000);
  EXPECT_EQ(logged.calls, 0);
  EXPECT_EQ(host.beeps, 0u);
}

TEST_F(CommandWindowTest, TheRoutineMayChangeTheCode) {
  w.SetErrorRoutine(LoggingRoutine);
  logged.replace = true;
  struct Case {
    ErrorCode code, replacement, pendingAfter;
  };
  const Case cases[] = {{27110, 7110, 7110}, {8, 10008, 0}, {8, 0, 0}, {18101, 8101, 8101}};
  for (const Case& c : cases) {
    w.PendingError = 0;
    logged.replaceWith = c.replacement;
    w.ReportError(c.code, "m");
    EXPECT_EQ(w.PeekError(), c.pendingAfter) << c.code << " -> " << c.replacement;
  }
}

TEST_F(CommandWindowTest, TheMessageIsACopyOfAtMost255Characters) {
  w.SetErrorRoutine(LoggingRoutine);
  const std::string longText(300, 'm');
  w.ReportError(27110, longText);
  EXPECT_EQ(logged.message, std::string(255, 'm'));
}

TEST_F(CommandWindowTest, TakeWindowErrorTakesThePartsInOrder) {
  w.LastError = 1;
  w.Frame.SetError(2);
  w.AltFrame.SetError(3);
  w.CoverBuffer.SetError(4);
  w.ContentsBuffer.SetError(5);
  for (ErrorCode expected = 1; expected <= 5; ++expected) {
    EXPECT_EQ(w.PeekWindowError(), expected);
    EXPECT_EQ(w.TakeWindowError(), expected);
  }
  EXPECT_EQ(w.TakeWindowError(), 0);
}

TEST_F(CommandWindowTest, NoDispatcherReports8108) {
  auto* bare = New<DemoWindow>(10, 5, 30, 10, DefaultColors, OptFramed, nullptr, 3);
  ASSERT_NE(bare, nullptr);
  bare->SetErrorRoutine(LoggingRoutine);
  bare->SetLastCommand(77);
  bare->FetchCommand();
  EXPECT_EQ(logged.code, errNoDispatcher);
  EXPECT_EQ(logged.unit, 3);
  EXPECT_EQ(bare->LatestCommand(), 77);
  EXPECT_EQ(bare->PeekError(), errNoDispatcher);  // class 0: stays pending
  bare->TakeError();
  bare->InvokeHelp(5);
  EXPECT_EQ(logged.calls, 2);
  EXPECT_EQ(bare->TakeError(), errNoDispatcher);

  // Its loop ends at the first command with 5.
  bare->Process();
  EXPECT_EQ(bare->LatestCommand(), cmdNotProcessed);
  EXPECT_EQ(bare->PeekError(), errNoDispatcher);
  bare->Done(true);
}

TEST_F(CommandWindowTest, HelpGoesToTheDispatcherWithTheUnitAndTheWindow) {
  dispatcher.HelpRoutine = LoggingHelp;
  w.HelpItem = 42;
  TypeKeys(host, "{F1}{Esc}");
  w.Process();
  EXPECT_EQ(helped.calls, 1);
  EXPECT_EQ(helped.unit, 7);
  EXPECT_EQ(helped.requester, &w);
  EXPECT_EQ(helped.item, 42);
  w.Erase();
}

TEST_F(CommandWindowTest, AnActiveChildTakesCommandsAndErrors) {
  DemoWindow child;
  ASSERT_TRUE(child.Init(12, 6, 20, 8, DefaultColors, OptFramed, &dispatcher, 9));
  w.ActiveChild = &child;
  EXPECT_EQ(w.Innermost(), &child);

  w.SetErrorRoutine(LoggingRoutine);
  EXPECT_EQ(child.ErrorRoutine, &LoggingRoutine);
  EXPECT_EQ(w.ErrorRoutine, &DefaultErrorRoutine);
  w.ReportError(27110, "child");
  EXPECT_EQ(w.LastError, 27110);
  EXPECT_EQ(child.LastError, 0);
  EXPECT_EQ(logged.unit, 9);
  w.ReportError(8, "");
  EXPECT_EQ(child.PendingError, 8);
  EXPECT_EQ(w.PendingError, 0);
  EXPECT_EQ(w.PeekError(), 8);
  EXPECT_EQ(w.TakeError(), 8);

  TypeKeys(host, "{Esc}");
  w.Process();
  EXPECT_EQ(child.loops, 1);
  EXPECT_EQ(w.loops, 0);
  EXPECT_EQ(child.currentInLoop, &child);
  EXPECT_EQ(w.LatestCommand(), cmdQuit);
  EXPECT_EQ(child.LastCommand, cmdQuit);
  w.SetLastCommand(12);
  EXPECT_EQ(child.LastCommand, 12);
  // The window that was current before Process is current again.
  EXPECT_EQ(CurrentWindow, nullptr);
  child.SetCurrent();
  child.Erase();
  w.ActiveChild = nullptr;
  child.Done();
}

TEST_F(CommandWindowTest, MouseHitAreasOfAFramedWindow) {
  // Interior (10,5)-(30,10), frame (9,4)-(31,11).
  struct Case {
    int x, y;
    std::uint8_t area;
  };
  const Case cases[] = {
      {9, 4, 0},  {9, 11, 1}, {31, 4, 2},  {31, 11, 3}, {15, 4, 4},  {15, 11, 5}, {9, 7, 6},
      {31, 7, 7}, {10, 5, 8}, {30, 10, 8}, {8, 7, 10},  {32, 7, 10}, {15, 3, 10}, {15, 12, 10},
  };
  for (const Case& c : cases) {
    w.MouseHit(c.x, c.y);
    EXPECT_EQ(w.MouseArea, c.area) << c.x << "," << c.y;
    EXPECT_EQ(w.HotSpotKind, 0);
    EXPECT_EQ(w.HotSpotValue, 0u);
  }
  // Area 9 needs a frame larger than the interior plus its border.
  w.Frame.SetRect(7, 2, 33, 13);
  w.SetCurrent();
  w.MouseHit(8, 3);
  EXPECT_EQ(w.MouseArea, 9);
  CurrentWindow = nullptr;
}

TEST_F(CommandWindowTest, MouseHitOnAnUnframedWindowNeverGivesNine) {
  DemoWindow u;
  ASSERT_TRUE(u.Init(10, 5, 30, 10, DefaultColors, 0, &dispatcher, 7));
  for (int y = 3; y <= 12; ++y)
    for (int x = 8; x <= 32; ++x) {
      u.MouseHit(x, y);
      const bool inside = x >= 10 && x <= 30 && y >= 5 && y <= 10;
      ASSERT_EQ(u.MouseArea, inside ? 8 : 10) << x << "," << y;
    }
  u.Done();
}

TEST_F(CommandWindowTest, MouseHitFindsHotSpotsAndScrollBarValues) {
  // A hot spot of kind 3 on the top side, and a vertical scroll bar on the
  // right side covered by a hot spot of kind 5.
  w.Frame.AddHotSpot(NewNode<HotSpot>(std::uint8_t{3}, 3, 1, std::int16_t{2}, std::int16_t{0}, fpTop));
  w.Frame.AddHotSpot(NewNode<HotSpot>(std::uint8_t{5}, 1, 8, std::int16_t{0}, std::int16_t{0}, fpRight));
  w.Frame.SetScrollBar(fpRight,
                       New<ScrollBar>(true, 31, 4, 11, 0, 60, ScrollBarChars{}, ColorPair{}, ColorPair{}, ColorPair{}));
  w.MouseHit(12, 4);
  EXPECT_EQ(w.MouseArea, 4);
  EXPECT_EQ(w.HotSpotKind, 3);
  EXPECT_EQ(w.HotSpotValue, 0u);
  // Track cells 5..10 stand for 0..60.
  w.MouseHit(31, 8);
  EXPECT_EQ(w.MouseArea, 7);
  EXPECT_EQ(w.HotSpotKind, 5);
  EXPECT_EQ(w.HotSpotValue, 36u);

  ClickColumn = 12;
  ClickRow = 4;
  std::uint8_t area = 0, kind = 0;
  w.MouseHitAtClick(area, kind);
  EXPECT_EQ(area, 4);
  EXPECT_EQ(kind, 3);
  ClickColumn = ClickRow = 0;
}

TEST_F(CommandWindowTest, PressesAreRecordedAndDragsElsewhereDetected) {
  struct Case {
    std::uint8_t area, kind, press;
  };
  const Case cases[] = {{3, 0, PressOutside}, {8, 0, 0}, {10, 0, PressOutside}, {4, 5, 5}, {8, 2, 2}};
  for (const Case& c : cases) {
    w.RecordPress(c.area, c.kind);
    EXPECT_EQ(w.PressKind, c.press) << int(c.area) << "," << int(c.kind);
  }

  bool tracking = true;
  w.RecordPress(8, 0);
  EXPECT_FALSE(w.IsDragElsewhere(tracking, cmdMouseClick, 4, 5));
  EXPECT_FALSE(tracking);

  dispatcher.Options |= kdTrackPress;
  EXPECT_TRUE(w.IsDragElsewhere(tracking, cmdMouseClick, 4, 5));
  EXPECT_TRUE(tracking);
  EXPECT_FALSE(w.IsDragElsewhere(tracking, cmdMouseClick, 8, 0));
  // A new press is recorded, never a drag.
  EXPECT_FALSE(w.IsDragElsewhere(tracking, cmdMousePress, 4, 5));
  EXPECT_EQ(w.PressKind, 5);
  EXPECT_FALSE(w.IsDragElsewhere(tracking, cmdMouseClick, 4, 5));
}

TEST_F(CommandWindowTest, ProcessWithAMouseReadingDispatcherShowsTheMouseAndNotesThePress) {
  dispatcher.Options |= kdMouse;
  w.Frame.AddHotSpot(NewNode<HotSpot>(std::uint8_t{6}, 1, 1, std::int16_t{0}, std::int16_t{0}, fpTopLeft));
  ClickColumn = 9;
  ClickRow = 4;
  MouseHide();
  TypeKeys(host, "{Esc}");
  w.Process();
  EXPECT_EQ(w.PressKind, 6);
  // The pointer was shown for the loop; MouseRestore only ever shows it
  // again, so it stays visible.
  EXPECT_TRUE(MouseVisible());
  ClickColumn = ClickRow = 0;
  w.Erase();
}

TEST_F(CommandWindowTest, SliderValueAtWalksToTheCell) {
  // No bar on the side, or not a side: the value comes back unchanged.
  EXPECT_EQ(w.SliderValueAt(fpRight, 6, 17, 1), 17);
  EXPECT_EQ(w.SliderValueAt(2, 6, 17, 1), 17);

  // Vertical bar, arrows on rows 4 and 14, track 5..13 (8 steps) for 0..80:
  // the slider stands at 5 + v * 8 div 80.
  w.Frame.SetScrollBar(fpRight,
                       New<ScrollBar>(true, 31, 4, 14, 0, 80, ScrollBarChars{}, ColorPair{}, ColorPair{}, ColorPair{}));
  struct Case {
    std::uint8_t pos;
    std::int32_t value, step, result;
  };
  const Case cases[] = {
      {9, 0, 1, 40},          // up from the bottom of the range to the first value on cell 9
      {9, 80, 1, 49},         // down from the top to the last value on cell 9
      {9, 0, 7, 42},          // in steps of 7: 35 is on cell 8, 42 on 9
      {9, 80, 7, 45},         // down in steps of 7: 52 on cell 10, 45 on 9
      {5, 40, 10, 0},         // the first track cell
      {13, 40, 10, 80},       // the last track cell
      {9, 40, 0, 40},         // a step below 1 counts as 1 and ends
      {9, INT32_MIN, 1, 40},  // from the ends of the value's range
      {9, INT32_MAX, 1, 49},
  };
  for (const Case& c : cases)
    EXPECT_EQ(w.SliderValueAt(fpRight, c.pos, c.value, c.step), c.result)
        << "pos " << int(c.pos) << " from " << c.value << " step " << c.step;
  EXPECT_EQ(w.Frame.PeekError(), 0);

  // Outside the track (the arrows or beyond): 18100 on the frame.
  EXPECT_EQ(w.SliderValueAt(fpRight, 4, 33, 1), 33);
  EXPECT_EQ(w.Frame.TakeError(), errLimits);
  EXPECT_EQ(w.SliderValueAt(fpRight, 20, 33, 1), 33);
  EXPECT_EQ(w.Frame.TakeError(), errLimits);

  // An empty range: the value as it is.
  w.Frame.SetBarRange(fpRight, 5, 5, false);
  EXPECT_EQ(w.SliderValueAt(fpRight, 9, 33, 1), 33);
}

// The walk as it reads: down by the step while the slider would stand past
// the cell, up while before it, one step back when that overshot; in 64
// bits, the value clamped to the range for the cell, the result to 32 bits.
std::int32_t WalkedSliderValue(const ScrollBar& bar, int pos, std::int64_t v, std::int64_t step) {
  if (step < 1) step = 1;
  auto cell = [&](std::int64_t x) {
    const std::int64_t c = x < bar.MinValue ? bar.MinValue : x > bar.MaxValue ? bar.MaxValue : x;
    return bar.SliderCell(static_cast<std::int32_t>(c));
  };
  while (cell(v) > pos) v -= step;
  while (cell(v) < pos) v += step;
  if (cell(v) > pos) v -= step;
  return static_cast<std::int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// The value is computed, not walked to, and is the walk's value: on random
// bars, ranges, cells, start values and steps, some ranges narrower than
// the track (cells no value stands on), and on a full 32-bit range with
// step 1, where the walk took seconds (the alarm guards against that).
TEST_F(CommandWindowTest, SliderValueAtGivesTheWalksValueWithoutWalking) {
  std::uint32_t seed = 12345;
  auto next = [&](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::int32_t>((seed >> 8) % n);
  };
  for (int round = 0; round < 4000; ++round) {
    const int first = 1 + next(5), last = first + 2 + next(20);
    const std::int32_t lo = next(101) - 50, hi = lo + 1 + next(round % 2 == 0 ? 6 : 300);
    ScrollBar* bar =
        New<ScrollBar>(true, 31, first, last, lo, hi, ScrollBarChars{}, ColorPair{}, ColorPair{}, ColorPair{});
    ASSERT_NE(bar, nullptr);
    w.Frame.SetScrollBar(fpRight, bar);
    const int pos = first + 1 + next(static_cast<std::uint32_t>(last - first - 1));
    const std::int32_t value = lo - 400 + next(static_cast<std::uint32_t>(hi - lo + 800));
    const std::int32_t step = next(40) - 2;
    ASSERT_EQ(w.SliderValueAt(fpRight, static_cast<std::uint8_t>(pos), value, step),
              WalkedSliderValue(*bar, pos, value, step))
        << "bar " << first << ".." << last << " range " << lo << ".." << hi << " pos " << pos << " from " << value
        << " step " << step;
  }
  w.Frame.SetScrollBar(fpRight, New<ScrollBar>(true, 31, 4, 21, INT32_MIN, INT32_MAX, ScrollBarChars{}, ColorPair{},
                                               ColorPair{}, ColorPair{}));
  alarm(5);
  const std::int32_t wide = w.SliderValueAt(fpRight, 5, INT32_MAX / 2, 1);
  const std::int32_t fromBottom = w.SliderValueAt(fpRight, 20, INT32_MIN, 3);
  alarm(0);
  // The last value of cell 5, the first of track 5..20, and the first value
  // of cell 20 that the steps of 3 from the bottom reach.
  EXPECT_EQ(wide, -1861152496);
  const ScrollBar& full = *w.Frame.BarOn(fpRight);
  EXPECT_EQ(full.SliderCell(wide), 5);
  EXPECT_EQ(full.SliderCell(wide + 1), 6);
  EXPECT_EQ(full.SliderCell(fromBottom), 20);
  EXPECT_EQ((static_cast<std::int64_t>(fromBottom) - INT32_MIN) % 3, 0);
  EXPECT_LT(full.SliderCell(fromBottom - 3), 20);
}
// What the screen was like each time the routine ran.
struct ScreenAtReport {
  bool onScreen;
  std::uint16_t stackFlags;
  std::vector<Cell> screen;
};
std::vector<ScreenAtReport> reportsSeen;
void ScreenRecordingRoutine(std::uint8_t, ErrorCode&, std::string_view) {
  reportsSeen.push_back({OnPhysicalScreen, TheWindowPile.StackFlags, Snapshot()});
}

// An error met while output goes to the off-screen copy (the move of a
// window under another one, whose new cover or interior memory fails) is
// shown once the windows are put back and the screen is written: the
// routine runs once, with the screen as the user sees it.
TEST_F(WindowTest, ErrorsOfAMoveUnderAnotherWindowAreShownOnTheScreen) {
  FillPattern();
  for (unsigned n = 1;; ++n) {
    SCOPED_TRACE(n);
    DemoWindow a, b;
    ASSERT_TRUE(a.Init(5, 3, 30, 10, DefaultColors, OptFramed | OptKeepContents | OptCoverOnDraw, nullptr, 7));
    ASSERT_TRUE(b.Init(20, 6, 45, 14, DefaultColors, OptFramed | OptKeepContents, nullptr, 7));
    a.SetErrorRoutine(ScreenRecordingRoutine);
    a.Draw();
    b.Draw();
    const auto before = Snapshot();
    reportsSeen.clear();
    alloc_control::FailAfter(n);
    a.MoveBy(1, 1);
    const bool failed = alloc_control::Requests() >= n;
    alloc_control::Reset();
    if (failed) {
      EXPECT_EQ(a.TakeWindowError(), errNoMemory);
      ASSERT_EQ(reportsSeen.size(), 1u);
      EXPECT_TRUE(reportsSeen[0].onScreen);
      EXPECT_EQ(reportsSeen[0].stackFlags, sfTestOverlap) << "the windows are put back";
      EXPECT_EQ(DiffCells(before, reportsSeen[0].screen), "");
      EXPECT_EQ(a.PendingError, errNoMemory) << "class 0 stays pending";
    } else {
      EXPECT_EQ(a.X1, 6);
      EXPECT_TRUE(reportsSeen.empty());
    }
    b.Erase();
    a.Erase();
    a.Done();
    b.Done();
    ResetWindowSystemForTests();
    if (!failed) break;
  }
}

}  // namespace
