// Tests of child windows: drawn and erased with their parent, the active
// child's frame, IsInFront for a family, adding, removing and activating
// children, and the context bracket handing the operation to the active
// child.
//
// Parent P (10,4)-(60,18) holds X (14,6)-(30,10) and Y (36,6)-(56,10); Q
// (50,12)-(75,22) is another window that overlaps P.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "screen/Console.hpp"
#include "screen/Cursor.hpp"
#include "screen/Screen.hpp"
#include "tests/support/windows/PaintedTestWindow.hpp"
#include "tests/support/windows/WindowTestFixture.hpp"
#include "windows/WindowErrors.hpp"
#include "windows/WindowPile.hpp"

namespace {

using painted_test::Kept;
using painted_test::Owned;
using painted_test::Painted;
using painted_test::PaintedWindow;
using painted_test::Place;

constexpr Place PP{10, 4, 60, 18, 'p', 0x1E};
constexpr Place PX{14, 6, 30, 10, 'x', 0x2F};
constexpr Place PY{36, 6, 56, 10, 'y', 0x4A};
constexpr Place PQ{50, 12, 75, 22, 'q', 0x5B};

class ChildTest : public PatternedWindowTest {
 protected:
  ChildTest() { cursorColumn = 3; }
  void SetUp() override {
    PatternedWindowTest::SetUp();
    ASSERT_TRUE(p.Init(PP, Painted));
    ASSERT_TRUE(x.Init(PX, Painted | OptAltFrame));
    ASSERT_TRUE(y.Init(PY, Painted | OptAltFrame));
    ASSERT_TRUE(q.Init(PQ, Painted));
  }
  void TearDown() override {
    if (q.IsDrawn() && q.IsInFront()) q.Erase();
    if (p.IsDrawn() && p.IsInFront()) p.Erase();
    q.Done();
    x.Done();
    y.Done();
    p.Done();
    PatternedWindowTest::TearDown();
  }
  void Family() {
    ASSERT_TRUE(p.AddChild(x));
    ASSERT_TRUE(p.AddChild(y));
    p.SetActiveChild(&x);
    ASSERT_EQ(p.TakeWindowError(), 0);
  }
  static CellAttr BorderAttr(const Place& w) { return AttrAt(w.x1 - 1, w.y1 - 1); }
  // Builds the family again with the parent resizable.
  void ResizableFamily() {
    p.Done();
    ASSERT_TRUE(p.Init(PP, Painted | OptResizable));
    Family();
  }
  static Place At(const StackedWindow& w, const Place& like) {
    return Place{w.X1, w.Y1, w.X2, w.Y2, like.letter, like.attr};
  }
  // The screen that the family (parent at `pp`, children at `px` and `py`,
  // x active), with q over it when `withQ`, shows when drawn afresh.
  std::vector<Cell> FreshPicture(const Place& pp, const Place& px, const Place& py, bool withQ) {
    auto p2 = Owned();
    auto x2 = Owned();
    auto y2 = Owned();
    auto q2 = Owned();
    EXPECT_TRUE(p2->Init(pp, Painted | OptResizable));
    EXPECT_TRUE(x2->Init(px, Painted | OptAltFrame));
    EXPECT_TRUE(y2->Init(py, Painted | OptAltFrame));
    EXPECT_TRUE(q2->Init(PQ, Painted));
    p2->AddChild(*x2);
    p2->AddChild(*y2);
    p2->SetActiveChild(x2.get());
    p2->Draw();
    if (withQ) q2->Draw();
    std::vector<Cell> picture = Snapshot();
    if (withQ) q2->Erase();
    p2->Erase();
    EXPECT_EQ(DiffCells(original, Snapshot()), "");
    q2->Done();
    y2->Done();
    x2->Done();
    p2->Done();
    return picture;
  }

