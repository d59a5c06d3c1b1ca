// Screens 1 and 2 as the flow draws them around the editors, cell by cell
// with their attributes against the golden screens, and the flow's message.
#include "flow/FlowScreens.hpp"

#include <string>

#include "screen/Console.hpp"
#include "screen/Cursor.hpp"
#include "screen/Screen.hpp"
#include "screen/Strings.hpp"
#include "tests/support/ScreenTestSupport.hpp"

namespace {
const std::string Blank(80, ' ');

std::string Attrs(unsigned attr) {
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", attr);
  std::string s;
  for (int i = 0; i < 80; ++i) s += buf;
  return s;
}

class FlowScreensTest : public ScreenTest {};

// Screen 1 but for the field's row 11, which the field editor draws: every
// cell of the golden screen 1 above and below it.
TEST_F(FlowScreensTest, ScreenOneRowByRow) {
  ShowShortDescriptionScreen();
  const ScreenPicture golden = GoldenFile("screen1");
  EXPECT_EQ(PictureDifferences(PictureRows(golden, 1, 10), PictureRows(ScreenNow(), 1, 10)), "") << GoldenScreen();
  EXPECT_EQ(PictureDifferences(PictureRows(golden, 12, 25), PictureRows(ScreenNow(), 12, 25)), "") << GoldenScreen();
  EXPECT_EQ(RowText(11), Blank);
  EXPECT_EQ(AttrAt(1, 11).value & 0x70, 0u) << "black";
  // The gauge's "1" stands above the field's first column, 20.
  EXPECT_EQ(CharAt(19, 10), unsigned('['));
  EXPECT_EQ(CharAt(20, 10), unsigned('1'));
  // Writing the 80th gauge character moved the cursor to row 11, column 1.
  EXPECT_EQ(CursorRow(), 11);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CellAttr(CurrentTextAttr), 0x0B);
}

// Rows 1 to 7 of screen 2, over those of screen 1: the banner, the hint,
// and the blank rows between, cleared black.
TEST_F(FlowScreensTest, ScreenTwoBannerAndHint) {
  ShowShortDescriptionScreen();
  ShowLongDescriptionScreen();
  EXPECT_EQ(PictureDifferences(PictureRows(GoldenFile("screen2"), 1, 7), PictureRows(ScreenNow(), 1, 7)), "")
      << GoldenScreen();
  EXPECT_TRUE(ScreenRowsAre(8, {Blank, Blank, Blank}));
  EXPECT_EQ(CursorRow(), 8);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CellAttr(CurrentTextAttr), 0x0E);
}

TEST_F(FlowScreensTest, MonochromeDisplayUsesTheSameAttributes) {
  // The flow writes through console output in fixed attributes; only the
  // message row chooses by display.
  MemoryHost mono(80, 25, false);
  StartScreen(&mono);
  ShowShortDescriptionScreen();
  EXPECT_EQ(RowAttrs(1), Attrs(0x31));
  EXPECT_FALSE(UseColorAttrs);
}

TEST_F(FlowScreensTest, MessageIsShownUntilAKeyAndTheRowComesBack) {
  ShowShortDescriptionScreen();
  const std::string before = RowAttrs(25);
  TypeKeys(host, "xy");  // 'x' is type-ahead and thrown away; 'y' ends the wait
  // Both keys are waiting when the message appears, so both are thrown away
  // and the script's end (Ctrl-Break) is the key that ends the wait.
  ShowFlowMessage("Unable to write Short_D.txt");
  ASSERT_EQ(host.shown.size(), 80u * 25u);
  std::string shownRow;
  for (int c = 0; c < 80; ++c) shownRow.push_back(static_cast<char>(host.shown[24 * 80 + c].Ch));
  EXPECT_EQ(shownRow, PadRight("Unable to write Short_D.txt. Press any key...", 80).View());
  EXPECT_EQ(PictureOfCells(host.shown.data(), 1, 1, 0).attrs[24], std::vector<CellAttr>(80, 0x1E));
  EXPECT_EQ(host.KeysLeft(), 0u);
  EXPECT_EQ(RowText(25), Blank);
  EXPECT_EQ(RowAttrs(25), before);
}
}  // namespace
