// The program inside tmux, with tmux's terminal types and key sequences.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ExpectedScreens.hpp"
#include "TerminalGolden.hpp"
#include "TmuxSession.hpp"

namespace {

// Empty when `shown` looks as `want`: the same character and background,
// and for a cell that holds a character the same foreground and rendition
// too (blanks by their background, as Blanks::ByBackground says why).
std::string LooksDifferent(const TermCell& want, const TermCell& shown) {
  const bool same =
      want.ch == shown.ch && want.bg == shown.bg &&
      (want.ch == U' ' || (want.fg == shown.fg && want.bold == shown.bold && want.underline == shown.underline &&
                           want.reverse == shown.reverse && want.blink == shown.blink));
  if (same) return "";
  std::string text = "'";
  AppendUtf8(text, want.ch);
  text += "' " + DescribeCell(want) + " shown as '";
  AppendUtf8(text, shown.ch);
  return text + "' " + DescribeCell(shown);
}

// Empty when the client of tmux `client` shows every cell as `direct` (the
// emulator fed the program's own bytes) does, and the cursor, and when
// every cell capture-pane -e gives of the pane looks so too; else the first
// difference.
std::string ThroughTmux(const PtySession& direct, const PtySession& client, TmuxSession& t) {
  for (int r = 1; r <= direct.Rows(); ++r)
    for (int c = 1; c <= direct.Cols(); ++c) {
      const std::string diff = LooksDifferent(direct.Cell(r, c), client.Cell(r, c));
      if (!diff.empty()) return "row " + std::to_string(r) + " column " + std::to_string(c) + ": " + diff;
    }
  if (direct.CursorVisible() != client.CursorVisible()) return "the cursor's visibility";
  if (direct.CursorVisible() && (direct.CursorRow() != client.CursorRow() || direct.CursorCol() != client.CursorCol()))
    return "the cursor at row " + std::to_string(client.CursorRow()) + " column " + std::to_string(client.CursorCol());
  const std::vector<std::vector<TermCell>> pane = t.CaptureCells();
  if (pane.size() != static_cast<std::size_t>(direct.Rows())) return "capture-pane gave " + std::to_string(pane.size());
  for (int r = 1; r <= direct.Rows(); ++r)
    for (int c = 1; c <= static_cast<int>(pane[r - 1].size()); ++c) {
      const std::string diff = LooksDifferent(direct.Cell(r, c), pane[r - 1][c - 1]);
      if (!diff.empty()) return "capture-pane, row " + std::to_string(r) + " column " + std::to_string(c) + ": " + diff;
    }
  return "";
}

// Both screens, the help over each and its close, and a repaint, inside a
// real tmux, as a client of it shows them and as capture-pane -e gives the
// pane: each the same, cell for cell with its colours, as the program's own
// bytes show in the emulator (where both screens are the golden ones). Under
// tmux's own type, where erased cells take the current background and the
// single lines come from the line-drawing set, and under screen's, where
// neither the erase nor the description says so.
TEST(Tmux, EveryScreenLooksAsTheProgramDrawsIt) {
  for (const char* term : {"tmux-256color", "screen-256color"}) {
    SCOPED_TRACE(term);
    TempDir directDir, tmuxDir;
    PtySession direct;
    PtyOptions o;
    o.term = term;
    ASSERT_TRUE(StartFiledesc(direct, directDir, o)) << direct.ScreenText();
    TmuxSession t;
    ASSERT_TRUE(StartFiledescInTmux(t, tmuxDir, term)) << t.Error() << t.Capture();
    PtySession client;
    PtyOptions c;
    c.dir = tmuxDir.Path();
    c.argv = t.AttachCommand();
    ASSERT_TRUE(client.Start(c)) << client.Error();
    const auto same = [&](const char* step) {
      ASSERT_TRUE(direct.WaitSettled()) << step;
      client.WaitUntil([&] { return ThroughTmux(direct, client, t).empty(); });
      EXPECT_EQ(ThroughTmux(direct, client, t), "") << step << "\n" << client.ScreenText();
    };
    const auto type = [&](const char* script, const char* step) {
      direct.Type(script);
      ASSERT_TRUE(t.Type(script)) << t.Error();
      same(step);
    };
    ASSERT_TRUE(direct.WaitForText("Short Desc"));
    same("screen 1");
    EXPECT_TRUE(ShowsGolden(direct, "screen1"));
    EXPECT_TRUE(ShowsGolden(client, "screen1", {.blanks = Blanks::ByBackground}));
    type("Typed in the field", "the field typed in");
    type("{F1}", "the field's help");
    type("x", "the field's help closed");
    type("{Enter}", "screen 2");
    EXPECT_TRUE(ShowsGolden(direct, "screen2"));
    EXPECT_TRUE(ShowsGolden(client, "screen2", {.blanks = Blanks::ByBackground}));
    type("One line{Enter}  and an indented one", "the memo typed in");
    type("{F1}", "the memo's help");
    type("x", "the memo's help closed");
    type("{^L}", "the repaint");
    direct.Type("{Esc}");
    ASSERT_TRUE(t.Type("{Esc}"));
    ASSERT_TRUE(t.WaitExit()) << t.Capture();
    EXPECT_EQ(ReadFile(tmuxDir.File(kLongFile)), "One line\r\n  and an indented one");
  }
}

TEST(Tmux, ScreenColoursAndEscapeUnderEachTerminalType) {
  for (const char* term : {"tmux-256color", "screen"}) {
    SCOPED_TRACE(term);
    TempDir dir;
    TmuxSession t;
    ASSERT_TRUE(StartFiledescInTmux(t, dir, term)) << t.Error() << t.Capture();
    ASSERT_TRUE(t.WaitForText("Pelorin - Trevask")) << t.Capture();
    std::string text = t.Capture();
    std::vector<std::string> banner = ScreenOneRows();
    EXPECT_EQ(text.substr(0, banner[0].size()), banner[0]) << text;
    EXPECT_NE(text.find(banner[1]), std::string::npos) << text;
    // The banner is blue (ANSI 4) on cyan (ANSI 6).
    std::string sgr = t.Capture(true);
    EXPECT_TRUE(sgr.find("34;46m") != std::string::npos || sgr.find("46;34m") != std::string::npos ||
                sgr.find("\x1b[34m\x1b[46m") != std::string::npos)
        << sgr.substr(0, 200);
    ASSERT_TRUE(t.Type("{Esc}"));
    ASSERT_TRUE(t.WaitForText("Press ESCAPE")) << t.Capture();
    ASSERT_TRUE(t.Type("{Esc}"));
    ASSERT_TRUE(t.WaitExit()) << t.Capture();
    EXPECT_EQ(t.ExitCode(), 0);
    EXPECT_EQ(ReadFile(dir.File(kShortFile)), "\r\n");
  }
}

// tmux-256color is covered with the field's own tests; here the older
// "screen" type, whose terminfo entry has no extended Ctrl-key names.
TEST(Tmux, EditingKeysInTheFieldUnderScreen) {
  TempDir dir;
  TmuxSession t;
  ASSERT_TRUE(StartFiledescInTmux(t, dir, "screen")) << t.Error() << t.Capture();
  ASSERT_TRUE(t.Type("ab cd{CtrlLeft}X{Home}Y{End}Z"));
  ASSERT_TRUE(t.WaitForText("Yab XcdZ")) << t.Capture();
  ASSERT_TRUE(t.Type("{Enter}"));
  ASSERT_TRUE(t.WaitForText("Press ESCAPE")) << t.Capture();
  ASSERT_TRUE(t.Type("{Esc}"));
  ASSERT_TRUE(t.WaitExit()) << t.Capture();
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), "Yab XcdZ\r\n");
}

