// Tests of the stack rearrangement: writing to covered windows, Select by
// its three paths, the cursor hand-over, the single write to the screen,
// refusals, nesting, and the failing allocator; and the move of the front
// window, which also goes through an off-screen copy of the screen.
//
// The windows of the fixture, interiors (frames one cell outside):
//   A (5,3)-(30,10)    B (20,6)-(45,14)    C (40,12)-(70,20)    D (60,2)-(75,6)
// A and B overlap, B and C overlap, A and C do not; D overlaps none.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screen/Attributes.hpp"
#include "screen/Cells.hpp"
#include "screen/Console.hpp"
#include "screen/Cursor.hpp"
#include "screen/Screen.hpp"
#include "tests/support/windows/PaintedTestWindow.hpp"
#include "tests/support/windows/WindowTestFixture.hpp"
#include "windows/ScreenBuffer.hpp"
#include "windows/StackedWindow.hpp"
#include "windows/WindowErrors.hpp"
#include "windows/WindowPile.hpp"

namespace {

using painted_test::Kept;
using painted_test::Owned;
using painted_test::Painted;
using painted_test::PaintedWindow;
using painted_test::Place;

constexpr Place PA{5, 3, 30, 10, 'a', 0x1E};
constexpr Place PB{20, 6, 45, 14, 'b', 0x2F};
constexpr Place PC{40, 12, 70, 20, 'c', 0x4A};
constexpr Place PD{60, 2, 75, 6, 'd', 0x5B};

class StackTest : public PatternedWindowTest {
 protected:
  void TearDown() override {
    // Erase whatever is left from the top down, then destroy.
    while (StackedWindow* top = TheWindowPile.TopWindow()) {
      if (!top->IsInFront()) break;
      top->Erase();
    }
    windows.clear();
    PatternedWindowTest::TearDown();
  }
  PaintedWindow& Make(const Place& p, WindowOptions options = Painted) {
    windows.push_back(Owned());
    PaintedWindow& w = *windows.back();
    EXPECT_TRUE(w.Init(p, options));
    return w;
  }
  // Draws the windows in the given order and returns the screen, then
  // erases and destroys them: the picture a stack in this order shows.
  std::vector<Cell> PictureOf(const std::vector<std::pair<Place, WindowOptions>>& order) {
    std::vector<std::unique_ptr<PaintedWindow>> fresh;
    for (const auto& [p, o] : order) {
      fresh.push_back(Owned());
      EXPECT_TRUE(fresh.back()->Init(p, o));
      fresh.back()->Draw();
    }
    std::vector<Cell> picture = Snapshot();
    for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) (*it)->Erase();
    EXPECT_EQ(DiffCells(original, Snapshot()), "");
    return picture;
  }
  static std::vector<StackedWindow*> Pile() {
    std::vector<StackedWindow*> v;
    for (std::uint16_t i = 1; i <= TheWindowPile.Count; ++i) v.push_back(TheWindowPile.WindowAt(i));
    return v;
  }
  // Erases the whole pile from the top down and checks that the screen and
  // the cursor are as before the first window was drawn.
  void EraseAllAndExpectOriginal() {
    while (StackedWindow* top = TheWindowPile.TopWindow()) {
      ASSERT_TRUE(top->IsInFront());
      const std::uint16_t count = TheWindowPile.Count;
      top->Erase();
      ASSERT_LT(TheWindowPile.Count, count) << "an erase left its window on the pile";
    }
    EXPECT_EQ(CurrentWindow, nullptr);
    EXPECT_EQ(DiffCells(original, Snapshot()), "");
    EXPECT_EQ(GetCursorState().Pos, originalCursor.Pos);
    EXPECT_EQ(GetCursorState().Shape, originalCursor.Shape);
  }
  static void ExpectIdle() {
    EXPECT_EQ(TheWindowPile.StackFlags, sfTestOverlap);
    EXPECT_EQ(TheWindowPile.RestackCount, 0);
    EXPECT_TRUE(OnPhysicalScreen);
    EXPECT_EQ(WriteTarget(), ScreenCells());
    EXPECT_FALSE(TheWindowPile.Buffer.IsAllocated()) << "the buffer holds memory only while rearranging";
  }

  std::vector<std::unique_ptr<PaintedWindow>> windows;
};

// ---- Writing to a covered window ----

