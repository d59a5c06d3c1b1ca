// Tests of header placement, drawing (room, clipping, positions below 1,
// edge lines), text storage and construction failure.
#include "frames/FrameHeader.hpp"

#include <gtest/gtest.h>

#include <string>

#include "screen/Cells.hpp"
#include "screen/Mouse.hpp"
#include "screen/Screen.hpp"
#include "tests/support/ScreenTestSupport.hpp"

namespace {

// Checks a frame header by building it, placing it on a frame rectangle, drawing it and reading
// characters and attributes back from the screen. The fixture owns one header that Make rebuilds
// for each table row, so a table needs a cleared screen and a fresh header per case. Place turns a
// kind into the offsets DX and DY, and Draw and GetRect then add these to the frame's top-left
// corner. The storage tests compare allocation counts taken before and after, and make a chosen
// request fail to see what the header keeps.
class FrameHeaderTest : public ScreenTest {
 protected:
  void TearDown() override {
    // The header gives up its text before the base fixture shuts down, which is why the base call
    // comes last.
    header.Done();
    ScreenTest::TearDown();
  }
  // Builds `header` in place.
  void Make(std::string_view text, HeaderKind kind, std::int16_t dx = 0, std::int16_t dy = 0,
            FramePos anchor = fpTopLeft) {
    // Releases the text of the previous case, since tables call Make repeatedly on the same
    // object. On the first call the header has not been through Init yet, so Done has to accept
    // that state too.
    header.Done();
    // A fatal assertion leaves only Make itself, so after a failed Init the calling test still
    // runs on.
    ASSERT_TRUE(header.Init(text, 0x2F, 0x70, dx, dy, kind, anchor));
  }
  FrameHeader header;
};

// Frame (11,5)-(40,12): 30 columns, 8 rows.
constexpr int X1 = 11, Y1 = 5, X2 = 40, Y2 = 12;

// One row of the placement table. The offsets are relative to (X1, Y1), so row is Y1 + dy and col
// is X1 + dx; shown is shorter than text when the header is cut.
struct PlaceCase {
  const char* name;
  HeaderKind kind;
  bool border;
  std::string text;
  int dx, dy;         // after Place
  int row, col;       // where Draw starts
  std::string shown;  // what Draw writes there
};

// For the 5-character title centred inside a border, the offset is (30 - 2 - 5) / 2 + 1 = 12,
// which gives column 23; without a border it is (30 - 5) / 2 + 1 = 13. On the right it is 30 - 5 -
// 1 = 24 either way, so the title ends in column 39 and leaves the corner cell free.
TEST_F(FrameHeaderTest, EveryKindIsPlacedAndDrawnByTheRules) {
  const std::string longText(40, 'L');
  // clang-format off
  const PlaceCase cases[] = {
      {.name = "top-left, border", .kind = hkTopLeft, .border = true, .text = "Title", .dx = 1, .dy = 0, .row = 5,
          .col = 12, .shown = "Title"},
      {.name = "top-left, no border", .kind = hkTopLeft, .border = false, .text = "Title", .dx = 0, .dy = 0, .row = 5,
          .col = 11, .shown = "Title"},
      {.name = "top-centre, border", .kind = hkTopCenter, .border = true, .text = "Title", .dx = 12, .dy = 0, .row = 5,
          .col = 23, .shown = "Title"},
      {.name = "top-centre, no border", .kind = hkTopCenter, .border = false, .text = "Title", .dx = 13, .dy = 0,
          .row = 5, .col = 24, .shown = "Title"},
      {.name = "top-right, border", .kind = hkTopRight, .border = true, .text = "Title", .dx = 24, .dy = 0, .row = 5,
          .col = 35, .shown = "Title"},
      {.name = "top-right, no border", .kind = hkTopRight, .border = false, .text = "Title", .dx = 24, .dy = 0,
          .row = 5, .col = 35, .shown = "Title"},
      {.name = "bottom-left, border", .kind = hkBottomLeft, .border = true, .text = "Title", .dx = 1, .dy = 7,
          .row = 12, .col = 12, .shown = "Title"},
      {.name = "bottom-centre, border", .kind = hkBottomCenter, .border = true, .text = "Title", .dx = 12, .dy = 7,
          .row = 12, .col = 23, .shown = "Title"},
      {.name = "bottom-right, no border", .kind = hkBottomRight, .border = false, .text = "Title", .dx = 24, .dy = 7,
          .row = 12, .col = 35, .shown = "Title"},
      // Too long for the room: starts inside the border, cut at X2 - 1.
      {.name = "long centre, border", .kind = hkTopCenter, .border = true, .text = longText, .dx = 1, .dy = 0, .row = 5,
          .col = 12, .shown = std::string(28, 'L')},
      // Without a border it starts at X1 and may run up to X2.
      {.name = "long centre, no border", .kind = hkTopCenter, .border = false, .text = longText, .dx = 0, .dy = 0,
          .row = 5, .col = 11, .shown = std::string(30, 'L')},
      {.name = "long right, border", .kind = hkBottomRight, .border = true, .text = longText, .dx = 1, .dy = 7,
          .row = 12, .col = 12, .shown = std::string(28, 'L')},
      // Fixed keeps its offsets: on the top-left corner, cut only at the
      // screen's edge (40 characters from column 11 fit).
      {.name = "fixed", .kind = hkFixed, .border = true, .text = longText, .dx = 0, .dy = 0, .row = 5, .col = 11,
          .shown = longText},
  };
  // clang-format on
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Blanks the whole screen so that the neighbour checks below cannot meet text left by the
    // previous case.
    ClearRect(1, 1, 80, 25, ' ', 0x07);
    Make(c.text, c.kind);
    header.Place(X1, Y1, X2, Y2, c.border);
    EXPECT_EQ(header.DX, c.dx);
    EXPECT_EQ(header.DY, c.dy);
    header.Draw(X1, Y1, X2, Y2, c.border);
    // Last column the text may occupy. For the long bordered title this is 12 + 28 - 1 = 39, so
    // column 40 must still be blank.
    const int end = c.col + static_cast<int>(c.shown.size()) - 1;
    EXPECT_EQ(RowText(c.row, c.col, end), c.shown);
    EXPECT_EQ(CharAt(c.col - 1, c.row), static_cast<unsigned>(' '));
    // Keeps the probe to the right of the text within the 80-column screen.
    if (end < 80) {
      EXPECT_EQ(CharAt(end + 1, c.row), static_cast<unsigned>(' '));
    }
    EXPECT_EQ(AttrAt(c.col, c.row), 0x2Fu);
  }
}

