// Field editing sessions on the in-memory host.
//
// A session is an initial string and a key script (tests/support/KeyScript.hpp:
// text typed as character keys with named keys in braces, "{Home}",
// "{^Q}{^D}", "{BS}" for Backspace 0x0E08, "{DEL}" for the DEL character 0x7F
// that terminals send for Backspace, "{Break}" for Ctrl-Break 0x0000). The host
// records, at every wait for a key, the cursor column and kind, the Ctrl-Break
// check and the keyboard's Insert flag, so a session can be checked at each
// step, not only at its end.
#include "fieldedit/FieldEditor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys/CommandCodes.hpp"
#include "keys/KeyDispatcher.hpp"
#include "keys/KeyTable.hpp"
#include "screen/Cells.hpp"
#include "screen/Console.hpp"
#include "screen/Cursor.hpp"
#include "screen/KeyCodes.hpp"
#include "screen/Keyboard.hpp"
#include "screen/Screen.hpp"
#include "tests/support/FlowSettingsForTests.hpp"
#include "tests/support/ScreenTestSupport.hpp"

namespace {

struct Wait {
  int col = 0;
  int row = 0;
  int kind = 0;
  bool breakCheck = true;
  bool insertFlag = false;
  KeyWord lastKey = 0;  // *watchKey when set
};

// A MemoryHost that records the program's state each time it waits for a key.
class TraceHost : public MemoryHost {
 public:
  using MemoryHost::MemoryHost;
  KeyWord ReadKey() noexcept override {
    waits.push_back(Wait{CursorColumn(), CursorRow(), GetCursorKind(), break_check, KeyboardInsertState,
                         watchKey != nullptr ? *watchKey : KeyWord{0}});
    return MemoryHost::ReadKey();
  }
  std::vector<Wait> waits;
  const KeyWord* watchKey = nullptr;
};

class FieldEditorTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    StartScreen(&term);
    ASSERT_TRUE(StartKeyDispatchers());
    ASSERT_TRUE(fe.Init(DefaultColors));
  }

  // The description flow's settings of its field (flow/FlowSettings.hpp).
  void FlowSettings() { ConfigureShortDescriptionField(fe); }

  // Runs one edit of `initial` with `script`, the flow's prompt, place and
  // length unless told otherwise; returns the resulting string.
  std::string Edit(std::string_view initial, std::string_view script, std::uint8_t maxLen = ShortDescMaxLength,
                   std::uint8_t width = ShortDescMaxLength, std::string_view prompt = ShortDescPrompt,
                   std::uint8_t row = ShortDescRow, std::uint8_t col = ShortDescColumn) {
    TypeKeys(term, script);
    PString s(initial);
    ReadField(prompt, row, col, maxLen, width, s, fe);
    return std::string(s.View());
  }

  // The cursor column when the last key of the script was awaited.
  int LastWaitColumn() const { return term.waits.empty() ? 0 : term.waits.back().col; }

  TraceHost term{80, 25, true};
  FieldEditor fe;
};

// --- the object -----------------------------------------------------------

TEST_F(FieldEditorTest, ConstructionLeavesConstructionStatusAndTakesPalettePairs) {
  ConstructionStatus = 1234;
  FieldEditor placed;
  EXPECT_EQ(ConstructionStatus, 1234u) << "the C++ constructor must not reset ConstructionStatus";
  ASSERT_TRUE(placed.Init(DefaultColors));
  EXPECT_EQ(ConstructionStatus, 1234u) << "Init must not touch ConstructionStatus";

  ColorPalette pal = DefaultColors;
  pal.Pairs[1] = {0x41, 0x42};
  pal.Pairs[7] = {0x71, 0x72};
  pal.Pairs[10] = {0xA1, 0xA2};
  ASSERT_TRUE(placed.Init(pal));
  EXPECT_EQ(CellAttr(placed.PromptColors.Color), 0x71);
  EXPECT_EQ(CellAttr(placed.PromptColors.Mono), 0x72);
  EXPECT_EQ(CellAttr(placed.FieldColors.Color), 0xA1);
  EXPECT_EQ(CellAttr(placed.ControlColors.Mono), 0x42);
  EXPECT_EQ(placed.Options, 0x0000022Fu);
  EXPECT_EQ(placed.UnitCode, 13);
  EXPECT_TRUE(placed.InsertMode);
  EXPECT_EQ(placed.Dispatcher, &FieldDispatcher);
  placed.Done();
  placed.Done();  // safe twice
  EXPECT_EQ(ConstructionStatus, 1234u);
}

TEST_F(FieldEditorTest, AllocatedEditorFailsOnlyWhenItsMemoryFails) {
  alloc_control::FailAfter(1);
  EXPECT_EQ(New<FieldEditor>(DefaultColors), nullptr);
  EXPECT_EQ(ConstructionStatus, 8u);
  alloc_control::Reset();

  const long before = alloc_control::Outstanding();
  ConstructionStatus = 77;
  FieldEditor* p = New<FieldEditor>(DefaultColors);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(ConstructionStatus, 77u);
  EXPECT_EQ(p->Options, DefaultFieldOptions);
  p->Done(true);
  EXPECT_EQ(alloc_control::Outstanding(), before);
}