  PaintedWindow p, x, y, q;
};

TEST_F(ChildTest, ChildrenAreDrawnAndErasedWithTheirParent) {
  Family();
  EXPECT_TRUE(p.HasOption(StateHasChildren));
  EXPECT_TRUE(x.HasOption(StateIsChild));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    p.Draw();
    EXPECT_TRUE(x.IsDrawn());
    EXPECT_TRUE(y.IsDrawn());
    EXPECT_EQ(TheWindowPile.Count, 1) << "children are not stacked";
    EXPECT_EQ(CurrentWindow, &p);
    EXPECT_EQ(OutputWindow.X1, PP.x1);
    EXPECT_EQ(OutputWindow.Y2, PP.y2);
    // The children lie over the parent's interior; the active one shows its
    // own frame, the other its alternate frame.
    EXPECT_EQ(CharAt(PX.x1 + 3, PX.y1), 'x');
    EXPECT_EQ(CharAt(PY.x2, PY.y2), 'y');
    EXPECT_EQ(CharAt(PP.x2, PP.y2), 'p');
    EXPECT_EQ(BorderAttr(PX), PX.attr ^ 0x08u);
    EXPECT_EQ(BorderAttr(PY), 0x70u);
    EXPECT_EQ(x.PreviousCurrent, nullptr);
    EXPECT_EQ(y.PreviousCurrent, nullptr);

    p.Erase();
    EXPECT_FALSE(x.IsDrawn());
    EXPECT_FALSE(y.IsDrawn());
    EXPECT_EQ(CurrentWindow, nullptr);
    EXPECT_EQ(DiffCells(original, Snapshot()), "");
    EXPECT_EQ(GetCursorState().Pos, originalCursor.Pos);
    EXPECT_EQ(GetCursorState().Shape, originalCursor.Shape);
  }
}

TEST_F(ChildTest, AFamilyIsInFrontTogether) {
  Family();
  p.Draw();
  for (StackedWindow* w : {&p, &x, &y}) EXPECT_TRUE(w->IsInFront());
  CurrentWindow = &x;  // as while the active child runs its commands
  for (StackedWindow* w : {&p, &x, &y}) EXPECT_TRUE(w->IsInFront());
  CurrentWindow = &p;
  q.Draw();
  for (StackedWindow* w : {&p, &x, &y}) EXPECT_FALSE(w->IsInFront());
  EXPECT_TRUE(q.IsInFront());
}

TEST_F(ChildTest, MakingAChildActive) {
  Family();
  p.Draw();
  p.SetActiveChild(&y);
  EXPECT_EQ(p.ActiveChild, &y);
  EXPECT_EQ(BorderAttr(PX), 0x70u);
  EXPECT_EQ(BorderAttr(PY), PY.attr ^ 0x08u);
  p.SetActiveChild(&q);
  EXPECT_EQ(p.TakeWindowError(), errNotAChild);
  EXPECT_EQ(p.ActiveChild, &y);

  // Covered by another window, the parent cannot change its active child.
  q.Draw();
  const auto before = Snapshot();
  p.SetActiveChild(&x);
  EXPECT_EQ(p.TakeWindowError(), errNotCurrent);
  EXPECT_EQ(p.ActiveChild, &y);
  EXPECT_EQ(DiffCells(before, Snapshot()), "");
  q.Erase();
  p.SetActiveChild(nullptr);
  EXPECT_EQ(p.TakeWindowError(), 0);
  EXPECT_EQ(p.ActiveChild, nullptr);
}

TEST_F(ChildTest, RemovingAChild) {
  Family();
  p.Draw();
  ASSERT_TRUE(p.RemoveChild(x));
  EXPECT_FALSE(x.IsDrawn());
  EXPECT_EQ(x.Parent, nullptr);
  EXPECT_FALSE(x.HasOption(StateIsChild));
  EXPECT_EQ(p.ActiveChild, nullptr);
  EXPECT_TRUE(p.HasOption(StateHasChildren));
  EXPECT_EQ(CurrentWindow, &p);
  EXPECT_EQ(OutputWindow.X1, PP.x1);
  // Where x was, the parent's interior shows again.
  EXPECT_EQ(CharAt(PX.x1 + 3, PX.y1), 'p');
  EXPECT_EQ(CharAt(PX.x1 - 1, PX.y1 - 1), 'p');
  EXPECT_FALSE(p.RemoveChild(x));
  EXPECT_EQ(p.TakeWindowError(), errNotAChild);

  // Not while the family is covered.
  q.Draw();
  EXPECT_FALSE(p.RemoveChild(y));
  EXPECT_EQ(p.TakeWindowError(), errNotCurrent);
  EXPECT_EQ(y.Parent, &p);
  q.Erase();
  ASSERT_TRUE(p.RemoveChild(y));
  EXPECT_FALSE(p.HasOption(StateHasChildren));
  p.Erase();
  EXPECT_EQ(DiffCells(original, Snapshot()), "");
}

