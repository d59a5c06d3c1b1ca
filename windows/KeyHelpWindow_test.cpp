// Tests of the key help window: the layout into one or two columns, the
// window over a patterned screen (where it lies, its looks, the note) and
// the screen given back when it is erased, also over another window; and
// the one showing from a key to the next.
#include "windows/KeyHelpWindow.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/Allocator.hpp"
#include "keys/Beep.hpp"
#include "screen/Attributes.hpp"
#include "screen/KeyCodes.hpp"
#include "screen/Keyboard.hpp"
#include "tests/support/windows/WindowTestFixture.hpp"

namespace {

// A list of `sizes[g]` lines in group g, each "K<n>" with words of `wordsLength`.
KeyHelpList MakeList(std::vector<unsigned> sizes, unsigned wordsLength = 10) {
  KeyHelpList list;
  for (unsigned g = 0; g < sizes.size(); ++g)
    for (unsigned i = 0; i < sizes[g]; ++i) {
      KeyHelpLine& line = list.Lines[list.Count];
      line.Group = static_cast<KeyHelpGroup>(g);
      line.Command = static_cast<CommandCode>(list.Count + 1);
      const int n = std::snprintf(line.Keys, sizeof line.Keys, "K%u", list.Count);
      line.KeysLength = static_cast<std::uint8_t>(n);
      line.WordsLength = static_cast<std::uint8_t>(wordsLength);
      for (unsigned c = 0; c < wordsLength; ++c) line.Words[c] = static_cast<char>('a' + c % 26);
      ++list.Count;
    }
  return list;
}

TEST(KeyHelpLayoutTest, GroupsFillOneColumnOrTwoWholeWithTheNoteUnderTheFirst) {
  struct Case {
    const char* what;
    std::vector<unsigned> groups;  // lines per group
    unsigned maxHeight;
    const char* note;
    unsigned columns;
    unsigned rows0, rows1, height;
  } cases[] = {
      {"all fit one column", {3, 2}, 22, "", 1, 7, 0, 7},
      {"the note under them", {3, 2}, 22, "A note", 1, 7, 0, 8},
      {"exactly the height", {10, 10}, 22, "", 1, 22, 0, 22},
      {"the note makes it two", {10, 10}, 22, "A note", 2, 11, 11, 12},
      // 17 + 4 + 9 + 9 + 4 rows (headings included) and the note into 22:
      // the lowest height at which whole groups fill two columns.
      {"the memo's shape", {16, 3, 8, 8, 3}, 22, "A note", 2, 21, 22, 22},
      {"the field's shape", {6, 1, 7, 3, 2}, 22, "A note", 2, 9, 15, 15},
      // A group taller than a column is cut where the column ends.
      {"one group too tall", {30}, 22, "A note", 2, 21, 10, 22},
      {"more than two columns hold", {30, 30}, 22, "", 2, 22, 22, 22},
      {"no room for the note", {3}, 1, "A note", 2, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const KeyHelpList list = MakeList(c.groups);
    KeyHelpLayout layout;
    LayOutKeyHelp(list, 76, c.maxHeight, layout, c.note);
    EXPECT_EQ(layout.Columns, c.columns);
    EXPECT_EQ(layout.Rows[0], c.rows0);
    EXPECT_EQ(layout.Rows[1], c.rows1);
    EXPECT_EQ(layout.InteriorHeight(), c.height);
    EXPECT_LE(layout.InteriorHeight(), c.maxHeight);
    // A column starts with a heading unless a group was cut.
    if (c.columns == 2 && c.groups.size() > 1 && c.groups[0] < c.maxHeight) {
      EXPECT_LT(layout.Order[layout.FirstRow[1]].Line, 0);
    }
  }
}

// The words of a column start in one column, whatever the group; each
// column has its own, and the width follows.
TEST(KeyHelpLayoutTest, WordsAlignWithinAColumnAndTheWidthFollows) {
  KeyHelpList list = MakeList({2, 1, 3}, 5);
  list.Lines[1].KeysLength = 7;  // "K1" and five more characters of room
  list.Lines[4].KeysLength = 4;  // in the second column
  KeyHelpLayout layout;
  LayOutKeyHelp(list, 76, 6, layout, "A longer note here");
  ASSERT_EQ(layout.Columns, 2u);
  EXPECT_EQ(layout.KeyWidth[0], 7u);
  EXPECT_EQ(layout.KeyWidth[1], 4u);
  EXPECT_EQ(layout.Width[0], 18u);  // the note
  EXPECT_EQ(layout.Width[1], 4u + 1u + 5u);
  EXPECT_EQ(layout.InteriorWidth(), 1u + 18u + 2u + 10u + 1u);
  // Too wide for the margins and the gap: they shrink.
  const KeyHelpList wide = MakeList({20, 20}, 30);
  LayOutKeyHelp(wide, 66, 22, layout);
  EXPECT_EQ(layout.Margin, 0u);
  EXPECT_EQ(layout.Gap, 1u);
}

class KeyHelpWindowTest : public PatternedWindowTest {
 protected:
  KeyHelpList list = MakeList({3, 2});
};

// The window spans the screen in the middle of its height, with its header,
// footer and note, the columns in the middle; erased, it gives back every
// cell, the cursor and the screen state. No cell outside its frame changes.
TEST_F(KeyHelpWindowTest, DrawnOverTheScreenAndErasedWithoutATrace) {
  const std::uint8_t attrBefore = CurrentTextAttr;
  KeyHelpWindow* w = New<KeyHelpWindow>(list, " Title ", "The note");
  ASSERT_NE(w, nullptr);
  // 7 rows and the note: the interior 78 x 8, in the middle of the 80x25
  // screen with the frame.
  EXPECT_EQ(w->X1, 2);
  EXPECT_EQ(w->X2, 79);
  EXPECT_EQ(w->Height(), 8);
  EXPECT_EQ(w->Y1, 2 + (25 - (8 + 2)) / 2);
  w->Draw();
  ASSERT_TRUE(w->IsDrawn());
  EXPECT_NE(RowText(w->Y1 - 1).find(" Title "), std::string::npos);
  // 13 characters and the margins, in the middle of 78: from column 32.
  const int at = w->X1 + (78 - 15) / 2 + 1;
  EXPECT_EQ(RowText(w->Y1, at - 1, at + 13), " Moving        ");
  EXPECT_EQ(RowText(w->Y1 + 1, at - 1, at + 13), " K0 abcdefghij ");
  EXPECT_EQ(RowText(w->Y1 + 4, at - 1, at + 13), " Modes         ");
  EXPECT_EQ(RowText(w->Y2, at - 1, at + 13), " The note      ");
  EXPECT_EQ(AttrAt(at, w->Y1), 0x71u);
  EXPECT_EQ(AttrAt(at, w->Y1 + 1), 0x70u);
  EXPECT_EQ(AttrAt(at, w->Y2), 0x71u);
  EXPECT_NE(RowText(w->Y2 + 1).find(" Press any key to close "), std::string::npos);
  const std::vector<Cell> shown = Snapshot();
  for (int row = 1; row <= 25; ++row) {
    if (row >= w->Y1 - 1 && row <= w->Y2 + 1) continue;
    EXPECT_EQ(DiffCells(std::vector<Cell>(original.begin() + (row - 1) * 80, original.begin() + row * 80),
                        std::vector<Cell>(shown.begin() + (row - 1) * 80, shown.begin() + row * 80)),
              "")
        << "row " << row;
  }
  EXPECT_EQ(GetCursorKind(), ckHidden);
  w->Erase();
  EXPECT_EQ(DiffCells(original, Snapshot()), "");
  EXPECT_EQ(GetCursorState().Pos, originalCursor.Pos);
  EXPECT_EQ(GetCursorState().Shape, originalCursor.Shape);
  EXPECT_EQ(CurrentTextAttr, attrBefore);
  EXPECT_EQ(CurrentWindow, nullptr);
  w->Done(true);
}

// Over a window that is current, the help takes the current role and gives
// it back, with that window's cursor, when it is erased.
TEST_F(KeyHelpWindowTest, OverAnotherWindowGivesItsCurrentRoleBack) {
  StackedWindow under;
  ASSERT_TRUE(under.Init(2, 9, 79, 23, DefaultColors, DefaultWindowOptions | OptFramed));
  under.Draw();
  under.SetCursorXY(5, 3);
  under.SetCursorType(ckInsert);
  const std::vector<Cell> withWindow = Snapshot();
  const CursorState cursor = GetCursorState();
  KeyHelpWindow* w = New<KeyHelpWindow>(list, " Title ");
  ASSERT_NE(w, nullptr);
  w->Draw();
  EXPECT_EQ(CurrentWindow, w);
  w->Erase();
  w->Done(true);
  EXPECT_EQ(CurrentWindow, &under);
  EXPECT_EQ(DiffCells(withWindow, Snapshot()), "");
  EXPECT_EQ(GetCursorState().Pos, cursor.Pos);
  EXPECT_EQ(GetCursorState().Shape, cursor.Shape);
  under.Erase();
  under.Done();
}

// One key closes the window and is gone; a paste is dropped whole, so none
// of it is typed afterwards; and a window too large for the screen is cut
// to it.
TEST_F(KeyHelpWindowTest, ShowingTakesOneKey) {
  host.Keys({'x'});
  EXPECT_TRUE(ShowKeyHelp(list, " Title ", "The note", FieldDispatcher));
  EXPECT_EQ(host.KeysLeft(), 0u);
  EXPECT_EQ(DiffCells(original, Snapshot()), "");
  host.Paste("pasted text");
  host.Keys({'y'});
  EXPECT_TRUE(ShowKeyHelp(list, " Title ", "The note", FieldDispatcher));
  std::uint8_t ch = 0;
  EXPECT_FALSE(ReadPasteChar(ch));
  EXPECT_EQ(GetKey(), 'y');
  EXPECT_EQ(host.beeps, 0u);

  const KeyHelpList huge = MakeList({60, 60}, 30);
  KeyHelpWindow* w = New<KeyHelpWindow>(huge, " Title ", "The note");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->X1, 2);
  EXPECT_EQ(w->X2, 79);
  EXPECT_EQ(w->Y1, 2);
  EXPECT_EQ(w->Y2, 24);
  w->Draw();
  w->Erase();
  w->Done(true);
  EXPECT_EQ(DiffCells(original, Snapshot()), "");
}

// Over a current window, every allocation the help window asks for may
// fail: nothing is drawn, nothing is left allocated, and the window under it
// stays current with its cursor.
TEST_F(KeyHelpWindowTest, EachFailedAllocationLeavesTheWindowUnderItAsItWas) {
  StackedWindow under;
  ASSERT_TRUE(under.Init(2, 9, 79, 23, DefaultColors, DefaultWindowOptions | OptFramed));
  under.Draw();
  under.SetCursorXY(3, 2);
  // Once first, so that the pile has grown the slot it keeps.
  host.Keys({'x'});
  ASSERT_TRUE(ShowKeyHelp(list, " Title ", "The note", FieldDispatcher));
  const std::vector<Cell> withWindow = Snapshot();
  const CursorState cursor = GetCursorState();
  alloc_control::Reset();
  host.Keys({'x'});
  ASSERT_TRUE(ShowKeyHelp(list, " Title ", "The note", FieldDispatcher));
  const unsigned needed = alloc_control::Requests();
  ASSERT_GT(needed, 0u);
  for (unsigned failing = 1; failing <= needed; ++failing) {
    SCOPED_TRACE(std::string("allocation ") + std::to_string(failing) + " fails");
    const long outstanding = alloc_control::Outstanding();
    const unsigned beeps = host.beeps;
    host.Keys({'x'});
    alloc_control::FailAfter(failing);
    EXPECT_FALSE(ShowKeyHelp(list, " Title ", "The note", FieldDispatcher));
    alloc_control::Reset();
    EXPECT_EQ(alloc_control::Outstanding(), outstanding);
    EXPECT_EQ(host.beeps, beeps + 1);
    EXPECT_EQ(host.KeysLeft(), 1u);
    EXPECT_EQ(GetKey(), 'x');
    EXPECT_EQ(CurrentWindow, &under);
    EXPECT_EQ(DiffCells(withWindow, Snapshot()), "");
    EXPECT_EQ(GetCursorState().Pos, cursor.Pos);
  }
  under.Erase();
  under.Done();
}

}  // namespace
