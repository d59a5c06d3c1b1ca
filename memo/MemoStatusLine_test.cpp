// Unit tests of the status line and of the message display.
#include <gtest/gtest.h>

#include <string>

#include "memo/MemoErrorDisplay.hpp"
#include "memo/MemoStatusLine.hpp"
#include "screen/Cells.hpp"
#include "screen/Screen.hpp"
#include "tests/support/memo/MemoTestSupport.hpp"

namespace {

// The tests here write on a screen held in memory and read rows and attributes back, for the
// status line and then for the message display. This fixture moves the status line to row 25 in
// 0x1F, so a routine that kept to the initial row 2 would be caught.
class MemoStatusTest : public MemoTest {
 protected:
  void SetUp() override {
    MemoTest::SetUp();
    StatusRow = {25, {0x1F, 0x0F}};
  }
};

TEST(MemoStatusGlobals, InitialValues) {
  EXPECT_EQ(StatusRow.Row, 2);
  EXPECT_EQ(CellAttr(StatusRow.Colors.Color), 0x0F);
  EXPECT_EQ(MessageRow.Row, 1);
  EXPECT_EQ(CellAttr(MessageRow.Colors.Color), 0x0F);
  EXPECT_EQ(StatusLineText.Len, 80);
}

TEST_F(MemoStatusTest, FieldsOfTheStatusLine) {
  Make("", 1200);
  // clang-format off
  const struct {
    const char* name;
    std::uint16_t line;
    std::uint8_t column;
    std::uint16_t textLength;
    MemoOptions options;
    const char* expected;
  } cases[] = {
      {.name = "Line123Column7Empty", .line = 123, .column = 7, .textLength = 1,
          .options = moInsert | moAutoIndent | moWordWrap,
          .expected = " Line: 123    Column: 7      0%  Insert: On   Indent: On   Word wrap: On        "},
      {.name = "HalfFullAndModified", .line = 1, .column = 1, .textLength = 599, .options = moModified,
          .expected = " Line: 1      Column: 1     50%  Insert: Off  Indent: Off  Word wrap: Off  SAVE "},
      {.name = "WideNumbers", .line = 32768, .column = 255, .textLength = 1198, .options = moInsert | moModified,
          .expected = " Line: 32768  Column: 255  100%  Insert: On   Indent: Off  Word wrap: Off  SAVE "},
      {.name = "TruncatedNotRounded", .line = 9, .column = 10, .textLength = 1197, .options = 0,
          .expected = " Line: 9      Column: 10    99%  Insert: Off  Indent: Off  Word wrap: Off       "},
      {.name = "WidestNumbersAndMoreThanFull", .line = 65535, .column = 0, .textLength = 65535, .options = moAutoIndent,
          .expected = " Line: 65535  Column: 0    999%  Insert: Off  Indent: On   Word wrap: Off       "},
  };
  // clang-format on
  for (const auto& c : cases) {
    memo.CurLine = c.line;
    memo.CurColumn = c.column;
    memo.TextLength = c.textLength;
    // Assigned whole, because SetOptions leaves moModified alone and the marker could not be
    // switched on through it.
    memo.Options = c.options;
    MemoStatusLine(memo);
    // The whole row is compared, so digits left over from a wider number in the case before would
    // show.
    EXPECT_EQ(RowText(25), c.expected) << c.name;
    EXPECT_EQ(AttrAt(1, 25), 0x1Fu) << c.name;
    EXPECT_EQ(AttrAt(80, 25), 0x1Fu) << c.name;
  }
  // The lengths set above do not describe the buffer; 1 is the true length of the empty text, its
  // 0x1A alone.
  memo.TextLength = 1;
}

// BufferSize - 2 is 0 here, so the share must not be computed; the field keeps its preset 100.
TEST_F(MemoStatusTest, ATinyBufferCountsAsFull) {
  Make("", 2);
  MemoStatusLine(memo);
  EXPECT_EQ(RowText(25, 28, 31), "100%");
}

// LineInsert changes LineText and leaves moModified as it is, while the status line reads just
// that bit. AfterCommand therefore has to bring the bit up to date before the status routine runs.
TEST_F(MemoStatusTest, TheMarkerFollowsTheUncommittedEditBeforeEachCommand) {
  Make("abc", 1200);
  memo.SetStatusRoutine(MemoStatusLine);
  memo.Draw();
  memo.AfterCommand();
  EXPECT_EQ(RowText(25, 76, 79), "    ");
  memo.LineInsert(4, 'd');
  memo.AfterCommand();
  EXPECT_EQ(RowText(25, 76, 79), "SAVE");
  memo.LineText.Assign("abc");  // edited back: nothing differs, nothing committed
  memo.AfterCommand();
  EXPECT_EQ(RowText(25, 76, 79), "    ");
}

// ---- the message display ----

// A host on which the user types only once the message is on the screen:
// `late` keys arrive when the program waits with nothing else queued.
class LateKeyHost : public MemoryHost {
 public:
  void Present(const Cell* cells, int col, int row, std::uint16_t shape) noexcept override {
    MemoryHost::Present(cells, col, row, shape);
    // An empty queue means the type-ahead is gone; keys queued sooner would be thrown away with
    // it.
    if (KeysLeft() == 0 && !late.empty()) {
      Type(late);
      // Cleared so that a later Present does not type the same keys again.
      late.clear();
      // Kept as a copy, because the row is blanked once the key has been taken.
      shownWhenTyped = RowOf(shown, MessageRow.Row);
    }
  }
  static std::string RowOf(const std::vector<Cell>& cells, int row) {
    std::string s;
    for (int c = 0; c < 80; ++c) s.push_back(static_cast<char>(cells[(row - 1) * 80 + c].Ch));
    return s;
  }
  std::string late;
  std::string shownWhenTyped;
};

class MemoErrorDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllForTests();
    StartScreen(&host);
    MessageRow = {25, {0x1E, 0x0F}};
  }
  // Runs while `host` still exists, since members are destroyed after TearDown.
  void TearDown() override { ResetAllForTests(); }
  LateKeyHost host;
};

