// Checks of the pty harness itself, with small shell programs in place of
// filedesc: what the emulator reports must be what the program wrote, so that
// a failing end-to-end test points at the program and not at the harness.
#include "PtySession.hpp"

#include <gtest/gtest.h>
#include <signal.h>

namespace {

PtyOptions Shell(const TempDir& dir, const std::string& script) {
  PtyOptions o;
  o.argv = {"/bin/sh", "-c", script};
  o.dir = dir.Path();
  return o;
}

TEST(PtySession, ReportsTextCursorAndByteCount) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(s.Start(Shell(dir, "printf 'hello\\033[5;10H'; exec sleep 5"))) << s.Error();
  ASSERT_TRUE(s.WaitForText("hello")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_EQ(s.Row(1).substr(0, 6), "hello ");
  EXPECT_EQ(s.Row(1).size(), 80u);
  EXPECT_EQ(s.CursorRow(), 5);
  EXPECT_EQ(s.CursorCol(), 10);
  EXPECT_EQ(s.BytesTotal(), 5u + 7u);  // "hello" and ESC [ 5 ; 1 0 H
}

TEST(PtySession, ReportsColoursAndAttributesAsTheTerminalHoldsThem) {
  TempDir dir;
  PtySession s;
  // Blue on cyan, bold yellow on red, bright cyan (palette 14), 256-colour,
  // RGB, reverse+underline+blink, then the default colours.
  ASSERT_TRUE(s.Start(Shell(dir,
                            "printf '\\033[34;46mA\\033[1;33;41mB\\033[0;96mC\\033[38;5;200mD"
                            "\\033[38;2;1;2;3mE\\033[0;7;4;5mF\\033[0mG'; exec sleep 5")))
      << s.Error();
  ASSERT_TRUE(s.WaitForText("ABCDEFG")) << s.ScreenText();
  TermCell a = s.Cell(1, 1), b = s.Cell(1, 2), c = s.Cell(1, 3), d = s.Cell(1, 4), e = s.Cell(1, 5), f = s.Cell(1, 6),
           g = s.Cell(1, 7);
  EXPECT_EQ(a.ch, U'A');
  EXPECT_TRUE(a.fg.IsIndex(4));
  EXPECT_TRUE(a.bg.IsIndex(6));
  EXPECT_TRUE(b.bold);
  EXPECT_TRUE(b.fg.IsIndex(3));
  EXPECT_TRUE(b.bg.IsIndex(1));
  EXPECT_TRUE(c.fg.IsIndex(14));
  EXPECT_FALSE(c.bold);
  EXPECT_EQ(c.bg.kind, TermColor::Default);
  EXPECT_TRUE(d.fg.IsIndex(200));
  EXPECT_EQ(e.fg.kind, TermColor::Rgb);
  EXPECT_EQ(e.fg.r + e.fg.g + e.fg.b, 6);
  EXPECT_TRUE(f.reverse && f.underline && f.blink);
  EXPECT_EQ(g.fg.kind, TermColor::Default);
  EXPECT_FALSE(g.reverse);
}

TEST(PtySession, AlternateScreenAndCursorVisibilityAndTheScreenComingBack) {
  TempDir dir;
  PtySession s;
  PtyOptions o =
      Shell(dir, "printf '\\033[?1049h\\033[2Jfull screen\\033[?25l'; read x; printf '\\033[?1049l\\033[?25h'");
  o.preload = "user$ ls\r\n";
  ASSERT_TRUE(s.Start(o)) << s.Error();
  ASSERT_TRUE(s.WaitForText("full screen")) << s.ScreenText();
  EXPECT_TRUE(s.AltScreen());
  EXPECT_FALSE(s.CursorVisible());
  EXPECT_EQ(s.ScreenText().find("user$"), std::string::npos);
  s.Send("\r");
  ASSERT_TRUE(s.WaitExit());
  EXPECT_FALSE(s.AltScreen());
  EXPECT_TRUE(s.CursorVisible());
  EXPECT_EQ(s.Row(1).substr(0, 8), "user$ ls");
}

TEST(PtySession, KeysReachTheProgramAndExitCodesComeBack) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(s.Start(Shell(dir, "read x; printf 'got:%s' \"$x\" > out.txt; exit 3"))) << s.Error();
  s.Send("abc\r");
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(s.ExitCode(), 3);
  EXPECT_EQ(s.TermSignal(), 0);
  EXPECT_EQ(ReadFile(dir.File("out.txt")), "got:abc");
}

TEST(PtySession, ResizeReachesTheProgram) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(s.Start(Shell(dir, "stty size; read x; stty size"))) << s.Error();
  ASSERT_TRUE(s.WaitForText("25 80")) << s.ScreenText();
  s.Resize(100, 30);
  s.Send("\r");
  ASSERT_TRUE(s.WaitForText("30 100")) << s.ScreenText();
  EXPECT_EQ(s.Rows(), 30);
  EXPECT_EQ(s.Cols(), 100);
  ASSERT_TRUE(s.WaitExit());
}

