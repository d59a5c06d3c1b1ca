// Allocation-failure sweeps: every operation of the window family that
// allocates (drawing, Select, the bracket around writing to a covered
// window, moves, resizes and zooms of single windows and of a family with
// children, adding children) runs once for each of its allocations made to
// fail, over a scene of overlapping windows of mixed options. After each
// run the stack must be idle and hold only drawn windows, every error must
// have been shown on the real screen, a failing run must have recorded the
// lack of memory and left the moved window where it was, erasing everything
// from the top must give back the screen and the cursor, and destroying the
// windows must give back every block.
//
// The scene, interiors (frames one cell outside):
//   A (5,3)-(30,10)   painted, AltFrame, a fixed header reaching past its frame
//   B (20,6)-(45,14)  kept, cover taken at each draw, resizable
//   P (40,12)-(75,22) painted, resizable, cover at each draw; the parent of
//     X (44,14)-(55,17) painted, AltFrame, cover at each draw (the active child)
//     Y (58,14)-(70,18) kept
//   D (25,8)-(50,16)  kept
// drawn in the order A, B, P, D.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "screen/Attributes.hpp"
#include "screen/Cells.hpp"
#include "screen/Console.hpp"
#include "screen/Cursor.hpp"
#include "screen/Screen.hpp"
#include "tests/support/windows/WindowTestFixture.hpp"
#include "windows/InteractiveWindow.hpp"
#include "windows/WindowErrors.hpp"
#include "windows/WindowPile.hpp"

namespace {

// How the error routines were called during one run.
int reportsOffScreen = 0;
int memoryReports = 0;
void CheckingRoutine(std::uint8_t, ErrorCode& code, std::string_view) {
  if (!OnPhysicalScreen) ++reportsOffScreen;
  if (code % 10000 == 8) ++memoryReports;
}

// A command window that paints its interior (its letter, the row number at
// the start of each row) when it has OptRedrawsContents, and shows errors
// through CheckingRoutine.
class SweepWindow : public InteractiveWindow {
 public:
  ~SweepWindow() override { Done(); }
  bool Init(int x1, int y1, int x2, int y2, char l, WindowOptions options) {
    letter = l;
    if (!InteractiveWindow::Init(static_cast<std::uint8_t>(x1), static_cast<std::uint8_t>(y1),
                                 static_cast<std::uint8_t>(x2), static_cast<std::uint8_t>(y2), DefaultColors, options,
                                 nullptr, 9))
      return false;
    SetErrorRoutine(CheckingRoutine);
    SetTextColors(static_cast<std::uint8_t>(0x10 + (l & 0x0F)), 0xFF);
    return true;
  }
  void DrawContents() noexcept override {
    if (HasOption(OptRedrawsContents)) {
      for (int y = Y1; y <= Y2; ++y) {
        RepeatAt(Width(), static_cast<std::uint8_t>(letter), y, X1, ChooseAttr(TextColors));
        WriteAt(std::to_string(y), y, X1, ChooseAttr(TextColors));
      }
    }
    InteractiveWindow::DrawContents();
  }
  char letter = '?';
};

constexpr WindowOptions Painted = OptFramed | OptRedrawsContents;
constexpr WindowOptions Kept = OptFramed | OptKeepContents | OptClearOnDraw;

struct Scene {
  SweepWindow a, b, p, x, y, d, e, z;
  std::vector<SweepWindow*> TopLevel() { return {&a, &b, &p, &d, &e}; }
  std::vector<SweepWindow*> All() { return {&a, &b, &p, &x, &y, &d, &e, &z}; }
};

struct SweepCase {
  const char* name;
  std::function<void(Scene&)> op;
  SweepWindow Scene::*moved;  // the window a failing run must leave where it was, or null
};

class SweepTest : public PatternedWindowTest {
 protected:
  // Builds and draws the scene, with nothing failing.
  void Build(Scene& s) {
    ASSERT_TRUE(s.a.Init(5, 3, 30, 10, 'a', Painted | OptAltFrame));
    s.a.Frame.PutHeader("a fixed header that reaches far past the frame", hkFixed);
    s.a.Frame.PutHeader(" A ", hkTopCenter);
    ASSERT_TRUE(s.b.Init(20, 6, 45, 14, 'b', Kept | OptCoverOnDraw | OptResizable));
    ASSERT_TRUE(s.p.Init(40, 12, 75, 22, 'p', Painted | OptResizable | OptCoverOnDraw));
    ASSERT_TRUE(s.x.Init(44, 14, 55, 17, 'x', Painted | OptAltFrame | OptCoverOnDraw));
    ASSERT_TRUE(s.y.Init(58, 14, 70, 18, 'y', Kept));
    ASSERT_TRUE(s.d.Init(25, 8, 50, 16, 'd', Kept));
    ASSERT_TRUE(s.e.Init(8, 15, 20, 20, 'e', Painted | OptCoverOnDraw));
    ASSERT_TRUE(s.z.Init(8, 5, 14, 7, 'z', Painted));
    ASSERT_TRUE(s.p.AddChild(s.x));
    ASSERT_TRUE(s.p.AddChild(s.y));
    s.p.SetActiveChild(&s.x);
    s.a.Draw();
    s.b.Draw();
    s.p.Draw();
    s.d.Draw();
    for (SweepWindow* w : s.All()) ASSERT_EQ(w->PeekWindowError(), 0);
  }

