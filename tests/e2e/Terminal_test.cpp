// How the program treats the user's terminal: restored on every way out,
// NO_COLOR, a terminal that is too small, a hangup, signals, and no
// terminal at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>

#include "ExpectedScreens.hpp"
#include "TerminalGolden.hpp"

namespace {

constexpr const char* kShellScreen = "user@host:~$ filedesc";

PtyOptions WithShellScreen() {
  PtyOptions o;
  o.preload = std::string(kShellScreen) + "\r\n";
  return o;
}

// The user's screen is back, the alternate screen left, the cursor shown.
void ExpectTerminalRestored(const PtySession& s) {
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_EQ(s.Row(1).substr(0, std::string(kShellScreen).size()), kShellScreen) << s.ScreenText();
  EXPECT_EQ(s.ScreenText().find("Pelorin"), std::string::npos) << s.ScreenText();
}

// Escape in the field and again in the memo: the run ends normally and
// gives the terminal back.
void EndWithEscapes(PtySession& s) {
  s.Type("{Esc}");
  ASSERT_TRUE(s.WaitForText("Press ESCAPE to save and exit")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  s.Type("{Esc}");
  ASSERT_TRUE(s.WaitExit()) << s.ScreenText();
  EXPECT_EQ(s.ExitCode(), 0);
  ExpectTerminalRestored(s);
}

TEST(Terminal, RestoredAfterANormalEnd) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartFiledesc(s, dir, WithShellScreen())) << s.ScreenText();
  EXPECT_TRUE(s.AltScreen());
  EndWithEscapes(s);
}

TEST(Terminal, HangupEndsTheRunAndWritesTheShortDescription) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartFiledesc(s, dir)) << s.ScreenText();
  s.Hangup();
  ASSERT_TRUE(s.WaitExit(8000));
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_EQ(ReadFile(dir.File(kShortFile)), "\r\n");
  EXPECT_FALSE(FileExists(dir.File(kLongFile)));
}

TEST(Terminal, NoColorShowsNoColours) {
  TempDir dir;
  PtySession s;
  PtyOptions o;
  o.env = {{"NO_COLOR", "1"}};
  ASSERT_TRUE(StartFiledesc(s, dir, o)) << s.ScreenText();
  // The same characters as in colour...
  EXPECT_NE(s.Row(2).find("Pelorin - Trevask File Descriptor  v1.0"), std::string::npos);
  // ...and no cell in any colour but the terminal's default ones.
  bool highlighted = false;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      TermCell c = s.Cell(row, col);
      bool plain = (c.fg.kind == TermColor::Default || c.fg.IsIndex(7) || c.fg.IsIndex(0)) &&
                   (c.bg.kind == TermColor::Default || c.bg.IsIndex(0) || c.bg.IsIndex(7));
      ASSERT_TRUE(plain) << "row " << row << " col " << col << ": " << DescribeCell(c);
      highlighted = highlighted || c.reverse || c.bold || c.underline;
    }
  }
  // The mono attributes still set the banner and the fields apart.
  EXPECT_TRUE(highlighted);
  s.Hangup();
  ASSERT_TRUE(s.WaitExit(8000));
}

