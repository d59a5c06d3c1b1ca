// Tests of the frame: set-up, the border, InnerRect, headers added through
// the frame, SetRect with header re-placing and edge-line rebuilding, the
// errors, and the system's own memo frame.
#include "frames/WindowFrame.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/Attributes.hpp"
#include "screen/Cells.hpp"
#include "screen/Mouse.hpp"
#include "screen/Screen.hpp"
#include "tests/support/ScreenTestSupport.hpp"

namespace {

// Drives a frame on the test screen and checks it from outside, by reading back characters,
// attributes and rows, and by looking at its public fields. A test typically calls Init, adds
// headers through PutHeader or the AddHeader helper, then calls Draw or SetRect and compares.
// Allocation failures are forced through alloc_control, and the colour or mono choice through the
// global UseColorAttrs; both are put back before the checks run. TearDown empties the frame before
// the base fixture winds up.
class WindowFrameTest : public ScreenTest {
 protected:
  void TearDown() override {
    // The frame is a member and outlives TearDown, so its parts are released by hand while the
    // base fixture is still set up.
    frame.Done();
    ScreenTest::TearDown();
  }
  WindowFrame frame;
};

const char* const kMemoTitle = " Extended (long) file description ";

TEST_F(WindowFrameTest, SystemFrameDrawsBorderAndCentredTitle) {
  frame.InitEmpty();
  ASSERT_TRUE(frame.Init(1, 8, 80, 24, DefaultFrameChars, DefaultColors));
  frame.PutHeader(kMemoTitle, hkTopCenter);
  ASSERT_EQ(frame.PeekError(), 0);
  frame.Draw();

  EXPECT_EQ(frame.InnerRect(), (ScreenRect{2, 9, 79, 23}));
  // The top and bottom rows as on the golden screen 2, every cell.
  const ScreenPicture memo = GoldenFile("screen2");
  for (int row : {8, 24})
    EXPECT_EQ(PictureDifferences(PictureRows(memo, row, row), PictureRows(ScreenNow(), row, row)), "") << row;
  for (int row = 9; row <= 23; ++row) {
    // 0xB3 is the single vertical line of code page 437.
    EXPECT_EQ(CharAt(1, row), 0xB3u) << row;
    EXPECT_EQ(CharAt(80, row), 0xB3u) << row;
    EXPECT_EQ(AttrAt(80, row), 0x1Bu) << row;
    EXPECT_EQ(CharAt(2, row), static_cast<unsigned>(' ')) << "interior untouched, row " << row;
  }
  EXPECT_EQ(RowText(7), std::string(80, ' '));
  EXPECT_EQ(RowText(25), std::string(80, ' '));
}

}  // namespace