TEST_F(FieldEditorTest, OptionSettersRespectLockedBitsAndColourSettersDeriveMono) {
  const FieldOptions savedLocked = LockedFieldOptions;
  LockedFieldOptions = feBeep | feTrimBlanks;
  fe.Options = feTrimBlanks;
  fe.SetFieldOptions(feBeep | feUpperCase);
  EXPECT_EQ(fe.Options, feTrimBlanks | feUpperCase);
  fe.ClearFieldOptions(feTrimBlanks | feUpperCase);
  EXPECT_EQ(fe.Options, feTrimBlanks);
  LockedFieldOptions = savedLocked;

  fe.SetFieldColors(0x31, 0xFF);
  EXPECT_EQ(CellAttr(fe.FieldColors.Color), 0x31);
  EXPECT_EQ(CellAttr(fe.FieldColors.Mono), 0x70);  // background >= 2
  fe.SetPromptColors(0x1E, 0xFF);
  EXPECT_EQ(CellAttr(fe.PromptColors.Mono), 0x0F);  // foreground 14
  fe.SetPromptColors(0x30, 0x07);
  EXPECT_EQ(CellAttr(fe.PromptColors.Mono), 0x07);

  FlowSettings();
  fe.Options = DefaultFieldOptions;
  FlowSettings();
  EXPECT_EQ(fe.Options, 0x0000023Fu);
}

// --- sessions in the flow's field (maximum 60, width 60, options 0x23F) ---

struct Session {
  const char* name;
  const char* initial = "";
  const char* script;  // a key script
  std::string result;
  int cursorCol;  // at the last wait; 0 = not checked
  unsigned beeps = 0;
  CommandCode last;
};

// Names the session and its inputs in test listings instead of dumping its
// bytes.
void PrintTo(const Session& s, std::ostream* os) {
  *os << s.name << ": ";
  if (*s.initial != '\0') *os << "start " << ::testing::PrintToString(std::string(s.initial)) << ", ";
  *os << "keys " << ::testing::PrintToString(std::string(s.script));
}

class FlowFieldSessions : public FieldEditorTest, public ::testing::WithParamInterface<Session> {};

TEST_P(FlowFieldSessions, ResultCursorAndBeeps) {
  const Session& c = GetParam();
  FlowSettings();
  EXPECT_EQ(Edit(c.initial, c.script), c.result);
  if (c.cursorCol != 0) {
    EXPECT_EQ(LastWaitColumn(), c.cursorCol);
  }
  EXPECT_EQ(term.beeps, c.beeps);
  EXPECT_EQ(fe.LastCommand, c.last);
  EXPECT_EQ(term.KeysLeft(), 0u) << "the edit ended before the script did";
}

