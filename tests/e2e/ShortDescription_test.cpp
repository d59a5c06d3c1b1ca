// The short description typed for real: build/filedesc in an 80x25
// pseudo-terminal read through a terminal emulator, and once inside tmux.
//
// Keys are sent as a terminal sends them: Backspace as DEL (0x7F), the
// cursor keys in the form that matches the cursor-key mode the program has
// set (application mode "ESC O H", normal mode "ESC [ H"), Ctrl-Left as
// "ESC [ 1 ; 5 D", Del as "ESC [ 3 ~", and the control keys as their bytes
// (^Q ^D is 0x11 0x04, which only reaches the program when the terminal's
// flow control is off). Each test ends the field with Enter or Escape, leaves
// screen 2 with Escape, and checks Short_D.txt byte for byte.
//
// Screen coordinates are 1-based; the field starts in column 20 of row 11.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "PtySession.hpp"
#include "TmuxSession.hpp"

namespace {

constexpr int FieldRow = 11;
constexpr int FieldCol = 20;

class ShortDescriptionE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    PtyOptions o;
    o.dir = dir.Path();
    ASSERT_TRUE(s.Start(o)) << s.Error();
    ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
    ASSERT_TRUE(s.WaitSettled()) << s.ScreenText();
  }

  // True when the program's last cursor-key mode switch chose application
  // mode (DECCKM set), in which a terminal sends ESC O for the cursor keys.
  bool ApplicationCursorKeys() const {
    const std::string& out = s.RawOutput();
    const std::size_t set = out.rfind("\x1b[?1h");
    const std::size_t reset = out.rfind("\x1b[?1l");
    if (set == std::string::npos) return false;
    return reset == std::string::npos || set > reset;
  }
  std::string Home() const { return ApplicationCursorKeys() ? "\x1bOH" : "\x1b[H"; }
  std::string End() const { return ApplicationCursorKeys() ? "\x1bOF" : "\x1b[F"; }
  std::string Left() const { return ApplicationCursorKeys() ? "\x1bOD" : "\x1b[D"; }
  static constexpr std::string_view CtrlLeft = "\x1b[1;5D";
  static constexpr std::string_view CtrlRight = "\x1b[1;5C";
  static constexpr std::string_view Del = "\x1b[3~";
  static constexpr std::string_view Backspace = "\x7f";

  // Sends the bytes of one or more keys and waits until the echo has come.
  void Type(std::string_view bytes) {
    s.Send(bytes);
    s.WaitSettled(80);
  }

  // The n characters of the field from its first column, as shown.
  std::string FieldText(std::size_t n) const { return s.Row(FieldRow).substr(FieldCol - 1, n); }

  // Ends the field with `key`, leaves screen 2 with Escape, and returns what
  // Short_D.txt holds.
  std::string FinishAndRead(std::string_view key) {
    s.Send(key);
    EXPECT_TRUE(s.WaitForText("Press ESCAPE")) << s.ScreenText();
    EXPECT_TRUE(s.WaitSettled()) << s.ScreenText();
    s.Send("\x1b");
    EXPECT_TRUE(s.WaitExit()) << s.ScreenText();
    EXPECT_EQ(s.ExitCode(), 0);
    return ReadFile(dir.File("Short_D.txt"));
  }

  TempDir dir;
  PtySession s;
};

TEST_F(ShortDescriptionE2E, EscapeAtOnceWritesOnlyTheLineEnd) {
  EXPECT_EQ(s.CursorRow(), FieldRow);
  EXPECT_EQ(s.CursorCol(), FieldCol);
  EXPECT_EQ(FinishAndRead("\x1b"), "\r\n");
}

TEST_F(ShortDescriptionE2E, TypedTextAndEnter) {
  Type("Hello, world");
  EXPECT_EQ(FieldText(13), "Hello, world ");
  EXPECT_EQ(s.CursorCol(), FieldCol + 12);
  EXPECT_EQ(s.Bells(), 0);
  EXPECT_EQ(FinishAndRead("\r"), "Hello, world\r\n");
}

// A byte that starts no UTF-8 character, alone: the keys typed after it
// still arrive (a reader waiting for the rest of a character would swallow
// them, and hold off the signals too).
TEST_F(ShortDescriptionE2E, KeysAfterALoneInvalidByteStillArrive) {
  Type("\xff");
  Type("a");
  Type("b");
  EXPECT_EQ(FieldText(3), "ab ");
  EXPECT_EQ(FinishAndRead("\r"), "ab\r\n");
}

TEST_F(ShortDescriptionE2E, APasteFarLongerThanTheFieldDoesNotHoldTheProgramUp) {
  // 300 characters pasted at once: 240 of them are refused with a bell.
  // The bell has no length on a terminal, so the Enter after the paste is
  // taken at once (at a tenth of a second per refusal it would wait 24 s).
  std::string paste;
  for (int i = 0; i < 300; ++i) paste.push_back(static_cast<char>('a' + i % 26));
  s.Send(paste + "\r");
  ASSERT_TRUE(s.WaitForText("Press ESCAPE")) << s.ScreenText();
  EXPECT_TRUE(s.WaitSettled()) << s.ScreenText();
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
  EXPECT_EQ(ReadFile(dir.File("Short_D.txt")), paste.substr(0, 60) + "\r\n");
  EXPECT_GE(s.Bells(), 1);
}

