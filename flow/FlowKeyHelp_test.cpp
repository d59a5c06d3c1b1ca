// Help on F1 through the whole flow on the memory host: the help window
// over each editor, the screen given back cell for cell, the key that
// closes it, a stop while it is shown, the mono looks, a window that cannot
// be built; and the key lists of --help and the man page.
#include "flow/FlowKeyHelp.hpp"

#include <cstdio>
#include <string>
#include <vector>

#include "flow/DescriptionFlow.hpp"
#include "flow/FlowSettings.hpp"
#include "keys/KeyDispatcher.hpp"
#include "keys/KeyTable.hpp"
#include "screen/Screen.hpp"
#include "tests/support/ScreenTestSupport.hpp"
#include "tests/support/TempWorkingDirectory.hpp"
#include "windows/KeyHelpWindow.hpp"

namespace {

class FlowKeyHelpTest : public ScreenTest {
 protected:
  // Runs the flow over `term` with `script`.
  void Run(PictureHost& term, const std::string& script) {
    StartScreen(&term);
    TypeKeys(term, script);
    EXPECT_EQ(RunDescriptionFlow(), 0);
  }
  TempWorkingDirectory dir_;
};

// F1 in each editor shows its keys over it; closing gives back the whole
// screen, every cell, attribute and the cursor, as it was before F1, and
// the key that closed it did nothing else (an x would be typed, an Escape
// would end the field or the memo, a Ctrl-L would paint the screen again).
TEST_F(FlowKeyHelpTest, HelpShowsTheKeysAndClosingGivesTheScreenBack) {
  struct Case {
    const char* name;
    const char* before;  // keys before F1
    const char* title;
    int fieldOrMemo;  // 0: F1 in the field, 1: in the memo
  } cases[] = {
      {"field", "short text{Left}{Left}", " Keys: short description ", 0},
      {"memo", "{Enter}one{Enter}two{Up}{Ins}", " Keys: long description ", 1},
  };
  for (const char* closing : {"x", "{Esc}", "{^L}", "{F1}", "{^Q}"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " closed with " + closing);
      PictureHost term{80, 25, true};
      const std::string script =
          std::string(c.before) + "{F1}" + closing + "{Esc}" + (c.fieldOrMemo == 0 ? "{Esc}" : "");
      Run(term, script);
      const int shown = term.FirstShowing(c.title);
      ASSERT_GT(shown, 0);
      ASSERT_LT(static_cast<std::size_t>(shown + 1), term.pictures.size());
      // The picture read with F1 is the one before it; the one after the
      // closing key is the screen given back.
      EXPECT_EQ(PictureDifferences(term.pictures[shown - 1], term.pictures[shown + 1]), "");
      EXPECT_FALSE(PictureShows(term.pictures[shown + 1], c.title));
      EXPECT_TRUE(PictureShows(term.pictures[shown], "Press any key to close"));
    }
  }
  EXPECT_EQ(dir_.Read("Short_D.txt"), "\r\n");  // the last run's field was left with Escape
}

// What was typed around the help is what is written: the closing key is no
// key of the editor.
TEST_F(FlowKeyHelpTest, TheClosingKeyIsNotTyped) {
  PictureHost term{80, 25, true};
  Run(term, "ab{F1}x{Enter}one{F1}{Esc}{F1}y{F2}");
  EXPECT_EQ(dir_.Read("Short_D.txt"), "ab\r\n");
  EXPECT_EQ(dir_.Read("Long_D.TXT"), "one");
}