// The field begins in column 20 (after the 19-character prompt), so the
// cursor stands in column 19 + CursorPos.
// clang-format off
const Session kFlowSessions[] = {
    {.name = "EscapeAtOnce", .script = "{Esc}", .result = "", .cursorCol = 20, .last = cmdQuit},
    {.name = "EnterOnEmpty", .script = "{Enter}", .result = "", .cursorCol = 20, .last = cmdEnter},
    {.name = "TextAndEnter", .script = "Hello world{Enter}", .result = "Hello world", .cursorCol = 31,
        .last = cmdEnter},
    {.name = "BlanksAroundTrimmed", .script = "  abc  {Enter}", .result = "abc", .cursorCol = 27, .last = cmdEnter},
    {.name = "OnlyBlanksGiveEmpty", .script = "   {Enter}", .result = "", .cursorCol = 23, .last = cmdEnter},
    {.name = "FirstCharClearsText", .initial = "hello", .script = "x{Enter}", .result = "x", .cursorCol = 21,
        .last = cmdEnter},
    {.name = "CursorAtEndOfInitialText", .initial = "hello", .script = "{Enter}", .result = "hello", .cursorCol = 25,
        .last = cmdEnter},
    {.name = "CursorKeyFirstKeepsText", .initial = "hello", .script = "{Home}x{Enter}", .result = "xhello",
        .cursorCol = 21, .last = cmdEnter},
    {.name = "InsertInTheMiddle", .initial = "hello", .script = "{Left}{Left}XY{Enter}", .result = "helXYlo",
        .cursorCol = 25, .last = cmdEnter},
    {.name = "EscapeGivesBackInitial", .initial = "hello", .script = "{Home}xyz{Esc}", .result = "hello",
        .cursorCol = 23, .last = cmdQuit},
    {.name = "EscapeAfterClearingGivesBackInitial", .initial = "hello", .script = "xyz{Esc}", .result = "hello",
        .cursorCol = 23, .last = cmdQuit},
    {.name = "CtrlBreakGivesBackInitial", .initial = "hello", .script = "{Home}xyz{Break}", .result = "hello",
        .cursorCol = 0, .last = cmdQuit},
    {.name = "RestoreAndGoOn", .initial = "hello", .script = "{Home}xyz{^R}!{Enter}", .result = "hello!",
        .cursorCol = 26, .last = cmdEnter},
    {.name = "QuickRestore", .initial = "hello", .script = "{^Y}ab{^Q}{^L}{Home}>{Enter}", .result = ">hello",
        .cursorCol = 21, .last = cmdEnter},
    {.name = "BackspaceAndDel7F", .script = "abcd{BS}{DEL}{Enter}", .result = "ab", .cursorCol = 22, .last = cmdEnter},
    {.name = "BackspaceAtStartDoesNothing", .initial = "ab", .script = "{Home}{BS}{Enter}", .result = "ab",
        .cursorCol = 20, .last = cmdEnter},
    {.name = "DelAndCtrlG", .initial = "abcd", .script = "{Home}{Del}{^G}{Enter}", .result = "cd", .cursorCol = 20,
        .last = cmdEnter},
    {.name = "DelAtEndDoesNothing", .initial = "ab", .script = "{Del}{Enter}", .result = "ab", .cursorCol = 22,
        .last = cmdEnter},
    {.name = "DeleteLine", .initial = "abc", .script = "{^Y}x{Enter}", .result = "x", .cursorCol = 21,
        .last = cmdEnter},
    {.name = "DeleteToEndQY", .initial = "abcdef", .script = "{Home}{Right}{Right}{^Q}{^Y}{Enter}", .result = "ab",
        .cursorCol = 22, .last = cmdEnter},
    {.name = "DeleteToEndCtrlEnd", .initial = "abcdef", .script = "{Home}{Right}{Right}{CtrlEnd}{Enter}",
        .result = "ab", .cursorCol = 22, .last = cmdEnter},
    {.name = "DeleteToStartCtrlHome", .initial = "abcdef", .script = "{Left}{Left}{CtrlHome}{Enter}", .result = "ef",
        .cursorCol = 20, .last = cmdEnter},
    {.name = "DeleteWordAtWordStart", .initial = "ab cd ef", .script = "{Home}{^T}{Enter}", .result = "cd ef",
        .cursorCol = 20, .last = cmdEnter},
    {.name = "DeleteWordInsideWord", .initial = "abc def", .script = "{Home}{Right}{^T}{Enter}", .result = "adef",
        .cursorCol = 21, .last = cmdEnter},
    {.name = "DeleteWordOnBlankTakesBlanksOnly", .initial = "ab   cd", .script = "{Home}{Right}{Right}{^T}{Enter}",
        .result = "abcd", .cursorCol = 22, .last = cmdEnter},
    {.name = "DeleteWordAtEndDoesNothing", .initial = "ab", .script = "{^T}{Enter}", .result = "ab", .cursorCol = 22,
        .last = cmdEnter},
    {.name = "WordRightFromLastBlankGoesAfterWord", .initial = "ab cd",
        .script = "{Home}{Right}{Right}{CtrlRight}#{Enter}", .result = "ab cd#", .cursorCol = 26, .last = cmdEnter},
    {.name = "WordLeftFromEndGoesToWordStart", .initial = "ab cd", .script = "{CtrlLeft}#{Enter}", .result = "ab #cd",
        .cursorCol = 24, .last = cmdEnter},
    {.name = "WordMovesCtrlACtrlF", .initial = "one two three", .script = "{^A}{^A}#{^F}{^F}${Enter}",
        .result = "one #two three$", .cursorCol = 35, .last = cmdEnter},
    {.name = "WordLeftOverSeveralBlanks", .initial = "ab   cd", .script = "{^A}{^A}#{Enter}", .result = "#ab   cd",
        .cursorCol = 21, .last = cmdEnter},
    {.name = "WordLeftAtStartDoesNothing", .initial = "ab", .script = "{Home}{^A}#{Enter}", .result = "#ab",
        .cursorCol = 21, .last = cmdEnter},
    {.name = "WordRightFromInsideWord", .initial = "abc def", .script = "{Home}{Right}{^F}#{Enter}",
        .result = "abc #def", .cursorCol = 25, .last = cmdEnter},
    {.name = "WordRightAtEndDoesNothing", .initial = "ab", .script = "{^F}#{Enter}", .result = "ab#", .cursorCol = 23,
        .last = cmdEnter},
    {.name = "CtrlSCtrlD", .initial = "abc", .script = "{^S}{^S}{^D}#{Enter}", .result = "ab#c", .cursorCol = 23,
        .last = cmdEnter},
    {.name = "QuickLineStartAndEnd", .initial = "abc", .script = "{^Q}{^S}#{^Q}{^D}${Enter}", .result = "#abc$",
        .cursorCol = 25, .last = cmdEnter},
    {.name = "HomeEndArrows", .initial = "abc", .script = "{Home}{Right}#{End}${Enter}", .result = "a#bc$",
        .cursorCol = 25, .last = cmdEnter},
    {.name = "RightStopsAtEnd", .initial = "ab", .script = "{Right}{Right}#{Enter}", .result = "ab#", .cursorCol = 23,
        .last = cmdEnter},
    {.name = "LeftStopsAtStart", .initial = "ab", .script = "{Home}{Left}#{Enter}", .result = "#ab", .cursorCol = 21,
        .last = cmdEnter},
    {.name = "OvertypeWithIns", .initial = "abc", .script = "{Home}{Ins}xy{Enter}", .result = "xyc", .cursorCol = 22,
        .last = cmdEnter},
    {.name = "OvertypeWithCtrlVGrowsPastEnd", .initial = "ab", .script = "{Home}{^V}wxyz{Enter}", .result = "wxyz",
        .cursorCol = 24, .last = cmdEnter},
    {.name = "InsAgainBackToInsert", .initial = "ab", .script = "{Home}{Ins}{Ins}x{Enter}", .result = "xab",
        .cursorCol = 21, .last = cmdEnter},
    {.name = "F1DoesNothing", .initial = "ab", .script = "{F1}#{Enter}", .result = "ab#", .cursorCol = 23,
        .last = cmdEnter},
    {.name = "UnboundKeyBeeps", .initial = "ab", .script = "{F5}{Up}{Enter}", .result = "ab", .cursorCol = 22,
        .beeps = 2, .last = cmdEnter},
    {.name = "FailedSequenceBeepsAndTypesNothing", .initial = "ab", .script = "{^Q}X{Enter}", .result = "ab",
        .cursorCol = 22, .beeps = 1, .last = cmdEnter},
    {.name = "UnboundControlCharBeeps", .initial = "ab", .script = "{^U}{Enter}", .result = "ab", .cursorCol = 22,
        .beeps = 1, .last = cmdEnter},
    {.name = "LiteralControlChar", .script = "{^P}{^A}{Enter}", .result = "\x01", .cursorCol = 21, .last = cmdEnter},
    {.name = "LiteralExtendedKeyGivesNul", .script = "{^P}{F1}{Enter}", .result = std::string(1, '\0'), .cursorCol = 21,
        .last = cmdEnter},
    {.name = "LiteralEscapeIsTyped", .initial = "ab", .script = "{^P}{Esc}{Enter}", .result = "\x1b", .cursorCol = 21,
        .last = cmdEnter},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Field, FlowFieldSessions, ::testing::ValuesIn(kFlowSessions),
                         [](const ::testing::TestParamInfo<Session>& i) { return std::string(i.param.name); });