  // Takes the recorded errors of a window; true when one was the lack of
  // memory (8, or 10008 from Select's temporary stack).
  static bool TakeMemoryErrors(SweepWindow& w) {
    bool memory = false;
    for (ErrorCode e; (e = w.TakeWindowError()) != 0;) memory |= e % 10000 == 8;
    for (ErrorCode e; (e = w.TakeError()) != 0;) memory |= e % 10000 == 8;
    return memory;
  }

  void Sweep(const SweepCase& c) {
    for (unsigned n = 1;; ++n) {
      SCOPED_TRACE(testing::Message() << c.name << ", allocation " << n);
      ASSERT_LT(n, 60u) << "the operation never stops allocating";
      const long baseline = alloc_control::Outstanding();
      {
        auto owned = std::unique_ptr<Scene>(new (std::nothrow) Scene());
        ASSERT_NE(owned, nullptr);
        Scene& s = *owned;
        Build(s);
        ScreenRect before{};
        if (c.moved != nullptr) {
          const SweepWindow& m = s.*c.moved;
          before = ScreenRect{m.X1, m.Y1, m.X2, m.Y2};
        }
        reportsOffScreen = 0;
        memoryReports = 0;
        alloc_control::FailAfter(n);
        c.op(s);
        const bool failed = alloc_control::Requests() >= n;
        alloc_control::Reset();

        EXPECT_EQ(reportsOffScreen, 0) << "an error was shown while output went off the screen";
        EXPECT_EQ(TheWindowPile.StackFlags, sfTestOverlap);
        EXPECT_EQ(TheWindowPile.RestackCount, 0);
        EXPECT_TRUE(OnPhysicalScreen);
        EXPECT_EQ(WriteTarget(), ScreenCells());
        EXPECT_FALSE(TheWindowPile.Buffer.IsAllocated());
        for (std::uint16_t i = 1; i <= TheWindowPile.Count; ++i) {
          StackedWindow* w = TheWindowPile.WindowAt(i);
          ASSERT_NE(w, nullptr);
          EXPECT_TRUE(w->IsDrawn()) << "slot " << i;
        }
        for (SweepWindow* child : {&s.x, &s.y}) {
          if (child->IsDrawn()) {
            EXPECT_TRUE(s.p.IsDrawn()) << "a child drawn without its parent";
          }
        }
        // A move whose own memory failed (reported on the moved window)
        // leaves it where it was; a failure met afterwards, while the windows
        // above are drawn back, drops one of those (its frame records 8).
        const bool movedFailed = c.moved != nullptr && TakeMemoryErrors(s.*c.moved);
        bool memory = movedFailed || memoryReports > 0;
        for (SweepWindow* w : s.All()) memory |= TakeMemoryErrors(*w);
        EXPECT_EQ(memory, failed) << "a failing allocation must be recorded, and only then";
        if (movedFailed) {
          const SweepWindow& m = s.*c.moved;
          EXPECT_EQ((ScreenRect{m.X1, m.Y1, m.X2, m.Y2}), before) << "a failed move moved the window";
        }

        // Everything off the screen: the screen and the cursor come back.
        ASSERT_TRUE(EraseAllWindows());
        for (SweepWindow* w : s.TopLevel()) EXPECT_FALSE(w->IsDrawn());
        EXPECT_EQ(CurrentWindow, nullptr);
        EXPECT_EQ(DiffCells(original, Snapshot()), "");
        EXPECT_EQ(GetCursorState().Pos, originalCursor.Pos);
        EXPECT_EQ(GetCursorState().Shape, originalCursor.Shape);
        for (SweepWindow* w : s.All()) w->Done();
        ResetWindowSystemForTests();
        if (!failed) break;
      }
      EXPECT_EQ(alloc_control::Outstanding(), baseline) << "a block was not given back";
    }
  }
};

const SweepCase sweepCases[] = {
    {"Draw of a new window on top", [](Scene& s) { s.e.Draw(); }, nullptr},
    {"Draw of a window with a header past its frame",
     [](Scene& s) {
       s.e.Frame.PutHeader("a header that does not fit", hkFixed);
       s.e.Draw();
     },
     nullptr},
    {"Select of the bottom window", [](Scene& s) { s.a.Select(); }, nullptr},
    {"Select of the family", [](Scene& s) { s.p.Select(); }, nullptr},
    {"Select of the front window's neighbour", [](Scene& s) { s.b.Select(); }, nullptr},
    {"Clear of a covered window", [](Scene& s) { s.a.Clear(); }, nullptr},
    {"Clear of the family (its active child)", [](Scene& s) { s.p.Clear(); }, nullptr},
    {"SaveContents of a covered window", [](Scene& s) { s.b.SaveContents(); }, nullptr},
    {"ShiftRows of the covered family", [](Scene& s) { s.p.ShiftRows(1); }, nullptr},
    {"SetScrollPositions of a covered window", [](Scene& s) { s.a.SetScrollPositions(1, 2); }, nullptr},
    {"MoveBy of the front window", [](Scene& s) { s.d.MoveBy(3, 2); }, &Scene::d},
    {"MoveBy of a covered window with its header", [](Scene& s) { s.a.MoveBy(2, 1); }, &Scene::a},
    {"GrowBy of a covered window", [](Scene& s) { s.b.GrowBy(2, 1); }, &Scene::b},
    {"MoveBy of the covered family", [](Scene& s) { s.p.MoveBy(-2, 1); }, &Scene::p},
    {"GrowBy of the covered family", [](Scene& s) { s.p.GrowBy(-3, -2); }, &Scene::p},
    {"Zoom of the covered family", [](Scene& s) { s.p.Zoom(); }, &Scene::p},
    {"Zoom and Unzoom of the family in front",
     [](Scene& s) {
       s.d.Erase();
       s.p.Zoom();
       s.p.Unzoom();
     },
     nullptr},
    {"MoveBy of the family while its child is current",
     [](Scene& s) {
       s.d.Erase();
       CurrentWindow = &s.x;
       s.x.RestoreState();
       s.p.MoveBy(1, 1);
       CurrentWindow = &s.p;
       s.p.RestoreState();
     },
     nullptr},
    {"AddChild to a drawn window, then drawing it",
     [](Scene& s) {
       s.a.AddChild(s.z);
       s.a.Select();
     },
     nullptr},
};

TEST_F(SweepTest, EveryAllocationOfEveryOperationCanFail) {
  for (const SweepCase& c : sweepCases) Sweep(c);
}

}  // namespace