TEST_F(StackTest, ClearOfACoveredWindowKeepsTheWindowsAboveCellForCell) {
  PaintedWindow& a = Make(PA, Kept);
  PaintedWindow& b = Make(PB);
  PaintedWindow& c = Make(PC);
  a.Draw();
  b.Draw();
  c.Draw();
  const auto before = Snapshot();
  const unsigned puts = ScreenBuffer::PutToScreenCount();

  a.SetFillChar('#');
  a.Clear();

  EXPECT_EQ(ScreenBuffer::PutToScreenCount(), puts + 1);
  EXPECT_EQ(CurrentWindow, &c);
  EXPECT_EQ(Pile(), (std::vector<StackedWindow*>{&a, &b, &c}));
  EXPECT_EQ((std::vector<int>{a.Number, b.Number, c.Number}), (std::vector<int>{1, 2, 3}));
  ExpectIdle();
  // Exactly the cells of A's interior (5,3)-(30,10) that B's frame
  // (19,5)-(46,15) does not cover changed, each to '#' in A's colour ('?'
  // would be any other new cell).
  const auto toHash = [](const Cell& c) { return c == Cell{'#', PA.attr} ? '#' : '?'; };
  EXPECT_EQ(ChangedCells(before, Snapshot(), toHash),
            Picture({"................................................................................",
                     "................................................................................",
                     "....##########################..................................................",
                     "....##########################..................................................",
                     "....##############..............................................................",
                     "....##############..............................................................",
                     "....##############..............................................................",
                     "....##############..............................................................",
                     "....##############..............................................................",
                     "....##############..............................................................",
                     "................................................................................",
                     "................................................................................",
                     "................................................................................",
                     "................................................................................",
                     "................................................................................",
                     "................................................................................",
                     "................................................................................",
                     "................................................................................",
                     "................................................................................",
                     "................................................................................",
                     "................................................................................",
                     "................................................................................",
                     "................................................................................",
                     "................................................................................",
                     "................................................................................"}));
  // The covered part was cleared too, and C still has the cursor.
  EXPECT_EQ(CursorColumn(), PC.x1);
  EXPECT_EQ(CursorRow(), PC.y1);
  c.Erase();
  b.Erase();
  EXPECT_EQ(RowText(PB.y1, PA.x1, PA.x2), std::string(PA.x2 - PA.x1 + 1, '#'));
  int x = 0, y = 0;
  a.GetCursorXY(x, y);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  EraseAllAndExpectOriginal();
}

TEST_F(StackTest, ScreenIsWrittenOnceWhileACoveredWindowIsBroughtForward) {
  PaintedWindow& a = Make(PA);
  PaintedWindow& b = Make(PB);
  a.Draw();
  b.Draw();
  const auto before = Snapshot();
  a.watch = &before;
  const unsigned puts = ScreenBuffer::PutToScreenCount();
  a.Select();
  EXPECT_GE(a.painted, 2);
  EXPECT_EQ(a.screenChangedWhilePainting, 0) << "all drawing must go into the off-screen buffer";
  EXPECT_EQ(ScreenBuffer::PutToScreenCount(), puts + 1);
  a.watch = nullptr;
}

TEST_F(StackTest, QuickSwitchWritesAnUncoveredWindowInPlace) {
  PaintedWindow& a = Make(PA, Kept);
  PaintedWindow& d = Make(PD, Kept);
  PaintedWindow& c = Make(PC);
  a.Draw();
  d.Draw();
  c.Draw();
  const auto before = Snapshot();
  const unsigned puts = ScreenBuffer::PutToScreenCount();
  d.SetFillChar('*');
  d.Clear();
  EXPECT_EQ(ScreenBuffer::PutToScreenCount(), puts) << "no window above D overlaps it: no off-screen copy";
  EXPECT_EQ(CurrentWindow, &c);
  EXPECT_EQ(Pile(), (std::vector<StackedWindow*>{&a, &d, &c}));
  ExpectIdle();
  for (int y = PD.y1; y <= PD.y2; ++y) EXPECT_EQ(RowText(y, PD.x1, PD.x2), std::string(16, '*'));
  const auto after = Snapshot();
  int changed = 0;
  for (std::size_t i = 0; i < after.size(); ++i) changed += after[i] == before[i] ? 0 : 1;
  EXPECT_EQ(changed, 16 * 5);
  // D kept its own cursor, at its top-left cell after the Clear.
  c.Erase();
  EXPECT_EQ(CurrentWindow, &d);
  EXPECT_EQ(CursorColumn(), PD.x1);
  EXPECT_EQ(CursorRow(), PD.y1);
  EraseAllAndExpectOriginal();
}

// A window with OptAltFrame under another one shows its AltFrame. Its
// scroll bars set through the quick switch are drawn on the AltFrame, in
// the AltFrame's colours, and the Frame keeps the values for its next draw.
constexpr Place PW{5, 3, 30, 20, 'w', 0x1E};
constexpr Place PV{50, 3, 75, 20, 'v', 0x2F};

TEST_F(StackTest, ScrollBarsOfAnAltFrameWindowSetByAQuickSwitchAreDrawnOnTheAltFrame) {
  PaintedWindow& w = Make(PW, Painted | OptAltFrame);
  PaintedWindow& v = Make(PV);
  auto bar = [](std::uint8_t slider, std::uint8_t track) {
    return New<ScrollBar>(true, PW.x2 + 1, PW.y1 - 1, PW.y2 + 1, 0, 100, ScrollBarChars{'#', '.', '^', 'v'},
                          ColorPair{slider, slider}, ColorPair{track, track}, ColorPair{track, track});
  };
  w.Frame.SetScrollBar(fpRight, bar(0x4F, 0x17));
  w.AltFrame.SetScrollBar(fpRight, bar(0x5A, 0x70));
  w.Draw();
  v.Draw();
  const unsigned puts = ScreenBuffer::PutToScreenCount();
  w.SetScrollPositions(0, 100);
  EXPECT_EQ(ScreenBuffer::PutToScreenCount(), puts) << "a quick switch";
  EXPECT_EQ(CharAt(PW.x2 + 1, PW.y1), unsigned('.'));
  EXPECT_EQ(AttrAt(PW.x2 + 1, PW.y1), 0x70u);
  EXPECT_EQ(CharAt(PW.x2 + 1, PW.y2), unsigned('#'));
  EXPECT_EQ(AttrAt(PW.x2 + 1, PW.y2), 0x5Au);
  EXPECT_TRUE(w.AltFrame.BarOn(fpRight)->SliderShown());
  EXPECT_EQ(w.Frame.BarOn(fpRight)->Value, 100);
  EXPECT_FALSE(w.Frame.BarOn(fpRight)->SliderShown());
  EXPECT_EQ(CurrentWindow, &v);
  // Back in front, the Frame shows the value in its own colours.
  v.Erase();
  EXPECT_EQ(CharAt(PW.x2 + 1, PW.y2), unsigned('#'));
  EXPECT_EQ(AttrAt(PW.x2 + 1, PW.y2), 0x4Fu);
  EraseAllAndExpectOriginal();
}

