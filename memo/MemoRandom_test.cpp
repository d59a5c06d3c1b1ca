// Randomized test of the memo's buffer and view primitives: long sequences
// of operations (fixed seeds, so a failure repeats) on texts full of the
// awkward bytes (lone CR and LF, blanks, NUL), in buffers from tiny to
// large, with the invariants checked after every operation. The buffer is
// an exact-size heap block, so that the sanitizers see any access past it.
//
// The operations are combined as the commands combine them: the current
// line is committed before another line is changed, and loaded again after.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "tests/support/memo/MemoTestSupport.hpp"

namespace {

struct RandomCase {
  std::uint32_t seed;
  std::uint16_t bufferSize;
  int operations;
};

void PrintTo(const RandomCase& c, std::ostream* os) {
  *os << "seed " << c.seed << ", buffer " << c.bufferSize << ", " << c.operations << " operations";
}

class MemoRandomTest : public ScreenTest, public ::testing::WithParamInterface<RandomCase> {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ShownErrors.clear();
  }
  void TearDown() override {
    memo.Done();
    ScreenTest::TearDown();
  }

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }
  // A byte that is often one of those the format gives a meaning to.
  char Byte() {
    switch (Pick(0, 9)) {
      case 0:
        return '\r';
      case 1:
        return '\n';
      case 2:
      case 3:
        return ' ';
      case 4:
        return static_cast<char>(Pick(0, 31));
      default:
        return static_cast<char>(Pick('a', 'z'));
    }
  }
  std::string Bytes(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(Byte());
    return s;
  }
  std::uint16_t AnyLine() { return static_cast<std::uint16_t>(Pick(1, memo.LineCount + 1)); }

  // Fills the buffer with random bytes, a 0x1A somewhere or nowhere.
  void FillBuffer() {
    const int size = memo.BufferSize > 0 ? memo.BufferSize : GetParam().bufferSize;
    const int used = Pick(0, size);
    for (int i = 0; i < size; ++i) buffer[i] = static_cast<std::uint8_t>(i < used ? Byte() : 'q');
    if (used < size && Chance(90)) buffer[used] = 0x1A;
  }

  void Step() {
    switch (Pick(0, 21)) {
      case 0:
      case 1:
      case 2: {  // typing, with the room check the commands make
        const int n = Pick(1, 4);
        const std::string bytes = Bytes(n);
        if (memo.HasRoom(n)) memo.LineInsert(Pick(1, 256), std::string_view(bytes));
        break;
      }
      case 3:
        memo.LineDelete(Pick(1, 256), Pick(1, 40));
        break;
      case 4:
        memo.CommitLine(Chance(50));
        break;
      case 5:
      case 6:
        memo.GotoLine(AnyLine(), Chance(70));
        break;
      case 7: {  // a line break at a column, as New line and wrap make it
        memo.CommitLine(true);
        const std::string before = TextOf(memo);
        memo.CommandOk = true;
        memo.SplitLine(memo.CurLine, Pick(0, 260));
        if (!memo.CommandOk) {
          ASSERT_EQ(TextOf(memo), before) << "a refused break changed the text";
        }
        memo.LoadLine(memo.CurLine, Chance(50));
        break;
      }
      case 8:
        memo.CommitLine(true);
        memo.JoinLine(AnyLine());
        memo.LoadLine(static_cast<std::uint16_t>(std::min<std::int32_t>(memo.CurLine, memo.LineCount)), true);
        break;
      case 9:
        memo.CommitLine(true);
        memo.DeleteLine(memo.CurLine);
        memo.LoadLine(memo.CurLine, true);
        break;
      case 10:
        memo.ScrollBy(Pick(-30, 30));
        break;
      case 11:
        memo.SetTopLine(AnyLine(), Chance(50));
        break;
      case 12:
        memo.CurColumn = static_cast<std::uint8_t>(Pick(0, 255));
        memo.AfterCommand();
        break;
      case 13:
        switch (Pick(0, 5)) {
          case 0:
            memo.PageUp();
            break;
          case 1:
            memo.PageDown();
            break;
          case 2:
            memo.ScrollUpLine();
            break;
          case 3:
            memo.ScrollDownLine();
            break;
          case 4:
            memo.TextStart();
            break;
          default:
            memo.TextEnd();
            break;
        }
        break;
      case 14:
        memo.SetRightMargin(static_cast<std::uint8_t>(Pick(0, 255)));
        memo.LoadLine(memo.CurLine, true);
        break;
      case 15:
        memo.CommitLine(true);
        memo.SetMaxLines(static_cast<std::uint16_t>(Pick(1, 200)));
        break;
      case 16:
        if (Chance(10)) {  // a new text, as after reading a file
          FillBuffer();
          memo.AttachText(buffer.get());
        }
        break;
      case 17:
        memo.DrawAll();
        break;
      case 18:
        memo.TrimLine();
        break;
      case 19:
        memo.ColumnOffset = static_cast<std::uint8_t>(Pick(0, 255));
        memo.FixView();
        break;
      case 20: {  // growth that skipped the room check: never written past the buffer
        if (Chance(20)) memo.LineInsert(Pick(1, 256), 'G', Pick(1, 300));
        break;
      }
      default:
        memo.DrawContents();
        break;
    }
  }

  std::mt19937 rng;
  std::unique_ptr<std::uint8_t[]> buffer;
  MemoEditor memo;
};

TEST_P(MemoRandomTest, InvariantsHoldAfterEveryOperation) {
  const RandomCase& c = GetParam();
  rng.seed(c.seed);
  buffer.reset(new std::uint8_t[c.bufferSize]);
  memo.BufferSize = c.bufferSize;
  FillBuffer();
  ASSERT_TRUE(memo.Init(2, 9, 79, 23, DefaultColors, DefaultWindowOptions | OptFramed, buffer.get(), c.bufferSize));
  memo.SetErrorRoutine(RecordError);
  memo.Draw();
  ASSERT_TRUE(CheckInvariants(memo));
  for (int i = 0; i < c.operations; ++i) {
    Step();
    if (HasFatalFailure()) FAIL() << "at operation " << i;
    ASSERT_TRUE(CheckInvariants(memo)) << "after operation " << i;
    if (ShownErrors.size() > 1000) ShownErrors.clear();
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MemoRandomTest,
                         ::testing::Values(RandomCase{1, 1, 2000}, RandomCase{2, 3, 3000}, RandomCase{3, 64, 20000},
                                           RandomCase{4, 300, 20000}, RandomCase{5, 1200, 20000},
                                           RandomCase{6, 4000, 20000}, RandomCase{7, 65535, 3000}),
                         [](const auto& info) {
                           return "Seed" + std::to_string(info.param.seed) + "Size" +
                                  std::to_string(info.param.bufferSize);
                         });

}  // namespace