TEST_F(ChildTest, ChildrenThatCannotBeAdded) {
  ASSERT_TRUE(p.AddChild(x));
  struct Case {
    const char* name;
    StackedWindow* parent;
    StackedWindow* child;
    ErrorCode error;
  };
  q.Draw();
  const Case cases[] = {
      {"already a child", &y, &x, errIsChild},
      {"itself", &y, &y, errNotAChild},
      {"its own ancestor", &x, &p, errNotAChild},
      {"a drawn window", &p, &q, errIsDrawn},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_FALSE(k.parent->AddChild(*k.child));
    EXPECT_EQ(k.parent->TakeWindowError(), k.error);
  }
  EXPECT_EQ(p.Children->Count, 1);
  EXPECT_EQ(y.Children, nullptr);
  EXPECT_EQ(x.Children, nullptr);
  q.Erase();
}

TEST_F(ChildTest, EachAllocationOfAddChildCanFail) {
  alloc_control::FailAfter(1);  // the list
  EXPECT_FALSE(p.AddChild(x));
  EXPECT_EQ(p.TakeWindowError(), errNoMemory);
  EXPECT_EQ(p.Children, nullptr);
  ASSERT_TRUE(p.AddChild(x));
  alloc_control::FailAfter(1);  // the entry for the second child
  EXPECT_FALSE(p.AddChild(y));
  EXPECT_EQ(p.TakeWindowError(), errNoMemory);
  alloc_control::Reset();
  EXPECT_EQ(p.Children->Count, 1);
  EXPECT_EQ(y.Parent, nullptr);
  EXPECT_FALSE(y.HasOption(StateIsChild));
  // A child destroyed first leaves its parent's list.
  x.Done();
  EXPECT_EQ(p.Children->Count, 0);
  EXPECT_FALSE(p.HasOption(StateHasChildren));
}

TEST_F(ChildTest, OperationsOnTheParentGoToTheActiveChild) {
  Family();
  p.Draw();
  x.SetFillChar('#');
  p.Clear();
  EXPECT_EQ(RowText(PX.y1, PX.x1, PX.x2), std::string(PX.x2 - PX.x1 + 1, '#'));
  EXPECT_EQ(CharAt(PP.x2, PP.y2), 'p');
  // The child's cursor went home; the parent keeps the screen context.
  EXPECT_EQ(x.CursorX, PX.x1);
  EXPECT_EQ(x.CursorY, PX.y1);
  EXPECT_EQ(CurrentWindow, &p);
  EXPECT_EQ(OutputWindow.X1, PP.x1);
  EXPECT_EQ(OutputWindow.Y1, PP.y1);
}