TEST_F(StackTest, WithoutTheOverlapTestEveryWindowAboveCovers) {
  PaintedWindow& d = Make(PD, Kept);
  PaintedWindow& c = Make(PC);
  d.Draw();
  c.Draw();
  TheWindowPile.StackFlags = 0;
  const unsigned puts = ScreenBuffer::PutToScreenCount();
  d.Clear();
  EXPECT_EQ(ScreenBuffer::PutToScreenCount(), puts + 1);
  EXPECT_EQ(TheWindowPile.StackFlags, 0);
  TheWindowPile.StackFlags = sfTestOverlap;
}

TEST_F(StackTest, MovingAWindowUnderOthersRedrawsTheWindowsAboveOverIt) {
  // Nothing above D overlaps it before the move, but it moves under C: C
  // must be drawn again over D's new place, so no quick switch is taken.
  PaintedWindow& a = Make(PA);
  PaintedWindow& d = Make(PD);
  PaintedWindow& c = Make(PC);
  a.Draw();
  d.Draw();
  c.Draw();
  const unsigned puts = ScreenBuffer::PutToScreenCount();
  d.MoveBy(-2, 8);
  EXPECT_EQ(d.X1, PD.x1 - 2);
  EXPECT_EQ(d.Y1, PD.y1 + 8);
  EXPECT_EQ(CurrentWindow, &c);
  EXPECT_EQ(ScreenBuffer::PutToScreenCount(), puts + 1);
  ExpectIdle();
  const auto after = Snapshot();
  const Place movedD{PD.x1 - 2, PD.y1 + 8, PD.x2 - 2, PD.y2 + 8, PD.letter, PD.attr};
  c.Erase();
  d.Erase();
  a.Erase();
  EXPECT_EQ(DiffCells(PictureOf({{PA, Painted}, {movedD, Painted}, {PC, Painted}}), after), "");
}

// ---- Moving the front window ----

// A move of the current window, and where its interior ends up; `prepare`
// (when set) runs before the screen is watched.
struct MoveCase {
  const char* name;
  void (*op)(StackedWindow&);
  Place to;
  WindowOptions options;
  void (*prepare)(StackedWindow&) = nullptr;
};

constexpr WindowOptions Movable = Painted | OptResizable;

// clang-format off
const MoveCase moveCases[] = {
    {.name = "MoveBy over its old place", .op = [](StackedWindow& w) { w.MoveBy(3, 2); },
        .to = {23, 8, 48, 16, 'b', 0x2F}, .options = Movable},
    {.name = "MoveBy away", .op = [](StackedWindow& w) { w.MoveBy(-15, 9); }, .to = {5, 15, 30, 23, 'b', 0x2F},
        .options = Movable},
    {.name = "SetRect to another size", .op = [](StackedWindow& w) { w.SetRect(22, 8, 50, 11); },
        .to = {22, 8, 50, 11, 'b', 0x2F}, .options = Movable},
    {.name = "GrowBy", .op = [](StackedWindow& w) { w.GrowBy(-5, -3); }, .to = {20, 6, 40, 11, 'b', 0x2F},
        .options = Movable},
    {.name = "Zoom", .op = [](StackedWindow& w) { w.Zoom(); }, .to = {2, 2, 79, 24, 'b', 0x2F}, .options = Movable},
    {.name = "Unzoom", .op = [](StackedWindow& w) { w.Unzoom(); }, .to = PB, .options = Movable,
        .prepare = [](StackedWindow& w) { w.Zoom(); }},
    {.name = "MoveBy of a window that keeps its interior", .op = [](StackedWindow& w) { w.MoveBy(3, 2); },
        .to = {23, 8, 48, 16, 'b', 0x2F}, .options = Kept | OptResizable},
    {.name = "MoveBy of a window that takes its cover at each draw", .op = [](StackedWindow& w) { w.MoveBy(3, 2); },
        .to = {23, 8, 48, 16, 'b', 0x2F}, .options = Movable | OptCoverOnDraw},
};
// clang-format on

