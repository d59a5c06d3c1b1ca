// Allocation-failure sweeps of the memo in windows other than the flow's:
// the memo's own operations allocate nothing once it is built (its text
// lives in one buffer, built under the sweeps of MemoText_test and
// MemoFile_test); what allocates is its window: the pile and the cover
// taken at each draw, the cover of a header reaching past the frame, the
// off-screen copies of a move and of the rearrangement that brings a
// covered memo forward. Each allocation of each session is made to fail in
// turn; afterwards the text is whole and either untouched or as typed, the
// errors were shown on the real screen, and erasing the windows gives back
// the screen and every block.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screen/Cells.hpp"
#include "screen/Cursor.hpp"
#include "screen/Screen.hpp"
#include "tests/support/memo/MemoSessionSupport.hpp"
#include "tests/support/windows/WindowTestFixture.hpp"
#include "windows/WindowErrors.hpp"
#include "windows/WindowPile.hpp"

namespace {

int shownOffScreen = 0;
void CheckingRoutine(std::uint8_t, ErrorCode& code, std::string_view message) {
  if (!OnPhysicalScreen) ++shownOffScreen;
  ShownErrors.push_back({code, std::string(message)});
}

struct MemoSweepCase {
  const char* name;
  std::uint8_t x1, y1, x2, y2;  // the memo's interior
  WindowOptions options;
  // Runs the session; the memo is built over "ab cd" and a window `other`
  // may lie over it.
  std::function<void(MemoEditor& memo, StackedWindow& other, MemoSessionTest& t)> session;
  std::string typed;  // the text after a session in which nothing failed
};

class MemoWindowSweep : public MemoSessionTest {
 public:
  using MemoSessionTest::memo;
  using MemoSessionTest::Run;
};

TEST_F(MemoWindowSweep, EveryAllocationOfTheMemosWindowCanFail) {
  const WindowOptions base = DefaultWindowOptions | OptFramed;
  const MemoSweepCase cases[] = {
      {.name = "typing in a memo whose cover is taken at each draw",
       .x1 = 2,
       .y1 = 9,
       .x2 = 79,
       .y2 = 23,
       .options = base | OptCoverOnDraw,
       .session = [](MemoEditor&, StackedWindow&,
                     MemoSessionTest& t) { static_cast<MemoWindowSweep&>(t).Run("{End}e"); },
       .typed = "ab cde"},
      {.name = "a one-column memo reformatting",
       .x1 = 40,
       .y1 = 5,
       .x2 = 40,
       .y2 = 15,
       .options = base | OptCoverOnDraw,
       .session = [](MemoEditor&, StackedWindow&, MemoSessionTest& t) { static_cast<MemoWindowSweep&>(t).Run("{^B}"); },
       .typed = "a\r\nb\r\nc\r\nd"},
      {.name = "moving a covered memo, then selecting and typing",
       .x1 = 10,
       .y1 = 5,
       .x2 = 50,
       .y2 = 12,
       .options = base | OptCoverOnDraw,
       .session =
           [](MemoEditor& m, StackedWindow& other, MemoSessionTest& t) {
             m.Draw();
             other.Draw();
             m.MoveBy(3, 2);
             m.Select();
             static_cast<MemoWindowSweep&>(t).Run("{End}e");
           },
       .typed = "ab cde"},
      {.name = "zooming the memo in front",
       .x1 = 10,
       .y1 = 5,
       .x2 = 50,
       .y2 = 12,
       .options = base,
       .session =
           [](MemoEditor& m, StackedWindow&, MemoSessionTest& t) {
             m.Draw();
             m.Zoom();
             static_cast<MemoWindowSweep&>(t).Run("{End}e");
           },
       .typed = "ab cde"},
  };
  FillPattern();
  CursorTo(4, 24);
  const std::vector<Cell> original = Snapshot();
  const CursorState originalCursor = GetCursorState();
  for (const MemoSweepCase& c : cases) {
    for (unsigned n = 1;; ++n) {
      SCOPED_TRACE(testing::Message() << c.name << ", allocation " << n);
      ASSERT_LT(n, 40u);
      const long baseline = alloc_control::Outstanding();
      buffer.assign(1200, 0);
      const std::string text = "ab cd";
      std::copy(text.begin(), text.end(), buffer.begin());
      buffer[text.size()] = 0x1A;
      ASSERT_TRUE(memo.Init(c.x1, c.y1, c.x2, c.y2, DefaultColors, c.options, buffer.data(), 1200));
      memo.SetErrorRoutine(CheckingRoutine);
      memo.Frame.PutHeader("a header longer than some of the memo's frames", hkFixed);
      StackedWindow other;
      ASSERT_TRUE(other.Init(20, 8, 60, 20, DefaultColors, OptFramed | OptKeepContents | OptCoverOnDraw));
      shownOffScreen = 0;
      ShownErrors.clear();
      while (host.KeysLeft() > 0) host.ReadKey();  // keys a session left unread

      alloc_control::FailAfter(n);
      c.session(memo, other, *this);
      const bool failed = alloc_control::Requests() >= n;
      alloc_control::Reset();

      EXPECT_EQ(shownOffScreen, 0);
      EXPECT_TRUE(CheckInvariants(memo, !memo.TestOptions(moProcessing)));
      const std::string now = TextOf(memo);
      if (failed) {
        EXPECT_TRUE(now == text || now == c.typed) << now;
      } else {
        EXPECT_EQ(now, c.typed);
      }
      EXPECT_EQ(TheWindowPile.StackFlags, sfTestOverlap);
      EXPECT_TRUE(OnPhysicalScreen);

      ASSERT_TRUE(EraseAllWindows());
      // A window drawn without a place on the pile (its push found no
      // memory) is in front all the same.
      if (memo.IsDrawn() && memo.IsInFront()) memo.Erase();
      EXPECT_FALSE(memo.IsDrawn());
      EXPECT_EQ(DiffCells(original, Snapshot()), "");
      EXPECT_EQ(GetCursorState().Pos, originalCursor.Pos);
      other.Done();
      memo.Done();
      ResetWindowSystemForTests();
      EXPECT_EQ(alloc_control::Outstanding(), baseline);
      if (!failed) break;
    }
  }
}

}  // namespace