// A drawn parent with an active child is moved, resized and zoomed with its
// family: the children keep their place in the interior and are drawn whole
// (borders included) at the new place, the screen showing what a family
// drawn there afresh shows; also for a parent covered by another window,
// which is brought forward and put back under it.
TEST_F(ChildTest, AFamilyMovesResizesAndZoomsTogether) {
  struct Case {
    const char* name;
    std::function<void(StackedWindow&)> op;
    Place to;
    bool covered;
  };
  const Case cases[] = {
      {"MoveBy right", [](StackedWindow& w) { w.MoveBy(1, 0); }, {11, 4, 61, 18, 'p', 0x1E}, false},
      {"MoveBy left and down", [](StackedWindow& w) { w.MoveBy(-3, 2); }, {7, 6, 57, 20, 'p', 0x1E}, false},
      {"GrowBy", [](StackedWindow& w) { w.GrowBy(1, 1); }, {10, 4, 61, 19, 'p', 0x1E}, false},
      {"GrowBy smaller", [](StackedWindow& w) { w.GrowBy(-3, -7); }, {10, 4, 57, 11, 'p', 0x1E}, false},
      {"SetRect", [](StackedWindow& w) { w.SetRect(9, 4, 60, 18); }, {9, 4, 60, 18, 'p', 0x1E}, false},
      {"SetRect far", [](StackedWindow& w) { w.SetRect(20, 4, 75, 18); }, {20, 4, 75, 18, 'p', 0x1E}, false},
      {"Zoom", [](StackedWindow& w) { w.Zoom(); }, {2, 2, 79, 24, 'p', 0x1E}, false},
      {"Zoom and Unzoom",
       [](StackedWindow& w) {
         w.Zoom();
         w.Unzoom();
       },
       PP, false},
      {"MoveBy under Q", [](StackedWindow& w) { w.MoveBy(2, 1); }, {12, 5, 62, 19, 'p', 0x1E}, true},
      {"GrowBy under Q", [](StackedWindow& w) { w.GrowBy(2, 1); }, {10, 4, 62, 19, 'p', 0x1E}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResizableFamily();
    p.Draw();
    if (c.covered) q.Draw();
    c.op(p);
    EXPECT_EQ(p.TakeWindowError(), 0);
    EXPECT_EQ((std::vector<int>{p.X1, p.Y1, p.X2, p.Y2}), (std::vector<int>{c.to.x1, c.to.y1, c.to.x2, c.to.y2}));
    const int dx = c.to.x1 - PP.x1, dy = c.to.y1 - PP.y1;
    EXPECT_EQ((std::vector<int>{x.X1, x.Y1, x.X2, x.Y2}),
              (std::vector<int>{PX.x1 + dx, PX.y1 + dy, PX.x2 + dx, PX.y2 + dy}));
    EXPECT_EQ(y.X1, PY.x1 + dx);
    EXPECT_EQ(y.Y2, PY.y2 + dy);
    EXPECT_TRUE(x.IsDrawn());
    EXPECT_TRUE(y.IsDrawn());
    EXPECT_EQ(CurrentWindow, c.covered ? static_cast<TextWindow*>(&q) : &p);
    EXPECT_EQ(TheWindowPile.StackFlags, sfTestOverlap);
    EXPECT_TRUE(OnPhysicalScreen);
    const auto after = Snapshot();
    if (c.covered) q.Erase();
    p.Erase();
    EXPECT_FALSE(x.IsDrawn());
    EXPECT_EQ(DiffCells(original, Snapshot()), "");
    EXPECT_EQ(GetCursorState().Shape, originalCursor.Shape);
    EXPECT_EQ(DiffCells(FreshPicture(c.to, At(x, PX), At(y, PY), c.covered), after), "");
    p.RemoveChild(x);
    p.RemoveChild(y);
    x.Done();
    y.Done();
    ASSERT_TRUE(x.Init(PX, Painted | OptAltFrame));
    ASSERT_TRUE(y.Init(PY, Painted | OptAltFrame));
  }
}

// While the active child's command loop runs, the child is the current
// window; a move of the parent then still moves the whole family.
TEST_F(ChildTest, AFamilyMovesWhileItsActiveChildIsCurrent) {
  ResizableFamily();
  p.Draw();
  CurrentWindow = &x;
  x.RestoreState();
  x.SetCursorXY(2, 3);
  p.MoveBy(4, 2);
  EXPECT_EQ(p.TakeWindowError(), 0);
  EXPECT_EQ(p.X1, PP.x1 + 4);
  EXPECT_EQ(x.X1, PX.x1 + 4);
  EXPECT_EQ(CurrentWindow, &x);
  EXPECT_EQ(OutputWindow.X1, PX.x1 + 4);
  // The child's cursor keeps its place in the child.
  EXPECT_EQ(CursorColumn(), PX.x1 + 4 + 1);
  EXPECT_EQ(CursorRow(), PX.y1 + 2 + 2);
  CurrentWindow = &p;
  p.Erase();
  EXPECT_EQ(DiffCells(original, Snapshot()), "");
}

// A move or resize that would leave a child outside the parent's new frame
// rectangle is refused: nothing changes, drawn or not.
TEST_F(ChildTest, AMoveThatLeavesAChildOutsideIsRefused) {
  for (const bool drawn : {true, false}) {
    SCOPED_TRACE(drawn ? "drawn" : "not drawn");
    ResizableFamily();
    if (drawn) p.Draw();
    const auto before = Snapshot();
    p.GrowBy(-31, 0);          // the frame's right column 30 < x's 31
    p.SetRect(10, 4, 60, 10);  // the frame's bottom row 11 = x's: fits
    p.SetRect(10, 4, 60, 9);   // 10 < 11
    p.GrowBy(-5, 0);           // y's frame column 57 past the frame's 56
    p.SetRect(35, 4, 75, 18);  // y would move to columns 61 to 81
    EXPECT_EQ(p.TakeWindowError(), 0);
    EXPECT_EQ((std::vector<int>{p.X1, p.Y1, p.X2, p.Y2}), (std::vector<int>{PP.x1, PP.y1, PP.x2, 10}));
    EXPECT_EQ(x.X1, PX.x1);
    if (drawn) {
      EXPECT_EQ(CharAt(PX.x1 - 1, PX.y1 - 1), 0xD5u) << "x keeps its frame";
      p.Erase();
    }
    EXPECT_EQ(DiffCells(original, Snapshot()), "");
    p.RemoveChild(x);
    p.RemoveChild(y);
  }
}

// The scroll and scroll-bar operations of a parent with an active child act
// on that child, as Clear does: its interior is shifted and its bars are
// set, and the parent's stay as they were.
TEST_F(ChildTest, ScrollOperationsOfAParentGoToItsActiveChild) {
  auto bar = [](int column, int first, int last) {
    return New<ScrollBar>(true, column, first, last, 0, 100, ScrollBarChars{'#', '.', '^', 'v'}, ColorPair{0x4F, 0x4F},
                          ColorPair{0x17, 0x17}, ColorPair{0x17, 0x17});
  };
  p.Frame.SetScrollBar(fpRight, bar(PP.x2 + 1, PP.y1 - 1, PP.y2 + 1));
  x.Frame.SetScrollBar(fpRight, bar(PX.x2 + 1, PX.y1 - 1, PX.y2 + 1));
  Family();
  p.Draw();
  p.SetFillChar('P');
  x.SetFillChar('X');
  const std::string parentRow = RowText(PP.y1, PP.x1, PP.x2);
  const std::string childRow2 = RowText(PX.y1, PX.x1, PX.x2);
  p.ShiftRows(1);
  EXPECT_EQ(RowText(PX.y1, PX.x1, PX.x2), std::string(PX.x2 - PX.x1 + 1, 'X'));
  EXPECT_EQ(RowText(PX.y1 + 1, PX.x1, PX.x2), childRow2);
  EXPECT_EQ(RowText(PP.y1, PP.x1, PP.x2), parentRow);
  EXPECT_EQ(CharAt(PX.x1, PX.y1 - 1), 0xCDu) << "the child's top border stays";
  p.ShiftColumns(-2);
  EXPECT_EQ(RowText(PX.y1 + 1, PX.x2 - 1, PX.x2), "XX");
  EXPECT_EQ(RowText(PP.y1, PP.x1, PP.x2), parentRow);

  p.SetScrollRanges(0, 0, 0, 100);
  p.SetScrollPositions(0, 100);
  EXPECT_TRUE(x.Frame.BarOn(fpRight)->ValueSet());
  EXPECT_FALSE(p.Frame.BarOn(fpRight)->ValueSet());
  EXPECT_EQ(CharAt(PX.x2 + 1, PX.y2), unsigned('#'));
  EXPECT_EQ(CharAt(PP.x2 + 1, PP.y2), unsigned('.'));
  EXPECT_EQ(CurrentWindow, &p);
  EXPECT_EQ(OutputWindow.X1, PP.x1);
  // Not drawn, the child refuses the shift itself.
  p.RemoveChild(x);
  x.Done();
  ASSERT_TRUE(x.Init(PX, Painted));
  ASSERT_TRUE(p.AddChild(x));
  p.Erase();
  p.SetActiveChild(&x);
  p.ShiftRows(1);
  EXPECT_EQ(x.TakeWindowError(), errNotDrawn);
  EXPECT_EQ(DiffCells(original, Snapshot()), "");
}

// An operation through an active child that is not drawn leaves the
// current window's cursor where it was.
TEST_F(ChildTest, AnOperationThroughAnUndrawnChildKeepsTheCurrentCursor) {
  Family();
  q.Draw();
  q.SetCursorXY(3, 2);
  const CursorState before = GetCursorState();
  p.Clear();
  EXPECT_EQ(GetCursorState().Pos, before.Pos);
  EXPECT_EQ(GetCursorState().Shape, before.Shape);
  EXPECT_EQ(CurrentWindow, &q);
  EXPECT_EQ(x.CursorX, PX.x1);
  EXPECT_EQ(x.CursorY, PX.y1);
  q.Erase();
}

// Destroying a drawn child of the front window erases it; destroying a
// drawn parent erases its children first and leaves them undrawn and
// usable; in a covered family both are only forgotten (18104).
TEST_F(ChildTest, DestroyingWindowsOfADrawnFamily) {
  Family();
  p.Draw();
  x.Done();
  EXPECT_EQ(x.LastError, 0);
  EXPECT_FALSE(x.IsDrawn());
  EXPECT_EQ(CharAt(PX.x1 + 5, PX.y1 + 1), unsigned('p')) << "the parent shows where x lay";
  EXPECT_EQ(CharAt(PX.x1 - 1, PX.y1 - 1), unsigned('p'));
  EXPECT_EQ(p.Children->Count, 1);
  EXPECT_EQ(p.ActiveChild, nullptr);
  EXPECT_EQ(CurrentWindow, &p);

  p.Done();
  EXPECT_FALSE(y.IsDrawn());
  EXPECT_EQ(y.Parent, nullptr);
  EXPECT_EQ(CurrentWindow, nullptr);
  EXPECT_EQ(TheWindowPile.Count, 0);
  EXPECT_EQ(DiffCells(original, Snapshot()), "");
  y.Draw();
  EXPECT_EQ(y.TakeWindowError(), 0);
  EXPECT_TRUE(y.IsDrawn());
  y.Erase();
  EXPECT_EQ(DiffCells(original, Snapshot()), "");

  // A covered family: the windows are forgotten, and the children can be
  // drawn again on their own.
  ASSERT_TRUE(p.Init(PP, Painted));
  ASSERT_TRUE(x.Init(PX, Painted));
  Family();
  p.Draw();
  q.Draw();
  x.Done();
  EXPECT_EQ(x.LastError, errNotCurrent);
  EXPECT_FALSE(x.IsDrawn());
  p.Done();
  EXPECT_EQ(p.LastError, errNotCurrent);
  EXPECT_FALSE(y.IsDrawn());
  EXPECT_EQ(TheWindowPile.Count, 1);
  q.Erase();
  ASSERT_TRUE(x.Init(PX, Painted));
  x.Draw();
  EXPECT_EQ(x.TakeWindowError(), 0);
  x.Erase();
}

TEST_F(ChildTest, SelectOfACoveredParentBringsTheFamilyToTheFront) {
  Family();
  p.Draw();
  q.Draw();
  p.Select();
  EXPECT_EQ(TheWindowPile.TopWindow(), &p);
  EXPECT_EQ(CurrentWindow, &p);
  EXPECT_TRUE(x.IsDrawn());
  EXPECT_TRUE(y.IsDrawn());
  // Q lies under the family now: its cells inside P's frame are P's.
  EXPECT_EQ(CharAt(PQ.x1, PQ.y1), 'p');
  EXPECT_EQ(CharAt(PQ.x2, PQ.y2), 'q');
  EXPECT_EQ(BorderAttr(PX), PX.attr ^ 0x08u);
  EXPECT_EQ(BorderAttr(PY), 0x70u);
  p.Erase();
  EXPECT_EQ(CurrentWindow, &q);
  q.Erase();
  EXPECT_EQ(DiffCells(original, Snapshot()), "");
  EXPECT_EQ(GetCursorState().Shape, originalCursor.Shape);
}

}  // namespace