TEST_F(StackTest, MovingTheFrontWindowWritesTheScreenOnceAndShowsItCellForCell) {
  for (const MoveCase& m : moveCases) {
    SCOPED_TRACE(m.name);
    PaintedWindow& a = Make(PA);
    PaintedWindow& b = Make(PB, m.options);
    b.Frame.PutHeader(" B ", hkTopCenter);
    a.Draw();
    b.Draw();
    if (m.prepare != nullptr) m.prepare(b);
    b.SetCursorXY(3, 2);
    const auto before = Snapshot();
    const unsigned puts = ScreenBuffer::PutToScreenCount();
    b.watch = &before;

    m.op(b);

    b.watch = nullptr;
    EXPECT_EQ(b.TakeWindowError(), 0);
    EXPECT_EQ((std::vector<int>{b.X1, b.Y1, b.X2, b.Y2}), (std::vector<int>{m.to.x1, m.to.y1, m.to.x2, m.to.y2}));
    // The display was written once, after the window stood at its new place.
    EXPECT_EQ(ScreenBuffer::PutToScreenCount(), puts + 1);
    EXPECT_EQ(b.screenChangedWhilePainting, 0);
    ExpectIdle();
    EXPECT_EQ(Pile(), (std::vector<StackedWindow*>{&a, &b}));
    EXPECT_EQ(CurrentWindow, &b);
    EXPECT_TRUE(b.IsDrawn());
    // The cursor keeps its place in the window and its shape.
    EXPECT_EQ(CursorColumn(), m.to.x1 + 2);
    EXPECT_EQ(CursorRow(), m.to.y1 + 1);
    EXPECT_EQ(CursorShape(), ShapeOfKind(ckNormal));
    const auto after = Snapshot();

    // The picture of the same two windows drawn afresh, B at its new place
    // with its header: the old place shows A and the pattern again, and the
    // frame, header and interior of B stand at the new place.
    b.Erase();
    a.Erase();
    EXPECT_EQ(DiffCells(original, Snapshot()), "");
    PaintedWindow& a2 = Make(PA);
    PaintedWindow& b2 = Make(m.to, m.options);
    b2.Frame.PutHeader(" B ", hkTopCenter);
    a2.Draw();
    b2.Draw();
    EXPECT_EQ(DiffCells(Snapshot(), after), "");
    EXPECT_EQ(RowText(m.to.y1 - 1, (m.to.x1 + m.to.x2) / 2 - 1, (m.to.x1 + m.to.x2) / 2 + 1), " B ");
    b2.Erase();
    a2.Erase();
    EXPECT_EQ(DiffCells(original, Snapshot()), "");
    ResetWindowSystemForTests();
    windows.clear();
  }
}

TEST_F(StackTest, MovingTheFrontWindowWithoutMemoryReports8AndChangesNothing) {
  // Every allocation of a move is tried in turn: the new cover, the new
  // interior copy and the off-screen screen. Each failure must report 8 and
  // leave the window whole where it was, and the first run in which nothing
  // fails must move it.
  for (const WindowOptions options : {Kept | OptResizable, Movable | OptCoverOnDraw}) {
    for (unsigned n = 1; n <= 10; ++n) {
      SCOPED_TRACE(testing::Message() << "options " << options << " allocation " << n);
      ASSERT_LT(n, 10u) << "a move asks for more memory than it needs";
      PaintedWindow& a = Make(PA);
      PaintedWindow& b = Make(PB, options);
      a.Draw();
      b.Draw();
      b.SetCursorXY(3, 2);
      const auto before = Snapshot();
      const unsigned puts = ScreenBuffer::PutToScreenCount();
      const long outstanding = alloc_control::Outstanding();
      alloc_control::FailAfter(n);
      b.MoveBy(3, 2);
      const bool failed = alloc_control::Requests() >= n;
      alloc_control::Reset();
      ExpectIdle();
      EXPECT_EQ(CurrentWindow, &b);
      EXPECT_TRUE(b.IsDrawn());
      EXPECT_EQ(CursorShape(), ShapeOfKind(ckNormal));
      if (failed) {
        EXPECT_EQ(b.TakeWindowError(), errNoMemory);
        EXPECT_EQ(b.X1, PB.x1);
        EXPECT_EQ(b.Y1, PB.y1);
        EXPECT_EQ(DiffCells(before, Snapshot()), "");
        EXPECT_EQ(ScreenBuffer::PutToScreenCount(), puts);
        EXPECT_EQ(alloc_control::Outstanding(), outstanding);
        EXPECT_EQ(CursorColumn(), PB.x1 + 2);
        EXPECT_EQ(CursorRow(), PB.y1 + 1);
      } else {
        EXPECT_EQ(b.TakeWindowError(), 0);
        EXPECT_EQ(b.X1, PB.x1 + 3);
        EXPECT_EQ(b.Y1, PB.y1 + 2);
        EXPECT_EQ(ScreenBuffer::PutToScreenCount(), puts + 1);
        EXPECT_GE(n, 2u);
      }
      EraseAllAndExpectOriginal();
      ResetWindowSystemForTests();
      windows.clear();
      EXPECT_EQ(alloc_control::Outstanding(), 0);
      if (!failed) break;
    }
  }
}

// ---- Select ----