// Too small at the start: the notice says what the terminal has and needs
// and how to leave, and nothing is touched while it shows. Too small in one
// direction still; large enough: the program carries on by itself, from
// the flow's first step, at the top left. Once a screen is shown,
// shrinking brings the notice of the size it needs back
// (too-small-in-a-run: in the terminal's own colours, the cursor hidden),
// and growing repaints everything.
TEST(Terminal, TooSmallThenResized) {
  TempDir dir;
  ASSERT_TRUE(WriteFile(dir.File(kLongFile), "OLD LONG"));
  PtySession s;
  PtyOptions o;
  o.cols = 60;
  o.rows = 20;
  o.dir = dir.Path();
  ASSERT_TRUE(s.Start(o)) << s.Error();
  ASSERT_TRUE(s.WaitForText("this terminal is 60x20.")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_EQ(s.Row(1).substr(0, 31), "filedesc needs at least 80x24; ");
  EXPECT_NE(s.ScreenText().find("press Esc to leave without changing anything."), std::string::npos) << s.ScreenText();
  EXPECT_EQ(s.ScreenText().find("Pelorin"), std::string::npos) << s.ScreenText();
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), "OLD LONG");
  s.Resize(100, 23);
  ASSERT_TRUE(s.WaitForText("this terminal is 100x23.")) << s.ScreenText();
  s.Resize(100, 30);
  ASSERT_TRUE(s.WaitForText("Pelorin - Trevask")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_EQ(s.Row(1).substr(0, 3), "┌");
  EXPECT_EQ(s.ScreenText().find("needs"), std::string::npos) << s.ScreenText();
  EXPECT_FALSE(FileExists(dir.File(kLongFile))) << "the flow's first step, the erase, has run";
  s.Resize(70, 25);
  ASSERT_TRUE(s.WaitForText("filedesc needs a terminal of at least 80x25")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_TRUE(ShowsGolden(s, "too-small-in-a-run"));
  s.Resize(80, 25);
  ASSERT_TRUE(s.WaitForText("Pelorin - Trevask")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_TRUE(ShowsGolden(s, "screen1"));
  s.Hangup();
  ASSERT_TRUE(s.WaitExit(8000));
  EXPECT_EQ(s.ExitCode(), 0);
}

// Started at 80x23 with both files there, the notice shows
// (too-small-at-start); leaving at it, by Escape, a hangup signal or the
// terminal closed, ends the run with 1, the files byte for byte as they
// were and nothing else made, and the terminal restored (the closed one
// aside). Resized to 80x25 instead, the flow runs.
TEST(Terminal, TooSmallAtTheStartTouchesNothing) {
  struct Case {
    const char* name;
    int how;  // 0 Escape, 1 SIGHUP, 2 the terminal closed, 3 resized
  };
  for (const Case c : {Case{"Escape", 0}, Case{"SIGHUP", 1}, Case{"closed", 2}, Case{"resized", 3}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_TRUE(WriteFile(dir.File(kLongFile), "OLD LONG\r\nTEXT"));
    ASSERT_TRUE(WriteFile(dir.File(kShortFile), "OLD SHORT\r\n"));
    PtySession s;
    PtyOptions o = WithShellScreen();
    o.rows = 23;
    o.dir = dir.Path();
    ASSERT_TRUE(s.Start(o)) << s.Error();
    ASSERT_TRUE(s.WaitForText("this terminal is 80x23.")) << s.ScreenText();
    ASSERT_TRUE(s.WaitSettled());
    EXPECT_TRUE(ShowsGolden(s, "too-small-at-start"));
    s.Type("abc{Enter}");  // dropped
    if (c.how == 3) {
      s.Resize(80, 25);
      ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
      ASSERT_TRUE(s.WaitSettled());
      EXPECT_TRUE(ShowsGolden(s, "screen1"));
      EXPECT_FALSE(FileExists(dir.File(kLongFile)));
      EndWithEscapes(s);
      EXPECT_EQ(ReadFile(dir.File(kShortFile)), "\r\n");
      continue;
    }
    if (c.how == 0) s.Type("{Esc}");
    if (c.how == 1) s.Signal(SIGHUP);
    if (c.how == 2) s.Hangup();
    ASSERT_TRUE(s.WaitExit(8000));
    EXPECT_EQ(s.ExitCode(), 1);
    if (c.how != 2) {
      ExpectTerminalRestored(s);
      EXPECT_TRUE(s.ModesAsBefore());
    }
    EXPECT_EQ(ReadFile(dir.File(kLongFile)), "OLD LONG\r\nTEXT");
    EXPECT_EQ(ReadFile(dir.File(kShortFile)), "OLD SHORT\r\n");
    EXPECT_EQ(dir.Listing(), "Long_D.TXT Short_D.txt");
  }
}

// A size left in the environment by the user's shell (stale LINES and
// COLUMNS) does not decide the program's screen: the terminal's own size
// does. And the terminal scrolls as a whole again: the last scroll region
// the program sets covers every row.
TEST(Terminal, TheTerminalsOwnSizeCountsAndItsScrollRegionIsWhole) {
  TempDir dir;
  PtySession s;
  PtyOptions o = WithShellScreen();
  o.env = {{"LINES", "10"}, {"COLUMNS", "40"}};
  ASSERT_TRUE(StartFiledesc(s, dir, o)) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_EQ(s.ScreenText().find("80x25"), std::string::npos) << s.ScreenText();
  EXPECT_NE(s.Row(11).find("Short Desc :"), std::string::npos) << s.ScreenText();
  EndWithEscapes(s);

  const std::string& out = s.RawOutput();
  std::string lastRegion;
  for (std::size_t at = out.find("\033["); at != std::string::npos; at = out.find("\033[", at + 1)) {
    std::size_t end = at + 2;
    while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';')) ++end;
    if (end < out.size() && out[end] == 'r') lastRegion = out.substr(at + 2, end - at - 2);
  }
  EXPECT_EQ(lastRegion, "1;25");
}

// A terminal that does not tell its size (a serial line: the pty says 0x0)
// has the size the environment gives, else the size its description
// gives: screen 1 under a description of 25 lines, screen 1 in 24 rows
// under one of 24 (xterm's), the notice under one of 20.
TEST(Terminal, WithoutItsOwnSizeTheEnvironmentThenTheDescriptionCount) {
  TempDir terminfo;
  const std::string source = terminfo.File("fd25.src");
  {
    std::FILE* f = std::fopen(source.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("fd25|xterm-256color of 25 lines,\n\tlines#25, cols#80, use=xterm-256color,\n", f);
    std::fclose(f);
  }
  const std::string tic = "tic -x -o '" + terminfo.Path() + "' '" + source + "' 2>&1";
  ASSERT_EQ(std::system(tic.c_str()), 0);

  struct Case {
    const char* name;
    const char* term;
    std::vector<std::pair<std::string, std::string>> env;
    int rows;  // of screen 1; 0: the too-small notice
  };
  const Case cases[] = {
      {.name = "description of 25 lines", .term = "fd25", .env = {}, .rows = 25},
      {.name = "description of 24 lines", .term = "xterm-256color", .env = {}, .rows = 24},
      {.name = "environment 25x80", .term = "xterm-256color", .env = {{"LINES", "25"}, {"COLUMNS", "80"}}, .rows = 25},
      {.name = "environment 20x80", .term = "fd25", .env = {{"LINES", "20"}, {"COLUMNS", "80"}}, .rows = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PtySession s;
    PtyOptions o;
    o.reportSize = false;
    o.term = c.term;
    o.env = c.env;
    o.env.emplace_back("TERMINFO", terminfo.Path());
    o.dir = dir.Path();
    ASSERT_TRUE(s.Start(o)) << s.Error();
    ASSERT_TRUE(s.WaitForText(c.rows > 0 ? "Short Desc :" : "this terminal is 80x20.")) << s.ScreenText();
    ASSERT_TRUE(s.WaitSettled());
    if (c.rows > 0) {
      EXPECT_TRUE(ShowsGolden(s, c.rows == 24 ? "screen1-24" : "screen1", {.rows = c.rows}));
    }
    s.Hangup();
    ASSERT_TRUE(s.WaitExit(8000));
  }
}

TEST(Terminal, StopAndContinueGiveTheScreenBack) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartFiledesc(s, dir, WithShellScreen())) << s.ScreenText();
  std::string before = s.ScreenText();
  s.Signal(SIGTSTP);
  // Stopped: the user's terminal is usable (the shell screen is back).
  ASSERT_TRUE(s.WaitUntil([&] { return !s.AltScreen(); })) << s.ScreenText();
  EXPECT_TRUE(s.CursorVisible());
  // The handler gives the terminal back before it stops the program, so
  // the continue signal waits for the stop itself, as a shell's does: sent
  // between the two, it would find the program running and be lost.
  ASSERT_TRUE(s.WaitUntil([&] { return s.Stopped(); })) << "not stopped; screen:\n" << s.ScreenText();
  s.Signal(SIGCONT);
  ASSERT_TRUE(s.WaitUntil([&] { return s.AltScreen() && s.ScreenText() == before; })) << s.ScreenText();
  s.Hangup();
  ASSERT_TRUE(s.WaitExit(8000));
}

// Without a terminal the program says so on standard error, writes no file,
// and ends with status 1 (the run could not start at all).
TEST(Terminal, NoTerminalAtAll) {
  TempDir dir, out;
  std::string cmd = "cd '" + dir.Path() + "' && '" + FiledescBinary() + "' </dev/null >'" + out.File("stdout") +
                    "' 2>'" + out.File("stderr") + "'";
  int st = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 1);
  EXPECT_NE(ReadFile(out.File("stderr")).find("terminal"), std::string::npos) << ReadFile(out.File("stderr"));
  EXPECT_EQ(ReadFile(out.File("stdout")), "");
  EXPECT_FALSE(FileExists(dir.File(kShortFile)));
  EXPECT_FALSE(FileExists(dir.File(kLongFile)));
}

}  // namespace