TEST(PtySession, SignalsAndHangupEndTheProgram) {
  {
    TempDir dir;
    PtySession s;
    ASSERT_TRUE(s.Start(Shell(dir, "exec sleep 10"))) << s.Error();
    s.Pump(50);
    s.Signal(SIGTERM);
    ASSERT_TRUE(s.WaitExit());
    EXPECT_EQ(s.TermSignal(), SIGTERM);
    EXPECT_EQ(s.ExitCode(), -1);
  }
  {
    TempDir dir;
    PtySession s;
    ASSERT_TRUE(
        s.Start(Shell(dir, "trap 'echo hup > hup.txt; exit 5' HUP; printf ready; while :; do sleep 0.02; done")))
        << s.Error();
    ASSERT_TRUE(s.WaitForText("ready"));
    s.Hangup();
    ASSERT_TRUE(s.WaitExit());
    EXPECT_EQ(s.ExitCode(), 5);
    EXPECT_EQ(ReadFile(dir.File("hup.txt")), "hup\n");
  }
}

TEST(PtySession, TheEnvironmentIsControlled) {
  TempDir dir;
  PtySession s;
  PtyOptions o = Shell(dir, "printf '[%s|%s|%s|%s]' \"$TERM\" \"${NO_COLOR-unset}\" \"$ESCDELAY\" \"$(pwd)\"");
  o.env = {{"ESCDELAY", "40"}};
  ASSERT_TRUE(s.Start(o)) << s.Error();
  ASSERT_TRUE(s.WaitExit());
  EXPECT_NE(s.ScreenText().find("[xterm-256color|unset|40|" + dir.Path() + "]"), std::string::npos) << s.ScreenText();
}

TEST(PtySession, MissingProgramIsReportedAsExitCode127) {
  TempDir dir;
  PtySession s;
  PtyOptions o;
  o.argv = {dir.File("no-such-program")};
  o.dir = dir.Path();
  ASSERT_TRUE(s.Start(o));
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(s.ExitCode(), 127);
}

}  // namespace

namespace {

// The bytes a key becomes, read back by a raw-mode shell program.
TEST(PtySession, KeysAreEncodedForTheModesTheProgramSet) {
  TempDir dir;
  PtySession s;
  // Application cursor keys on (as ncurses' keypad mode sets them), then
  // Left, Ctrl-Left, F2, Alt-x: 3 + 6 + 3 + 2 bytes.
  ASSERT_TRUE(s.Start(Shell(dir,
                            "stty raw -echo; printf '\\033[?1hready'; "
                            "dd bs=1 count=14 2>/dev/null | od -An -tx1 > keys.txt")))
      << s.Error();
  ASSERT_TRUE(s.WaitForText("ready"));
  s.SendKey(TermKey::Left);
  s.SendKey(TermKey::Left, ModCtrl);
  s.SendKey(TermKey::F2);
  s.SendChar(U'x', ModAlt);
  ASSERT_TRUE(s.WaitExit());
  std::string keys = ReadFile(dir.File("keys.txt"));
  std::string compact;
  for (char c : keys)
    if (c != ' ' && c != '\n') compact += c;
  // clang-format off
  EXPECT_EQ(compact, "1b4f44" "1b5b313b3544" "1b4f51" "1b78") << keys;
  // clang-format on
}

// A key script becomes the bytes a terminal sends, in either cursor-key
// mode: characters and control keys as their bytes, the named keys as the
// emulator encodes them.
TEST(PtySession, KeyScriptsAreTypedAsATerminalSendsThem) {
  // clang-format off
  const struct {
    const char* mode;    // the cursor-key mode the program sets
    const char* keys;    // a key script
    const char* bytes;   // what the program reads, in hex
  } cases[] = {
      {"\\033[?1h", "a{^Q}{DEL}{BS}{Home}{CtrlLeft}{Del}{Esc}{Enter}{Alt-X}{^@}{{}",
       "61" "11" "7f" "7f" "1b4f48" "1b5b313b3544" "1b5b337e" "1b" "0d" "1b78" "00" "7b"},
      {"\\033[?1l", "{Home}{Up}{F1}{PgDn}{Tab}", "1b5b48" "1b5b41" "1b4f50" "1b5b367e" "09"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    TempDir dir;
    PtySession s;
    const std::string count = std::to_string(std::string(c.bytes).size() / 2);
    ASSERT_TRUE(s.Start(Shell(dir, std::string("stty raw -echo; printf '") + c.mode + "ready'; dd bs=1 count=" + count +
                                       " 2>/dev/null | od -An -tx1 > keys.txt")))
        << s.Error();
    ASSERT_TRUE(s.WaitForText("ready"));
    s.Type(c.keys);
    ASSERT_TRUE(s.WaitExit());
    std::string compact;
    for (char ch : ReadFile(dir.File("keys.txt")))
      if (ch != ' ' && ch != '\n') compact += ch;
    EXPECT_EQ(compact, c.bytes);
  }
}

}  // namespace