// The numeric keypad types what a PC keypad types with NumLock on, whatever
// the program's terminal type: tmux sends its application-mode sequences
// where the program has turned that mode on (vt100's description calls
// them F5 to F10), and plain characters where it has not (linux, whose
// description has no keypad mode).
TEST(Tmux, KeypadKeysTypeDigitsAndOperatorsUnderEachTerminalType) {
  for (const char* term : {"tmux-256color", "screen", "xterm-256color", "linux", "vt100"}) {
    SCOPED_TRACE(term);
    TempDir dir;
    TmuxSession t;
    ASSERT_TRUE(StartFiledescInTmux(t, dir, term)) << t.Error() << t.Capture();
    ASSERT_TRUE(t.Type("a{KP0}{KP1}{KP2}{KP3}{KP4}{KP5}{KP6}{KP7}{KP8}{KP9}{KP/}{KP*}{KP-}{KP+}{KP.}b"));
    ASSERT_TRUE(t.WaitForText("a0123456789/*-+.b")) << t.Capture();
    // Outside keypad mode tmux sends LF for keypad Enter, where the Linux
    // console itself sends CR (the host's key table test has that).
    ASSERT_TRUE(t.Type(std::string(term) == "linux" ? "{Enter}" : "{KPEnter}"));
    ASSERT_TRUE(t.WaitForText("Press ESCAPE")) << t.Capture();
    ASSERT_TRUE(t.Type("{Esc}"));
    ASSERT_TRUE(t.WaitExit()) << t.Capture();
    EXPECT_EQ(ReadFile(dir.File(kShortFile)), "a0123456789/*-+.b\r\n");
  }
}