TEST_F(ShortDescriptionE2E, SixtyCharactersAndMoreAreCutWithABeepEach) {
  std::string sixty;
  for (int i = 0; i < 60; ++i) sixty.push_back(static_cast<char>('0' + i % 10));
  Type(sixty);
  EXPECT_EQ(FieldText(61), sixty + " ");
  EXPECT_EQ(s.CursorCol(), 80) << "the cursor stands in the field's 61st column";
  const int bells = s.Bells();
  // Wait for the three bells, then for any further one.
  s.Send("XYZ");
  EXPECT_TRUE(s.WaitUntil([&] { return s.Bells() >= bells + 3; }, 3000));
  s.WaitSettled(300);
  EXPECT_EQ(s.Bells(), bells + 3);
  EXPECT_EQ(FieldText(61), sixty + " ");
  const std::string file = FinishAndRead("\r");
  EXPECT_EQ(file, sixty + "\r\n");
  EXPECT_EQ(file.size(), 62u);
}

TEST_F(ShortDescriptionE2E, BlanksAroundTheTextAreNotWritten) {
  Type("   two  words   ");
  EXPECT_EQ(FieldText(17), "   two  words    ");
  EXPECT_EQ(FinishAndRead("\r"), "two  words\r\n");
}

TEST_F(ShortDescriptionE2E, EditingInTheMiddleOfTheText) {
  Type("Hello world");
  Type(CtrlLeft);  // to the start of "world"
  EXPECT_EQ(s.CursorCol(), FieldCol + 6);
  Type("big ");
  EXPECT_EQ(FieldText(16), "Hello big world ");
  Type(Home());
  Type(">");
  Type(End());
  Type("?");
  EXPECT_EQ(FieldText(18), ">Hello big world? ");
  Type(Backspace);
  Type("\x11\x13");  // ^Q ^S: to the start
  EXPECT_EQ(s.CursorCol(), FieldCol);
  Type(Del);
  Type(CtrlRight);  // after "Hello "
  Type("\x14");     // ^T deletes "big "
  EXPECT_EQ(FieldText(13), "Hello world  ");
  Type("\x11\x04");  // ^Q ^D: to the end
  Type(Left());
  Type("l");
  EXPECT_EQ(FieldText(13), "Hello worlld ");
  EXPECT_EQ(s.Bells(), 0);
  EXPECT_EQ(FinishAndRead("\r"), "Hello worlld\r\n");
}

TEST_F(ShortDescriptionE2E, RestoreBringsBackTheEmptyStartAndEditingGoesOn) {
  Type("first try");
  Type("\x12");  // ^R
  EXPECT_EQ(FieldText(10), std::string(10, ' '));
  EXPECT_EQ(s.CursorCol(), FieldCol);
  Type("second");
  EXPECT_EQ(FinishAndRead("\r"), "second\r\n");
}

TEST_F(ShortDescriptionE2E, EscapeAfterTypingGivesUp) {
  Type("never kept");
  EXPECT_EQ(FinishAndRead("\x1b"), "\r\n");
}

TEST_F(ShortDescriptionE2E, LiteralControlCharacterIsWrittenAsItsByte) {
  Type("a");
  Type("\x10\x01");  // ^P ^A
  Type("b");
  EXPECT_EQ(FieldText(4), "aAb ");
  EXPECT_EQ(FinishAndRead("\r"), "a\x01"
                                 "b\r\n");
}

// Inside tmux the keys arrive as tmux sends them for its own terminal type.
TEST(ShortDescriptionTmux, EditingKeysWorkInsideTmux) {
  TempDir dir;
  TmuxSession t;
  TmuxOptions o;
  o.dir = dir.Path();
  ASSERT_TRUE(t.Start(o)) << t.Error();
  ASSERT_TRUE(t.WaitForText("Short Desc")) << t.Capture();
  ASSERT_TRUE(t.SendText("Hello world"));
  ASSERT_TRUE(t.SendKeys({"C-Left"}));
  ASSERT_TRUE(t.SendText("big "));
  ASSERT_TRUE(t.SendKeys({"Home"}));
  ASSERT_TRUE(t.SendText(">"));
  ASSERT_TRUE(t.SendKeys({"End"}));
  ASSERT_TRUE(t.SendText("??"));
  ASSERT_TRUE(t.SendKeys({"BSpace"}));
  ASSERT_TRUE(t.SendKeys({"C-q", "C-s"}));
  ASSERT_TRUE(t.SendKeys({"DC"}));  // Del
  ASSERT_TRUE(t.WaitForText("Short Desc : Hello big world?")) << t.Capture();
  ASSERT_TRUE(t.SendKeys({"Enter"}));
  ASSERT_TRUE(t.WaitForText("Press ESCAPE")) << t.Capture();
  ASSERT_TRUE(t.SendKeys({"Escape"}));
  ASSERT_TRUE(t.WaitExit()) << t.Capture();
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_EQ(ReadFile(dir.File("Short_D.txt")), "Hello big world?\r\n");
}

}  // namespace