TEST_F(StackTest, SelectOfAnUncoveredWindowChangesOnlyTheOrderAndTwoFrames) {
  PaintedWindow& a = Make(PA);
  PaintedWindow& b = Make(PB);
  PaintedWindow& d = Make(PD, Painted | OptAltFrame);
  PaintedWindow& c = Make(PC, Painted | OptAltFrame);
  a.Draw();
  b.Draw();
  d.Draw();
  c.Draw();
  const auto before = Snapshot();
  const unsigned puts = ScreenBuffer::PutToScreenCount();
  const int aPainted = a.painted, bPainted = b.painted;

  d.Select();

  EXPECT_EQ(Pile(), (std::vector<StackedWindow*>{&a, &b, &c, &d}));
  EXPECT_EQ((std::vector<int>{a.Number, b.Number, c.Number, d.Number}), (std::vector<int>{1, 2, 4, 3}));
  EXPECT_EQ(CurrentWindow, &d);
  EXPECT_EQ(ScreenBuffer::PutToScreenCount(), puts);
  ExpectIdle();
  EXPECT_EQ(a.painted, aPainted);
  EXPECT_EQ(b.painted, bPainted);
  EXPECT_EQ(c.deactivated, 1);
  // Only the border cells of C and D changed: C's ('c') now show its
  // alternate frame in 0x70, D's ('d') its own frame in D's colour ^ 0x08
  // ('?' would be any other attribute).
  const auto byFrame = [](const Cell& c) { return c.Attr == 0x70 ? 'c' : c.Attr == (PD.attr ^ 0x08) ? 'd' : '?'; };
  EXPECT_EQ(ChangedCells(before, Snapshot(), byFrame),
            Picture({"..........................................................dddddddddddddddddd....",
                     "..........................................................d................d....",
                     "..........................................................d................d....",
                     "..........................................................d................d....",
                     "..........................................................d................d....",
                     "..........................................................d................d....",
                     "..........................................................dddddddddddddddddd....",
                     "................................................................................",
                     "................................................................................",
                     "................................................................................",
                     "......................................ccccccccccccccccccccccccccccccccc.........",
                     "......................................c...............................c.........",
                     "......................................c...............................c.........",
                     "......................................c...............................c.........",
                     "......................................c...............................c.........",
                     "......................................c...............................c.........",
                     "......................................c...............................c.........",
                     "......................................c...............................c.........",
                     "......................................c...............................c.........",
                     "......................................c...............................c.........",
                     "......................................ccccccccccccccccccccccccccccccccc.........",
                     "................................................................................",
                     "................................................................................",
                     "................................................................................",
                     "................................................................................"}));
  // The chain of previous windows follows the new order: erasing from the
  // top down gives each window the current role in turn and ends with the
  // screen and cursor as they were.
  EXPECT_EQ(d.PreviousCurrent, &c);
  EXPECT_EQ(c.PreviousCurrent, &b);
  d.Erase();
  EXPECT_EQ(CurrentWindow, &c);
  EXPECT_EQ(AttrAt(PC.x1 - 1, PC.y1 - 1), static_cast<unsigned>(PC.attr ^ 0x08));
  EraseAllAndExpectOriginal();
}

TEST_F(StackTest, SelectOfACoveredWindowRedrawsItOnTop) {
  PaintedWindow& a = Make(PA);
  PaintedWindow& b = Make(PB, Kept);
  PaintedWindow& c = Make(PC);
  PaintedWindow& d = Make(PD);
  a.Draw();
  b.Draw();
  b.SetFillChar('=');
  b.Clear();  // B's own contents, kept in its ContentsBuffer
  c.Draw();
  d.Draw();
  const unsigned puts = ScreenBuffer::PutToScreenCount();

  a.Select();

  EXPECT_EQ(Pile(), (std::vector<StackedWindow*>{&b, &c, &d, &a}));
  EXPECT_EQ((std::vector<int>{a.Number, b.Number, c.Number, d.Number}), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(CurrentWindow, &a);
  EXPECT_EQ(ScreenBuffer::PutToScreenCount(), puts + 1);
  ExpectIdle();
  const auto after = Snapshot();
  // B comes back with its kept '=' interior (where A does not cover it).
  EXPECT_EQ(CharAt(35, 13), '=');
  EXPECT_EQ(CharAt(PA.x2 + 2, PB.y1), '=');
  EXPECT_EQ(CharAt(PA.x2, PB.y1), 'a');
  EXPECT_EQ(d.PreviousCurrent, &c);
  EXPECT_EQ(a.PreviousCurrent, &d);
  EraseAllAndExpectOriginal();

  // The same picture as drawing B, C, D, A afresh (B cleared to '=').
  std::vector<std::unique_ptr<PaintedWindow>> fresh;
  for (const auto& [p, o] :
       std::vector<std::pair<Place, WindowOptions>>{{PB, Kept}, {PC, Painted}, {PD, Painted}, {PA, Painted}}) {
    fresh.push_back(Owned());
    ASSERT_TRUE(fresh.back()->Init(p, o));
    fresh.back()->Draw();
    if (p.letter == 'b') {
      fresh.back()->SetFillChar('=');
      fresh.back()->Clear();
    }
  }
  EXPECT_EQ(DiffCells(Snapshot(), after), "");
  for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) (*it)->Erase();
}

