// The capabilities as kept: padding stripped, texts built once, and all of
// it still there once the description they came from is gone.
#include "terminal/TermCaps.hpp"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

#include <string>

#undef lines
#undef columns

namespace {

std::string Text(const CapSequence& s) { return std::string(s.bytes, s.len); }

TEST(TermCaps, PaddingMarksAreStrippedAndWhatDoesNotFitIsCut) {
  struct Case {
    const char* cap;
    std::size_t room;
    std::string copied;
  };
  const Case cases[] = {
      {"\033[H\033[J$<50>", 32, "\033[H\033[J"},  // padding at the end
      {"\033[m$<2/>\017", 32, "\033[m\017"},      // in the middle
      {"a$<5", 32, "a$<5"},                       // no closing mark: kept as it is
      {"abcdef", 4, "abc"},                       // cut to the room, with its NUL
      {"", 4, ""},
  };
  for (const Case& c : cases) {
    char to[32];
    EXPECT_EQ(TermCaps::CopyWithoutPadding(to, c.room, c.cap), c.copied.size()) << c.cap;
    EXPECT_EQ(std::string(to), c.copied) << c.cap;
  }
  CapSequence s;
  EXPECT_TRUE(s.Set((std::string(64, 'x') + "$<5>").c_str()));
  EXPECT_EQ(s.len, 64U);
  EXPECT_FALSE(s.Set(std::string(65, 'x').c_str())) << "a sequence longer than its room is not cut";
  EXPECT_FALSE(s.Set("$<5>"));
  EXPECT_FALSE(s.Set(nullptr));
}

// Read once from the description set up before the terminal library
// starts, the capabilities serve after that description is deleted; the
// kept texts are what tiparm builds, without padding.
TEST(TermCaps, TheCapabilitiesOutliveTheirDescription) {
  TERMINAL* const before = cur_term;
  int err = 0;
  ASSERT_EQ(setupterm(const_cast<char*>("xterm-256color"), 1, &err), OK);
  TERMINAL* const mine = cur_term;
  const std::string cup = tiparm(tigetstr("cup"), 24, 79);
  TermCaps caps;
  caps.Fetch();
  set_curterm(before);
  del_curterm(mine);

  CapSequence s;
  ASSERT_TRUE(caps.Cup(s, 24, 79));
  EXPECT_EQ(Text(s), cup);
  ASSERT_TRUE(caps.Cup(s, 24, 79));  // the kept text
  EXPECT_EQ(Text(s), cup);
  ASSERT_TRUE(caps.Setab(s, 4));
  EXPECT_EQ(Text(s), "\033[44m");
  ASSERT_TRUE(caps.Rep(s, 7));
  EXPECT_EQ(Text(s), "x\033[6b");
  ASSERT_TRUE(caps.Style(s, 0));
  EXPECT_EQ(Text(s), "\033[0 q");
  EXPECT_STREQ(caps.sgr0, "\033(B\033[m");
  EXPECT_EQ(caps.colors, 256);
  EXPECT_TRUE(caps.bce);
  EXPECT_TRUE(caps.restoreKeepsPen);
  EXPECT_FALSE(caps.lastCellScrolls);
}

// The traits the output works with, per terminal type, read without taking
// a terminal: tmux erases in the current background (with ECH too) though
// its description says neither; screen is taken as its description says;
// the line-drawing set serves in UTF-8 but on the Linux console; the cursor
// waits at the right margin wherever the description has am and xenl.
TEST(TermCaps, TraitsOfEachTerminalType) {
  struct Case {
    const char* term;
    bool bce, ech, lineSetInUtf8, wrapWaits;
  };
  const Case cases[] = {
      {"xterm-256color", true, true, true, true}, {"tmux-256color", true, true, true, true},
      {"tmux", true, true, true, true},           {"screen-256color", false, false, true, true},
      {"linux", true, true, false, true},         {"vt100", false, false, true, true},
  };
  TERMINAL* const before = cur_term;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    TermCaps caps;
    ASSERT_TRUE(caps.FetchFor(c.term));
    EXPECT_EQ(cur_term, before) << "the description in use before is in use again";
    EXPECT_EQ(caps.bce, c.bce);
    EXPECT_EQ(caps.ech != nullptr, c.ech);
    EXPECT_EQ(caps.lineSetInUtf8, c.lineSetInUtf8);
    EXPECT_EQ(caps.wrapWaits, c.wrapWaits);
    CapSequence s;
    if (c.ech) {
      ASSERT_TRUE(caps.Ech(s, 12));
      EXPECT_EQ(Text(s), "\033[12X");
    }
  }
  EXPECT_FALSE(TermCaps().FetchFor("no-such-terminal-type"));
}

}  // namespace
