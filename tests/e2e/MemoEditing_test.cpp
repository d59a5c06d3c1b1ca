// The long description in a real terminal: how the memo is left (Escape,
// F2, F3, a hangup) and what is saved (undo and redo included), the status line, the line limit, word
// wrap, the two reformat commands, a fast burst of keys against slow typing,
// and the memo inside tmux. Each case checks the screen and the exact bytes
// of Long_D.TXT. Keys go in as a terminal sends them (PtySession::Type).
//
// Screen rows and columns are 1-based; the memo's text area is columns 2 to
// 79 of rows 9 to 23, inside the frame's "│" sides.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "ExpectedScreens.hpp"
#include "TerminalGolden.hpp"
#include "TmuxSession.hpp"
#include "tests/support/GoldenScenes.hpp"

namespace {

// The 78 text columns of screen row `row` (ASCII text only), without the
// frame's sides.
std::string TextRow(const PtySession& s, int row) {
  const std::string r = s.Row(row);
  const std::string side = "\xE2\x94\x82";  // │
  if (r.compare(0, side.size(), side) != 0) return "<no frame: " + r + ">";
  return r.substr(side.size(), 78);
}

// Waits until `text` is nowhere on the screen.
bool WaitForNoText(PtySession& s, const std::string& text) {
  return s.WaitUntil([&] { return s.ScreenText().find(text) == std::string::npos; });
}

std::string Padded(const std::string& text) { return text + std::string(78 - text.size(), ' '); }

// Greedy filling of blank-separated words into lines of at most 77.
std::vector<std::string> Fill(const std::string& text) {
  std::vector<std::string> lines{""};
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = text.find(' ', i);
    if (j == std::string::npos) j = text.size();
    const std::string word = text.substr(i, j - i);
    if (lines.back().empty())
      lines.back() = word;
    else if (lines.back().size() + 1 + word.size() <= 77)
      lines.back() += " " + word;
    else
      lines.push_back(word);
    i = j + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? "\r\n" : "") + lines[i];
  return s;
}

struct MemoCase {
  const char* name;
  std::function<void(PtySession&)> keys;  // typed in the memo; must end the program
  bool saved;                             // whether Long_D.TXT must exist
  std::string file;                       // its bytes
};

TEST(LongDescription, HowTheMemoIsLeftDecidesWhatIsSaved) {
  const std::vector<MemoCase> cases = {
      {"escape without a change saves nothing", [](PtySession& s) { s.Type("{Esc}"); }, false, ""},
      {"F2 without a change saves an empty file", [](PtySession& s) { s.Type("{F2}"); }, true, ""},
      {"escape after typing saves",
       [](PtySession& s) {
         s.Type("hello world");
         ASSERT_TRUE(s.WaitForText("hello world"));
         s.Type("{Esc}");
       },
       true, "hello world"},
      {"lines are joined by CR LF with none after the last", [](PtySession& s) { s.Type("one{Enter}two{F2}"); }, true,
       "one\r\ntwo"},
      {"F3 goes on editing",
       [](PtySession& s) {
         s.Type("abc{F3}def");
         ASSERT_TRUE(s.WaitForText("abcdef")) << s.ScreenText();
         s.Type("{Esc}");
       },
       true, "abcdef"},
      {"control keys reach the memo (^S left, ^Q ^S line start)",
       [](PtySession& s) {
         s.Type("abc{^S}X{^Q}{^S}Y");
         ASSERT_TRUE(s.WaitForText("YabXc")) << s.ScreenText();
         s.Type("{F2}");
       },
       true, "YabXc"},
      {"a line deleted with ^Y comes back with ^U",
       [](PtySession& s) {
         s.Type("kept line{Enter}more{Up}");
         ASSERT_TRUE(s.WaitForText("more")) << s.ScreenText();
         s.Type("{^Y}");
         ASSERT_TRUE(WaitForNoText(s, "kept line")) << s.ScreenText();
         s.Type("{^U}");
         ASSERT_TRUE(s.WaitForText("kept line")) << s.ScreenText();
         s.Type("{F2}");
       },
       true, "kept line\r\nmore"},
      {"^Q ^U redoes what ^U undid",
       [](PtySession& s) {
         s.Type("one two{^U}");
         ASSERT_TRUE(WaitForNoText(s, "two")) << s.ScreenText();
         s.Type("{^Q}{^U}");
         ASSERT_TRUE(s.WaitForText("one two")) << s.ScreenText();
         s.Type("{Esc}");
       },
       true, "one two"},
      {"undoing every change leaves nothing to save",
       [](PtySession& s) {
         s.Type("abc");
         ASSERT_TRUE(s.WaitForText("SAVE")) << s.ScreenText();
         s.Type("{^U}");
         ASSERT_TRUE(WaitForNoText(s, "SAVE")) << s.ScreenText();
         s.Type("{Esc}");
       },
       false, ""},
      {"a hangup after typing still saves",
       [](PtySession& s) {
         s.Type("kept");
         ASSERT_TRUE(s.WaitForText("kept"));
         ASSERT_TRUE(s.WaitSettled());
         s.Hangup();
       },
       true, "kept"},
  };
  for (const MemoCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PtySession s;
    ASSERT_TRUE(StartInTheMemo(s, dir)) << s.ScreenText();
    c.keys(s);
    ASSERT_TRUE(s.WaitExit(8000)) << s.ScreenText();
    EXPECT_EQ(s.ExitCode(), 0);
    EXPECT_EQ(FileExists(dir.File(kLongFile)), c.saved);
    if (c.saved) {
      EXPECT_EQ(ReadFile(dir.File(kLongFile)), c.file);
    }
  }
}

