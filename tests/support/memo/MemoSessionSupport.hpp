// Test support for scripted sessions of the memo's command loop: the memo
// of MemoTestSupport.hpp with the key dispatchers started, the limits the
// description flow sets (RightMargin 78, MaxLines 15, WrapMargin 77), and
// the keys scripted into the memory host.
//
// Lines and columns are 1-based as in the editor.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "keys/KeyDispatcher.hpp"
#include "keys/KeyTable.hpp"
#include "screen/KeyCodes.hpp"
#include "tests/support/memo/MemoTestSupport.hpp"

// A script of key words: text as character keys, plus named keys.
struct KeyScript {
  std::vector<KeyWord> keys;
  KeyScript() = default;
  KeyScript(std::string_view text) {  // NOLINT: a text is a script
    for (unsigned char c : text) keys.push_back(c);
  }
  KeyScript(const char* text) : KeyScript(std::string_view(text)) {}
  KeyScript(const std::string& text) : KeyScript(std::string_view(text)) {}
  KeyScript(std::initializer_list<KeyWord> k) : keys(k) {}
  friend KeyScript operator+(const KeyScript& a, const KeyScript& b) {
    KeyScript s = a;
    s.keys.insert(s.keys.end(), b.keys.begin(), b.keys.end());
    return s;
  }
};

class MemoSessionTest : public MemoTest {
 protected:
  void SetUp() override {
    MemoTest::SetUp();
    StartKeyDispatchers();
  }
  // Builds the memo over `text` with the flow's limits.
  void MakeFlowMemo(std::string_view text, std::uint16_t size = 1200) {
    Make(text, size);
    memo.SetRightMargin(78);
    memo.SetMaxLines(15);
  }
  // Puts the cursor on `line`, `column` before the session starts.
  void Place(int line, int column) {
    memo.GotoLine(static_cast<std::uint16_t>(line), true);
    memo.CurColumn = static_cast<std::uint8_t>(column);
  }
  // Runs one Process over `script`; the end of the script is Ctrl-Break,
  // which quits. Gives the command the loop ended with.
  CommandCode Run(const KeyScript& script) {
    for (KeyWord k : script.keys) host.Keys({k});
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