TEST_F(StackTest, SelectGivesTheCursorOverAndTheLastEraseGivesBackTheFirstState) {
  // Every window has its own cursor kind and position; the bottom window
  // is selected, then every window is erased from the top down.
  struct Case {
    const char* name;
    int selected;  // index into the drawn windows
  };
  for (const Case& k : {Case{"bottom", 0}, Case{"middle", 1}}) {
    SCOPED_TRACE(k.name);
    PaintedWindow& a = Make(PA);
    PaintedWindow& b = Make(PB);
    PaintedWindow& c = Make(PC);
    PaintedWindow* w[] = {&a, &b, &c};
    const std::uint8_t kinds[] = {ckBlock, ckNormal, ckHidden};
    for (int i = 0; i < 3; ++i) {
      w[i]->Draw();
      w[i]->SetCursorType(kinds[i]);
      w[i]->SetCursorXY(i + 2, i + 3);
    }
    PaintedWindow& s = *w[k.selected];
    s.Select();
    EXPECT_EQ(CurrentWindow, &s);
    EXPECT_EQ(CursorShape(), ShapeOfKind(kinds[k.selected]));
    EXPECT_EQ(CursorColumn(), s.X1 + k.selected + 1);
    EXPECT_EQ(CursorRow(), s.Y1 + k.selected + 2);
    // Erase down: each window shows its own cursor again.
    while (StackedWindow* top = TheWindowPile.TopWindow()) {
      top->Erase();
      if (TextWindow* now = CurrentWindow) {
        const int i = now == &a ? 0 : now == &b ? 1 : 2;
        EXPECT_EQ(CursorShape(), kinds[i] == ckHidden ? 0x2000 : ShapeOfKind(kinds[i])) << now;
        EXPECT_EQ(CursorColumn(), w[i]->X1 + i + 1);
      }
    }
    EXPECT_EQ(DiffCells(original, Snapshot()), "");
    EXPECT_EQ(GetCursorState().Pos, originalCursor.Pos);
    EXPECT_EQ(GetCursorState().Shape, originalCursor.Shape);
    windows.clear();
  }
}

TEST_F(StackTest, SelectOfTheBottomWindowByReorderKeepsTheFirstState) {
  // D lies at the bottom, nothing overlaps it: the quick reorder hands the
  // state saved under D to the window above it.
  PaintedWindow& d = Make(PD);
  PaintedWindow& a = Make(PA);
  d.Draw();
  d.SetCursorType(ckBlock);
  a.Draw();
  const unsigned puts = ScreenBuffer::PutToScreenCount();
  d.Select();
  EXPECT_EQ(ScreenBuffer::PutToScreenCount(), puts);
  EXPECT_EQ(Pile(), (std::vector<StackedWindow*>{&a, &d}));
  EXPECT_EQ(CursorShape(), ShapeOfKind(ckBlock));
  EXPECT_EQ(a.PreviousCurrent, nullptr);
  EXPECT_EQ(d.PreviousCurrent, &a);
  EraseAllAndExpectOriginal();
}

TEST_F(StackTest, SelectOfTheCurrentOrAnUndrawnWindow) {
  PaintedWindow& a = Make(PA);
  PaintedWindow& b = Make(PB);
  a.Select();  // not drawn: drawn
  EXPECT_TRUE(a.IsDrawn());
  EXPECT_EQ(a.Number, 1);
  const int painted = a.painted;
  a.Select();  // current: repainted only
  EXPECT_EQ(a.painted, painted + 1);
  EXPECT_EQ(Pile(), (std::vector<StackedWindow*>{&a}));
  b.Select();
  EXPECT_EQ(Pile(), (std::vector<StackedWindow*>{&a, &b}));
}

// ---- Refusals ----

TEST_F(StackTest, WindowsThatCannotBeTakenOffOrAreNotStackedAreRefused) {
  struct Case {
    const char* name;
    WindowOptions aboveOptions;
    WindowOptions targetOptions;
  };
  const Case cases[] = {
      {"a window above keeps and repaints nothing", OptFramed, Painted},
      {"the target itself keeps and repaints nothing", Painted, OptFramed},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PaintedWindow& a = Make(PA, k.targetOptions);
    PaintedWindow& b = Make(PB, k.aboveOptions);
    PaintedWindow& c = Make(PC);
    a.Draw();
    b.Draw();
    c.Draw();
    const auto before = Snapshot();
    a.Select();
    EXPECT_EQ(a.TakeWindowError(), errNotCurrent);
    a.Clear();
    EXPECT_EQ(a.TakeWindowError(), errNotCurrent);
    EXPECT_EQ(DiffCells(before, Snapshot()), "");
    EXPECT_EQ(Pile(), (std::vector<StackedWindow*>{&a, &b, &c}));
    EXPECT_EQ(CurrentWindow, &c);
    ExpectIdle();
    EraseAllAndExpectOriginal();
    windows.clear();
  }
}

TEST_F(StackTest, FindInStackWalksFromTheTopAndTellsWhetherTheWindowIsCovered) {
  PaintedWindow& a = Make(PA);
  PaintedWindow& d = Make(PD);
  PaintedWindow& b = Make(PB);
  PaintedWindow& loose = Make(PC);
  a.Draw();
  d.Draw();
  b.Draw();
  bool covered = true;
  EXPECT_EQ(TheWindowPile.FindInStack(d, covered), 2);
  EXPECT_FALSE(covered);
  EXPECT_EQ(TheWindowPile.FindInStack(a, covered), 1);
  EXPECT_TRUE(covered);
  EXPECT_EQ(TheWindowPile.FindInStack(b, covered), 3);
  EXPECT_FALSE(covered);
  EXPECT_EQ(TheWindowPile.FindInStack(loose, covered), 0);
  TheWindowPile.StackFlags = 0;
  EXPECT_EQ(TheWindowPile.FindInStack(d, covered), 2);
  EXPECT_TRUE(covered);
  TheWindowPile.StackFlags = sfTestOverlap;
}

