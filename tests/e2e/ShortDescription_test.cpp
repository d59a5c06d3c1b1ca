// The short description typed for real: build/filedesc in an 80x25
// pseudo-terminal read through a terminal emulator, and inside tmux. Keys go
// in as a terminal sends them (PtySession::Type): Backspace as DEL (0x7F),
// the cursor keys in the form that matches the cursor-key mode the program
// has set (application mode "ESC O H", normal mode "ESC [ H"), Ctrl-Left as
// "ESC [ 1 ; 5 D", Del as "ESC [ 3 ~", Alt and a letter as ESC and the
// letter, and the control keys as their bytes (^Q ^D is 0x11 0x04, which
// only reaches the program when the terminal's flow control is off); text
// as its UTF-8 bytes. Each test ends the field with Enter or Escape, leaves
// screen 2 with Escape, and checks Short_D.txt byte for byte.
//
// Screen coordinates are 1-based; the field starts in column 20 of row 11.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "ExpectedScreens.hpp"
#include "TmuxSession.hpp"

namespace {

constexpr int FieldRow = 11;
constexpr int FieldCol = 20;

// Leaves the memo at once (Escape without a change saves nothing) and waits
// for the end of the program.
void FinishFromScreenTwo(PtySession& s, int exitCode = 0) {
  ASSERT_TRUE(s.WaitForText("Press ESCAPE to save and exit")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  s.Type("{Esc}");
  ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), exitCode);
}

class ShortDescriptionE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartFiledesc(s, dir)) << s.ScreenText();
    ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
    ASSERT_TRUE(s.WaitSettled()) << s.ScreenText();
  }

  // Types a key script and waits until the echo has come.
  void Type(std::string_view keys) {
    s.Type(keys);
    s.WaitSettled(80);
  }

  // The n characters of the field from its first column, as shown.
  std::string FieldText(std::size_t n) const { return s.Row(FieldRow).substr(FieldCol - 1, n); }

  // Ends the field with the key script `key`, leaves screen 2 with Escape,
  // and returns what Short_D.txt holds.
  std::string FinishAndRead(std::string_view key) {
    s.Type(key);
    FinishFromScreenTwo(s);
    return ReadFile(dir.File(kShortFile));
  }

  TempDir dir;
  PtySession s;
};

TEST_F(ShortDescriptionE2E, EscapeAtOnceWritesOnlyTheLineEnd) {
  EXPECT_EQ(s.CursorRow(), FieldRow);
  EXPECT_EQ(s.CursorCol(), FieldCol);
  EXPECT_EQ(FinishAndRead("{Esc}"), "\r\n");
}

TEST_F(ShortDescriptionE2E, TypedTextAndEnter) {
  Type("Hello, world");
  EXPECT_EQ(FieldText(13), "Hello, world ");
  EXPECT_EQ(s.CursorCol(), FieldCol + 12);
  EXPECT_EQ(s.Bells(), 0);
  EXPECT_EQ(FinishAndRead("{Enter}"), "Hello, world\r\n");
}

// A byte that starts no UTF-8 character, alone: the keys typed after it
// still arrive (a reader waiting for the rest of a character would swallow
// them, and hold off the signals too).
TEST_F(ShortDescriptionE2E, KeysAfterALoneInvalidByteStillArrive) {
  Type("\xff");
  Type("a");
  Type("b");
  EXPECT_EQ(FieldText(3), "ab ");
  EXPECT_EQ(FinishAndRead("{Enter}"), "ab\r\n");
}

TEST_F(ShortDescriptionE2E, APasteFarLongerThanTheFieldDoesNotHoldTheProgramUp) {
  // 300 characters pasted at once: 240 of them are refused with a bell.
  // The bell has no length on a terminal, so the Enter after the paste is
  // taken at once (at a tenth of a second per refusal it would wait 24 s).
  std::string paste;
  for (int i = 0; i < 300; ++i) paste.push_back(static_cast<char>('a' + i % 26));
  s.Type(paste + "{Enter}");
  ASSERT_TRUE(s.WaitForText("Press ESCAPE")) << s.ScreenText();
  EXPECT_TRUE(s.WaitSettled()) << s.ScreenText();
  s.Type("{Esc}");
  ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), paste.substr(0, 60) + "\r\n");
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
  s.Type("XYZ");
  EXPECT_TRUE(s.WaitUntil([&] { return s.Bells() >= bells + 3; }, 3000));
  s.WaitSettled(300);
  EXPECT_EQ(s.Bells(), bells + 3);
  EXPECT_EQ(FieldText(61), sixty + " ");
  const std::string file = FinishAndRead("{Enter}");
  EXPECT_EQ(file, sixty + "\r\n");
  EXPECT_EQ(file.size(), 62u);
}

TEST_F(ShortDescriptionE2E, BlanksAroundTheTextAreNotWritten) {
  Type("   two  words   ");
  EXPECT_EQ(FieldText(17), "   two  words    ");
  EXPECT_EQ(FinishAndRead("{Enter}"), "two  words\r\n");
}