// --- the screen ------------------------------------------------------------

TEST_F(FieldEditorTest, FlowFieldCellsAttributesAndFinalScreen) {
  FlowSettings();
  TypeKeys(term, " ");
  term.Type("ab");
  TypeKeys(term, " {Enter}");
  PString s;
  ReadShortDescriptionField(s, fe);
  EXPECT_EQ(s.View(), "ab");
  // The prompt in columns 1..19 in 0x30, the 61-cell field in 0x31; the
  // final redraw shows the trimmed text.
  EXPECT_EQ(RowText(11), "      Short Desc : ab" + std::string(59, ' '));
  EXPECT_EQ(RowAttrs(11), [] {
    std::string a;
    for (int i = 0; i < 19; ++i) a += "30";
    for (int i = 0; i < 61; ++i) a += "31";
    return a;
  }());
  // While the text was typed, the cursor followed it on row 11.
  ASSERT_EQ(term.waits.size(), 5u);
  for (std::size_t i = 0; i < term.waits.size(); ++i) {
    EXPECT_EQ(term.waits[i].row, 11);
    EXPECT_EQ(term.waits[i].col, 20 + static_cast<int>(i));
  }
}

TEST_F(FieldEditorTest, ControlCharactersShownAsLetterInControlColours) {
  FlowSettings();
  // ^_ (0x1F) is the highest control character.
  term.Keys({kb::Ctrl('P'), kb::Ctrl('A'), kb::Char('b'), kb::Ctrl('P'), 0x0C1F, kb::Enter});
  PString s;
  ReadShortDescriptionField(s, fe);
  EXPECT_EQ(s.View(),
            "\x01"
            "b\x1f");
  EXPECT_EQ(RowText(11, 20, 23), "Ab_ ");
  EXPECT_EQ(AttrAt(20, 11), 0x1Cu);  // pair 1 of the built-in colours
  EXPECT_EQ(AttrAt(21, 11), 0x31u);
  EXPECT_EQ(AttrAt(22, 11), 0x1Cu);
  EXPECT_EQ(AttrAt(23, 11), 0x31u);
}

TEST_F(FieldEditorTest, ControlCharactersUnchangedWithoutShowControl) {
  FlowSettings();
  fe.ClearFieldOptions(feShowControl);
  fe.SetFieldColors(0x1C, 0x0F);  // equal to the control colours: no refusal without feShowControl
  TypeKeys(term, "{^P}{^A}{Enter}");
  PString s;
  ReadField("", 1, 1, 10, 10, s, fe);
  EXPECT_EQ(s.View(), "\x01");
  EXPECT_EQ(CharAt(1, 1), 0x01u);
  EXPECT_EQ(AttrAt(1, 1), 0x1Cu);
  EXPECT_EQ(term.beeps, 0u);
}

TEST_F(FieldEditorTest, LiteralRefusedWhenControlAndFieldAttributesAreEqual) {
  FlowSettings();
  fe.SetFieldColors(0x1C, 0x0F);  // the control colours of the built-in palette
  // ^P beeps and reads nothing more; the ^A after it is a word move.
  TypeKeys(term, "{^P}{^A}x{Enter}");
  PString s("ab cd");
  ReadField("", 1, 1, 20, 20, s, fe);
  EXPECT_EQ(s.View(), "ab xcd");
  EXPECT_EQ(term.beeps, 1u);
  EXPECT_EQ(fe.LastCommand, cmdEnter);
}

TEST_F(FieldEditorTest, MonochromeDisplayUsesMonoAttributes) {
  TraceHost mono(80, 25, false);
  StartScreen(&mono);
  FlowSettings();
  TypeKeys(mono, "a{Enter}");
  PString s;
  ReadField("P:", 3, 1, 5, 5, s, fe);
  EXPECT_EQ(AttrAt(1, 3), 0x07u);  // prompt (0x30, 0x07)
  EXPECT_EQ(AttrAt(3, 3), 0x07u);  // field (0x31, 0x07)
  // Field and control differ in mono too (0x07 and 0x0F): ^P is allowed.
  TypeKeys(mono, "{^P}{^B}{Enter}");
  ReadField("P:", 3, 1, 5, 5, s, fe);
  EXPECT_EQ(s.View(), "\x02");
  EXPECT_EQ(AttrAt(3, 3), 0x0Fu);
  EXPECT_EQ(mono.beeps, 0u);
  StartScreen(&term);
}

// --- the full field, the extra column, overtype at the end ----------------

TEST_F(FieldEditorTest, SixtyCharactersFillTheFieldAndTheNextIsRefused) {
  FlowSettings();
  const std::string sixty = std::string(30, 'a') + std::string(30, 'b');
  term.Type(sixty);
  term.Type("X");  // refused with a beep in insert mode
  TypeKeys(term, "{Ins}");
  term.Type("Y");  // ignored without a beep in overtype mode at the extra column
  TypeKeys(term, "{Home}");
  term.Type("Z");  // overtype on the first character
  TypeKeys(term, "{End}{Enter}");
  PString s;
  ReadShortDescriptionField(s, fe);
  EXPECT_EQ(s.View(), std::string("Z").append(sixty, 1));
  EXPECT_EQ(term.beeps, 1u);
  // After 60 characters the cursor stands in the 61st column (80), and the
  // field never scrolled: column 20 still shows the first character.
  EXPECT_EQ(term.waits[60].col, 80);
  EXPECT_EQ(term.waits[61].col, 80);
  EXPECT_EQ(LastWaitColumn(), 80);
  EXPECT_EQ(RowText(11, 20, 80), std::string("Z").append(sixty, 1) + " ");
}

