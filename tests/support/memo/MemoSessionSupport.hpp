// Test support for scripted sessions of the memo's command loop: the memo
// of MemoTestSupport.hpp with the key dispatchers started, in the
// description flow's window with the flow's limits (flow/FlowSettings.hpp:
// RightMargin 78, MaxLines 15, and WrapMargin 77 from the window), and key
// scripts run through its command loop.
//
// Lines and columns are 1-based as in the editor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "flow/FlowSettings.hpp"
#include "keys/KeyDispatcher.hpp"
#include "keys/KeyTable.hpp"
#include "tests/support/memo/MemoTestSupport.hpp"

class MemoSessionTest : public MemoTest {
 protected:
  void SetUp() override {
    MemoTest::SetUp();
    StartKeyDispatchers();
  }
  // Builds the memo over `text` in the flow's window with the flow's limits.
  void MakeFlowMemo(std::string_view text, std::uint16_t size = LongDescriptionBufferSize) {
    Make(text, size, LongDescriptionX1, LongDescriptionY1, LongDescriptionX2, LongDescriptionY2);
    SetLongDescriptionLimits(memo);
  }
  // Puts the cursor on `line`, `column` before the session starts.
  void Place(int line, int column) {
    memo.GotoLine(static_cast<std::uint16_t>(line), true);
    memo.CurColumn = static_cast<std::uint8_t>(column);
  }
  // Runs one Process over the keys of `script` (a key script,
  // tests/support/KeyScript.hpp); the end of the script is Ctrl-Break, which
  // quits. Gives the command the loop ended with.
  CommandCode Run(std::string_view script) {
    TypeKeys(host, script);
    memo.Process();
    return memo.LatestCommand();
  }
  std::string Line(int n) { return std::string(memo.GetLine(static_cast<std::uint16_t>(n)).View()); }
  std::vector<ErrorCode> Codes() const {
    std::vector<ErrorCode> codes;
    for (const ShownError& e : ShownErrors) codes.push_back(e.Code);
    return codes;
  }
};