TEST_F(ShortDescriptionE2E, EditingInTheMiddleOfTheText) {
  Type("Hello world");
  Type("{CtrlLeft}");  // to the start of "world"
  EXPECT_EQ(s.CursorCol(), FieldCol + 6);
  Type("big ");
  EXPECT_EQ(FieldText(16), "Hello big world ");
  Type("{Home}");
  Type(">");
  Type("{End}");
  Type("?");
  EXPECT_EQ(FieldText(18), ">Hello big world? ");
  Type("{BS}");
  Type("{^Q}{^S}");  // to the start
  EXPECT_EQ(s.CursorCol(), FieldCol);
  Type("{Del}");
  Type("{CtrlRight}");  // after "Hello "
  Type("{^T}");         // deletes "big "
  EXPECT_EQ(FieldText(13), "Hello world  ");
  Type("{^Q}{^D}");  // to the end
  Type("{Left}");
  Type("l");
  EXPECT_EQ(FieldText(13), "Hello worlld ");
  EXPECT_EQ(s.Bells(), 0);
  EXPECT_EQ(FinishAndRead("{Enter}"), "Hello worlld\r\n");
}

TEST_F(ShortDescriptionE2E, RestoreBringsBackTheEmptyStartAndEditingGoesOn) {
  Type("first try");
  Type("{^R}");
  EXPECT_EQ(FieldText(10), std::string(10, ' '));
  EXPECT_EQ(s.CursorCol(), FieldCol);
  Type("second");
  EXPECT_EQ(FinishAndRead("{Enter}"), "second\r\n");
}

TEST_F(ShortDescriptionE2E, EscapeAfterTypingGivesUp) {
  Type("never kept");
  EXPECT_EQ(FinishAndRead("{Esc}"), "\r\n");
}

TEST_F(ShortDescriptionE2E, LiteralControlCharacterIsWrittenAsItsByte) {
  Type("a");
  Type("{^P}{^A}");
  Type("b");
  EXPECT_EQ(FieldText(4), "aAb ");
  EXPECT_EQ(FinishAndRead("{Enter}"),
            "a\x01"
            "b\r\n");
}

TEST(ShortDescription, EscapeAtOnceWritesAnEmptyLine) {
  TempDir dir;
  WriteFile(dir.File(kLongFile), "old long description");
  PtySession s;
  ASSERT_TRUE(StartFiledesc(s, dir)) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
  s.Type("{Esc}");
  FinishFromScreenTwo(s);
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), "\r\n");
  // The old long description is erased at start and nothing was saved.
  EXPECT_FALSE(FileExists(dir.File(kLongFile)));
}

// The terminal's side of the keys, each case in a run of its own: what is
// typed into the field (key scripts, each typed in turn), and the bytes the
// file must then hold.
TEST(ShortDescription, KeysTypedInTheFieldGiveTheFile) {
  // clang-format off
  const struct {
    const char* name;
    std::vector<std::string> keys;
    std::string file;
  } cases[] = {
      {"enter on an empty field", {"{Enter}"}, "\r\n"},
      {"insert switches to overtype", {"abc{Ins}{Home}XY{Enter}"}, "XYc\r\n"},
      {"control keys reach the field (^Y deletes the text)", {"abc{^Y}d{Enter}"}, "d\r\n"},
      {"a slip on alt is not an escape", {"ab{Alt-X}c{Enter}"}, "abc\r\n"},
      {"accented letters are written in code page 437", {"caf\xC3\xA9{Enter}"}, "caf\x82\r\n"},  // U+00E9
      {"an accented letter as the first key to arrive", {"\xC3\xA9", "\xC3\xBC{Enter}"},  // U+00E9, U+00FC
       "\x82\x81\r\n"},
      {"a character without a code page 437 form is refused", {"a\xE2\x82\xAC" "b{Enter}"}, "ab\r\n"},  // U+20AC
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PtySession s;
    ASSERT_TRUE(StartFiledesc(s, dir)) << s.ScreenText();
    ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
    for (const std::string& keys : c.keys) s.Type(keys);
    FinishFromScreenTwo(s);
    EXPECT_EQ(ReadFile(dir.File(kShortFile)), c.file);
  }
}

TEST(ShortDescription, AFailedWriteIsShownAndTheProgramGoesOn) {
  TempDir dir;
  // A folder of that name cannot be replaced by a file, not even by root.
  ASSERT_EQ(mkdir(dir.File(kShortFile).c_str(), 0755), 0);
  PtySession s;
  ASSERT_TRUE(StartFiledesc(s, dir)) << s.ScreenText();
  s.Type("abc{Enter}");
  ASSERT_TRUE(s.WaitForText("Short_D.txt")) << s.ScreenText();
  EXPECT_NE(s.Row(25).find("Short_D.txt"), std::string::npos) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  s.Type(" ");  // the message waits for a key
  // The run ends with 1, and the text is given on standard error.
  FinishFromScreenTwo(s, 1);
  EXPECT_FALSE(FileExists(dir.File(kLongFile)));
  EXPECT_NE(s.ScreenText().find("filedesc: Short_D.txt was not saved: Is a directory\nabc"), std::string::npos)
      << s.ScreenText();
}

// Inside tmux the keys arrive as tmux sends them for its own terminal type.
TEST(ShortDescriptionTmux, EditingKeysWorkInsideTmux) {
  TempDir dir;
  TmuxSession t;
  ASSERT_TRUE(StartFiledescInTmux(t, dir)) << t.Error() << t.Capture();
  ASSERT_TRUE(t.Type("Hello world{CtrlLeft}big {Home}>{End}??{BS}{^Q}{^S}{Del}"));
  ASSERT_TRUE(t.WaitForText("Short Desc : Hello big world?")) << t.Capture();
  ASSERT_TRUE(t.Type("{Enter}"));
  ASSERT_TRUE(t.WaitForText("Press ESCAPE")) << t.Capture();
  ASSERT_TRUE(t.Type("{Esc}"));
  ASSERT_TRUE(t.WaitExit()) << t.Capture();
  EXPECT_EQ(t.ExitCode(), 0);
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), "Hello big world?\r\n");
}

}  // namespace
