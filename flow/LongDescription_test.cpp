// The long description's editing loop on the memory host, in a temporary
// directory: what each way of leaving the memo saves, the save failure that
// goes back to the editor, and screen 2 while the memo edits.
#include "flow/LongDescription.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "flow/FlowSettings.hpp"
#include "keys/KeyDispatcher.hpp"
#include "keys/KeyTable.hpp"
#include "memo/MemoFile.hpp"
#include "screen/Cursor.hpp"
#include "tests/support/GoldenScenes.hpp"
#include "tests/support/TempWorkingDirectory.hpp"
#include "tests/support/memo/MemoTestSupport.hpp"

namespace {

class LongDescriptionTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    StartKeyDispatchers();
    AddMemoFlowBindings(MemoDispatcher);
    ShownErrors.clear();
    ASSERT_TRUE(InitLongDescriptionMemo(memo));
    ConfigureLongDescriptionMemo(memo);
    memo.SetErrorRoutine(RecordError);
    std::int32_t size = 0;
    memo.LoadFile(dir / "Long_D.TXT", size);
  }
  void TearDown() override {
    memo.Done();
    ScreenTest::TearDown();
  }
  TempDir dir;
  MemoFile memo;
};

TEST_F(LongDescriptionTest, HowTheMemoIsLeftDecidesWhatIsSaved) {
  struct Case {
    const char* name;
    const char* keys;  // a key script
    const char* file;  // null: no file
  } cases[] = {
      {"escape without typing", "{Esc}", nullptr},
      {"F2 without typing", "{F2}", ""},
      {"typed text and escape", "hello{Esc}", "hello"},
      {"typed lines", "one{Enter}two{F2}", "one\r\ntwo"},
      {"F3 goes on editing", "abc{F3}def{Esc}", "abcdef"},
      // The script running out is Ctrl-Break, as a hangup arrives.
      {"a hangup saves a changed text", "kept", "kept"},
      {"a hangup without a change saves nothing", "{Right}", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink((dir / "Long_D.TXT").c_str());
    memo.LineText = PString();
    memo.CommitLine(false);
    memo.Buffer[0] = 0x1A;
    memo.AttachText(memo.Buffer);
    TypeKeys(host, c.keys);
    EXPECT_EQ(RunMemoEditingLoop(memo), cmdQuit);
    if (c.file == nullptr) {
      EXPECT_FALSE(dir.Exists("Long_D.TXT"));
    } else {
      EXPECT_EQ(dir.Read("Long_D.TXT"), c.file);
      EXPECT_FALSE(memo.TestOptions(moModified));
    }
    EXPECT_EQ(host.KeysLeft(), 0u);
  }
  EXPECT_TRUE(ShownErrors.empty());
}

TEST_F(LongDescriptionTest, AFailedSaveGoesBackToTheEditorWithTheText) {
  // A directory at the name: every save fails.
  ::mkdir((dir / "Long_D.TXT").c_str(), 0777);
  TypeKeys(host,
           "text{Esc}"  // fails: back to editing
           "more{F2}"   // the text changed: fails, back again
           "{Esc}"      // the same text fails again: the end
           "x");        // never read
  EXPECT_EQ(RunMemoEditingLoop(memo), cmdQuit);
  ASSERT_EQ(ShownErrors.size(), 3u);
  for (const ShownError& e : ShownErrors) {
    EXPECT_EQ(e.Code, 10005);
    EXPECT_EQ(e.Message, "Unable to open file");
  }
  EXPECT_EQ(TextOf(memo), "textmore");
  EXPECT_TRUE(memo.TestOptions(moModified));
  EXPECT_EQ(host.KeysLeft(), 1u);
}

TEST_F(LongDescriptionTest, ASaveThatFailsOnceGoesThroughWhenTriedAgain) {
  ::mkdir((dir / "Long_D.TXT").c_str(), 0777);
  static std::string* where;
  static std::string path;
  path = dir / "Long_D.TXT";
  where = &path;
  // The user makes room while the message is shown.
  memo.SetErrorRoutine([](std::uint8_t, ErrorCode& code, std::string_view message) {
    ShownErrors.push_back({code, std::string(message)});
    ::rmdir(where->c_str());
  });
  TypeKeys(host, "abc{Esc}{F2}");
  EXPECT_EQ(RunMemoEditingLoop(memo), cmdQuit);
  EXPECT_EQ(ShownErrors.size(), 1u);
  EXPECT_EQ(dir.Read("Long_D.TXT"), "abc");
}

TEST_F(LongDescriptionTest, RepeatedBreaksWithAFailingSaveEnd) {
  ::mkdir((dir / "Long_D.TXT").c_str(), 0777);
  // After the script only Ctrl-Break comes, as after a hangup.
  TypeKeys(host, "abc");
  EXPECT_EQ(RunMemoEditingLoop(memo), cmdQuit);
  EXPECT_EQ(ShownErrors.size(), 2u);
}

TEST_F(LongDescriptionTest, APendingLoadErrorEndsWithoutEditing) {
  memo.ReportError(5, "Unable to open file");
  TypeKeys(host, "abc");
  EXPECT_EQ(RunMemoEditingLoop(memo), cmdNotProcessed);
  EXPECT_EQ(host.KeysLeft(), 3u);
}

// The whole step on screen 2, with its own static memo, in the directory.
class EditLongDescriptionTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    StartKeyDispatchers();
  }
  std::string ShownRow(int row) {
    std::string s;
    for (int c = 0; c < 80; ++c) s.push_back(static_cast<char>(host.shown[(row - 1) * 80 + c].Ch));
    return s;
  }
  TempWorkingDirectory dir;
};