TEST_F(MemoErrorDisplayTest, ShowsTheMessageUntilAKeyAndThrowsAwayTypeAhead) {
  // The filling would show through wherever the message or the later blanking missed a column.
  WriteAt(std::string(80, '#'), 25, 1, 0x07);
  host.Type("ab");   // typed before the message appeared
  host.late = "xy";  // typed after
  ErrorCode code = 27110;
  MemoErrorDisplay(7, code, "Edit buffer is full");
  EXPECT_EQ(code, 27110);
  const std::string message = "Edit buffer is full. Press any key...";
  EXPECT_EQ(host.shownWhenTyped, message + std::string(80 - message.size(), ' '));
  EXPECT_EQ(host.KeysLeft(), 1u) << "'a', 'b' thrown away, 'x' taken for the message, 'y' left";
  EXPECT_EQ(RowText(25), std::string(80, ' '));
  // The blanks keep the message colour, not the 0x07 written before.
  EXPECT_EQ(AttrAt(1, 25), 0x1Eu);
  EXPECT_EQ(AttrAt(80, 25), 0x1Eu);
}

TEST_F(MemoErrorDisplayTest, ALongMessageStaysOnItsRow) {
  MessageRow.Row = 3;
  WriteAt(std::string(80, '#'), 4, 1, 0x07);
  // Without a key to take, the display would go on waiting.
  host.late = 'k';
  ErrorCode code = 1;
  MemoErrorDisplay(7, code, std::string(200, 'm'));
  EXPECT_EQ(LateKeyHost::RowOf(host.shown, 3), std::string(80, 'm'));
  // Row 4 would lose its filling if the 200 characters ran on past column 80.
  EXPECT_EQ(RowText(4), std::string(80, '#'));
}

}  // namespace