TEST_F(FieldEditorTest, WithoutExtraColumnTheCursorStaysOnTheLastCharacter) {
  fe.ClearFieldOptions(feExtraColumn);
  fe.SetFieldOptions(feBeep);
  // Max 5, width 5: the field is 5 cells.
  term.Type("abcdef");  // f beeps
  TypeKeys(term, "{Ins}");
  term.Type("Z");  // overtype writes on position 5
  TypeKeys(term, "{Enter}");
  PString s;
  ReadField("", 2, 10, 5, 5, s, fe);
  EXPECT_EQ(s.View(), "abcdZ");
  EXPECT_EQ(term.beeps, 1u);
  EXPECT_EQ(term.waits[5].col, 14);  // after 5 characters: on the 5th cell
  EXPECT_EQ(LastWaitColumn(), 14);
  EXPECT_EQ(RowText(2, 10, 15), "abcdZ ");
  EXPECT_EQ(AttrAt(15, 2), 0x07u) << "no sixth cell is drawn";
}

TEST_F(FieldEditorTest, InitialStringLongerThanMaximumIsCutAndRestoredCut) {
  FlowSettings();
  // Escape gives back the initial string cut to the maximum.
  TypeKeys(term, "{Esc}");
  PString s("abcdefgh");
  ReadField("", 1, 1, 5, 5, s, fe);
  EXPECT_EQ(s.View(), "abcde");
  EXPECT_EQ(RowText(1, 1, 7), "abcde  ");
  // ^R brings back the cut string too, cursor at its end.
  TypeKeys(term, "{Home}x{^R}{Enter}");
  s = PString("12345678");
  ReadField("", 1, 1, 5, 5, s, fe);
  EXPECT_EQ(s.View(), "12345");
  EXPECT_EQ(LastWaitColumn(), 6);
}

TEST_F(FieldEditorTest, MaximumLengthIsClampedTo254) {
  fe.SetFieldOptions(feBeep);
  const std::string full(254, 'q');
  PString s(full);
  TypeKeys(term, "{Home}");
  term.Type("x");  // insert refused: full
  TypeKeys(term, "{Enter}");
  ReadField("", 1, 1, 255, 255, s, fe);
  EXPECT_EQ(s.Len, 254);
  EXPECT_EQ(term.beeps, 1u);
}

// --- the scrolling field (maximum 60, width 20) ---------------------------

TEST_F(FieldEditorTest, NarrowWindowScrollsToKeepTheCursorVisible) {
  FlowSettings();
  std::string text;
  for (int i = 0; i < 30; ++i) text.push_back(static_cast<char>('A' + i % 26));
  term.Type(text);
  TypeKeys(term, "{BS}{BS}{Home}{End}{Enter}");
  PString s;
  ReadField("", 5, 11, 60, 20, s, fe);
  EXPECT_EQ(s.View(), text.substr(0, 28));
  // Columns 11..30 are the field window; column 31 is never written.
  ASSERT_EQ(term.waits.size(), 35u);
  EXPECT_EQ(term.waits[19].col, 30);  // 19 characters: cursor on the 20th cell
  EXPECT_EQ(term.waits[20].col, 30);  // 20 characters: scrolled by 1
  EXPECT_EQ(term.waits[30].col, 30);  // 30 characters: scrolled by 11
  // Backspace slides the text right: the cursor keeps its column.
  EXPECT_EQ(term.waits[31].col, 30);
  EXPECT_EQ(term.waits[32].col, 30);
  EXPECT_EQ(term.waits[33].col, 11);  // Home: scrolled back to 0
  EXPECT_EQ(term.waits[34].col, 30);  // End: scrolled to 28 + 1 - 20 = 9
  EXPECT_EQ(RowText(5, 11, 31), text.substr(9, 19) + "  ");
  EXPECT_EQ(AttrAt(31, 5), 0x07u);
}

TEST_F(FieldEditorTest, BackspaceInScrolledFieldKeepsTheWindowFilled) {
  FlowSettings();
  std::string text(40, '-');
  for (int i = 0; i < 40; ++i) text[static_cast<std::size_t>(i)] = static_cast<char>('a' + i % 26);
  PString s(text);
  // Cursor at 41, offset 21: the window shows 22..41. Left 10 times puts the
  // cursor at 31; backspace deletes 30 and slides the text right.
  TypeKeys(term, "{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{BS}{Enter}");
  ReadField("", 1, 1, 60, 20, s, fe);
  std::string expected = text;
  expected.erase(29, 1);
  EXPECT_EQ(s.View(), expected);
  EXPECT_EQ(term.waits[10].col, 10);  // cursor 31 at offset 21
  EXPECT_EQ(term.waits[11].col, 10);  // cursor 30 at offset 20
  EXPECT_EQ(RowText(1, 1, 20), expected.substr(20, 19) + " ");
}

// --- options the flow does not use ----------------------------------------

struct CaseSession {
  const char* name;
  FieldOptions set;
  std::string typed;
  std::string result;
};

TEST_F(FieldEditorTest, UpperAndLowerCaseOptions) {
  const CaseSession cases[] = {
      {"upper", feUpperCase, "abC\x87z", "ABC\x80Z"},
      {"lower", feLowerCase, "AbC\x80Z", "abc\x87z"},
      {"upper wins over lower", feUpperCase | feLowerCase, "abC", "ABC"},
      {"neither", 0, "aBc", "aBc"},
  };
  for (const CaseSession& c : cases) {
    SCOPED_TRACE(c.name);
    fe.ClearFieldOptions(feUpperCase | feLowerCase);
    fe.SetFieldOptions(c.set);
    term.Type(c.typed);
    TypeKeys(term, "{Enter}");
    PString s;
    ReadField("", 1, 1, 20, 20, s, fe);
    EXPECT_EQ(s.View(), c.result);
  }
  // The replaced character is stored back into LastKey: the next wait sees it.
  fe.ClearFieldOptions(feLowerCase);
  fe.SetFieldOptions(feUpperCase);
  term.waits.clear();
  term.watchKey = &fe.LastKey;
  term.Keys({0x1E61, kb::Enter});  // 'a' with its scan code
  PString s;
  ReadField("", 1, 1, 20, 20, s, fe);
  EXPECT_EQ(s.View(), "A");
  ASSERT_EQ(term.waits.size(), 2u);
  EXPECT_EQ(term.waits[1].lastKey, 0x1E41);
}

