// The undo journal on its own: the change it finds between two texts, the
// text given in pieces, the memory limit with the clean mark, and its
// blocks coming from the object base's allocator.
#include "memo/UndoJournal.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/Allocator.hpp"

namespace {

// `s` as one piece, or cut into pieces at `cuts`.
TextPieces Pieces(const std::string& s, std::initializer_list<std::size_t> cuts = {}) {
  TextPieces t;
  std::size_t at = 0;
  for (std::size_t cut : cuts) {
    t.Add(reinterpret_cast<const std::uint8_t*>(s.data()) + at, static_cast<std::uint32_t>(cut - at));
    at = cut;
  }
  t.Add(reinterpret_cast<const std::uint8_t*>(s.data()) + at, static_cast<std::uint32_t>(s.size() - at));
  return t;
}

std::string Text(const UndoJournal& j) { return std::string(reinterpret_cast<const char*>(j.Text()), j.TextLength()); }

class UndoJournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    alloc_control::Reset();
    baseline = alloc_control::Outstanding();
    j.Init();
  }
  void TearDown() override {
    j.Done();
    EXPECT_EQ(alloc_control::Outstanding(), baseline);
    alloc_control::Reset();
  }
  UndoJournal j;
  long baseline = 0;
};

TEST_F(UndoJournalTest, AStepIsWhatLiesBetweenTheCommonStartAndEnd) {
  struct Case {
    const char* name;
    std::string before, after;
    std::initializer_list<std::size_t> cuts;  // `after` given in pieces
    std::uint32_t pos, oldLength, newLength;
  } cases[] = {
      {"insert", "abcd", "abXYcd", {}, 2, 0, 2},
      {"delete", "abcdef", "af", {}, 1, 4, 0},
      {"replace", "abcdef", "abXYef", {}, 2, 2, 2},
      {"at the start", "abc", "Xabc", {}, 0, 0, 1},
      {"at the end", "abc", "abcX", {}, 3, 0, 1},
      // A repeated letter: the common start is taken first.
      {"in a run of the same byte", "aaaa", "aaaaa", {}, 4, 0, 1},
      {"in three pieces", "one two three", "one 2 three", {3, 6}, 4, 3, 1},
      {"pieces that cut the change", "one two three", "one TWO three", {5, 6}, 4, 3, 3},
      {"longer than the compared blocks",
       std::string(200, 'x') + "a" + std::string(200, 'y'),
       std::string(200, 'x') + "b" + std::string(200, 'y'),
       {150, 300},
       200,
       1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(j.Start(Pieces(c.before), 1200));
    j.Record(Pieces(c.after, c.cuts), UndoPlace{1, 2}, UndoPlace{3, 4});
    const UndoStep* s = j.ToUndo();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Pos, c.pos);
    EXPECT_EQ(s->OldLength, c.oldLength);
    EXPECT_EQ(s->NewLength, c.newLength);
    EXPECT_EQ(Text(j), c.after);
    ASSERT_TRUE(j.Apply(false));
    EXPECT_EQ(Text(j), c.before);
    ASSERT_TRUE(j.Apply(true));
    EXPECT_EQ(Text(j), c.after);
    // The same text again is no change.
    j.Record(Pieces(c.after), UndoPlace{}, UndoPlace{});
    EXPECT_EQ(j.StepCount(), 1u);
  }
}

TEST_F(UndoJournalTest, TheLimitDropsTheOldestAndTheCleanMarkWithThem) {
  ASSERT_TRUE(j.Start(Pieces(""), 100));
  j.MarkClean();
  EXPECT_TRUE(j.AtClean());
  const std::size_t one = sizeof(UndoStep) + 1;
  j.SetLimit(3 * one);
  j.Record(Pieces("a"), {}, {});
  j.Record(Pieces("ab"), {}, {});
  j.Record(Pieces("abc"), {}, {});
  EXPECT_EQ(j.StepCount(), 3u);
  EXPECT_EQ(j.StepBytes(), 3 * one);
  j.Record(Pieces("abcd"), {}, {});
  EXPECT_EQ(j.StepCount(), 3u) << "the oldest went";
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(j.Apply(false));
  EXPECT_EQ(Text(j), "a");
  EXPECT_FALSE(j.Apply(false));
  EXPECT_FALSE(j.AtClean()) << "the clean text went with the oldest step";

  // A clean mark on a step that becomes the oldest reachable stays.
  j.Apply(true);  // "ab"
  j.MarkClean();
  j.Record(Pieces("abX"), {}, {});  // drops "abc" and "abcd" (the redo)
  j.Record(Pieces("abXY"), {}, {});
  j.Record(Pieces("abXYZ"), {}, {});  // drops the step to "ab"
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(j.Apply(false));
  EXPECT_EQ(Text(j), "ab");
  EXPECT_TRUE(j.AtClean());

  // A step bigger than the whole limit cannot be kept: the history starts
  // again from the text it made.
  j.Record(Pieces(std::string(90, 'z')), {}, {});
  EXPECT_EQ(j.StepCount(), 0u);
  EXPECT_EQ(j.StepBytes(), 0u);
  EXPECT_EQ(Text(j), std::string(90, 'z'));
  EXPECT_FALSE(j.AtClean());
}

TEST_F(UndoJournalTest, WithoutMemoryTheHistoryGoesAndTheTextIsFollowed) {
  alloc_control::FailAfter(1);
  EXPECT_FALSE(j.Start(Pieces("abc"), 100));
  EXPECT_FALSE(j.Started());
  ASSERT_TRUE(j.Start(Pieces("abc"), 100));
  j.Record(Pieces("abcd"), {}, {});
  alloc_control::FailAfter(1);
  j.Record(Pieces("abcde"), {}, {});
  EXPECT_EQ(j.StepCount(), 0u);
  EXPECT_EQ(Text(j), "abcde");
  j.Record(Pieces("abcdef"), {}, {});
  ASSERT_TRUE(j.Apply(false));
  EXPECT_EQ(Text(j), "abcde");
  EXPECT_FALSE(j.Apply(false));
  // A text longer than the copy can hold cannot be followed: the journal
  // stops until it is started again.
  j.Record(Pieces(std::string(101, 'x')), {}, {});
  EXPECT_FALSE(j.Started());
  EXPECT_EQ(j.ToUndo(), nullptr);
}

}  // namespace
