#include "windows/StackedWindow.hpp"

#include "screen/Console.hpp"
#include "screen/Cursor.hpp"
#include "screen/Mouse.hpp"
#include "tests/support/windows/WindowTestFixture.hpp"
#include "windows/WindowErrors.hpp"

namespace {
using DrawTest = WindowTest;

constexpr WindowOptions SystemOptions = 0x0000050F;
constexpr const char* SystemHeader = " Extended (long) file description ";

// A window that counts its DrawContents and Deactivate calls and its hooks.
class CountingWindow : public StackedWindow {
 public:
  void DrawContents() noexcept override {
    ++contentsDrawn;
    StackedWindow::DrawContents();
  }
  void Deactivate() noexcept override { ++deactivated; }
  int contentsDrawn = 0;
  int deactivated = 0;
};

int shows = 0, hides = 0, numbered = 0;
TextWindow* lastHooked = nullptr;
void CountShow(TextWindow& w) noexcept {
  ++shows;
  lastHooked = &w;
}
void CountHide(TextWindow& w) noexcept {
  ++hides;
  lastHooked = &w;
}
void CountNumber(TextWindow& w) noexcept {
  ++numbered;
  lastHooked = &w;
}

// The screen services' state that drawing must give back.
struct ScreenState {
  OutputWindowRect output;
  std::uint8_t attr;
  CursorState cursor;
};
ScreenState ReadState() { return ScreenState{OutputWindow, CurrentTextAttr, GetCursorState()}; }
void ExpectSameState(const ScreenState& a, const ScreenState& b) {
  EXPECT_EQ((std::vector<int>{a.output.X1, a.output.Y1, a.output.X2, a.output.Y2}),
            (std::vector<int>{b.output.X1, b.output.Y1, b.output.X2, b.output.Y2}));
  EXPECT_EQ(a.attr, b.attr);
  EXPECT_EQ(a.cursor.Pos, b.cursor.Pos);
  EXPECT_EQ(a.cursor.Shape, b.cursor.Shape);
}

TEST_F(DrawTest, SystemWindowIsDrawnAndErasedLeavingTheScreenAsItWas) {
  FillPattern();
  SetOutputWindow(3, 2, 60, 20);
  CurrentTextAttr = 0x4E;
  CursorTo(7, 5);
  SetCursorKind(1);
  const auto before = Snapshot();
  const ScreenState state = ReadState();

  StackedWindow w;
  ASSERT_TRUE(w.Init(2, 9, 79, 23, DefaultColors, SystemOptions));
  w.Frame.PutHeader(SystemHeader, hkTopCenter);
  w.Draw();
  ASSERT_TRUE(w.IsDrawn());
  EXPECT_EQ(CurrentWindow, &w);
  EXPECT_EQ(w.Number, 1);

  // Only rows 8 to 24 changed: the border, the header and the cleared
  // interior.
  const auto drawn = Snapshot();
  std::vector<int> rows;
  for (int r = 8; r <= 24; ++r) rows.push_back(r);
  EXPECT_EQ(DiffRows(before, drawn), rows);
  // The rows as on the golden screen 2 (the memo's window, empty), every
  // cell, and the cursor at the interior's top left.
  EXPECT_EQ(PictureDifferences(PictureRows(GoldenFile("screen2"), 8, 24), PictureRows(ScreenNow(), 8, 24)), "")
      << GoldenScreen();
  // The window's screen context is in force.
  EXPECT_EQ((std::vector<int>{OutputWindow.X1, OutputWindow.Y1, OutputWindow.X2, OutputWindow.Y2}),
            (std::vector<int>{2, 9, 79, 23}));
  EXPECT_EQ(CellAttr(CurrentTextAttr), 0x1B);
  EXPECT_EQ(CursorColumn(), 2);
  EXPECT_EQ(CursorRow(), 9);
  EXPECT_EQ(CursorShape(), ShapeOfKind(0));

  w.Erase();
  EXPECT_FALSE(w.IsDrawn());
  EXPECT_EQ(CurrentWindow, nullptr);
  EXPECT_EQ(w.Number, 0);
  EXPECT_EQ(TheWindowPile.Count, 0);
  EXPECT_EQ(DiffCells(before, Snapshot()), "");
  ExpectSameState(ReadState(), state);
  w.Done();
}

TEST_F(DrawTest, MonochromeDisplayUsesTheMonoMembers) {
  UseColorAttrs = false;
  StackedWindow w;
  ASSERT_TRUE(w.Init(2, 9, 79, 23, DefaultColors, SystemOptions));
  w.Frame.PutHeader(SystemHeader, hkTopCenter);
  w.Draw();
  EXPECT_EQ(AttrAt(1, 8), 0x07);
  EXPECT_EQ(AttrAt(24, 8), 0x70);
  EXPECT_EQ(AttrAt(2, 9), 0x07);
  w.Erase();
  w.Done();
  UseColorAttrs = true;
}

TEST_F(DrawTest, WindowNumbersAreTheLowestFree) {
  StackedWindow a, b, c;
  ASSERT_TRUE(a.Init(5, 5, 15, 10, DefaultColors, OptFramed));
  ASSERT_TRUE(b.Init(20, 5, 30, 10, DefaultColors, OptFramed));
  ASSERT_TRUE(c.Init(40, 5, 50, 10, DefaultColors, OptFramed));
  a.NumberHook = CountNumber;
  numbered = 0;
  a.Draw();
  b.Draw();
  EXPECT_EQ(a.Number, 1);
  EXPECT_EQ(b.Number, 2);
  EXPECT_EQ(numbered, 1);
  EXPECT_EQ(lastHooked, &a);
  EXPECT_EQ(TheWindowPile.Count, 2);
  EXPECT_EQ(TheWindowPile.TopWindow(), &b);
  b.Erase();
  EXPECT_EQ(b.Number, 0);
  c.Draw();
  EXPECT_EQ(c.Number, 2);
  c.Erase();
  a.Erase();
  EXPECT_EQ(TheWindowPile.Count, 0);
  a.Done();
  b.Done();
  c.Done();
}

TEST_F(DrawTest, LowestFreeNumberSkipsTakenNumbersAndGivesZeroWhenFull) {
  StackedWindow w[3];
  for (auto& x : w) ASSERT_TRUE(x.Init(5, 5, 15, 10, DefaultColors, 0));
  EXPECT_EQ(TheWindowPile.LowestFreeNumber(), 1);
  w[0].Number = 1;
  w[1].Number = 3;
  TheWindowPile.Push(&w[0]);
  TheWindowPile.Push(&w[1]);
  EXPECT_EQ(TheWindowPile.LowestFreeNumber(), 2);
  w[2].Number = 2;
  TheWindowPile.Push(&w[2]);
  EXPECT_EQ(TheWindowPile.LowestFreeNumber(), 4);
  TheWindowPile.Done();

  // 2047 windows on the pile hold every number.
  std::vector<StackedWindow> many(2047);
  for (int i = 0; i < 2047; ++i) {
    many[i].Number = static_cast<std::uint16_t>(i + 1);
    TheWindowPile.Push(&many[i]);
  }
  EXPECT_EQ(TheWindowPile.LowestFreeNumber(), 0);
  many[1000].Number = 0;
  EXPECT_EQ(TheWindowPile.LowestFreeNumber(), 1001);
  TheWindowPile.Done();
  for (auto& x : w) x.Done();
}

TEST_F(DrawTest, DrawAndEraseRefuseWindowsThatAreNotCurrentOrNotDrawn) {
  CountingWindow a;
  StackedWindow b;
  ASSERT_TRUE(a.Init(5, 5, 15, 10, DefaultColors, OptFramed));
  ASSERT_TRUE(b.Init(20, 5, 30, 10, DefaultColors, OptFramed));
  a.Erase();
  EXPECT_EQ(a.TakeWindowError(), errNotDrawn);

  a.Draw();
  EXPECT_EQ(a.contentsDrawn, 1);
  a.Draw();  // drawn and current: only the interior is repainted
  EXPECT_EQ(a.contentsDrawn, 2);
  EXPECT_EQ(TheWindowPile.Count, 1);

  b.Draw();
  const auto screen = Snapshot();
  a.Draw();
  EXPECT_EQ(a.TakeWindowError(), errNotCurrent);
  a.Erase();
  EXPECT_EQ(a.TakeWindowError(), errNotCurrent);
  EXPECT_EQ(a.contentsDrawn, 2);
  EXPECT_EQ(DiffCells(screen, Snapshot()), "");
  EXPECT_EQ(CurrentWindow, &b);
  EXPECT_EQ(TheWindowPile.Count, 2);
  b.Erase();
  a.Erase();
  a.Done();
  b.Done();
}

TEST_F(DrawTest, KeptContentsComeBackAndClearOnDrawOnlyFillsTheFirstTime) {
  FillPattern();
  const auto before = Snapshot();
  StackedWindow w;
  ASSERT_TRUE(w.Init(10, 5, 20, 8, DefaultColors, OptFramed | OptKeepContents | OptClearOnDraw));
  w.SetFillChar('.');
  w.Draw();
  EXPECT_EQ(RowText(5, 10, 20), std::string(11, '.'));
  EXPECT_FALSE(w.ContentsBuffer.IsValid());
  WriteAt("kept", 6, 12, 0x4F);
  w.Erase();
  EXPECT_TRUE(w.ContentsBuffer.IsValid());
  EXPECT_EQ(DiffCells(before, Snapshot()), "");
  w.Draw();
  EXPECT_EQ(RowText(6, 10, 20), "..kept.....");
  EXPECT_EQ(AttrAt(12, 6), 0x4F);
  w.Erase();
  w.Done();
}

TEST_F(DrawTest, WithoutClearOnDrawTheInteriorShowsWhatWasThere) {
  FillPattern();
  const auto before = Snapshot();
  StackedWindow w;
  ASSERT_TRUE(w.Init(10, 5, 20, 8, DefaultColors, OptFramed));
  w.Draw();
  for (int col = 10; col <= 20; ++col) EXPECT_EQ(*CellAt(col, 6), before[5 * 80 + col - 1]);
  w.Erase();
  w.Done();
}

TEST_F(DrawTest, AltFrameShowsWhileAnotherWindowIsCurrent) {
  StackedWindow a, b;
  ASSERT_TRUE(a.Init(5, 5, 25, 10, DefaultColors, OptFramed | OptAltFrame | OptKeepContents));
  ASSERT_TRUE(b.Init(40, 5, 60, 10, DefaultColors, OptFramed));
  a.AltFrame.SetFrameColor(0x4E, 0x70);
  a.Draw();
  a.SetCursorXY(4, 3);
  EXPECT_EQ(AttrAt(4, 4), 0x1B);

  b.Draw();
  EXPECT_EQ(CurrentWindow, &b);
  EXPECT_EQ(b.PreviousCurrent, &a);
  EXPECT_EQ(AttrAt(4, 4), 0x4E);  // a shows its alternate frame
  EXPECT_EQ(a.CurrentFrame(), &a.AltFrame);
  EXPECT_EQ(a.CursorX, 8);
  EXPECT_EQ(a.CursorY, 7);

  b.Erase();
  EXPECT_EQ(CurrentWindow, &a);
  EXPECT_EQ(AttrAt(4, 4), 0x1B);  // and its own frame again
  EXPECT_EQ(CursorColumn(), 8);
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ((std::vector<int>{OutputWindow.X1, OutputWindow.Y1, OutputWindow.X2, OutputWindow.Y2}),
            (std::vector<int>{5, 5, 25, 10}));
  a.Erase();
  a.Done();
  b.Done();
}

TEST_F(DrawTest, AnotherWindowDrawnOverAKeptOneSavesItsInteriorAndDeactivatesIt) {
  CountingWindow a;
  StackedWindow b;
  ASSERT_TRUE(a.Init(5, 5, 25, 10, DefaultColors, OptFramed | OptKeepContents));
  ASSERT_TRUE(b.Init(10, 7, 30, 12, DefaultColors, OptFramed | OptClearOnDraw));
  a.Draw();
  WriteAt("under", 8, 12, 0x1B);
  b.Draw();
  EXPECT_EQ(a.deactivated, 1);
  EXPECT_TRUE(a.ContentsBuffer.IsValid());
  EXPECT_NE(RowText(8, 12, 16), "under");  // covered by b
  b.Erase();
  EXPECT_EQ(RowText(8, 12, 16), "under");
  a.Erase();
  a.Done();
  b.Done();
}

TEST_F(DrawTest, CoverMemoryTakenAtDrawAndGivenBackAtErase) {
  FillPattern();
  const auto before = Snapshot();
  const long baseline = alloc_control::Outstanding();
  StackedWindow w;
  ASSERT_TRUE(w.Init(10, 5, 20, 8, DefaultColors, OptFramed | OptCoverOnDraw));
  EXPECT_FALSE(w.CoverBuffer.HasMemory());
  w.Draw();
  EXPECT_TRUE(w.CoverBuffer.HasMemory());
  w.Erase();
  EXPECT_FALSE(w.CoverBuffer.HasMemory());
  EXPECT_EQ(DiffCells(before, Snapshot()), "");
  TheWindowPile.Done();  // the pile's slots
  EXPECT_EQ(alloc_control::Outstanding(), baseline);
  w.Done();
}

TEST_F(DrawTest, CoverMemoryFailureLeavesTheWindowCurrentButNotDrawn) {
  FillPattern();
  SetOutputWindow(3, 3, 50, 20);
  CursorTo(4, 4);
  const auto before = Snapshot();
  const ScreenState state = ReadState();
  StackedWindow w;
  ASSERT_TRUE(w.Init(10, 5, 20, 8, DefaultColors, OptFramed | OptCoverOnDraw | OptClearOnDraw));
  TheWindowPile.Resize(8);  // so that the only allocation at Draw is the cover's
  alloc_control::FailAfter(1);
  w.Draw();
  alloc_control::Reset();
  EXPECT_FALSE(w.IsDrawn());
  EXPECT_EQ(CurrentWindow, &w);
  EXPECT_EQ(w.Frame.PeekError(), errNoMemory);
  EXPECT_EQ(w.PeekWindowError(), errNoMemory);
  EXPECT_EQ(DiffCells(before, Snapshot()), "");
  // Erase refuses; destroying it gives the screen context back and leaves
  // no pointer to it behind.
  w.Erase();
  EXPECT_EQ(w.LastError, errNotDrawn);
  w.Done();
  EXPECT_EQ(CurrentWindow, nullptr);
  EXPECT_EQ(TheWindowPile.Count, 0);
  ExpectSameState(ReadState(), state);
}

// A draw whose cover memory failed leaves the window current but off the
// pile and without a number; drawn again, it is pushed once with the lowest
// free number, and once erased it stays erased, even when a rearrangement
// later puts back the windows above another one.
TEST_F(DrawTest, DrawAgainAfterTheCoverMemoryFailedPushesTheWindowOnce) {
  for (const bool laterWindow : {false, true}) {
    SCOPED_TRACE(laterWindow ? "a window drawn after it" : "alone");
    ResetWindowSystemForTests();
    FillPattern();
    const auto before = Snapshot();
    StackedWindow a, b, c;
    ASSERT_TRUE(a.Init(5, 5, 25, 12, DefaultColors, OptFramed | OptKeepContents));
    ASSERT_TRUE(b.Init(10, 7, 30, 14, DefaultColors, OptFramed | OptKeepContents | OptCoverOnDraw));
    ASSERT_TRUE(c.Init(15, 9, 40, 16, DefaultColors, OptFramed | OptKeepContents));
    a.Draw();
    TheWindowPile.Resize(8);  // so that the only allocation at Draw is the cover's
    alloc_control::FailAfter(1);
    b.Draw();
    alloc_control::Reset();
    EXPECT_FALSE(b.IsDrawn());
    EXPECT_EQ(CurrentWindow, &b);
    EXPECT_EQ(TheWindowPile.Count, 1);
    EXPECT_EQ(b.Number, 0);

    b.ClearErrors();
    b.Draw();
    ASSERT_TRUE(b.IsDrawn());
    EXPECT_EQ(TheWindowPile.Count, 2);
    EXPECT_EQ(b.Number, 2);
    b.Erase();
    EXPECT_EQ(TheWindowPile.Count, 1);
    if (laterWindow) {
      c.Draw();
      a.Clear();  // a lies under c: the rearrangement takes c off and puts it back
      EXPECT_EQ(a.TakeWindowError(), 0);
      EXPECT_FALSE(b.IsDrawn());
      EXPECT_EQ(TheWindowPile.Count, 2);
      c.Erase();
    }
    a.Erase();
    EXPECT_EQ(TheWindowPile.Count, 0);
    EXPECT_EQ(CurrentWindow, nullptr);
    if (!laterWindow) {
      EXPECT_EQ(DiffCells(before, Snapshot()), "");
    }
    c.Done();
    b.Done();
    a.Done();
  }
}

// Headers that reach past the frame rectangle (a fixed one running to the
// screen's edge, an edge line outside the frame) are put back with the
// window: its cover is the frame united with its headers, also after a move
// and a resize, whether the cover is kept or taken at each draw.
TEST_F(DrawTest, HeadersPastTheFrameArePutBackWithTheWindow) {
  for (const WindowOptions options : {OptFramed | OptResizable, OptFramed | OptResizable | OptCoverOnDraw}) {
    SCOPED_TRACE(options);
    FillPattern();
    const auto before = Snapshot();
    StackedWindow w;
    ASSERT_TRUE(w.Init(10, 5, 20, 8, DefaultColors, options));
    w.Frame.PutHeader("a header longer than the frame", hkFixed);
    w.Frame.PutHeader("right", hkBottomRight);
    FrameHeader* line = NewNode<FrameHeader>("<:>", std::uint8_t{0x4E}, std::uint8_t{0x70}, std::int16_t{-2},
                                             std::int16_t{0}, hkEdgeLine, fpLeft);
    ASSERT_NE(line, nullptr);
    w.AltFrame.Headers.Append(line);  // on the frame shown while covered
    w.Draw();
    EXPECT_EQ(CharAt(38, 4), unsigned('e')) << "the fixed header's last letter";
    w.Erase();
    EXPECT_EQ(DiffCells(before, Snapshot()), "");
    w.Draw();
    w.MoveBy(40, 10);
    EXPECT_EQ(w.TakeWindowError(), 0);
    w.GrowBy(3, 2);
    EXPECT_EQ(w.TakeWindowError(), 0);
    EXPECT_EQ(RowText(14, 49, 51), "a h");
    w.Erase();
    EXPECT_EQ(DiffCells(before, Snapshot()), "") << "the header reached the screen's edge";
    w.Done();
  }
}

// A window left current but not drawn, then a window drawn over it, then
// the first one drawn again on top: erasing both gives back the screen
// state from before, and neither comes back as the current window.
TEST_F(DrawTest, AWindowDrawnAfterItsCoverFailedIsCutOutOfTheChainFirst) {
  FillPattern();
  CursorTo(4, 24);
  const auto before = Snapshot();
  const ScreenState state = ReadState();
  StackedWindow a, b;
  ASSERT_TRUE(a.Init(10, 5, 50, 12, DefaultColors, OptFramed | OptKeepContents | OptCoverOnDraw));
  ASSERT_TRUE(b.Init(20, 8, 60, 20, DefaultColors, OptFramed | OptKeepContents));
  TheWindowPile.Resize(8);
  alloc_control::FailAfter(1);
  a.Draw();
  alloc_control::Reset();
  ASSERT_FALSE(a.IsDrawn());
  b.Draw();
  EXPECT_EQ(b.PreviousCurrent, &a);
  a.ClearErrors();
  a.Draw();
  ASSERT_TRUE(a.IsDrawn());
  EXPECT_EQ(a.PreviousCurrent, &b);
  EXPECT_EQ(b.PreviousCurrent, nullptr);
  a.Erase();
  EXPECT_EQ(CurrentWindow, &b);
  b.Erase();
  EXPECT_EQ(CurrentWindow, nullptr);
  EXPECT_EQ(DiffCells(before, Snapshot()), "");
  ExpectSameState(ReadState(), state);
  a.Done();
  b.Done();
}

TEST_F(DrawTest, NoCoverSaveLeavesTheWindowOnTheScreen) {
  StackedWindow w;
  ASSERT_TRUE(w.Init(10, 5, 20, 8, DefaultColors, OptFramed | OptNoCoverSave | OptClearOnDraw));
  w.SetFillChar('#');
  w.Draw();
  w.Erase();
  EXPECT_EQ(RowText(5, 10, 20), std::string(11, '#'));
  EXPECT_EQ(CharAt(9, 4), 0xD5);
  w.Done();
}

TEST_F(DrawTest, HooksAreCalledOnTheWayInAndOut) {
  StackedWindow w;
  ASSERT_TRUE(w.Init(10, 5, 20, 8, DefaultColors, OptFramed));
  w.ShowHook = CountShow;
  w.HideHook = CountHide;
  shows = hides = 0;
  w.Draw();
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(hides, 0);
  EXPECT_EQ(lastHooked, &w);
  w.Draw();
  EXPECT_EQ(shows, 1);
  w.Erase();
  EXPECT_EQ(hides, 1);

  // Off the physical screen the hooks stay silent.
  OnPhysicalScreen = false;
  w.Draw();
  w.Erase();
  OnPhysicalScreen = true;
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(hides, 1);
  w.Done();
}

TEST_F(DrawTest, MouseIsConfinedWhileCurrentAndGivenBack) {
  MousePresent = true;
  SetMouseWindow(3, 3, 70, 20);
  MouseShow();
  StackedWindow inFrame, onScreen;
  ASSERT_TRUE(inFrame.Init(10, 5, 20, 8, DefaultColors, OptFramed | OptMouseInFrame));
  ASSERT_TRUE(onScreen.Init(30, 5, 40, 8, DefaultColors, OptFramed | OptMouseOnScreen));
  EXPECT_EQ(inFrame.MouseShown, 1);

  inFrame.Draw();
  MouseRect m = GetMouseWindow();
  EXPECT_EQ((std::vector<int>{m.X1, m.Y1, m.X2, m.Y2}), (std::vector<int>{9, 4, 21, 9}));
  EXPECT_TRUE(MouseVisible());
  MouseMoveTo(5, 3);
  MouseHide();

  onScreen.Draw();
  m = GetMouseWindow();
  EXPECT_EQ((std::vector<int>{m.X1, m.Y1, m.X2, m.Y2}), (std::vector<int>{1, 1, 80, 25}));
  EXPECT_EQ(inFrame.MouseX, 5);
  EXPECT_EQ(inFrame.MouseY, 3);
  EXPECT_EQ(inFrame.MouseShown, 0);

  onScreen.Erase();
  m = GetMouseWindow();
  EXPECT_EQ((std::vector<int>{m.X1, m.Y1, m.X2, m.Y2}), (std::vector<int>{9, 4, 21, 9}));
  int col, row, buttons;
  MouseWhere(col, row, buttons);
  EXPECT_EQ(col, 5);
  EXPECT_EQ(row, 3);
  EXPECT_FALSE(MouseVisible());

  inFrame.Erase();
  m = GetMouseWindow();
  EXPECT_EQ((std::vector<int>{m.X1, m.Y1, m.X2, m.Y2}), (std::vector<int>{3, 3, 70, 20}));
  EXPECT_TRUE(MouseVisible());
  inFrame.Done();
  onScreen.Done();
}

TEST_F(DrawTest, DestroyingADrawnWindowErasesIt) {
  FillPattern();
  const auto before = Snapshot();
  auto* w = New<StackedWindow>(10, 5, 20, 8, DefaultColors, OptFramed | OptClearOnDraw);
  ASSERT_NE(w, nullptr);
  w->Draw();
  w->Done(true);
  EXPECT_EQ(CurrentWindow, nullptr);
  EXPECT_EQ(TheWindowPile.Count, 0);
  EXPECT_EQ(DiffCells(before, Snapshot()), "");
}

TEST_F(DrawTest, DestroyingACoveredWindowLeavesNoPointerToIt) {
  FillPattern();
  const ScreenState state = ReadState();
  auto* a = New<StackedWindow>(5, 5, 25, 10, DefaultColors, OptFramed);
  auto* b = New<StackedWindow>(10, 7, 30, 12, DefaultColors, OptFramed);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  a->Draw();
  b->Draw();
  a->Done(true);
  EXPECT_EQ(TheWindowPile.Count, 1);
  EXPECT_EQ(TheWindowPile.TopWindow(), b);
  EXPECT_EQ(b->PreviousCurrent, nullptr);
  // Erasing the remaining window gives back the state from before the
  // first one.
  b->Erase();
  EXPECT_EQ(CurrentWindow, nullptr);
  ExpectSameState(ReadState(), state);
  b->Done(true);
}

TEST_F(DrawTest, ErasingAWindowNotOnTopKeepsThePileAndCutsTheChain) {
  StackedWindow a, b, c;
  ASSERT_TRUE(a.Init(5, 5, 15, 8, DefaultColors, OptFramed));
  ASSERT_TRUE(b.Init(20, 5, 30, 8, DefaultColors, OptFramed));
  ASSERT_TRUE(c.Init(40, 5, 50, 8, DefaultColors, OptFramed));
  a.Draw();
  b.Draw();
  c.Draw();
  EXPECT_EQ(c.PreviousCurrent, &b);
  // EraseCore of a window that is not current (the step a rearrangement
  // uses) takes it out of the chain of previous windows.
  b.EraseCore();
  EXPECT_FALSE(b.IsDrawn());
  EXPECT_EQ(c.PreviousCurrent, &a);
  c.Erase();
  EXPECT_EQ(CurrentWindow, &a);
  EXPECT_EQ(TheWindowPile.Count, 2);  // b stays in its slot below the top
  TheWindowPile.Remove(&b);
  a.Erase();
  a.Done();
  b.Done();
  c.Done();
}

TEST_F(DrawTest, PushFailureDrawsTheWindowOffThePile) {
  StackedWindow w;
  ASSERT_TRUE(w.Init(10, 5, 20, 8, DefaultColors, OptFramed));
  alloc_control::FailAfter(1);  // the pile's first slots
  w.Draw();
  alloc_control::Reset();
  EXPECT_TRUE(w.IsDrawn());
  EXPECT_EQ(TheWindowPile.Count, 0);
  EXPECT_EQ(TheWindowPile.GetError(), errNoMemory);
  w.Erase();
  EXPECT_FALSE(w.IsDrawn());
  w.Done();
}
}  // namespace

