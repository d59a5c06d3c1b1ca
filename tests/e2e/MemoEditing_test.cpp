// The long description's editor in a real terminal: word wrap, the two
// reformat commands, a fast burst of keys against slow typing, and the memo
// inside tmux. Each case checks the screen and the exact bytes of
// Long_D.TXT.
//
// Screen rows and columns are 1-based; the memo's text area is columns 2 to
// 79 of rows 9 to 23, inside the frame's "│" sides.
#include <gtest/gtest.h>

#include <thread>

#include "ExpectedScreens.hpp"
#include "TmuxSession.hpp"

namespace {

// Starts the program and gives up the field, so that the memo is editing.
void StartInTheMemo(PtySession& s, const TempDir& dir) {
  ASSERT_TRUE(StartFiledesc(s, dir)) << s.ScreenText();
  ASSERT_TRUE(s.WaitForText("Short Desc")) << s.ScreenText();
  s.SendKey(TermKey::Escape);
  ASSERT_TRUE(s.WaitForText("Extended (long) file description")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
}

// The 78 text columns of screen row `row` (ASCII text only), without the
// frame's sides.
std::string TextRow(const PtySession& s, int row) {
  const std::string r = s.Row(row);
  const std::string side = "\xE2\x94\x82";  // │
  if (r.compare(0, side.size(), side) != 0) return "<no frame: " + r + ">";
  return r.substr(side.size(), 78);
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
    if (lines.back().empty()) lines.back() = word;
    else if (lines.back().size() + 1 + word.size() <= 77) lines.back() += " " + word;
    else lines.push_back(word);
    i = j + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string s;
  for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? "\r\n" : "") + lines[i];
  return s;
}

const std::string kSentence =
    "The quick brown fox jumps over the lazy dog while the memo editor wraps every line at the "
    "seventy-seventh column, so that the whole long description stays readable in its framed window "
    "without any scrolling to the side.";

TEST(MemoEditing, AWrappedSentence) {
  TempDir dir;
  PtySession s;
  StartInTheMemo(s, dir);
  s.Send(kSentence);
  ASSERT_TRUE(s.WaitForText("side.")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  const std::vector<std::string> lines = Fill(kSentence);
  ASSERT_EQ(lines.size(), 3u);
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(TextRow(s, 9 + static_cast<int>(i)), Padded(lines[i]));
  EXPECT_EQ(TextRow(s, 12), std::string(78, ' '));
  EXPECT_EQ(s.CursorRow(), 11);
  EXPECT_EQ(s.CursorCol(), 2 + static_cast<int>(lines[2].size()));
  EXPECT_NE(s.Row(25).find("Line: 3 "), std::string::npos) << s.Row(25);
  s.SendKey(TermKey::Escape);
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), JoinLines(lines));
}

TEST(MemoEditing, ReformatTheParagraphThenTheWholeText) {
  TempDir dir;
  PtySession s;
  StartInTheMemo(s, dir);
  // Two paragraphs of two short lines each, an empty line between.
  s.Send("aa\rbb\r\rcc\rdd");
  ASSERT_TRUE(s.WaitForText("dd")) << s.ScreenText();
  s.Send("\x11\x12");  // ^Q ^R: to the start of the text
  s.Send("\x02");      // ^B: the first paragraph
  ASSERT_TRUE(s.WaitForText("aa bb")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_EQ(TextRow(s, 9), Padded("aa bb"));
  EXPECT_EQ(TextRow(s, 10), Padded(""));
  EXPECT_EQ(TextRow(s, 11), Padded("cc"));
  // The cursor ends on the empty line after the paragraph.
  EXPECT_EQ(s.CursorRow(), 10);
  EXPECT_EQ(s.CursorCol(), 2);
  s.Send("\x0bg");  // ^K g, the second key folded: the whole text
  ASSERT_TRUE(s.WaitForText("cc dd")) << s.ScreenText();
  ASSERT_TRUE(s.WaitSettled());
  EXPECT_EQ(TextRow(s, 11), Padded("cc dd"));
  EXPECT_EQ(TextRow(s, 12), Padded(""));
  EXPECT_EQ(s.CursorRow(), 11);
  EXPECT_EQ(s.CursorCol(), 7);
  s.SendKey(TermKey::F2);
  ASSERT_TRUE(s.WaitExit());
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), "aa bb\r\n\r\ncc dd");
}

// Runs one session typing `text` (Enter as CR) either in one burst or key by
// key, and gives the file and the text rows it left.
std::pair<std::string, std::vector<std::string>> TypeAndSave(const std::string& text, bool burst) {
  TempDir dir;
  PtySession s;
  StartInTheMemo(s, dir);
  if (burst) {
    s.Send(text);
  } else {
    for (char c : text) {
      s.Send(std::string(1, c));
      s.Pump(2);
    }
  }
  s.WaitForText("end.", 8000);
  s.WaitSettled(300, 8000);
  std::vector<std::string> rows;
  for (int r = 9; r <= 23; ++r) rows.push_back(TextRow(s, r));
  s.SendKey(TermKey::F2);
  EXPECT_TRUE(s.WaitExit(8000));
  return {ReadFile(dir.File(kLongFile)), rows};
}

TEST(MemoEditing, AFastBurstGivesTheSameFileAsSlowTyping) {
  // About 400 characters with wraps, line breaks, a correction and a
  // reformat, typed as fast as the terminal takes them and one by one.
  const std::string text = kSentence + "\r\r" + kSentence.substr(0, 90) + "\x7f\x7f\x7fXYZ\r" +
                           "short line\rand another\x02" + "the end.";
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
  StartInTheMemo(s, dir);
  s.Send(kSentence.substr(0, 100));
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
  TmuxOptions options;
  options.dir = dir.Path();
  ASSERT_TRUE(t.Start(options)) << t.Error();
  ASSERT_TRUE(t.WaitForText("Short Desc")) << t.Capture();
  ASSERT_TRUE(t.SendKeys({"Escape"}));
  ASSERT_TRUE(t.WaitForText("Extended (long) file description")) << t.Capture();
  ASSERT_TRUE(t.SendText("first line"));
  ASSERT_TRUE(t.SendKeys({"Enter"}));
  ASSERT_TRUE(t.SendText("second"));
  ASSERT_TRUE(t.SendKeys({"C-a", "C-t"}));  // word left, delete the word
  ASSERT_TRUE(t.SendText("2nd"));
  ASSERT_TRUE(t.WaitForText("2nd")) << t.Capture();
  ASSERT_TRUE(t.SendKeys({"F2"}));
  // tmux now and then reports the pane dead without an exit status, so the
  // end of the run is told by the file, which is renamed into place whole.
  const std::string want = "first line\r\n2nd";
  for (int i = 0; i < 200 && ReadFile(dir.File(kLongFile)) != want; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_EQ(ReadFile(dir.File(kLongFile)), want) << t.Capture();
}

}  // namespace
