// Screens 1 and 2 cell by cell, with their attributes.
#include "flow/FlowScreens.hpp"

#include <string>

#include "screen/Console.hpp"
#include "screen/Cursor.hpp"
#include "screen/Screen.hpp"
#include "screen/Strings.hpp"
#include "tests/support/ScreenTestSupport.hpp"

namespace {
const std::string Top = "\xDA" + std::string(78, '\xC4') + "\xBF";
const std::string Middle = std::string("\xB3 Pelorin - Trevask File Descriptor  v1.0") + std::string(38, ' ') + "\xB3";
const std::string Bottom = "\xC0" + std::string(78, '\xC4') + "\xD9";
const std::string Blank(80, ' ');

std::string Attrs(unsigned attr) {
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", attr);
  std::string s;
  for (int i = 0; i < 80; ++i) s += buf;
  return s;
}

class FlowScreensTest : public ScreenTest {};

TEST_F(FlowScreensTest, ScreenOneRowByRow) {
  ShowShortDescriptionScreen();
  const std::string prompt =
      std::string(11, ' ') + "Enter the Short (60 character) description for this file." + std::string(12, ' ');
  EXPECT_TRUE(
      ScreenRowsAre(1, {Top, Middle, Bottom, Blank, Blank, Blank, prompt, Blank, Blank, std::string(GaugeLine)}));
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(RowAttrs(row), Attrs(0x31)) << "row " << row;
  EXPECT_EQ(RowAttrs(7), Attrs(0x4E));
  EXPECT_EQ(RowAttrs(10), Attrs(0x0B));
  // The empty rows are black.
  for (int row : {4, 5, 6, 8, 9, 11, 25}) EXPECT_EQ(AttrAt(1, row) & 0x70, 0u) << "row " << row;
  // The gauge's "1" stands above the field's first column, 20.
  EXPECT_EQ(CharAt(19, 10), unsigned('['));
  EXPECT_EQ(CharAt(20, 10), unsigned('1'));
  EXPECT_EQ(CharAt(80, 10), unsigned(']'));
  // Writing the 80th gauge character moved the cursor to row 11, column 1.
  EXPECT_EQ(CursorRow(), 11);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CurrentTextAttr, 0x0B);
}

TEST_F(FlowScreensTest, ScreenTwoBannerAndHint) {
  ShowShortDescriptionScreen();
  ShowLongDescriptionScreen();
  const std::string hint = std::string(25, ' ') + "Press ESCAPE to save and exit" + std::string(26, ' ');
  EXPECT_TRUE(ScreenRowsAre(1, {Top, Middle, Bottom, Blank, Blank, hint, Blank, Blank, Blank, Blank}));
  EXPECT_EQ(RowAttrs(6), Attrs(0x4E));
  EXPECT_EQ(RowAttrs(4), Attrs(0x0B));  // cleared with the gauge's attribute: black
  EXPECT_EQ(CursorRow(), 8);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(CurrentTextAttr, 0x0E);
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
  EXPECT_EQ(host.shown[24 * 80].Attr, 0x1E);
  EXPECT_EQ(host.KeysLeft(), 0u);
  EXPECT_EQ(RowText(25), Blank);
  EXPECT_EQ(RowAttrs(25), before);
}
}  // namespace