TEST(LongDescription, TheStatusLineFollowsTheTyping) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartInTheMemo(s, dir)) << s.ScreenText();
  EXPECT_TRUE(ShowsGolden(s, "screen2"));
  s.Type("abc{Enter}de");
  ASSERT_TRUE(s.WaitForText("Column: 3")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_EQ(s.Row(25).substr(0, 26), " Line: 2      Column: 3   ");
  EXPECT_EQ(s.Row(25).substr(75, 4), "SAVE");
  EXPECT_EQ(s.Row(9).substr(0, 8), "│abc  ");  // the frame glyph is 3 bytes
  EXPECT_EQ(s.Row(10).substr(0, 7), "│de  ");
  EXPECT_EQ(s.CursorRow(), 10);
  EXPECT_EQ(s.CursorCol(), 4);
  s.Type("{F2}");
  ASSERT_TRUE(s.WaitExit());
}

// Enter on the fifteenth line shows the message of the line limit on the
// bottom row (screen2-line-limit), which waits for a key.
TEST(LongDescription, ASixteenthLineIsRefused) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartInTheMemo(s, dir)) << s.ScreenText();
  s.Type(scene::FifteenLines());
  ASSERT_TRUE(s.WaitForText("L15")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  s.Type("{Enter}");
  ASSERT_TRUE(s.WaitForText("Limit on number of lines has been reached")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_TRUE(ShowsGolden(s, "screen2-line-limit"));
  s.Type(" ");  // the message waits for a key, which it throws away
  ASSERT_TRUE(s.WaitForText("Line: 15")) << s.ScreenText();
  s.Type("{F2}");
  ASSERT_TRUE(s.WaitExit());
  std::string want;
  for (int i = 1; i <= 15; ++i) want += (i > 1 ? "\r\nL" : "L") + std::to_string(i);
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), want);
}

// At the line limit, typing past the right margin only beeps: no message
// waits for a key, so every key of a burst after it acts (the two
// Backspaces and "ok" here).
TEST(LongDescription, AtTheLineLimitTypingPastTheMarginOnlyBeeps) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartInTheMemo(s, dir)) << s.ScreenText();
  std::string lines;
  for (int i = 1; i <= 14; ++i) lines += "L" + std::to_string(i) + "{Enter}";
  s.Type(lines);
  ASSERT_TRUE(s.WaitForText("Line: 15")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  const int bells = s.Bells();
  s.Type(std::string(80, 'x') + "{BS}{BS}ok");
  ASSERT_TRUE(s.WaitForText("xok")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_EQ(s.Bells() - bells, 2);
  EXPECT_EQ(s.ScreenText().find("Limit on number of lines"), std::string::npos) << s.ScreenText();
  EXPECT_EQ(s.Row(25).substr(0, 26), " Line: 15     Column: 79  ");
  s.Type("{F2}");
  ASSERT_TRUE(s.WaitExit());
  std::string want;
  for (int i = 1; i <= 14; ++i) want += "L" + std::to_string(i) + "\r\n";
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), want + std::string(76, 'x') + "ok");
}

const std::string kSentence(scene::kWrappedText);

TEST(MemoEditing, AWrappedSentence) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartInTheMemo(s, dir)) << s.ScreenText();
  s.Type(kSentence);
  ASSERT_TRUE(s.WaitForText("side.")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_TRUE(ShowsGolden(s, "screen2-typed"));
  s.Type("{Esc}");
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), JoinLines(Fill(kSentence)));
}