namespace {

// Each position has a letter of its own, so a row read back tells which element was drawn in which
// cell. The four corners come first (a top left, b bottom left, c top right, d bottom right), then
// the sides t, m, l and r.
const FrameChars kLetters = {{'a', 'b', 'c', 'd', 't', 'm', 'l', 'r'}};  // in FramePos order

FrameChars Without(FramePos pos) {
  FrameChars c = kLetters;
  c[pos] = NoFrameChar;
  return c;
}

TEST_F(WindowFrameTest, InitTakesColoursAsTheyStandAndSetsLimits) {
  ColorPalette palette = DefaultColors;
  // The three pairs differ in both members, so a mixed-up palette index in Init would show in the
  // checks below.
  palette.Pairs[2] = {0x1E, 0xFF};  // no mono derivation at Init
  palette.Pairs[3] = {0x4F, 0x01};
  palette.Pairs[4] = {0x5A, 0x02};
  const struct {
    const FrameChars* chars;
    bool border;
    int minSize;
  } cases[] = {{&DefaultFrameChars, true, 2}, {&NoFrameChars, false, 1}, {&kLetters, true, 2}};
  for (const auto& c : cases) {
    // The same frame serves every case, which also exercises setting up a frame that has been used
    // before.
    frame.InitEmpty();
    ASSERT_TRUE(frame.Init(3, 4, 30, 20, *c.chars, palette));
    EXPECT_EQ(frame.HasBorder, c.border);
    EXPECT_EQ(frame.GetRect(), (ScreenRect{3, 4, 30, 20}));
    EXPECT_EQ(frame.MinWidth, c.minSize);
    EXPECT_EQ(frame.MinHeight, c.minSize);
    EXPECT_EQ(frame.MaxWidth, 80);
    EXPECT_EQ(frame.MaxHeight, 25);
    EXPECT_EQ((ScreenRect{frame.LimitX1, frame.LimitY1, frame.LimitX2, frame.LimitY2}), (ScreenRect{1, 1, 80, 25}));
    EXPECT_EQ(CellAttr(frame.FrameColors.Color), 0x1E);
    EXPECT_EQ(CellAttr(frame.FrameColors.Mono), 0xFF);
    EXPECT_EQ(CellAttr(frame.HeaderColors.Color), 0x4F);
    EXPECT_EQ(CellAttr(frame.HeaderColors.Mono), 0x01);
    EXPECT_EQ(CellAttr(frame.ExtraColors.Color), 0x5A);
    EXPECT_EQ(frame.LastError, 0);
  }
  // A border of one drawn corner still counts as a border.
  FrameChars one = NoFrameChars;
  one[fpBottomRight] = '+';
  frame.Init(3, 4, 30, 20, one, palette);
  EXPECT_TRUE(frame.HasBorder);
}

struct BorderCase {
  const char* name;
  FrameChars chars;
  ScreenRect inner;
  std::vector<std::string> rows;  // columns 10..15 of rows 3..7
};

TEST_F(WindowFrameTest, BorderIsDrawnElementByElementAndInnerRectFollowsTheSides) {
  const BorderCase cases[] = {
      {"all drawn", kLetters, {11, 4, 14, 6}, {" attttc ", " l    r ", " l    r ", " l    r ", " bmmmmd "}},
      {"no top", Without(fpTop), {11, 3, 14, 6}, {" a    c ", " l    r ", " l    r ", " l    r ", " bmmmmd "}},
      {"no bottom", Without(fpBottom), {11, 4, 14, 7}, {" attttc ", " l    r ", " l    r ", " l    r ", " b    d "}},
      {"no left", Without(fpLeft), {10, 4, 14, 6}, {" attttc ", "      r ", "      r ", "      r ", " bmmmmd "}},
      {"no right", Without(fpRight), {11, 4, 15, 6}, {" attttc ", " l      ", " l      ", " l      ", " bmmmmd "}},
      {"no corner", Without(fpTopLeft), {11, 4, 14, 6}, {"  ttttc ", " l    r ", " l    r ", " l    r ", " bmmmmd "}},
      {"nothing", NoFrameChars, {10, 3, 15, 7}, {"        ", "        ", "        ", "        ", "        "}},
  };
  for (const BorderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Elements that are not drawn leave their cells alone, so letters from the case before would
    // otherwise remain and spoil the comparison.
    ClearRect(1, 1, 80, 25, ' ', 0x07);
    frame.Init(10, 3, 15, 7, c.chars, DefaultColors);
    EXPECT_EQ(frame.InnerRect(), c.inner);
    frame.Draw();
    // Columns 9 to 16 take in one column on each side of the frame, so a write just outside it
    // fails the test too.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(RowText(3 + i, 9, 16), c.rows[i]) << "row " << 3 + i;
    EXPECT_EQ(RowText(2), std::string(80, ' '));
    EXPECT_EQ(RowText(8), std::string(80, ' '));
  }
}

// On a one-row frame the elements overlap, which shows the drawing order:
// the bottom side after the top, the bottom corners after the top ones.
TEST_F(WindowFrameTest, OneRowFrameShowsTheDrawingOrder) {
  // The height is 1, so the h > 2 test skips l and r. The t run and the corners a and c are
  // written first and then covered by m, b and d.
  frame.Init(10, 3, 15, 3, kLetters, DefaultColors);
  frame.Draw();
  EXPECT_EQ(RowText(3, 9, 16), " bmmmmd ");
  EXPECT_EQ(RowText(4), std::string(80, ' '));
}

TEST_F(WindowFrameTest, MouseIsHiddenOnceForTheBorderAndOncePerHeader) {
  frame.Init(10, 3, 40, 9, DefaultFrameChars, DefaultColors);
  MouseShow();
  unsigned before = MouseHideCount();
  frame.DrawNoShadows();
  EXPECT_EQ(MouseHideCount(), before + 1);
  frame.PutHeader("one", hkTopLeft);
  frame.PutHeader("two", hkTopRight);
  before = MouseHideCount();
  frame.Draw();
  // One hide for the border and one for each of the two headers; the frame has no scroll bars or
  // shadows that could add more.
  EXPECT_EQ(MouseHideCount(), before + 3);
  EXPECT_TRUE(MouseVisible());
  // Undoes the MouseShow above.
  MouseHide();
}

TEST_F(WindowFrameTest, BorderUsesTheMonoMemberOnAMonoDisplay) {
  frame.Init(10, 3, 20, 6, DefaultFrameChars, DefaultColors);
  frame.SetFrameColor(0x1E, 0xFF);  // derives the mono attribute
  EXPECT_EQ(CellAttr(frame.FrameColors.Color), 0x1E);
  EXPECT_EQ(CellAttr(frame.FrameColors.Mono), MonoFor(0x1E, 0xFF));
  frame.SetFrameColor(0x4E, 0x70);
  // The attribute is picked while drawing and then stays in the cells, so the switch needs to be
  // off only around Draw.
  UseColorAttrs = false;
  frame.Draw();
  UseColorAttrs = true;
  EXPECT_EQ(AttrAt(10, 3), 0x70u);
  EXPECT_EQ(AttrAt(15, 6), 0x70u);
}

TEST_F(WindowFrameTest, HeadersAreDrawnOnlyByDrawAndInTheOrderAdded) {
  frame.Init(10, 3, 40, 9, DefaultFrameChars, DefaultColors);
  frame.PutHeader("AAAAAA", hkTopLeft);
  frame.PutHeaderColored("BBB", hkTopLeft, 0x4E, 0x70);
  EXPECT_EQ(frame.Headers.Count, 2);
  EXPECT_EQ(RowText(3), std::string(80, ' '));  // nothing drawn yet
  frame.Draw();
  // Both headers start at column 11, so BBB covers the first three letters of AAAAAA. The literal
  // is split because a hex escape takes in every hex digit that follows, and B is one.
  EXPECT_EQ(RowText(3, 10, 17),
            "\xD5"
            "BBBAAA\xCD");
  // Column 11 belongs to the second header, column 14 to what is left of the first, and column 17
  // to the border again.
  EXPECT_EQ(AttrAt(11, 3), 0x4Eu);
  EXPECT_EQ(AttrAt(14, 3), 0x2Fu);  // the HeaderColors of pair 3
  EXPECT_EQ(AttrAt(17, 3), 0x1Bu);
}

TEST_F(WindowFrameTest, HeaderThatCannotBeBuiltRecordsEightAndAddsNothing) {
  frame.Init(10, 3, 40, 9, DefaultFrameChars, DefaultColors);
  const long held = alloc_control::Outstanding();
  // Each round makes a different allocation fail while the header is built, so a half-built header
  // has to be cleaned up as well.
  for (unsigned n : {1u, 2u}) {
    alloc_control::FailAfter(n);
    frame.PutHeader("lost", hkTopCenter);
    // Reset at once, so that no later allocation is made to fail.
    alloc_control::Reset();
    EXPECT_EQ(frame.Headers.Count, 0);
    // Peeking leaves the error in place for TakeError, which returns it and clears it for the
    // second peek.
    EXPECT_EQ(frame.PeekError(), 8);
    EXPECT_EQ(frame.TakeError(), 8);
    EXPECT_EQ(frame.PeekError(), 0);
    EXPECT_EQ(alloc_control::Outstanding(), held);
  }
  frame.PutHeader("kept", hkTopCenter);  // the frame stays usable
  EXPECT_EQ(frame.Headers.Count, 1);
  EXPECT_EQ(frame.PeekError(), 0);
}

TEST_F(WindowFrameTest, InitEmptyAndDoneReleaseEverythingAndMayRunTwice) {
  // Counted before Init, so the later comparisons cover whatever the frame allocates in between.
  const long held = alloc_control::Outstanding();
  frame.Init(10, 3, 40, 9, DefaultFrameChars, DefaultColors);
  frame.PutHeader("one", hkTopLeft);
  frame.SetError(18100);
  frame.InitEmpty();
  EXPECT_EQ(frame.Headers.Count, 0);
  EXPECT_EQ(frame.LastError, 0);
  EXPECT_EQ(alloc_control::Outstanding(), held);
  // InitEmpty leaves the rectangle and colours as Init set them, so a header can be added without
  // another Init.
  frame.PutHeader("two", hkTopLeft);
  frame.Done();
  frame.Done();
  EXPECT_EQ(alloc_control::Outstanding(), held);
}

// Counts from 0 in list order. There is no check for the end of the list, so i must be below
// Headers.Count.
FrameHeader* HeaderAt(WindowFrame& f, int i) {
  ListNode* n = f.Headers.First();
  while (i-- > 0) n = n->Next;
  return static_cast<FrameHeader*>(n);
}

// Goes round PutHeader, so that a test can choose the anchor and offsets itself: the header is
// appended as given, without being placed. The frame owns it, and the returned pointer is good
// until the frame releases its parts.
FrameHeader* AddHeader(WindowFrame& f, std::string_view text, HeaderKind kind, std::int16_t dx, std::int16_t dy,
                       FramePos anchor) {
  FrameHeader* h = NewNode<FrameHeader>(text, std::uint8_t{0x1F}, std::uint8_t{0x0F}, dx, dy, kind, anchor);
  f.Headers.Append(h);
  return h;
}

TEST_F(WindowFrameTest, SetRectPlacesHeadersAgainAndLeavesFixedOnesAlone) {
  frame.Init(11, 5, 40, 12, DefaultFrameChars, DefaultColors);
  frame.PutHeader("Title", hkTopCenter);
  frame.PutHeader("End", hkBottomRight);
  AddHeader(frame, "Fix", hkFixed, 4, 2, fpTopLeft);
  frame.SetRect(5, 3, 54, 14);
  EXPECT_EQ(frame.GetRect(), (ScreenRect{5, 3, 54, 14}));
  EXPECT_EQ(HeaderAt(frame, 0)->DX, 22);  // (48 - 5) div 2 + 1
  // Offsets count from the top left corner (5,3): 5 + 46 = 51, so "End" takes columns 51 to 53,
  // just inside the corner at 54, and 3 + 11 = 14 is the bottom row.
  EXPECT_EQ(HeaderAt(frame, 1)->DX, 46);
  EXPECT_EQ(HeaderAt(frame, 1)->DY, 11);
  EXPECT_EQ(HeaderAt(frame, 2)->DX, 4);
  EXPECT_EQ(HeaderAt(frame, 2)->DY, 2);
  EXPECT_EQ(frame.PeekError(), 0);
  frame.Draw();
  EXPECT_EQ(RowText(3, 27, 31), "Title");
  EXPECT_EQ(RowText(14, 51, 53), "End");
  // A fixed header keeps its offsets, not its place on the screen: it moves with the corner to
  // column 5 + 4 = 9 and row 3 + 2 = 5.
  EXPECT_EQ(RowText(5, 9, 11), "Fix");
}

TEST_F(WindowFrameTest, SetRectRebuildsEdgeLinesToTheNewSide) {
  // clang-format off
  // Old frame (11,5)-(40,12): 30 x 8. New frame (5,3)-(54,14): 50 x 12.
  const struct {
    FramePos anchor;
    std::string text;
    std::int16_t dx, dy;        // on the old frame
    std::int16_t newDx, newDy;  // on the new one
    std::string newText;
  } cases[] = {
      {.anchor = fpTop, .text = "[==]", .dx = 0, .dy = 2, .newDx = 0, .newDy = 2,
          .newText = std::string("[").append(48, '=').append("]")},
      {.anchor = fpBottom, .text = "[==]", .dx = 0, .dy = 6, .newDx = 0, .newDy = 10,
          .newText = std::string("[").append(48, '=').append("]")},  // one row above the bottom
      {.anchor = fpLeft, .text = "ab", .dx = 2, .dy = 0, .newDx = 2, .newDy = 0,
          .newText = std::string("a").append(10, 'b').append("b")},
      // One column left of the right side.
      {.anchor = fpRight, .text = "*", .dx = 28, .dy = 0, .newDx = 48, .newDy = 0, .newText = std::string(12, '*')},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    // Init releases the header of the case before, so h must be fetched anew each time round.
    frame.Init(11, 5, 40, 12, DefaultFrameChars, DefaultColors);
    FrameHeader* h = AddHeader(frame, c.text, hkEdgeLine, c.dx, c.dy, c.anchor);
    // For the right side, DX 28 lies 28 - 29 = -1 from the old side, and -1 + 49 = 48 on the new
    // one; the length is 14 - 3 + 1 = 12 rows.
    frame.SetRect(5, 3, 54, 14);
    EXPECT_EQ(frame.PeekError(), 0);
    EXPECT_EQ(h->TextView(), c.newText);
    EXPECT_EQ(h->DX, c.newDx);
    EXPECT_EQ(h->DY, c.newDy);
  }
  // Down to a side of two cells: only the fill character remains.
  frame.Init(11, 5, 40, 12, DefaultFrameChars, DefaultColors);
  FrameHeader* h = AddHeader(frame, "[==]", hkEdgeLine, 0, 0, fpLeft);
  // A left line is measured in rows, here 6 - 5 + 1 = 2, too short to keep the end characters.
  frame.SetRect(11, 5, 40, 6);
  EXPECT_EQ(h->TextView(), "==");
}

TEST_F(WindowFrameTest, EdgeLineShowsOnTheMovedFrame) {
  frame.Init(11, 5, 40, 12, DefaultFrameChars, DefaultColors);
  AddHeader(frame, "\xC3\xC4\xB4", hkEdgeLine, 0, 3, fpTop);  // a divider across the frame
  // The frame narrows from 30 to 10 columns, which leaves 8 fill characters between the two ends.
  frame.SetRect(21, 5, 30, 12);
  frame.Draw();
  // The line lies on row 5 + 3 = 8. Its ends show in columns 21 and 30 because headers are drawn
  // after the border and replace its side characters there.
  EXPECT_EQ(RowText(8, 21, 30), std::string("\xC3").append(8, '\xC4').append("\xB4"));
}

TEST_F(WindowFrameTest, SetRectStopsWithEightWhenAnEdgeLineCannotBeRebuilt) {
  frame.Init(11, 5, 40, 12, DefaultFrameChars, DefaultColors);
  frame.PutHeader("First", hkTopCenter);
  // The edge line stands between two centred headers, so the test can tell what SetRect did before
  // the failure from what it left undone.
  FrameHeader* line = AddHeader(frame, "[==]", hkEdgeLine, 0, 2, fpTop);
  frame.PutHeader("Last", hkTopCenter);
  const std::int16_t firstDx = HeaderAt(frame, 0)->DX, lastDx = HeaderAt(frame, 2)->DX;
  // Placing the first header again takes no allocation, so the failure falls on the new text of
  // the edge line.
  alloc_control::FailAfter(1);
  frame.SetRect(5, 3, 54, 14);
  alloc_control::Reset();
  EXPECT_EQ(frame.TakeError(), 8);
  EXPECT_NE(HeaderAt(frame, 0)->DX, firstDx);  // before the failure: placed again
  // The failed rebuild leaves the old text whole.
  EXPECT_EQ(line->TextView(), "[==]");
  EXPECT_EQ(HeaderAt(frame, 2)->DX, lastDx);  // after it: not updated
}

}  // namespace

