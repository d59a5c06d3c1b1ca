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

}  // namespace