TEST(MemoEditing, ReformatTheParagraphThenTheWholeText) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartInTheMemo(s, dir)) << s.ScreenText();
  // Two paragraphs of two short lines each, an empty line between.
  s.Type("aa{^M}bb{^M}{^M}cc{^M}dd");
  ASSERT_TRUE(s.WaitForText("dd")) << s.ScreenText();
  s.Type("{^Q}{^R}");  // to the start of the text
  s.Type("{^B}");      // the first paragraph
  ASSERT_TRUE(s.WaitForText("aa bb")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_EQ(TextRow(s, 9), Padded("aa bb"));
  EXPECT_EQ(TextRow(s, 10), Padded(""));
  EXPECT_EQ(TextRow(s, 11), Padded("cc"));
  // The cursor ends on the empty line after the paragraph.
  EXPECT_EQ(s.CursorRow(), 10);
  EXPECT_EQ(s.CursorCol(), 2);
  s.Type("{^K}g");  // the second key folded: the whole text
  ASSERT_TRUE(s.WaitForText("cc dd")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_EQ(TextRow(s, 11), Padded("cc dd"));
  EXPECT_EQ(TextRow(s, 12), Padded(""));
  EXPECT_EQ(s.CursorRow(), 11);
  EXPECT_EQ(s.CursorCol(), 7);
  s.Type("{F2}");
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), "aa bb\r\n\r\ncc dd");
}

// Runs one session typing the key script `keys` either in one burst or key
// by key, and gives the file and the text rows it left.
std::pair<std::string, std::vector<std::string>> TypeAndSave(const std::string& keys, bool burst) {
  TempDir dir;
  PtySession s;
  EXPECT_TRUE(StartInTheMemo(s, dir)) << s.ScreenText();
  s.Type(keys, burst ? 0 : 2);
  s.WaitForText("end.", 8000);
  s.WaitSettled(300, 8000);
  std::vector<std::string> rows;
  for (int r = 9; r <= 23; ++r) rows.push_back(TextRow(s, r));
  s.Type("{F2}");
  EXPECT_TRUE(s.WaitExit(8000));
  return {ReadFile(dir.File(kLongFile)), rows};
}

TEST(MemoEditing, AFastBurstGivesTheSameFileAsSlowTyping) {
  // About 400 characters with wraps, line breaks, a correction and a
  // reformat, typed as fast as the terminal takes them and one by one. The
  // line breaks and Backspaces are the bytes the keys send (CR, DEL), so that
  // the burst is one write.
  const std::string text = kSentence + "{^M}{^M}" + kSentence.substr(0, 90) + "{DEL}{DEL}{DEL}XYZ{^M}" +
                           "short line{^M}and another{^B}" + "the end.";
  const auto burst = TypeAndSave(text, true);
  const auto slow = TypeAndSave(text, false);
  EXPECT_EQ(burst.first, slow.first);
  EXPECT_EQ(burst.second, slow.second);
  EXPECT_NE(burst.first.find("XYZ"), std::string::npos);
  EXPECT_EQ(burst.first.find('\x1A'), std::string::npos);
  EXPECT_TRUE(burst.first.ends_with("the end.")) << burst.first;
}

TEST(MemoEditing, AHangupWhileEditingSavesTheChangedText) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(StartInTheMemo(s, dir)) << s.ScreenText();
  s.Type(kSentence.substr(0, 100));
  ASSERT_TRUE(s.WaitForText("every")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  s.Hangup();
  ASSERT_TRUE(s.WaitExit(8000));
  EXPECT_EQ(s.ExitCode(), 0);
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), JoinLines(Fill(kSentence.substr(0, 100))));
}

TEST(MemoEditing, WorksInsideTmux) {
  TempDir dir;
  TmuxSession t;
  ASSERT_TRUE(StartFiledescInTmux(t, dir)) << t.Error() << t.Capture();
  ASSERT_TRUE(t.Type("{Esc}"));
  ASSERT_TRUE(t.WaitForText("Extended (long) file description")) << t.Capture();
  ASSERT_TRUE(t.Type("first line{Enter}second{^A}{^T}2nd"));  // ^A ^T: word left, delete the word
  ASSERT_TRUE(t.WaitForText("2nd")) << t.Capture();
  ASSERT_TRUE(t.Type("{F2}"));
  // tmux now and then reports the pane dead without an exit status, so the
  // end of the run is told by the file, which is renamed into place whole.
  const std::string want = "first line\r\n2nd";
  for (int i = 0; i < 200 && ReadFile(dir.File(kLongFile)) != want; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), want) << t.Capture();
}

}  // namespace