// The framed memo with its header and status line, rows 8 to 25 of the
// golden screen2-typed, as the memo waits for F2.
TEST_F(EditLongDescriptionTest, FramedMemoWithItsHeaderAndStatusLine) {
  TypeKeys(host, std::string(scene::kWrappedText) + "{F2}");
  EditLongDescription();
  EXPECT_EQ(dir.Read("Long_D.TXT"), scene::kWrappedTextFile);
  const ScreenPicture shown = PictureOfCells(host.shown.data(), host.shown_col, host.shown_row, host.shown_shape);
  EXPECT_EQ(PictureDifferences(PictureRows(GoldenFile("screen2-typed"), 8, 25), PictureRows(shown, 8, 25)), "")
      << GoldenForm(shown);
  // A second run over the same static memo starts from the saved file.
  TypeKeys(host, "{F3}{Esc}");
  EditLongDescription();
  EXPECT_EQ(dir.Read("Long_D.TXT"), scene::kWrappedTextFile);
}

TEST_F(EditLongDescriptionTest, AnUnreadableFileIsReportedOnceAndNothingIsEdited) {
  // A directory at the name cannot be read: the one message waits for one
  // key, and the memo, never drawn, leaves without a further message.
  std::filesystem::create_directory(dir / "Long_D.TXT");
  EditLongDescription();
  EXPECT_EQ(host.reads, 1u);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Long_D.TXT"));
}

TEST_F(EditLongDescriptionTest, AMemoThatCannotBeBuiltIsReported) {
  // The memo's buffer is the first allocation of the step.
  CursorTo(1, 8);
  alloc_control::FailAfter(1);
  EditLongDescription();
  alloc_control::Reset();
  const std::string message = "Failed to init MemoFile. Status = 8";
  EXPECT_EQ(RowText(8, 1, static_cast<int>(message.size()) + 1), message + " ");
  EXPECT_EQ(CursorRow(), 9);
  EXPECT_FALSE(dir.Exists("Long_D.TXT"));
}

}  // namespace

TEST_F(EditLongDescriptionTest, UndoAndRedoAreBoundAndTheMarkerFollowsTheText) {
  struct Case {
    const char* name;
    const char* keys;  // a key script
    const char* file;  // null: no file
  } cases[] = {
      {"a deleted line comes back", "one two{^Y}{^U}{F2}", "one two"},
      {"everything undone: Escape saves nothing", "abc{Enter}def{^U}{^U}{^U}{Esc}", nullptr},
      {"redo after undo", "abc{^U}{^Q}{^U}{Esc}", "abc"},
      {"a second ^Q then u redoes too", "abc{^U}{^Q}u{Esc}", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink("Long_D.TXT");
    TypeKeys(host, c.keys);
    EditLongDescription();
    if (c.file == nullptr) {
      EXPECT_FALSE(dir.Exists("Long_D.TXT"));
      // The last screen, while the memo waited for Escape: no "SAVE".
      EXPECT_EQ(ShownRow(25).substr(75, 4), "    ");
    } else {
      EXPECT_EQ(dir.Read("Long_D.TXT"), c.file);
    }
    EXPECT_EQ(host.KeysLeft(), 0u);
  }
}