TEST_F(StackTest, ShadowsAndAlternateFrameHeadersCountAsCovering) {
  // E's frame (39,1)-(56,7) ends two columns left of D's (59,1)-(76,7).
  constexpr Place PE{40, 2, 55, 6, 'e', 0x3F};
  struct Case {
    const char* name;
    int shadowWidth;  // a shadow right of E's frame, 0 for none
    bool altHeader;   // a fixed header on E's AltFrame reaching into D
    bool covered;
  };
  const Case cases[] = {
      {"frames apart", 0, false, false},
      {"shadow stopping short of D", 2, false, false},
      {"shadow reaching D", 3, false, true},
      {"alternate frame header reaching D", 0, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PaintedWindow& d = Make(PD);
    PaintedWindow& e = Make(PE);
    if (k.shadowWidth > 0) {
      Shadow* sh = NewNode<Shadow>(std::uint8_t{0xB0}, ColorPair{0x08, 0x07}, fpRight, std::int16_t{1}, std::int16_t{1},
                                   k.shadowWidth, 7);
      ASSERT_NE(sh, nullptr);
      e.Frame.AddShadow(sh);
    }
    if (k.altHeader) e.AltFrame.PutHeader("a header of twenty-four", hkFixed);
    d.Draw();
    e.Draw();
    bool covered = !k.covered;
    EXPECT_EQ(TheWindowPile.FindInStack(d, covered), 1);
    EXPECT_EQ(covered, k.covered);
    const unsigned puts = ScreenBuffer::PutToScreenCount();
    d.Select();
    EXPECT_EQ(ScreenBuffer::PutToScreenCount(), puts + (k.covered ? 1u : 0u));
    EXPECT_EQ(CurrentWindow, &d);
    EraseAllAndExpectOriginal();
    windows.clear();
  }
}

// A window whose DrawContents tries to start a second rearrangement or to
// draw a new window while the first runs.
class NestingWindow : public PaintedWindow {
 public:
  void DrawContents() noexcept override {
    PaintedWindow::DrawContents();
    if (other != nullptr && TheWindowPile.IsRearranging()) {
      other->Select();
      otherError = other->TakeWindowError();
      other->Clear();
      clearError = other->TakeWindowError();
      if (fresh != nullptr) {
        fresh->Draw();
        drawError = fresh->TakeWindowError();
      }
    }
  }
  StackedWindow* other = nullptr;
  StackedWindow* fresh = nullptr;
  ErrorCode otherError = 0, clearError = 0, drawError = 0;
};

TEST_F(StackTest, ARearrangementIsNotStartedWhileOneRuns) {
  NestingWindow n;
  ASSERT_TRUE(n.Init(PA, Painted));
  PaintedWindow& b = Make(PB);
  PaintedWindow& c = Make(PC);
  PaintedWindow& fresh = Make(PD);
  n.Draw();
  b.Draw();
  c.Draw();
  n.other = &b;
  n.fresh = &fresh;
  n.Select();
  EXPECT_EQ(n.otherError, errNotCurrent);
  EXPECT_EQ(n.clearError, errNotCurrent);
  EXPECT_EQ(n.drawError, errNotCurrent);
  EXPECT_FALSE(fresh.IsDrawn());
  n.other = nullptr;
  EXPECT_EQ(Pile(), (std::vector<StackedWindow*>{&b, &c, &n}));
  EXPECT_EQ(CurrentWindow, &n);
  ExpectIdle();
  EraseAllAndExpectOriginal();
  n.Done();
}

// A window that destroys another one while it is drawn back.
class DestroyingWindow : public PaintedWindow {
 public:
  void DrawContents() noexcept override {
    PaintedWindow::DrawContents();
    if (victim != nullptr && TheWindowPile.IsRearranging()) {
      victim->Done();
      victim = nullptr;
    }
  }
  StackedWindow* victim = nullptr;
};

TEST_F(StackTest, AWindowDestroyedDuringARearrangementLeavesNoPointerInThePile) {
  PaintedWindow& a = Make(PA);
  DestroyingWindow b;
  ASSERT_TRUE(b.Init(PB, Painted));
  PaintedWindow& c = Make(PC);
  a.Draw();
  b.Draw();
  c.Draw();
  b.victim = &c;  // c waits above to be drawn back when b is drawn
  a.Select();
  EXPECT_EQ(Pile(), (std::vector<StackedWindow*>{&b, &a}));
  for (std::uint16_t i = 1; i <= TheWindowPile.Capacity; ++i) EXPECT_NE(TheWindowPile.ItemAt(i), &c);
  ExpectIdle();
  a.Erase();
  b.Erase();
  b.Done();
}

TEST_F(StackTest, DestroyingACoveredWindowReportsItAndForgetsIt) {
  PaintedWindow& a = Make(PA);
  auto* b = New<PaintedWindow>(PB, Painted);
  ASSERT_NE(b, nullptr);
  a.Draw();
  b->Draw();
  // a lies under b: it cannot be erased.
  PaintedWindow* pa = &a;
  pa->Done();
  EXPECT_EQ(pa->LastError, errNotCurrent);
  EXPECT_EQ(Pile(), (std::vector<StackedWindow*>{b}));
  b->Done(true);
  windows.clear();
}

// ---- Memory ----

TEST_F(StackTest, ScreenBufferMemoryFailureLeavesEverythingAsItWas) {
  PaintedWindow& a = Make(PA, Kept);
  PaintedWindow& b = Make(PB);
  a.Draw();
  b.Draw();
  const auto before = Snapshot();
  for (int op = 0; op < 3; ++op) {
    SCOPED_TRACE(op == 0 ? "Select" : op == 1 ? "Clear" : "MoveBy");
    alloc_control::FailAfter(1);
    if (op == 0)
      a.Select();
    else if (op == 1)
      a.Clear();
    else
      a.MoveBy(1, 1);
    alloc_control::Reset();
    EXPECT_EQ(a.TakeWindowError(), errNoMemory);
    EXPECT_EQ(DiffCells(before, Snapshot()), "");
    EXPECT_EQ(Pile(), (std::vector<StackedWindow*>{&a, &b}));
    EXPECT_EQ(CurrentWindow, &b);
    EXPECT_EQ(CursorShape(), ShapeOfKind(ckNormal));
    ExpectIdle();
  }
  EraseAllAndExpectOriginal();
}

TEST_F(StackTest, TemporaryStackFailureOfTheQuickReorderIsReportedAs10008) {
  PaintedWindow& d = Make(PD);
  PaintedWindow& a = Make(PA);
  d.Draw();
  a.Draw();
  const auto before = Snapshot();
  alloc_control::FailAfter(1);
  d.Select();
  alloc_control::Reset();
  EXPECT_EQ(d.TakeWindowError(), 10008);
  EXPECT_EQ(Pile(), (std::vector<StackedWindow*>{&d, &a}));
  EXPECT_EQ(CurrentWindow, &a);
  EXPECT_EQ(DiffCells(before, Snapshot()), "");
  EraseAllAndExpectOriginal();
}

// Select of the bottom window hands the cursor shape from before the first
// draw to the window that becomes the bottom. When that window cannot be
// drawn back (its cover memory fails), the shape goes on to the next one, so
// that the last erase still gives it back, whatever allocation fails.
TEST_F(StackTest, SelectOfTheBottomWindowKeepsTheFirstShapeWhenADrawBackFails) {
  constexpr Place PD2{25, 8, 50, 16, 'd', 0x5B};
  for (unsigned n = 1;; ++n) {
    SCOPED_TRACE(n);
    PaintedWindow& a = Make(PA);
    PaintedWindow& b = Make(PB, Kept | OptCoverOnDraw);
    PaintedWindow& c = Make(PC, Painted | OptCoverOnDraw);
    PaintedWindow& d = Make(PD2, Kept);
    for (PaintedWindow* w : {&a, &b, &c, &d}) w->Draw();
    alloc_control::FailAfter(n);
    a.Select();
    const bool failed = alloc_control::Requests() >= n;
    alloc_control::Reset();
    ExpectIdle();
    EraseAllAndExpectOriginal();
    ResetWindowSystemForTests();
    windows.clear();
    if (!failed) break;
  }
}

TEST_F(StackTest, EveryAllocationOfASelectCanFail) {
  // C takes its cover memory at each draw, so a rearrangement also
  // allocates while it draws windows back. Whatever allocation fails, the
  // stack must end idle, refer only to drawn windows, and erase cleanly.
  for (unsigned n = 1;; ++n) {
    SCOPED_TRACE(n);
    PaintedWindow& a = Make(PA);
    PaintedWindow& b = Make(PB);
    PaintedWindow& c = Make(PC, Painted | OptCoverOnDraw);
    a.Draw();
    b.Draw();
    c.Draw();
    alloc_control::FailAfter(n);
    a.Select();
    const bool failed = alloc_control::Requests() >= n;
    alloc_control::Reset();
    ExpectIdle();
    for (StackedWindow* w : Pile()) EXPECT_TRUE(w->IsDrawn());
    // Every window either is drawn where it belongs or, when its cover
    // memory failed, is off the screen with the error in its frame.
    if (!c.IsDrawn()) {
      EXPECT_EQ(c.Frame.PeekError(), errNoMemory);
      EXPECT_NE(CurrentWindow, &c);
    }
    // Erase what is left from the top down; the screen comes back.
    while (StackedWindow* top = TheWindowPile.TopWindow()) {
      ASSERT_TRUE(top->IsInFront());
      const std::uint16_t count = TheWindowPile.Count;
      top->Erase();
      ASSERT_LT(TheWindowPile.Count, count);
    }
    EXPECT_EQ(CurrentWindow, nullptr);
    EXPECT_EQ(DiffCells(original, Snapshot()), "");
    ResetWindowSystemForTests();
    windows.clear();
    EXPECT_EQ(alloc_control::Outstanding(), 0);
    if (!failed) break;
  }
}

}  // namespace