TEST_F(FieldEditorTest, WindowRelativePosition) {
  fe.SetFieldOptions(feWindowRelative);
  SetOutputWindow(11, 6, 70, 20);
  term.Type("hi");
  TypeKeys(term, "{Enter}");
  PString s;
  ReadField("P>", 2, 3, 10, 10, s, fe);
  // Row 2, column 3 of the window are row 7, column 13 of the screen.
  EXPECT_EQ(RowText(7, 13, 17), "P>hi ");
  EXPECT_EQ(AttrAt(13, 7), 0x1Fu);  // pair 7 of the built-in colours
  EXPECT_EQ(AttrAt(15, 7), 0x1Eu);  // pair 10
  EXPECT_EQ(term.waits.back().col, 17);
  EXPECT_EQ(term.waits.back().row, 7);
  SetOutputWindow(1, 1, 80, 25);
}

TEST_F(FieldEditorTest, WithoutCursorAtEndTheCursorStartsOnTheFirstCharacter) {
  fe.ClearFieldOptions(feCursorAtEnd | feClearOnChar);
  TypeKeys(term, ">{End}{^R}<{Enter}");
  PString s("abc");
  ReadField("", 1, 1, 10, 10, s, fe);
  // '>' goes before the text (no clearing); ^R puts the cursor back at 1.
  EXPECT_EQ(s.View(), "<abc");
  EXPECT_EQ(term.waits[0].col, 1);
  EXPECT_EQ(term.waits[3].col, 1);
}

TEST_F(FieldEditorTest, WithoutTrimBlanksTheBlanksStay) {
  fe.ClearFieldOptions(feTrimBlanks);
  term.Type(" a ");
  TypeKeys(term, "{Enter}");
  PString s;
  ReadField("", 1, 1, 10, 10, s, fe);
  EXPECT_EQ(s.View(), " a ");
}

TEST_F(FieldEditorTest, InsertModeKeptBetweenEditsWithoutForceInsert) {
  fe.ClearFieldOptions(feForceInsert);
  TypeKeys(term, "{Ins}{Enter}");
  PString s("ab");
  ReadField("", 1, 1, 10, 10, s, fe);
  EXPECT_FALSE(fe.InsertMode);
  // The next edit starts in overtype.
  TypeKeys(term, "{Home}x{Enter}");
  ReadField("", 1, 1, 10, 10, s, fe);
  EXPECT_EQ(s.View(), "xb");
  EXPECT_EQ(term.waits.back().kind, OvertypeCursorType);
  // feForceInsert starts in insert mode whatever the last edit left.
  fe.SetFieldOptions(feForceInsert);
  TypeKeys(term, "{Home}y{Enter}");
  ReadField("", 1, 1, 10, 10, s, fe);
  EXPECT_EQ(s.View(), "yxb");
  EXPECT_TRUE(fe.InsertMode);
}

TEST_F(FieldEditorTest, ClearOnCharFollowsTheFirstKeyTest) {
  // A test that also counts Home as typing: Home keeps the flag, so the
  // character after it still clears the text.
  fe.FirstKeyTest = [](CommandCode& cmd, KeyWord&) { return cmd == cmdChar || cmd == cmdLineStart; };
  TypeKeys(term, "{Home}x{Enter}");
  PString s("abc");
  ReadField("", 1, 1, 10, 10, s, fe);
  EXPECT_EQ(s.View(), "x");
  // Without feClearOnChar nothing is cleared.
  fe.ClearFieldOptions(feClearOnChar);
  fe.FirstKeyTest = DefaultFirstKeyTest;
  TypeKeys(term, "x{Enter}");
  s = PString("abc");
  ReadField("", 1, 1, 10, 10, s, fe);
  EXPECT_EQ(s.View(), "abcx");
}

// A FirstKeyTest that keeps being called (it returns true and feClearOnChar
// is off) can rewrite commands: it lets a test reach commands that no key of
// the field table yields.
CommandCode gRewriteTo = 0;
bool RewriteF5(CommandCode& cmd, KeyWord& key) {
  if (key == kb::F5) cmd = gRewriteTo;
  return true;
}

TEST_F(FieldEditorTest, CommandsWithoutKeysEndOrAreIgnored) {
  struct Case {
    CommandCode cmd;
    bool ends;
  } cases[] = {{cmdMouseClick, true}, {200, true},        {65535, true},   {cmdNotProcessed, false},
               {cmdUp, false},        {cmdPageUp, false}, {cmdTab, false}, {199, false}};
  fe.ClearFieldOptions(feClearOnChar);
  fe.SetFieldOptions(feBeep);
  fe.FirstKeyTest = RewriteF5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    term.waits.clear();
    gRewriteTo = c.cmd;
    TypeKeys(term, " a {F5}z{Enter}");
    PString s;
    ReadField("", 1, 1, 10, 10, s, fe);
    if (c.ends) {
      EXPECT_EQ(s.View(), "a") << "accepted and trimmed";
      EXPECT_EQ(fe.LastCommand, c.cmd);
      EXPECT_EQ(term.KeysLeft(), 2u);
      while (term.KeysLeft() > 0) (void)term.ReadKey();
    } else {
      EXPECT_EQ(s.View(), "a z");
      EXPECT_EQ(fe.LastCommand, cmdEnter);
    }
  }
  EXPECT_EQ(term.beeps, 0u);
}

