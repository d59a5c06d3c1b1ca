/*
 * Checks the text window against the off-by-one sums and memory rules that its moves and draws
 * depend on. The tests build windows with chosen options, run an operation, and compare its result
 * with the window's fields, its two frames, its two buffers, the global cursor or the cells of an
 * 80 by 25 screen. Allocation counts and forced failures show that a refused construction leaves
 * nothing behind and that a refused move changes nothing. CurrentWindow is shared by all windows,
 * so a test that calls SetCurrent without drawing clears it by hand before its windows end.
 */
#include "windows/TextWindow.hpp"

#include "screen/Attributes.hpp"
#include "screen/Console.hpp"
#include "screen/Cursor.hpp"
#include "tests/support/windows/WindowTestFixture.hpp"
#include "windows/StackedWindow.hpp"
#include "windows/WindowErrors.hpp"

namespace {
using TextWindowTest = WindowTest;

// The description flow's window: interior (2,9)-(79,23), options 0x050F.
constexpr WindowOptions SystemOptions = 0x0000050F;

TEST_F(TextWindowTest, SystemWindowGetsItsFrameAndBuffers) {
  // Ties the numeric constant to the named options, so a changed option bit or default shows here
  // before the tests that use the number.
  EXPECT_EQ(DefaultWindowOptions | OptFramed | OptRedrawsContents, SystemOptions);
  TextWindow w;
  ASSERT_TRUE(w.Init(2, 9, 79, 23, DefaultColors, SystemOptions));
  EXPECT_EQ(ConstructionStatus, 0);
  // The frame lies one cell outside the interior on each side: columns 2 to 79 become 1 to 80,
  // rows 9 to 23 become 8 to 24.
  EXPECT_EQ(w.FrameRect(), (ScreenRect{1, 8, 80, 24}));
  EXPECT_EQ(w.Frame.GetRect(), (ScreenRect{1, 8, 80, 24}));
  EXPECT_EQ(w.AltFrame.GetRect(), (ScreenRect{1, 8, 80, 24}));
  EXPECT_TRUE(w.Frame.HasBorder);
  // The cover must hold everything the frame hides, 80 columns by rows 8 to 24, which is 17 rows.
  // The contents buffer holds the interior alone, 78 by 15.
  EXPECT_EQ(w.CoverBuffer.CellCount(), 80 * 17);
  EXPECT_TRUE(w.CoverBuffer.HasMemory());
  EXPECT_EQ(w.ContentsBuffer.CellCount(), 78 * 15);
  EXPECT_TRUE(w.ContentsBuffer.HasMemory());
  EXPECT_EQ((std::vector<int>{w.ContentsBuffer.x1, w.ContentsBuffer.y1, w.ContentsBuffer.x2, w.ContentsBuffer.y2}),
            (std::vector<int>{2, 9, 79, 23}));
  EXPECT_EQ(w.Width(), 78);
  EXPECT_EQ(w.Height(), 15);
  // Start values.
  EXPECT_EQ(CellAttr(w.TextColors.Color), 0x1B);
  EXPECT_EQ(CellAttr(w.TextColors.Mono), 0x07);
  EXPECT_EQ(w.FillChar, ' ');
  EXPECT_EQ(w.CursorType, 0);
  // The cursor fields are absolute screen positions, so the start value is the interior's top left
  // cell and not (1,1).
  EXPECT_EQ(w.CursorX, 2);
  EXPECT_EQ(w.CursorY, 9);
  EXPECT_EQ(w.MouseArea, 10);
  EXPECT_EQ(w.MaxWidth, 80);
  EXPECT_EQ(w.MaxHeight, 25);
  // These limits bound the outer frame, while MaxWidth and MaxHeight bound the interior;
  // FitsLimits tests the two separately.
  EXPECT_EQ((std::vector<int>{w.LimitX1, w.LimitY1, w.LimitX2, w.LimitY2}), (std::vector<int>{1, 1, 80, 25}));
  EXPECT_EQ(w.SavedCursorShape, ShapeOfKind(0));
  EXPECT_FALSE(w.IsDrawn());
  w.Done();
}

TEST_F(TextWindowTest, ConstructionRefusesBadRectanglesWithNothingLeft) {
  struct Case {
    std::uint8_t x1, y1, x2, y2;
    WindowOptions options;
    ErrorCode status;
  };
  // With OptFramed the interior must leave one cell free on each side: x1 = 1 would put the frame
  // at column 0, and x2 = 80 at column 81. The largest framed interior is therefore (2,2)-(79,24),
  // the last case.
  const Case cases[] = {
      {.x1 = 5, .y1 = 5, .x2 = 4, .y2 = 9, .options = 0, .status = errBadRect},              // inverted columns
      {.x1 = 5, .y1 = 9, .x2 = 9, .y2 = 5, .options = 0, .status = errBadRect},              // inverted rows
      {.x1 = 0, .y1 = 5, .x2 = 9, .y2 = 9, .options = 0, .status = errBadRect},              // zero column
      {.x1 = 5, .y1 = 0, .x2 = 9, .y2 = 9, .options = 0, .status = errBadRect},              // zero row
      {.x1 = 5, .y1 = 5, .x2 = 81, .y2 = 9, .options = 0, .status = errBadRect},             // past the right edge
      {.x1 = 5, .y1 = 5, .x2 = 9, .y2 = 26, .options = 0, .status = errBadRect},             // past the bottom
      {.x1 = 1, .y1 = 5, .x2 = 9, .y2 = 9, .options = OptFramed, .status = errBadRect},      // framed: past the left
      {.x1 = 5, .y1 = 1, .x2 = 9, .y2 = 9, .options = OptFramed, .status = errBadRect},      // ... at the top
      {.x1 = 5, .y1 = 5, .x2 = 80, .y2 = 9, .options = OptFramed, .status = errBadRect},     // ... on the right
      {.x1 = 5, .y1 = 5, .x2 = 9, .y2 = 25, .options = OptFramed, .status = errBadRect},     // ... at the bottom
      {.x1 = 1, .y1 = 1, .x2 = 80, .y2 = 25, .options = 0, .status = 0},                     // unframed: whole screen
      {.x1 = 1, .y1 = 1, .x2 = 80, .y2 = 25, .options = DefaultWindowOptions, .status = 0},  // the same, with buffers
      {.x1 = 2, .y1 = 2, .x2 = 79, .y2 = 24, .options = DefaultWindowOptions | OptFramed, .status = 0},
  };
  for (const Case& c : cases) {
    const long before = alloc_control::Outstanding();
    TextWindow* w = New<TextWindow>(c.x1, c.y1, c.x2, c.y2, DefaultColors, c.options);
    EXPECT_EQ(ConstructionStatus, c.status) << int(c.x1) << "," << int(c.y1) << "-" << int(c.x2) << "," << int(c.y2);
    EXPECT_EQ(w != nullptr, c.status == 0);
    if (w != nullptr) w->Done(true);
    // Holds for both outcomes: a refused construction must release what it took, and an accepted
    // window must release all of it in Done.
    EXPECT_EQ(alloc_control::Outstanding(), before);
  }
}

TEST_F(TextWindowTest, EveryAllocationFailureGivesStatus8AndLeavesNothing) {
  // Options with both buffers holding memory (cover, contents) and the
  // window object itself allocated: each of the three can fail.
  const long before = alloc_control::Outstanding();
  int failures = 0;
  // Each round lets a later allocation fail. The first n that yields a window ends the loop, so
  // the upper bound only stops a construction that never succeeds.
  for (unsigned n = 1; n < 10; ++n) {
    alloc_control::FailAfter(n);
    StackedWindow* w = New<StackedWindow>(2, 9, 79, 23, DefaultColors, SystemOptions);
    // The forced failure is lifted at once, so that it cannot reach the clean-up and the checks
    // below.
    alloc_control::Reset();
    if (w != nullptr) {
      w->Done(true);
      break;
    }
    ++failures;
    EXPECT_EQ(ConstructionStatus, errNoMemory) << "failing allocation " << n;
    EXPECT_EQ(alloc_control::Outstanding(), before) << "failing allocation " << n;
  }
  // Rounds 1 to 3 fail and round 4 succeeds. A new allocation during construction raises this
  // count, and must then be covered by the same clean-up.
  EXPECT_EQ(failures, 3);
  EXPECT_EQ(alloc_control::Outstanding(), before);
}

TEST_F(TextWindowTest, BufferMemoryFollowsTheOptions) {
  struct Case {
    WindowOptions options;
    bool cover, contents;
  };
  // Cover memory is taken at construction unless OptNoCoverSave drops the cover or OptCoverOnDraw
  // puts it off until the draw. Contents memory depends on OptKeepContents alone.
  const Case cases[] = {{0, true, false},
                        {OptKeepContents, true, true},
                        {OptNoCoverSave, false, false},
                        {OptCoverOnDraw | OptKeepContents, false, true}};
  for (const Case& c : cases) {
    TextWindow w;
    ASSERT_TRUE(w.Init(10, 5, 20, 10, DefaultColors, c.options));
    EXPECT_EQ(w.CoverBuffer.HasMemory(), c.cover) << std::hex << c.options;
    EXPECT_EQ(w.ContentsBuffer.HasMemory(), c.contents) << std::hex << c.options;
    w.Done();
  }
}

TEST_F(TextWindowTest, CursorIsWindowRelativeAndNotClipped) {
  TextWindow w;
  ASSERT_TRUE(w.Init(10, 5, 20, 10, DefaultColors, 0));
  int x = -1, y = -1;
  // Window position (1,1) is the interior's first cell, so (0,0) becomes 10 + 0 - 1 = 9 and 5 + 0
  // - 1 = 4. The result lies outside the window and is kept as it is.
  w.SetCursorXY(0, 0);
  EXPECT_EQ(w.CursorX, 9);
  EXPECT_EQ(w.CursorY, 4);
  w.GetCursorXY(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // Not current: the screen cursor is left alone.
  EXPECT_EQ(CursorColumn(), 1);

  // Current: the screen cursor moves, and is read back from the screen.
  w.SetCurrent();
  w.SetCursorXY(3, 2);
  EXPECT_EQ(CursorColumn(), 12);
  EXPECT_EQ(CursorRow(), 6);
  // Moves the screen cursor behind the window's back. The answer 15 - 10 + 1 = 6 and 9 - 5 + 1 = 5
  // shows that a current window reads the screen and not its own CursorX and CursorY.
  CursorTo(15, 9);
  w.GetCursorXY(x, y);
  EXPECT_EQ(x, 6);
  EXPECT_EQ(y, 5);
  // The window became current without a draw, so no screen state was recorded for it. Clearing the
  // pointer by hand keeps ForgetWindow from giving back such state, and keeps the global from
  // outliving the local window.
  CurrentWindow = nullptr;
  w.Done();
}

TEST_F(TextWindowTest, TextColorsDeriveTheMonoAttribute) {
  TextWindow w;
  ASSERT_TRUE(w.Init(10, 5, 20, 10, DefaultColors, 0));
  w.SetTextColors(0x1E, 0xFF);
  EXPECT_EQ(CellAttr(w.TextColors.Color), 0x1E);
  // A mono value of 0xFF asks for one derived from the colour, here 0x0F from 0x1E; the 0x70 below
  // is taken as given.
  EXPECT_EQ(CellAttr(w.TextColors.Mono), MonoFor(0x1E, 0xFF));
  EXPECT_EQ(CellAttr(w.TextColors.Mono), 0x0F);
  w.SetTextColors(0x1E, 0x70);
  EXPECT_EQ(CellAttr(w.TextColors.Mono), 0x70);
  w.SetFillChar('.');
  EXPECT_EQ(w.FillChar, '.');
  w.Done();
}

TEST_F(TextWindowTest, CurrentFrameIsTheAltFrameOnlyWhenNotCurrentWithTheOption) {
  TextWindow plain, alt;
  ASSERT_TRUE(plain.Init(10, 5, 20, 10, DefaultColors, OptFramed));
  ASSERT_TRUE(alt.Init(30, 5, 40, 10, DefaultColors, OptFramed | OptAltFrame));
  EXPECT_EQ(plain.CurrentFrame(), &plain.Frame);
  // The option alone is enough to choose the other frame here, since neither window is current
  // yet.
  EXPECT_EQ(alt.CurrentFrame(), &alt.AltFrame);
  alt.SetCurrent();
  EXPECT_EQ(alt.CurrentFrame(), &alt.Frame);
  EXPECT_EQ(alt.GetFrame(), &alt.Frame);
  EXPECT_EQ(alt.GetAltFrame(), &alt.AltFrame);
  CurrentWindow = nullptr;
  plain.Done();
  alt.Done();
}

TEST_F(TextWindowTest, CursorTypeIsShownOnlyByTheCurrentWindow) {
  TextWindow w;
  ASSERT_TRUE(w.Init(10, 5, 20, 10, DefaultColors, 0));
  SetCursorKind(0);
  w.SetCursorType(ckHidden);
  EXPECT_EQ(w.CursorType, 3);
  // The kind is only stored while the window is not current; the screen keeps the shape set
  // before.
  EXPECT_EQ(CursorShape(), ShapeOfKind(0));
  w.SetCurrent();
  w.SetCursorType(ckHidden);
  EXPECT_EQ(CursorShape(), 0x2000);

  // SaveState keeps a kind it can name and ignores a shape it cannot.
  SetCursorKind(2);
  w.SaveState();
  EXPECT_EQ(w.CursorType, 2);
  // No cursor kind has this shape, so GetCursorKind reports ckOther and SaveState leaves the
  // stored kind at 2.
  SetCursorShape(0x0103);
  w.SaveState();
  EXPECT_EQ(w.CursorType, 2);
  CurrentWindow = nullptr;
  w.Done();
}

TEST_F(TextWindowTest, ClearFillsTheInteriorEvenWhenNotDrawn) {
  FillPattern();
  const auto before = Snapshot();
  StackedWindow w;
  ASSERT_TRUE(w.Init(10, 5, 20, 7, DefaultColors, OptFramed));
  w.SetFillChar('.');
  w.SetCursorXY(4, 2);
  w.Clear();
  for (int row = 5; row <= 7; ++row) EXPECT_EQ(RowText(row, 10, 20), std::string(11, '.')) << row;
  EXPECT_EQ(AttrAt(10, 5), 0x1B);
  // Nothing outside the interior changed, the frame included.
  const auto after = Snapshot();
  EXPECT_EQ(DiffRows(before, after), (std::vector<int>{5, 6, 7}));
  // Snapshots are stored row by row from index 0, so row 5, column 9 is at 4 * 80 + 8. That cell
  // is where the left border would be.
  EXPECT_EQ(RowText(5, 9, 9), std::string(1, static_cast<char>(before[4 * 80 + 8].Ch)));
  int x, y;
  w.GetCursorXY(x, y);
  // Clear also sends the cursor home, from (4,2) to (1,1).
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  w.Done();
}

TEST_F(TextWindowTest, ShiftsMoveTheInteriorAndFillTheFreedStrip) {
  StackedWindow w;
  ASSERT_TRUE(w.Init(10, 5, 14, 7, DefaultColors, 0));
  w.ShiftColumns(1);
  EXPECT_EQ(w.TakeWindowError(), errNotDrawn);
  w.ShiftRows(1);
  EXPECT_EQ(w.TakeWindowError(), errNotDrawn);

  w.SetFillChar('.');
  w.Draw();
  WriteAt("abcde", 5, 10, 0x1B);
  WriteAt("fghij", 6, 10, 0x1B);
  WriteAt("klmno", 7, 10, 0x1B);
  struct Step {
    bool columns;
    int n;
    const char* rows[3];
  };
  // clang-format off
  const Step steps[] = {
      {true, 2, {"..abc", "..fgh", "..klm"}},
      {true, -1, {".abc.", ".fgh.", ".klm."}},
      {false, 1, {".....", ".abc.", ".fgh."}},
      {false, -2, {".fgh.", ".....", "....."}},
      {true, 5, {".....", ".....", "....."}},
  };
  // clang-format on
  for (const Step& s : steps) {
    // Positive counts shift right or down, negative ones left or up, and each step works on what
    // the last one left. Cells pushed out are lost: after "..abc", a shift by -1 gives ".abc." and
    // "d" does not return. A shift by the full width of 5 leaves only fill characters.
    if (s.columns)
      w.ShiftColumns(s.n);
    else
      w.ShiftRows(s.n);
    for (int r = 0; r < 3; ++r)
      EXPECT_EQ(RowText(5 + r, 10, 14), s.rows[r]) << (s.columns ? "columns " : "rows ") << s.n;
  }
  // The columns on either side of the interior, 9 and 15, must not be touched by the shifts.
  EXPECT_EQ(RowText(5, 9, 9), " ");
  EXPECT_EQ(RowText(5, 15, 15), " ");
  w.Erase();
  w.Done();
}

TEST_F(TextWindowTest, SetRectMovesAnUndrawnWindowWithItsFramesBuffersAndCursor) {
  StackedWindow w;
  ASSERT_TRUE(w.Init(10, 5, 20, 10, DefaultColors, OptFramed | OptKeepContents));
  w.SetCursorXY(3, 2);
  w.SetRect(30, 8, 45, 12);
  EXPECT_EQ((std::vector<int>{w.X1, w.Y1, w.X2, w.Y2}), (std::vector<int>{30, 8, 45, 12}));
  EXPECT_EQ(w.Frame.GetRect(), (ScreenRect{29, 7, 46, 13}));
  EXPECT_EQ(w.AltFrame.GetRect(), (ScreenRect{29, 7, 46, 13}));
  EXPECT_EQ((std::vector<int>{w.CoverBuffer.x1, w.CoverBuffer.y1, w.CoverBuffer.x2, w.CoverBuffer.y2}),
            (std::vector<int>{29, 7, 46, 13}));
  // The cover follows the new frame, columns 29 to 46 by rows 7 to 13, and the contents follow the
  // new interior, 16 by 5.
  EXPECT_EQ(w.CoverBuffer.CellCount(), 18 * 7);
  EXPECT_EQ(w.ContentsBuffer.CellCount(), 16 * 5);
  int x, y;
  w.GetCursorXY(x, y);
  // The cursor keeps its place relative to the interior: absolute column 12 becomes 12 - 10 + 30 =
  // 32, which is again column 3 of the window.
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 2);

  // Refused quietly: below the minimum size, frame off the screen.
  w.SetRect(30, 8, 29, 12);
  w.SetRect(1, 8, 10, 12);
  // Rows 8 to 12 would become 28 to 32, below the last row, so FitsLimits refuses the whole move;
  // nothing is clipped to fit.
  w.MoveBy(0, 20);
  EXPECT_EQ((std::vector<int>{w.X1, w.Y1, w.X2, w.Y2}), (std::vector<int>{30, 8, 45, 12}));
  w.MoveBy(-5, 1);
  EXPECT_EQ((std::vector<int>{w.X1, w.Y1, w.X2, w.Y2}), (std::vector<int>{25, 9, 40, 13}));
  // A rectangle that does not fit makes SetRect return without setting an error, so callers must
  // compare the coordinates to learn of a refusal.
  EXPECT_EQ(w.TakeWindowError(), 0);
  w.Done();
}

TEST_F(TextWindowTest, SetRectWithoutMemoryLeavesTheWindowWhole) {
  StackedWindow w;
  ASSERT_TRUE(w.Init(10, 5, 20, 10, DefaultColors, OptFramed | OptKeepContents));
  // The move takes the cover first and the contents second, both before it changes a field. When
  // the second fails, the cover already taken is given back and the window keeps its old buffers.
  for (unsigned n = 1; n <= 2; ++n) {
    alloc_control::FailAfter(n);
    w.SetRect(10, 5, 30, 10);
    alloc_control::Reset();
    EXPECT_EQ(w.TakeWindowError(), errNoMemory);
    EXPECT_EQ(w.X2, 20);
    EXPECT_EQ(w.CoverBuffer.CellCount(), 13 * 8);
    EXPECT_EQ(w.ContentsBuffer.CellCount(), 11 * 6);
  }
  w.Done();
}

TEST_F(TextWindowTest, MovingTheDrawnWindowRestoresTheOldPlace) {
  FillPattern();
  const auto before = Snapshot();
  StackedWindow w;
  ASSERT_TRUE(w.Init(10, 5, 20, 10, DefaultColors, OptFramed | OptKeepContents | OptClearOnDraw));
  w.Draw();
  // This text is on the screen only. The erase within the move saves it to the contents buffer,
  // and because the size is unchanged the cells are copied to the new buffer and restored by the
  // draw, which then skips the OptClearOnDraw fill.
  WriteAt("hello", 5, 10, 0x1B);
  w.MoveBy(30, 5);
  EXPECT_TRUE(w.IsDrawn());
  EXPECT_EQ(CurrentWindow, &w);
  EXPECT_EQ(RowText(10, 40, 44), "hello");  // the interior went along
  EXPECT_EQ(CharAt(39, 9), 0xD5);           // the frame is at the new place
  // The old place shows what was there; only the new place differs.
  const auto moved = Snapshot();
  // The old frame ends at column 21 and the new one starts at 39, so the two do not overlap and
  // every old cell can be compared with the first snapshot.
  for (int row = 4; row <= 11; ++row)
    for (int col = 9; col <= 21; ++col) ASSERT_EQ(moved[(row - 1) * 80 + col - 1], before[(row - 1) * 80 + col - 1]);
  // The draw at the new place saved a fresh cover there, so this erase must bring back the whole
  // original screen.
  w.Erase();
  EXPECT_EQ(DiffCells(before, Snapshot()), "");
  w.Done();
}

TEST_F(TextWindowTest, GrowZoomAndUnzoom) {
  StackedWindow fixed;
  ASSERT_TRUE(fixed.Init(10, 5, 20, 10, DefaultColors, OptFramed));
  fixed.GrowBy(2, 2);
  EXPECT_EQ(fixed.TakeWindowError(), errNotResizable);
  fixed.Zoom();
  EXPECT_EQ(fixed.TakeWindowError(), errNotResizable);
  fixed.Done();

  StackedWindow w;
  ASSERT_TRUE(w.Init(10, 5, 20, 10, DefaultColors, OptFramed | OptResizable));
  w.GrowBy(5, 1);
  EXPECT_EQ((std::vector<int>{w.X1, w.Y1, w.X2, w.Y2}), (std::vector<int>{10, 5, 25, 11}));
  w.Zoom();
  EXPECT_TRUE(w.IsZoomed());
  // Zoom fills the limits less one cell per side for the frame: 1 to 80 gives 2 to 79, and 1 to 25
  // gives 2 to 24.
  EXPECT_EQ((std::vector<int>{w.X1, w.Y1, w.X2, w.Y2}), (std::vector<int>{2, 2, 79, 24}));
  EXPECT_EQ(w.Frame.GetRect(), (ScreenRect{1, 1, 80, 25}));
  EXPECT_EQ((std::vector<int>{w.UnzoomedRect.X1, w.UnzoomedRect.X2, w.UnzoomedRect.Y1, w.UnzoomedRect.Y2}),
            (std::vector<int>{10, 25, 5, 11}));
  w.Zoom();
  EXPECT_EQ(w.TakeWindowError(), errAlreadyZoomed);
  w.Unzoom();
  EXPECT_FALSE(w.IsZoomed());
  EXPECT_EQ((std::vector<int>{w.X1, w.Y1, w.X2, w.Y2}), (std::vector<int>{10, 5, 25, 11}));

  // A zoomed window that is grown leaves the zoomed state.
  w.Zoom();
  // GrowBy drops the zoomed state and the saved rectangle before it resizes, so a later Unzoom
  // does nothing.
  w.GrowBy(-10, -10);
  EXPECT_FALSE(w.IsZoomed());
  EXPECT_EQ(w.UnzoomedRect.X1, 0);

  // Limits that cannot hold the minimum size.
  w.LimitX1 = 30;
  // Less the frame, columns 30 to 31 leave an interior from 31 to 30, a width of 0, which is below
  // MinWidth.
  w.LimitX2 = 31;
  w.Zoom();
  EXPECT_EQ(w.TakeWindowError(), errLimits);
  EXPECT_FALSE(w.IsZoomed());
  w.Done();
}

TEST_F(TextWindowTest, ChildWindowsAreNotMovedOnTheirOwn) {
  StackedWindow parent, child;
  ASSERT_TRUE(parent.Init(10, 5, 40, 20, DefaultColors, OptResizable));
  ASSERT_TRUE(child.Init(12, 6, 20, 10, DefaultColors, OptResizable));
  child.Parent = &parent;
  // The flag and the parent pointer are set by hand, so the refusals can be tested without drawing
  // either window.
  child.WinOptions |= StateIsChild;
  child.MoveBy(1, 1);
  EXPECT_EQ(child.TakeWindowError(), errIsChild);
  child.GrowBy(1, 1);
  EXPECT_EQ(child.TakeWindowError(), errIsChild);
  child.Zoom();
  EXPECT_EQ(child.TakeWindowError(), errIsChild);
  EXPECT_EQ(child.X1, 12);
  child.Parent = nullptr;
  child.Done();
  parent.Done();
}

TEST_F(TextWindowTest, ShiftLimitsWidensWindowAndFrames) {
  TextWindow w;
  ASSERT_TRUE(w.Init(10, 5, 20, 10, DefaultColors, OptFramed));
  // Negative amounts narrow the limits: 80 - 10 = 70 and 25 - 5 = 20. The window's own rectangle
  // is not touched.
  w.ShiftLimits(-10, -5);
  EXPECT_EQ(w.MaxWidth, 70);
  EXPECT_EQ(w.LimitX2, 70);
  EXPECT_EQ(w.MaxHeight, 20);
  EXPECT_EQ(w.LimitY2, 20);
  // Both frames carry their own copies of the limits, and these must shift together with the
  // window's or later moves of the frames would be judged by old values.
  EXPECT_EQ(w.Frame.LimitX2, 70);
  EXPECT_EQ(w.AltFrame.MaxHeight, 20);
  w.Done();
}

TEST_F(TextWindowTest, OverlapsCountsFramesAndHeaders) {
  TextWindow a, b, c;
  ASSERT_TRUE(a.Init(10, 5, 20, 10, DefaultColors, OptFramed));
  ASSERT_TRUE(b.Init(22, 5, 30, 10, DefaultColors, OptFramed));  // frames touch at column 21
  ASSERT_TRUE(c.Init(23, 5, 30, 10, DefaultColors, OptFramed));  // one column apart
  EXPECT_TRUE(a.Overlaps(b));
  EXPECT_TRUE(b.Overlaps(a));
  // The frame of a ends at column 21 and that of c starts at 22; neighbouring frames that share no
  // cell do not overlap.
  EXPECT_FALSE(a.Overlaps(c));
  // A fixed header running to the right reaches c.
  a.Frame.PutHeader("a long header text", hkFixed);
  // The header has 18 characters and the frame is only 13 columns wide, so the covered area runs
  // past column 21 although the frame rectangle is unchanged.
  EXPECT_TRUE(a.Overlaps(c));
  EXPECT_TRUE(c.Overlaps(a));
  a.Done();
  b.Done();
  c.Done();
}
}  // namespace
