// Checks of the tmux runner with a shell program in place of filedesc.
#include "TmuxSession.hpp"

#include <gtest/gtest.h>

#include "PtySession.hpp"

namespace {

TEST(TmuxSession, RunsInAFullSizePaneWithTheGivenTerminalType) {
  TempDir dir;
  TmuxSession t;
  TmuxOptions o;
  o.dir = dir.Path();
  o.argv = {"/bin/sh", "-c", "stty size; echo \"term=$TERM\"; read x; echo \"got=$x\"; exit 4"};
  ASSERT_TRUE(t.Start(o)) << t.Error();
  ASSERT_TRUE(t.WaitForText("term=tmux-256color")) << t.Capture();
  EXPECT_NE(t.Capture().find("25 80"), std::string::npos) << t.Capture();
  ASSERT_TRUE(t.SendText("hi"));
  ASSERT_TRUE(t.SendKeys({"Enter"}));
  ASSERT_TRUE(t.WaitExit()) << t.Capture();
  EXPECT_EQ(t.ExitCode(), 4);
  EXPECT_NE(t.Capture().find("got=hi"), std::string::npos) << t.Capture();
}

// A key script reaches the program as tmux sends its keys: text as itself,
// the named keys by tmux's names.
TEST(TmuxSession, TypesKeyScripts) {
  TempDir dir;
  TmuxSession t;
  TmuxOptions o;
  o.dir = dir.Path();
  o.argv = {"/bin/sh", "-c", "stty raw -echo; echo ready; dd bs=1 count=5 2>/dev/null | od -An -tx1 > keys.txt"};
  ASSERT_TRUE(t.Start(o)) << t.Error();
  ASSERT_TRUE(t.WaitForText("ready")) << t.Capture();
  ASSERT_TRUE(t.Type("a{^Q}{BS}b{Enter}"));
  ASSERT_TRUE(t.WaitExit()) << t.Capture();
  std::string compact;
  for (char ch : ReadFile(dir.File("keys.txt")))
    if (ch != ' ' && ch != '\n') compact += ch;
  // clang-format off
  EXPECT_EQ(compact, "61" "11" "7f" "62" "0d");
  // clang-format on
}

}  // namespace