int gHelpCalls = 0;
std::uint8_t gHelpUnit = 0;
std::uint16_t gHelpItem = 0;

TEST_F(FieldEditorTest, F1PassesUnitAndItemToTheHelpRoutine) {
  FieldDispatcher.HelpRoutine = [](std::uint8_t unit, void* requester, std::uint16_t item) {
    ++gHelpCalls;
    gHelpUnit = unit;
    gHelpItem = item;
    EXPECT_EQ(requester, nullptr);
  };
  fe.HelpItem = 321;
  TypeKeys(term, "{F1}{Enter}");
  PString s;
  ReadField("", 1, 1, 10, 10, s, fe);
  FieldDispatcher.HelpRoutine = nullptr;
  EXPECT_EQ(gHelpCalls, 1);
  EXPECT_EQ(gHelpUnit, 13);
  EXPECT_EQ(gHelpItem, 321);
}

// --- the edit's bracket: cursor, cursor kinds, Insert flag, Ctrl-Break ----

TEST_F(FieldEditorTest, CursorKindsInsertFlagAndBreakCheckDuringTheEdit) {
  FlowSettings();
  CursorTo(7, 3);
  SetCursorKind(ckNormal);
  const CursorState before = GetCursorState();
  InsertCursorType = ckBlock;  // distinct kinds, so that each one is seen
  OvertypeCursorType = ckInsert;
  LiteralCursorType = ckHidden;
  TypeKeys(term, "a{Ins}{^P}{^B}{^V}{Enter}");
  PString s;
  ReadShortDescriptionField(s, fe);
  InsertCursorType = ckInsert;
  OvertypeCursorType = ckNormal;
  LiteralCursorType = ckBlock;

  ASSERT_EQ(term.waits.size(), 6u);
  const int kinds[] = {ckBlock, ckBlock, ckInsert, ckHidden, ckInsert, ckBlock};
  const bool flags[] = {true, true, false, false, false, true};
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(term.waits[i].kind, kinds[i]);
    EXPECT_EQ(term.waits[i].insertFlag, flags[i]);
    EXPECT_FALSE(term.waits[i].breakCheck);
  }
  EXPECT_EQ(s.View(), "a\x02");
  // Afterwards: the Ctrl-Break check is back on, the cursor where it was
  // with its shape; the keyboard flag follows the editor's last mode.
  EXPECT_TRUE(GetBreakCheck());
  EXPECT_TRUE(term.break_check);
  EXPECT_EQ(GetCursorState().Pos, before.Pos);
  EXPECT_EQ(GetCursorState().Shape, before.Shape);
  EXPECT_TRUE(KeyboardInsertState);
}

TEST_F(FieldEditorTest, BreakCheckRestoredAsFoundWhenItWasOff) {
  SetBreakCheck(false);
  TypeKeys(term, "{Enter}");
  PString s;
  ReadField("", 1, 1, 10, 10, s, fe);
  EXPECT_FALSE(GetBreakCheck());
}

TEST_F(FieldEditorTest, ScriptRunningOutEndsTheEditAsCtrlBreak) {
  FlowSettings();
  term.Type("typed but never accepted");
  PString s("before");
  ReadShortDescriptionField(s, fe);
  EXPECT_EQ(s.View(), "before");
  EXPECT_EQ(fe.LastCommand, cmdQuit);
  EXPECT_EQ(RowText(11, 20, 26), "before ");
}