namespace {

TEST_F(WindowFrameTest, SystemFrameOnAMonoDisplay) {
  frame.Init(1, 8, 80, 24, DefaultFrameChars, DefaultColors);
  frame.PutHeader(kMemoTitle, hkTopCenter);
  UseColorAttrs = false;
  frame.Draw();
  UseColorAttrs = true;
  EXPECT_EQ(AttrAt(1, 8), 0x07u);
  EXPECT_EQ(AttrAt(23, 8), 0x07u);
  // The title has 34 characters, so centred on 80 columns it fills 24 to 57; columns 23 and 58 are
  // the border cells next to it.
  EXPECT_EQ(AttrAt(24, 8), 0x70u);
  EXPECT_EQ(AttrAt(57, 8), 0x70u);
  EXPECT_EQ(AttrAt(58, 8), 0x07u);
  EXPECT_EQ(AttrAt(80, 16), 0x07u);
}

// An edge line added through PutHeader has no side for an anchor: it is
// kept, never drawn, and left alone by SetRect.
TEST_F(WindowFrameTest, EdgeLineThroughPutHeaderIsKeptButNeverDrawn) {
  frame.Init(11, 5, 40, 12, DefaultFrameChars, DefaultColors);
  frame.PutHeader("<==>", hkEdgeLine);
  // Stops the test here if the header is missing, since First() is dereferenced below.
  ASSERT_EQ(frame.Headers.Count, 1);
  frame.SetRect(5, 3, 54, 14);
  EXPECT_EQ(frame.PeekError(), 0);
  const auto* h = static_cast<const FrameHeader*>(frame.Headers.First());
  EXPECT_EQ(h->TextView(), "<==>");
  frame.Draw();
  // The border has no '<', so finding one anywhere on the screen would mean the header was drawn.
  EXPECT_EQ(GoldenScreen().find('<'), std::string::npos);
}

}  // namespace
