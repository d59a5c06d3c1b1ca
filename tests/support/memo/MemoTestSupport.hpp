// Test support for the memo editor: a fixture with a memo over a caller
// buffer on the in-memory screen, an error routine that records what it is
// shown, and the invariant check every memo test runs after each operation.
//
// Positions are 1-based as in the editor.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "memo/MemoEditor.hpp"
#include "tests/support/ScreenTestSupport.hpp"

// The invariants of the text model: TextLength within the buffer, the 0x1A
// at TextLength, LineCount = CR LF pairs + 1, the cache, CurOffset and
// TopLine describing real lines. With `lineLoaded`, OrigText is also the
// loaded part of the stored current line (true between commands).
inline ::testing::AssertionResult CheckInvariants(const MemoEditor& m, bool lineLoaded = true) {
  if (m.Buffer == nullptr) return ::testing::AssertionFailure() << "no buffer";
  if (m.TextLength < 1 || m.TextLength > m.BufferSize)
    return ::testing::AssertionFailure() << "TextLength " << m.TextLength << " BufferSize " << m.BufferSize;
  if (m.Buffer[m.TextLength - 1] != 0x1A) return ::testing::AssertionFailure() << "no 0x1A at TextLength";
  std::vector<std::uint32_t> starts{1};
  for (std::uint32_t p = 1; p + 1 < m.TextLength; ++p)
    if (m.Buffer[p - 1] == 0x0D && m.Buffer[p] == 0x0A) starts.push_back(p + 2);
  if (static_cast<std::int32_t>(starts.size()) != m.LineCount)
    return ::testing::AssertionFailure() << "LineCount " << m.LineCount << " but " << starts.size() << " lines";
  if (m.CacheLine < 1 || m.CacheLine > m.LineCount || starts[m.CacheLine - 1] != m.CacheOffset)
    return ::testing::AssertionFailure() << "cache (" << m.CacheLine << ", " << m.CacheOffset << ") is no line start";
  if (m.CurLine < 1 || m.CurLine > m.LineCount) return ::testing::AssertionFailure() << "CurLine " << m.CurLine;
  // The view may lie past the end of the text for a moment (lines removed
  // below it); FixView brings it back before the next command.
  if (m.TopLine < 1) return ::testing::AssertionFailure() << "TopLine 0";
  if (m.CurColumn < 1) return ::testing::AssertionFailure() << "CurColumn 0";
  if (lineLoaded) {
    if (starts[m.CurLine - 1] != m.CurOffset)
      return ::testing::AssertionFailure() << "CurOffset " << m.CurOffset << " is not the start of " << m.CurLine;
    const std::uint32_t end = m.CurLine < m.LineCount ? starts[m.CurLine] - 2 : m.TextLength;
    const std::uint32_t len = end - m.CurOffset;
    const std::uint32_t loaded = len > 255 ? 255 : len;
    if (m.OrigText.Len != loaded || std::memcmp(m.OrigText.Data, m.Buffer + m.CurOffset - 1, loaded) != 0)
      return ::testing::AssertionFailure() << "OrigText is not the stored line " << m.CurLine;
  }
  return ::testing::AssertionSuccess();
}

// The text of the buffer up to (not including) its 0x1A.
inline std::string TextOf(const MemoEditor& m) {
  return std::string(reinterpret_cast<const char*>(m.Buffer), m.TextLength - 1);
}

// What the recording error routine was given, in order.
struct ShownError {
  ErrorCode Code;
  std::string Message;
};
inline std::vector<ShownError> ShownErrors;
inline void RecordError(std::uint8_t, ErrorCode& code, std::string_view message) {
  ShownErrors.push_back({code, std::string(message)});
}

// Where a session case starts, for the message of a failure (the PrintTo of
// a parametrised case): its name, the text as GoogleTest prints a string
// (CR LF as \r\n), the cursor, and the options set and cleared when any.
inline void PrintSessionStart(std::ostream* os, const char* name, const std::string& text, int line, int column,
                              MemoOptions set = 0, MemoOptions clear = 0) {
  *os << name << ": " << ::testing::PrintToString(text) << " at " << line << ":" << column;
  if (set != 0) *os << ", set 0x" << std::hex << set << std::dec;
  if (clear != 0) *os << ", cleared 0x" << std::hex << clear << std::dec;
}

// A memo in the window (2, 9)-(79, 23) over a caller buffer, with the
// recording error routine installed.
class MemoTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ShownErrors.clear();
  }
  void TearDown() override {
    memo.Done();
    ScreenTest::TearDown();
  }
  // Builds the memo over `text` (a 0x1A is appended) in a buffer of `size`.
  void Make(std::string_view text, std::uint16_t size = 1200, std::uint8_t x1 = 2, std::uint8_t y1 = 9,
            std::uint8_t x2 = 79, std::uint8_t y2 = 23) {
    memo.Done();
    buffer.assign(size, 0);
    std::memcpy(buffer.data(), text.data(), std::min<std::size_t>(text.size(), size));
    if (text.size() < size) buffer[text.size()] = 0x1A;
    ASSERT_TRUE(memo.Init(x1, y1, x2, y2, DefaultColors, DefaultWindowOptions | OptFramed, buffer.data(), size))
        << ConstructionStatus;
    memo.SetErrorRoutine(RecordError);
  }
  std::vector<std::uint8_t> buffer;
  MemoEditor memo;
};