// The title has 34 characters. With a border, (80 - 2 - 34) / 2 + 1 = 23 puts it in columns 24 to
// 57; without one, the offset becomes 24 and everything moves one column right.
TEST_F(FrameHeaderTest, TheMemoTitleOnAnEightyColumnFrame) {
  const char* title = " Extended (long) file description ";
  Make(title, hkTopCenter);
  header.Place(1, 8, 80, 24, true);
  EXPECT_EQ(header.DX, 23);
  EXPECT_EQ(header.GetRect(1, 8, 80, 24), (ScreenRect{24, 8, 57, 8}));
  // Without a border the same header covers columns 25 to 58.
  header.Place(1, 8, 80, 24, false);
  EXPECT_EQ(header.GetRect(1, 8, 80, 24), (ScreenRect{25, 8, 58, 8}));
}

TEST_F(FrameHeaderTest, FixedHeaderIsCutAtTheScreenEdgeWithoutWrapping) {
  Make("ABCDEFGHIJKLMNO", hkFixed);
  // Column 70 leaves 11 cells up to column 80, so A to K appear. The text passes the frame's right
  // side at 79, because a fixed header is not cut by its frame.
  header.Draw(70, 3, 79, 6, true);
  EXPECT_EQ(RowText(3, 70, 80), "ABCDEFGHIJK");
  // The four characters cut off must not turn up at the start of the next row.
  EXPECT_EQ(RowText(4), std::string(80, ' '));
}