// A stop request (a signal, the terminal gone) while the field waits keeps
// what was typed, trimmed, as Enter would; so does one that comes while a
// literal character is awaited after ^P, and it is no character. A real
// Ctrl-Break key, without the request, still gives up.
TEST_F(FieldEditorTest, AStopRequestKeepsWhatWasTyped) {
  FlowSettings();
  struct Case {
    const char* name;
    const char* keys;  // a key script read before the stop
    std::string result;
  } cases[] = {
      {"typing", " ab ", "ab"},
      {"after ^P", "ab{^P}", "ab"},
      {"nothing typed", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceHost host{80, 25, true};
    StartScreen(&host);
    TypeKeys(host, c.keys);
    host.StopAfter(host.KeysLeft());
    TypeKeys(host, "z{Esc}");  // typed after the stop: never read
    PString s("before");
    fe.SetFieldOptions(feClearOnChar);
    ReadShortDescriptionField(s, fe);
    EXPECT_EQ(s.View(), *c.keys == 0 ? "before" : c.result);
    EXPECT_EQ(fe.LastCommand, cmdEnter);
    EXPECT_EQ(host.KeysLeft(), 2u);
  }
  StartScreen(&term);
  EXPECT_EQ(Edit("before", "ab{Break}"), "before");
  EXPECT_EQ(fe.LastCommand, cmdQuit);
}

// The text is one line: a literal CR or LF is refused with a beep, other
// control characters are taken.
TEST_F(FieldEditorTest, ALiteralLineBreakIsRefused) {
  FlowSettings();
  EXPECT_EQ(Edit("", "a{^P}{^M}{^P}{^J}{^P}{Enter}b{^P}{^I}{Enter}"), "ab\t");
  EXPECT_EQ(term.beeps, 3u);
}

TEST_F(FieldEditorTest, WithoutDispatcherTheEditIsGivenUpAtOnce) {
  fe.Dispatcher = nullptr;
  term.Type("x");
  PString s("keep");
  ReadField("", 1, 1, 10, 10, s, fe);
  EXPECT_EQ(s.View(), "keep");
  EXPECT_EQ(fe.LastCommand, cmdQuit);
  EXPECT_EQ(term.KeysLeft(), 1u);
  EXPECT_TRUE(GetBreakCheck());
}

TEST_F(FieldEditorTest, DegenerateFieldSizesStayInsideTheField) {
  // Maximum 0 without the extra column: nothing can be typed, and nothing is
  // written left of the field.
  fe.ClearFieldOptions(feExtraColumn);
  fe.SetFieldOptions(feBeep);
  RepeatAt(80, '.', 1, 1, 0x07);
  term.Type("ab");
  TypeKeys(term, "{Enter}");
  PString s;
  ReadField("", 1, 5, 0, 0, s, fe);
  EXPECT_EQ(s.View(), "");
  EXPECT_EQ(term.beeps, 2u);
  EXPECT_EQ(RowText(1, 1, 8), "........");
  EXPECT_EQ(LastWaitColumn(), 5);
  // Window width 0 with a longer field: one column is shown, the cursor in it.
  term.waits.clear();
  term.Type("abc");
  TypeKeys(term, "{Enter}");
  ReadField("", 2, 5, 10, 0, s, fe);
  EXPECT_EQ(s.View(), "abc");
  for (const Wait& w : term.waits) EXPECT_EQ(w.col, 5);
  EXPECT_EQ(RowText(2, 4, 6), "   ");  // the column shows the position under the cursor
}

TEST_F(FieldEditorTest, FieldAtTheRightEdgeIsClipped) {
  term.Type("abcdef");
  TypeKeys(term, "{Enter}");
  PString s;
  ReadField("", 25, 78, 10, 10, s, fe);
  EXPECT_EQ(s.View(), "abcdef");
  EXPECT_EQ(RowText(25, 78, 80), "abc");
}

// --- pasting and the repaint key -------------------------------------------

// A paste in the flow's field: keys before it, the pasted text, keys after
// it (an empty "after" leaves the script's end, Ctrl-Break, to end the
// edit). A paste is one line that never ends the field; what does not fit
// goes with one beep.
TEST_F(FieldEditorTest, PastesAreOneLineOfTypedText) {
  struct Case {
    const char* name;
    const char* initial;
    const char* before;
    std::string paste;
    const char* after;
    std::string result;
    unsigned beeps;
  };
  const std::string seventy = std::string(35, 'a') + std::string(35, 'b');
  const std::string sixty(60, 'x');
  // clang-format off
  const Case cases[] = {
      {.name = "line breaks become blanks, the field goes on", .initial = "", .before = "",
          .paste = "first line\r\nsecond", .after = "!{Enter}", .result = "first line second!", .beeps = 0},
      {.name = "every kind of line break and the tab", .initial = "", .before = "", .paste = "a\rb\nc\td\r\n",
          .after = "{Enter}", .result = "a b c d", .beeps = 0},
      {.name = "what does not fit goes, with one beep", .initial = "", .before = "", .paste = seventy,
          .after = "{Enter}", .result = seventy.substr(0, 60), .beeps = 1},
      {.name = "a paste that just fits", .initial = "", .before = "", .paste = sixty, .after = "{Enter}",
          .result = sixty, .beeps = 0},
      {.name = "a full field beeps once", .initial = sixty.c_str(), .before = "{Home}", .paste = "abc",
          .after = "{Enter}", .result = sixty, .beeps = 1},
      {.name = "as the first key it replaces the text, as typing does", .initial = "hello", .before = "", .paste = "xy",
          .after = "{Enter}", .result = "xy", .beeps = 0},
      {.name = "after a cursor key it is inserted", .initial = "hello", .before = "{Home}", .paste = "ab",
          .after = "{Enter}", .result = "abhello", .beeps = 0},
      {.name = "it inserts in overtype mode too", .initial = "abcd", .before = "{Home}{Ins}", .paste = "XY",
          .after = "z{Enter}", .result = "XYzbcd", .beeps = 0},
      {.name = "after ^P it is pasted, not taken as a key", .initial = "", .before = "{^P}", .paste = "ok",
          .after = "{Enter}", .result = "ok", .beeps = 0},
      {.name = "Escape after it gives the text back", .initial = "old", .before = "", .paste = "new", .after = "{Esc}",
          .result = "old", .beeps = 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FlowSettings();
    term.beeps = 0;
    TypeKeys(term, c.before);
    term.Paste(c.paste);
    TypeKeys(term, c.after);
    PString s(c.initial);
    ReadShortDescriptionField(s, fe);
    EXPECT_EQ(std::string(s.View()), c.result);
    EXPECT_EQ(term.beeps, c.beeps);
    EXPECT_EQ(term.KeysLeft(), 0u);
  }
}

// The pasted text reaches the screen in the one update before the next key.
TEST_F(FieldEditorTest, APasteIsShownInOneUpdate) {
  FlowSettings();
  term.Paste("one two");
  TypeKeys(term, "{Enter}");
  PString s;
  const unsigned before = term.presents;
  ReadShortDescriptionField(s, fe);
  EXPECT_EQ(term.presents - before, 2u) << "the field before the paste, and after it";
  EXPECT_EQ(RowText(11, 20, 26), "one two");
}

// Ctrl-L sends the whole screen again, changes nothing of the edit and
// does not count as its first key; ^Q ^L still restores, ^P ^L still types
// 0x0C.
TEST_F(FieldEditorTest, CtrlLRepaintsAndChangesNothing) {
  FlowSettings();
  EXPECT_EQ(Edit("hello", "{^L}x{Enter}"), "x") << "typing after the repaint still replaces the text";
  EXPECT_EQ(term.repaints, 1u);
  EXPECT_EQ(term.beeps, 0u);
  EXPECT_EQ(Edit("hello", "{^Y}ab{^Q}{^L}{Enter}"), "hello");
  EXPECT_EQ(Edit("", "{^P}{^L}{Enter}"), "\x0c");
  EXPECT_EQ(term.repaints, 1u);
}

}  // namespace
