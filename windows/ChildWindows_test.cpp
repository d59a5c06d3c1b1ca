// Tests of child windows: drawn and erased with their parent, the active
// child's frame, IsInFront for a family, adding, removing and activating
// children, and the context bracket handing the operation to the active
// child.
//
// Parent P (10,4)-(60,18) holds X (14,6)-(30,10) and Y (36,6)-(56,10); Q
// (50,12)-(75,22) is another window that overlaps P.
#include <gtest/gtest.h>

#include <vector>

#include "screen/Console.hpp"
#include "screen/Cursor.hpp"
#include "screen/Screen.hpp"
#include "windows/PaintedTestWindow.hpp"
#include "windows/WindowErrors.hpp"
#include "windows/WindowPile.hpp"
#include "windows/WindowTestFixture.hpp"

namespace {

using painted_test::Painted;
using painted_test::PaintedWindow;
using painted_test::Place;

constexpr Place PP{10, 4, 60, 18, 'p', 0x1E};
constexpr Place PX{14, 6, 30, 10, 'x', 0x2F};
constexpr Place PY{36, 6, 56, 10, 'y', 0x4A};
constexpr Place PQ{50, 12, 75, 22, 'q', 0x5B};

class ChildTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    FillPattern();
    CursorTo(3, 24);
    SetCursorKind(ckInsert);
    original = Snapshot();
    originalCursor = GetCursorState();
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
    WindowTest::TearDown();
  }
  void Family() {
    ASSERT_TRUE(p.AddChild(x));
    ASSERT_TRUE(p.AddChild(y));
    p.SetActiveChild(&x);
    ASSERT_EQ(p.TakeWindowError(), 0);
  }
  static unsigned BorderAttr(const Place& w) { return AttrAt(w.x1 - 1, w.y1 - 1); }

  PaintedWindow p, x, y, q;
  std::vector<Cell> original;
  CursorState originalCursor;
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