namespace {
TEST_F(DrawTest, OperationsOnACoveredWindowAreRefusedWithoutTouchingTheScreen) {
  // Writing to a window under another needs the rearrangement of the stack;
  // until then such operations report 18104 and change nothing.
  StackedWindow a, b;
  ASSERT_TRUE(a.Init(5, 5, 25, 10, DefaultColors, OptFramed | OptKeepContents));
  ASSERT_TRUE(b.Init(10, 7, 30, 12, DefaultColors, OptFramed));
  a.Draw();
  b.Draw();
  const auto screen = Snapshot();
  a.Clear();
  EXPECT_EQ(a.TakeWindowError(), errNotCurrent);
  a.ShiftRows(1);
  EXPECT_EQ(a.TakeWindowError(), errNotCurrent);
  a.MoveBy(1, 0);
  EXPECT_EQ(a.TakeWindowError(), errNotCurrent);
  EXPECT_EQ(a.X1, 5);
  a.Select();
  EXPECT_EQ(a.TakeWindowError(), errNotCurrent);
  EXPECT_EQ(DiffCells(screen, Snapshot()), "");
  EXPECT_EQ(CurrentWindow, &b);

  // The plain text-window form of SetRect tells a move of a drawn window
  // that is not current apart.
  a.TextWindow::SetRect(6, 5, 26, 10);
  EXPECT_EQ(a.TakeWindowError(), errMoveNotCurrent);
  b.Erase();
  a.Erase();
  a.Done();
  b.Done();
}

TEST_F(DrawTest, ErasingAParentErasesItsDrawnChildrenFirst) {
  FillPattern();
  const auto before = Snapshot();
  StackedWindow parent, child;
  ASSERT_TRUE(parent.Init(5, 5, 40, 15, DefaultColors, OptFramed | OptClearOnDraw));
  ASSERT_TRUE(child.Init(10, 8, 20, 10, DefaultColors, OptFramed | OptClearOnDraw));
  parent.Children = New<ObjectList>();
  ASSERT_NE(parent.Children, nullptr);
  parent.Children->Append(NewNode<ChildLink>(&child));
  parent.WinOptions |= StateHasChildren;
  child.Parent = &parent;
  child.WinOptions |= StateIsChild;
  child.SetFillChar('c');

  // Drawing the parent draws the child with it (DrawContents).
  parent.Draw();
  EXPECT_TRUE(child.IsDrawn());
  EXPECT_EQ(CharAt(10, 8), 'c');
  EXPECT_EQ(CurrentWindow, &parent);
  EXPECT_TRUE(child.IsInFront());  // its parent is in front

  parent.Erase();
  EXPECT_FALSE(child.IsDrawn());
  EXPECT_FALSE(parent.IsDrawn());
  EXPECT_EQ(CurrentWindow, nullptr);
  EXPECT_EQ(DiffCells(before, Snapshot()), "");

  // Destroying the parent releases the child from it.
  parent.Done();
  EXPECT_EQ(child.Parent, nullptr);
  EXPECT_FALSE(child.HasOption(StateIsChild));
  child.Done();
}
}  // namespace
