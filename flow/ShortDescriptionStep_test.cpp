// The flow's field step on the memory host: screen 1 as it stands while the
// short description is awaited (row 11: prompt and field, cursor in column
// 20), and the bytes of Short_D.txt for typed sessions.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "flow/DescriptionFlow.hpp"
#include "screen/Cursor.hpp"
#include "screen/KeyCodes.hpp"
#include "screen/Keyboard.hpp"
#include "screen/Screen.hpp"
#include "tests/support/ScreenTestSupport.hpp"
#include "tests/support/TempWorkingDirectory.hpp"

namespace fs = std::filesystem;

namespace {

// A MemoryHost that keeps the screen, the cursor and the break check at
// the first wait for a key: the field on screen 1, before anything is typed.
class FirstWaitHost : public MemoryHost {
 public:
  using MemoryHost::MemoryHost;
  KeyWord ReadKey() noexcept override {
    if (reads == 0) {
      screen = ScreenNow();
      breakCheck = break_check;
    }
    return MemoryHost::ReadKey();
  }
  ScreenPicture screen;
  bool breakCheck = true;
};

class ShortDescriptionStepTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    StartScreen(&term);
  }
  std::string ShortFile() const { return TempDir::ReadFile(dir_ / "Short_D.txt"); }

  FirstWaitHost term{80, 25, true};
  TempWorkingDirectory dir_;
};

// At the field's first wait the screen is the golden screen 1: row 11 the
// prompt in 0x30 and the field in 0x31, the cursor in column 20.
TEST_F(ShortDescriptionStepTest, FieldStandsUnderTheGaugeInItsColours) {
  TypeKeys(term, "{Esc}");
  ASSERT_EQ(RunDescriptionFlow(), 0);
  EXPECT_TRUE(PictureIsGolden(term.screen, "screen1"));
  EXPECT_FALSE(term.breakCheck) << "Ctrl-Break must arrive as a key during the edit";
  EXPECT_EQ(ShortFile(), "\r\n");
}

TEST_F(ShortDescriptionStepTest, ShortDescriptionFileHoldsWhatWasAccepted) {
  struct Case {
    const char* name;
    std::string typed;
    const char* end;  // a key script
    std::string file;
  } cases[] = {
      {"escape after typing", "abc", "{Esc}", "\r\n"},
      {"enter on empty", "", "{Enter}", "\r\n"},
      {"blanks trimmed", "  two words  ", "{Enter}", "two words\r\n"},
      {"sixty and more", std::string(60, 'x') + "yz", "{Enter}", std::string(60, 'x') + "\r\n"},
      {"ctrl-break gives up", "abc", "{Break}", "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    term.beeps = 0;
    TypeKeys(term, c.typed + c.end);
    ASSERT_EQ(RunDescriptionFlow(), 0);
    EXPECT_EQ(ShortFile(), c.file);
    EXPECT_EQ(term.beeps, c.typed.size() > 60 ? c.typed.size() - 60 : 0u);
  }
}

}  // namespace