TEST_F(FrameHeaderTest, HeaderWithRowOrColumnBelowOneDrawsNothing) {
  const struct {
    std::int16_t dx, dy;
    bool drawn;
  } cases[] = {{-1, 0, true}, {-2, 0, false}, {0, -1, false}, {-5, -5, false}};
  // The frame starts at column 2, row 1, so dx -1 still lands on column 1, while dx -2 gives
  // column 0 and dy -1 gives row 0. The header is then dropped whole instead of losing its first
  // characters.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
    ClearRect(1, 1, 80, 25, ' ', 0x07);
    Make("Hdr", hkFixed, c.dx, c.dy);
    header.Draw(2, 1, 30, 5, true);
    EXPECT_EQ(RowText(1, 1, 3) == "Hdr", c.drawn);
    // Searches the whole screen, so a header written at some wrong position is noticed as well.
    EXPECT_EQ(GoldenScreen().find('H') != std::string::npos, c.drawn);
  }
}

TEST_F(FrameHeaderTest, HiddenHeaderDrawsNothing) {
  Make("Hidden", hkTopLeft);
  // The flag is set after Init. With both offsets 0 the text would otherwise show from column 11
  // of row 5.
  header.Flags |= HeaderHidden;
  EXPECT_TRUE(header.IsHidden());
  header.Draw(X1, Y1, X2, Y2, true);
  EXPECT_EQ(RowText(Y1), std::string(80, ' '));
}

