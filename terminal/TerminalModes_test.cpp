// The program's modes and their restore strings, from installed terminal
// descriptions.
#include "terminal/TerminalModes.hpp"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

#include <string>

#undef lines
#undef columns

namespace {

TEST(TerminalModes, EachTerminalGetsItsModesAndWhatPutsThemBack) {
  struct Case {
    const char* term;
    std::string on, off, leave, enter;
  };
  const Case cases[] = {
      // Bracketed paste from the description, and xterm's Alt+key mode.
      {.term = "xterm-256color",
       .on = "\033[?2004h\033[?1036s\033[?1036h",
       .off = "\033[?2004l\033[?1036r",
       .leave = "\033(B\033[m\033[?12l\033[?25h\033[0 q\033[?2004l\033[?1036r\033[?1l\033>\033[?1049l\033[23;0;0t",
       .enter = "\033[?1049h\033[22;0;0t\033[?1h\033=\033[?2004h\033[?1036s\033[?1036h"},
      // No paste capabilities in the description: the xterm family's mode.
      {.term = "screen",
       .on = "\033[?2004h",
       .off = "\033[?2004l",
       .leave = "\033[m\017\033[34h\033[?25h\033[?2004l\033[?1l\033>\033[?1049l",
       .enter = "\033[?1049h\033(B\033)0\033[?1h\033=\033[?2004h"},
      // No alternate screen: the screen is cleared; the padding goes. The
      // line-drawing set designated again (enacs) where it is designated.
      {.term = "vt100",
       .on = "",
       .off = "",
       .leave = "\033[m\017\033[?1l\033>\033[H\033[J",
       .enter = "\033(B\033)0\033[?1h\033="},
  };
  TERMINAL* const before = cur_term;
  for (const Case& c : cases) {
    int err = 0;
    ASSERT_EQ(setupterm(const_cast<char*>(c.term), 1, &err), OK) << c.term;
    TERMINAL* const mine = cur_term;
    TermCaps caps;
    caps.Fetch();
    TerminalModes modes;
    modes.Build(caps, c.term);
    EXPECT_EQ(modes.on, c.on) << c.term;
    EXPECT_EQ(modes.off, c.off) << c.term;
    EXPECT_EQ(modes.leave, c.leave) << c.term;
    EXPECT_EQ(modes.enter, c.enter) << c.term;
    set_curterm(before);
    del_curterm(mine);
  }
}

}  // namespace