// A stop request (a signal, the terminal gone) while the help is shown
// closes it, and the run ends as from any other wait, keeping the text.
TEST_F(FlowKeyHelpTest, AStopWhileShownClosesItAndEndsTheRunKeepingTheText) {
  struct Case {
    const char* keys;   // the last is F1
    std::size_t count;  // keys read before the stop
    const char* title;
    const char* file;
    const char* text;
  } cases[] = {
      {"kept{F1}", 5, " Keys: short description ", "Short_D.txt", "kept\r\n"},
      {"{Enter}memo text{F1}", 11, " Keys: long description ", "Long_D.TXT", "memo text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    PictureHost term{80, 25, true};
    StartScreen(&term);
    TypeKeys(term, c.keys);
    term.StopAfter(c.count);
    EXPECT_EQ(RunDescriptionFlow(), 0);
    EXPECT_GE(term.FirstShowing(c.title), 0);
    EXPECT_EQ(dir_.Read(c.file), c.text);
  }
}

// Monochrome shows the window in the mono looks: plain text, bold
// headings, the header and footer in reverse; closing it gives the screen
// back.
TEST_F(FlowKeyHelpTest, MonochromeShowsTheMonoLooks) {
  PictureHost term{80, 25, false};
  Run(term, "{Enter}{F1}x{Esc}");
  const int shown = term.FirstShowing(" Keys: long description ");
  ASSERT_GT(shown, 0);
  EXPECT_TRUE(PictureIsGolden(term.pictures[shown], "screen2-help-mono"));
  EXPECT_EQ(PictureDifferences(term.pictures[shown - 1], term.pictures[shown + 1]), "");
}

// Every allocation the help window asks for may fail: the editor then goes
// on as it was, with a beep, nothing left allocated, and the next F1 works.
TEST_F(FlowKeyHelpTest, AWindowThatCannotBeBuiltLeavesTheEditorAsItWas) {
  // The allocations one help window takes.
  unsigned needed = 0;
  {
    StartKeyDispatchers();
    InstallKeyHelp();
    // Once first, so that the window pile has grown the slot it keeps.
    host.Keys({0x0020, 0x0020});
    FieldKeyHelp(13, nullptr, 0);
    const long before = alloc_control::Outstanding();
    alloc_control::Reset();
    FieldKeyHelp(13, nullptr, 0);
    needed = alloc_control::Requests();
    EXPECT_EQ(alloc_control::Outstanding(), before);
    EXPECT_EQ(host.beeps, 0u);
  }
  ASSERT_GT(needed, 0u);
  for (unsigned failing = 1; failing <= needed; ++failing) {
    SCOPED_TRACE(std::string("allocation ") + std::to_string(failing) + " of " + std::to_string(needed) + " fails");
    PictureHost term{80, 25, true};
    StartScreen(&term);
    StartKeyDispatchers();
    InstallKeyHelp();
    const std::string before = GoldenForm(ScreenNow());
    const long outstanding = alloc_control::Outstanding();
    alloc_control::FailAfter(failing);
    term.Keys({0x0020});
    FieldKeyHelp(13, nullptr, 0);
    alloc_control::Reset();
    EXPECT_EQ(alloc_control::Outstanding(), outstanding);
    EXPECT_EQ(term.beeps, 1u);
    EXPECT_EQ(term.KeysLeft(), 1u);  // the key is still there for the editor
    EXPECT_EQ(GoldenForm(ScreenNow()), before);
  }
}

// Both lists fit the help window on an 80x24 and an 80x25 screen, every
// line whole and nothing left out; every key of the flow's tables has its
// words; and the memo's window, drawn at 80x24, shows every line and the
// note.
TEST_F(FlowKeyHelpTest, BothListsFitTheScreenAndHaveWordsForEveryKey) {
  StartKeyDispatchers();
  AddMemoFlowBindings(MemoDispatcher);
  struct Case {
    KeyDispatcher* keys;
    const KeyHelpWords* words;
    unsigned count;
    std::string_view note;
  } cases[] = {{&FieldDispatcher, FieldKeyWords, FieldKeyWordCount, FieldKeyHelpNote},
               {&MemoDispatcher, MemoKeyWords, MemoKeyWordCount, MemoKeyHelpNote}};
  for (const Case& c : cases) {
    KeyHelpList list;
    BuildKeyHelp(*c.keys, c.words, c.count, list);
    for (unsigned i = 0; i < list.Count; ++i) EXPECT_NE(list.Lines[i].Group, khOther) << list.Lines[i].Keys;
    for (unsigned rows : {24u, 25u}) {
      SCOPED_TRACE(std::string(c.note) + " in " + std::to_string(rows) + " rows");
      KeyHelpLayout layout;
      LayOutKeyHelp(list, 80 - 2, rows - 2, layout, c.note);
      EXPECT_LE(layout.InteriorWidth(), 78u);
      EXPECT_EQ(layout.Rows[0] + layout.Rows[1], layout.OrderCount);
      EXPECT_EQ(layout.NoteLength, c.note.size());
      EXPECT_EQ(layout.Margin, 1u);  // no squeezing was needed
    }
  }
  EXPECT_NE(FieldKeyHelpNote.find(std::to_string(ShortDescMaxLength)), std::string::npos);

  MemoryHost small{80, 24, true};
  StartScreen(&small);
  KeyHelpList list;
  BuildKeyHelp(MemoDispatcher, MemoKeyWords, MemoKeyWordCount, list);
  KeyHelpWindow* window = New<KeyHelpWindow>(list, MemoKeyHelpTitle, MemoKeyHelpNote);
  ASSERT_NE(window, nullptr);
  window->Draw();
  std::string screen;
  for (int row = 1; row <= 24; ++row) screen += RowText(row) + "\n";
  for (unsigned i = 0; i < list.Count; ++i) {
    const KeyHelpLine& line = list.Lines[i];
    EXPECT_NE(screen.find(std::string(line.KeyNames())), std::string::npos) << line.Keys;
    EXPECT_NE(screen.find(std::string(line.Text())), std::string::npos) << line.Words;
  }
  for (const char* key : {"^U ", "^Q ^U", "F2 ", "F3 ", "Ctrl-PgUp, ^Q ^R", "BkSp, Ctrl-BkSp", "^K ^G"})
    EXPECT_NE(screen.find(key), std::string::npos) << key;
  EXPECT_NE(screen.find(MemoKeyHelpNote), std::string::npos);
  window->Erase();
  window->Done(true);
}

// F1 over each screen as it first appears, at 80x25 and at 80x24, as the
// user sees it (tests/golden/screen*-help*.txt): the window over the
// screen, the cursor hidden; the key that closes it gives the screen back.
TEST_F(FlowKeyHelpTest, TheHelpOverEachScreenIsGoldenAtBothHeights) {
  struct Case {
    std::uint16_t rows;
    const char* screen1;
    const char* help1;
    const char* screen2;
    const char* help2;
  } cases[] = {
      {25, "screen1", "screen1-help", "screen2", "screen2-help"},
      {24, "screen1-24", "screen1-help-24", "screen2-24", "screen2-help-24"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    PictureHost term{80, c.rows, true};
    Run(term, "{F1}x{Esc}{F1}x{Esc}");
    ASSERT_EQ(term.pictures.size(), 6u);
    const char* golden[] = {c.screen1, c.help1, c.screen1, c.screen2, c.help2, c.screen2};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(PictureIsGolden(term.pictures[i], golden[i])) << i;
    EXPECT_EQ(term.beeps, 0u);
  }
}

// --help and the man page list the same keys and words as the windows show
// when a run starts.
TEST_F(FlowKeyHelpTest, TheTextAndRoffListsAreTheWindowsLists) {
  StartKeyDispatchers();
  AddMemoFlowBindings(MemoDispatcher);
  KeyHelpList live, start;
  BuildKeyHelp(MemoDispatcher, MemoKeyWords, MemoKeyWordCount, live);
  BuildStartMemoKeyHelp(start);
  ASSERT_EQ(live.Count, start.Count);
  for (unsigned i = 0; i < live.Count; ++i) {
    EXPECT_EQ(live.Lines[i].KeyNames(), start.Lines[i].KeyNames());
    EXPECT_EQ(live.Lines[i].Text(), start.Lines[i].Text());
  }
  // The copies leave the built-in table alone.
  RestoreKeyTables();
  BuildStartMemoKeyHelp(start);
  EXPECT_EQ(KeyTableEntries(MemoKeyTable.Table), 54u);

  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  ASSERT_NE(out, nullptr);
  WriteKeyListText(out, start);
  WriteKeyListRoff(out, start, "Memo");
  std::fclose(out);
  const std::string written(text, size);
  std::free(text);
  EXPECT_NE(written.find("  Moving\n    Left, ^S         One character left\n"), std::string::npos) << written;
  EXPECT_NE(written.find("    F2               Save and end\n"), std::string::npos);
  EXPECT_NE(written.find(".SS \"Memo: Moving\"\n.TP\n.B \"Left, ^S\"\nOne character left.\n"), std::string::npos);
  EXPECT_NE(written.find(".B \"Ctrl\\-PgUp, ^Q ^R\"\nStart of the text.\n"), std::string::npos);
}

// The keys a run adds to the memo's table are all added where --help and
// the man page see them (AddMemoFlowBindings): after a run, the memo's live
// table lists what a copy of the built-in one does with those additions.
TEST_F(FlowKeyHelpTest, EveryKeyARunAddsIsInTheUsageLists) {
  PictureHost term{80, 25, true};
  Run(term, "{Esc}{F1}x{Esc}");
  ASSERT_GE(term.FirstShowing(" Keys: long description "), 0);
  KeyHelpList live, start;
  BuildKeyHelp(MemoDispatcher, MemoKeyWords, MemoKeyWordCount, live);
  RestoreKeyTables();
  BuildStartMemoKeyHelp(start);
  ASSERT_EQ(live.Count, start.Count);
  for (unsigned i = 0; i < live.Count; ++i) {
    EXPECT_EQ(live.Lines[i].KeyNames(), start.Lines[i].KeyNames());
    EXPECT_EQ(live.Lines[i].Text(), start.Lines[i].Text());
  }
}

}  // namespace