// The anchor of an edge line selects the direction only: top and bottom run rightwards, left and
// right run downwards. The fpRight case therefore needs dx 28 to reach column 39, and its four
// characters fill rows 6 to 9.
TEST_F(FrameHeaderTest, EdgeLinesRunAcrossOrDownTheirSide) {
  const struct {
    FramePos anchor;
    std::int16_t dx, dy;
    int col, row;
    bool down;
  } cases[] = {
      // Offsets of an edge line count from (X1, Y1) whatever its side.
      {.anchor = fpTop, .dx = 0, .dy = 2, .col = X1, .row = Y1 + 2, .down = false},
      {.anchor = fpBottom, .dx = 0, .dy = Y2 - Y1, .col = X1, .row = Y2, .down = false},
      {.anchor = fpLeft, .dx = 3, .dy = 0, .col = X1 + 3, .row = Y1, .down = true},
      {.anchor = fpRight, .dx = X2 - X1 - 1, .dy = 1, .col = X2 - 1, .row = Y1 + 1, .down = true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    ClearRect(1, 1, 80, 25, ' ', 0x07);
    Make("<==>", hkEdgeLine, c.dx, c.dy, c.anchor);
    header.Place(X1, Y1, X2, Y2, true);  // an edge line keeps its offsets
    EXPECT_EQ(header.DX, c.dx);
    EXPECT_EQ(header.DY, c.dy);
    header.Draw(X1, Y1, X2, Y2, true);
    for (int i = 0; i < 4; ++i) {
      const int col = c.down ? c.col : c.col + i;
      const int row = c.down ? c.row + i : c.row;
      EXPECT_EQ(CharAt(col, row), static_cast<unsigned>("<==>"[i])) << i;
    }
    // The rectangle is inclusive at both ends, so four characters span a difference of 3 along the
    // line and 0 across it.
    const ScreenRect r = header.GetRect(X1, Y1, X2, Y2);
    EXPECT_EQ(r, (ScreenRect{c.col, c.row, c.down ? c.col : c.col + 3, c.down ? c.row + 3 : c.row}));
  }
  // An edge line anchored on a corner names no side and is not drawn.
  ClearRect(1, 1, 80, 25, ' ', 0x07);
  Make("<==>", hkEdgeLine, 0, 0, fpTopLeft);
  header.Draw(X1, Y1, X2, Y2, true);
  EXPECT_EQ(GoldenScreen().find('<'), std::string::npos);
}

TEST_F(FrameHeaderTest, DrawsInTheMonoAttributeAndRestoresTheMouse) {
  Make("Mono", hkTopLeft);
  header.Place(X1, Y1, X2, Y2, true);
  // Selects the second attribute given to Init, 0x70, in place of 0x2F. The flag is global, so it
  // is set back right after Draw, before other code depends on it.
  UseColorAttrs = false;
  MouseShow();
  // The count is taken after MouseShow, so the difference covers Draw alone: exactly one hide,
  // with the pointer visible again afterwards.
  const unsigned hides = MouseHideCount();
  header.Draw(X1, Y1, X2, Y2, true);
  UseColorAttrs = true;
  EXPECT_EQ(AttrAt(X1 + 1, Y1), 0x70u);
  EXPECT_EQ(MouseHideCount(), hides + 1);
  EXPECT_TRUE(MouseVisible());
  MouseHide();
}

TEST_F(FrameHeaderTest, SetTextGrowsStorageOnlyWhenNeeded) {
  Make("abcdef", hkFixed);
  EXPECT_EQ(header.TextSpace, 6);
  // Both counters are read once the first text is stored, so they isolate what the SetText calls
  // request and hold.
  const long held = alloc_control::Outstanding();
  const unsigned asked = alloc_control::Requests();

  ASSERT_TRUE(header.SetText("ab", 3, 4));  // shorter: same storage
  EXPECT_EQ(header.TextView(), "ab");
  EXPECT_EQ(header.TextSpace, 6);
  EXPECT_EQ(header.DX, 3);
  EXPECT_EQ(header.DY, 4);
  EXPECT_EQ(alloc_control::Requests(), asked);

  ASSERT_TRUE(header.SetText("abcdefghij", 1, 2));  // longer: new storage
  EXPECT_EQ(header.TextView(), "abcdefghij");
  EXPECT_EQ(header.TextSpace, 10);
  // The old storage was released when the longer text replaced it; otherwise one more allocation
  // would be outstanding.
  EXPECT_EQ(alloc_control::Outstanding(), held);

  ASSERT_TRUE(header.SetText("abc", 0, 0));  // keeps the longest room
  EXPECT_EQ(header.TextSpace, 10);
}

// A failed SetText leaves the old text and offsets in place (the header
// goes on showing what it showed).
TEST_F(FrameHeaderTest, FailedSetTextKeepsTheOldText) {
  Make("old", hkFixed, 5, 6);
  const long held = alloc_control::Outstanding();
  // Makes the very next request fail. The new text has 16 bytes against a room of 3, so SetText
  // has to ask for storage.
  alloc_control::FailAfter(1);
  EXPECT_FALSE(header.SetText("much longer text", 1, 1));
  // Ends the forced failure before anything else needs memory.
  alloc_control::Reset();
  EXPECT_EQ(header.TextView(), "old");
  EXPECT_EQ(header.DX, 5);
  EXPECT_EQ(header.DY, 6);
  EXPECT_EQ(header.TextSpace, 3);
  EXPECT_EQ(alloc_control::Outstanding(), held);
}

TEST_F(FrameHeaderTest, ConstructionFailsWithEightWhenTextStorageIsMissing) {
  const long held = alloc_control::Outstanding();
  // With 2 the object already exists when its text fails, so the unchanged outstanding count shows
  // that the object was released again.
  for (unsigned n : {1u, 2u}) {  // the object itself, then its text
    SCOPED_TRACE(n);
    alloc_control::FailAfter(n);
    FrameHeader* h = NewNode<FrameHeader>("text", std::uint8_t{0x2F}, std::uint8_t{0x70}, std::int16_t{0},
                                          std::int16_t{0}, hkTopLeft, fpTopLeft);
    alloc_control::Reset();
    EXPECT_EQ(h, nullptr);
    // The status tells the caller why the pointer is null; the successful construction below sets
    // it back to 0.
    EXPECT_EQ(ConstructionStatus, 8);
    EXPECT_EQ(alloc_control::Outstanding(), held);
  }
  FrameHeader* h = NewNode<FrameHeader>(std::string(300, 'x'), std::uint8_t{0}, std::uint8_t{0}, std::int16_t{0},
                                        std::int16_t{0}, hkFixed, fpTopLeft);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(ConstructionStatus, 0);
  EXPECT_EQ(h->TextView().size(), 255u);  // texts hold at most 255 bytes
  // Passing true frees the object along with its text, as the count on the next line confirms.
  h->Done(true);
  EXPECT_EQ(alloc_control::Outstanding(), held);
}

}  // namespace