// The Linux console's description calls ^Z a "suspend" key; the memo's ^Z
// scrolls all the same.
TEST(Tmux, CtrlZScrollsTheMemoUnderTheLinuxConsolesType) {
  TempDir dir;
  TmuxSession t;
  ASSERT_TRUE(StartFiledescInTmux(t, dir, "linux")) << t.Error() << t.Capture();
  ASSERT_TRUE(t.Type("{Esc}"));
  ASSERT_TRUE(t.WaitForText("Press ESCAPE")) << t.Capture();
  ASSERT_TRUE(t.Type("first{Enter}second"));
  ASSERT_TRUE(t.WaitForText("Line: 2")) << t.Capture();
  ASSERT_TRUE(t.Type("{^Z}"));
  const auto row9 = [&] {
    const std::string text = t.Capture();
    std::size_t at = 0;
    for (int i = 1; i < 9 && at != std::string::npos; ++i) at = text.find('\n', at) + 1;
    return text.substr(at, text.find('\n', at) - at);
  };
  bool scrolled = false;
  for (int i = 0; i < 100 && !scrolled; ++i) {
    scrolled = row9().rfind("\xE2\x94\x82second", 0) == 0;
    if (!scrolled) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  EXPECT_TRUE(scrolled) << t.Capture();
  ASSERT_TRUE(t.Type("{Esc}"));
  ASSERT_TRUE(t.WaitExit()) << t.Capture();
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), "first\r\nsecond");
}

// tmux pastes a buffer with the paste brackets the program asked for: the
// field takes two lines as one, the memo keeps the pasted indentation, and
// Long_D.TXT holds the text as it was copied.
TEST(Tmux, PastedTextGoesInAsItWasCopied) {
  for (const char* term : {"tmux-256color", "screen"}) {
    SCOPED_TRACE(term);
    TempDir dir;
    TmuxSession t;
    ASSERT_TRUE(StartFiledescInTmux(t, dir, term)) << t.Error() << t.Capture();
    ASSERT_TRUE(t.Paste("first line\nsecond line"));
    ASSERT_TRUE(t.WaitForText("Short Desc : first line second line")) << t.Capture();
    ASSERT_TRUE(t.Type("{Enter}"));
    ASSERT_TRUE(t.WaitForText("Press ESCAPE")) << t.Capture();
    ASSERT_TRUE(
        t.Paste("Title line\n    indented one\n    indented two\n        deeper three\n    back four\n"
                "\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x93 end\xE2\x80\xA6"));
    ASSERT_TRUE(t.WaitForText("Line: 6")) << t.Capture();
    ASSERT_TRUE(t.Type("{F2}"));
    ASSERT_TRUE(t.WaitExit()) << t.Capture();
    EXPECT_EQ(ReadFile(dir.File(kShortFile)), "first line second line\r\n");
    EXPECT_EQ(ReadFile(dir.File(kLongFile)),
              "Title line\r\n    indented one\r\n    indented two\r\n        deeper three\r\n    back four\r\n"
              "\"quoted\" - end...");
  }
}

}  // namespace
