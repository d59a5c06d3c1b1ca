// Fuzz target: sessions of the memo's command loop (memo/) on the in-memory
// host, with pastes, undo and redo among the commands: the flow's keys
// (AddMemoFlowBindings) and limits, or smaller buffers and other line
// limits, option sets, journal limits and failing allocations.
//
// Input: a buffer size, a line limit, option bits, a journal limit (the
// default of 64 MB, or 64 to 319 bytes), a failing allocation (or none), a
// start text, then one key per byte: characters, the memo's editing and
// moving keys and two-key commands, ^U and ^Q ^U, control characters, and
// pastes of the bytes that follow (CR, LF, tabs and all).
//
// Oracle:
//   - the text's invariants (MemoWatch: the buffer format, the line count,
//     the cache, the current line) between every two commands, and at the
//     end;
//   - when the journal kept everything (the 64 MB limit, no failed
//     allocation) and the memo was not read-only: undoing every step gives
//     back the start text, modified or not as it was, every text on the way
//     one the session showed (unless a text beyond the limits was seen,
//     which undo may refuse to bring back); redoing as many steps gives
//     back the end text.
#include <string>
#include <vector>

#include "base/Allocator.hpp"
#include "flow/FlowSettings.hpp"
#include "fuzz/FuzzInput.hpp"
#include "keys/CommandCodes.hpp"
#include "keys/KeyDispatcher.hpp"
#include "memo/MemoEditor.hpp"
#include "screen/KeyCodes.hpp"
#include "screen/MemoryHost.hpp"
#include "screen/Screen.hpp"
#include "tests/support/ResetForTests.hpp"
#include "tests/support/memo/MemoWatch.hpp"

namespace {

// The memo's keys: one or two key words each (0: none).
struct Keys {
  KeyWord first, second;
};
constexpr Keys commandKeys[] = {
    {kb::Enter, 0},
    {kb::Backspace, 0},
    {kb::Del, 0},
    {kb::Left, 0},
    {kb::Right, 0},
    {kb::Up, 0},
    {kb::Down, 0},
    {kb::Home, 0},
    {kb::End, 0},
    {kb::PgUp, 0},
    {kb::PgDn, 0},
    {kb::CtrlLeft, 0},
    {kb::CtrlRight, 0},
    {kb::CtrlHome, 0},
    {kb::CtrlEnd, 0},
    {kb::CtrlPgUp, 0},
    {kb::CtrlPgDn, 0},
    {kb::Tab, 0},
    {kb::Ins, 0},
    {kb::Ctrl('T'), 0},
    {kb::Ctrl('Y'), 0},
    {kb::Ctrl('N'), 0},
    {kb::Ctrl('B'), 0},
    {kb::Ctrl('K'), kb::Ctrl('G')},
    {kb::Ctrl('O'), kb::Ctrl('I')},
    {kb::Ctrl('O'), kb::Ctrl('W')},
    {kb::Ctrl('Q'), kb::Ctrl('Y')},
    {kb::Ctrl('Q'), kb::Ctrl('L')},
    {kb::Ctrl('Q'), kb::Ctrl('S')},
    {kb::Ctrl('Q'), kb::Ctrl('D')},
    {kb::Ctrl('W'), 0},
    {kb::Ctrl('Z'), 0},
    {kb::Ctrl('P'), kb::Ctrl('G')},
    {kb::Ctrl('P'), kb::Enter},
    {kb::Ctrl('P'), 0x240A},
    {kb::Ctrl('P'), kb::Ctrl('Z')},
    {kb::Ctrl('U'), 0},
    {kb::Ctrl('Q'), kb::Ctrl('U')},
    {kb::Ctrl('U'), 0},
    {kb::Ctrl('Q'), kb::Ctrl('U')},
    {kb::Ctrl('L'), 0},
    {kb::F1, 0},
    {kb::F3, 0},
    {kb::Esc, 0},
    {kb::Ctrl('Q'), kb::Ctrl('B')},
    {kb::Ctrl('K'), kb::Ctrl('B')},
    {kb::Ctrl('O'), kb::Ctrl('J')},
    {kb::Ctrl('Q'), kb::Ctrl('R')},
};

constexpr std::uint16_t bufferSizes[] = {LongDescriptionBufferSize, LongDescriptionBufferSize, 64, 120, 300, 4000};
constexpr std::uint16_t lineLimits[] = {LongDescriptionMaxLines, LongDescriptionMaxLines, 1, 3, 32767};
// Options a session may set, and those it may clear.
constexpr MemoOptions settable[] = {moDeleteJoins, moLeftWraps, moIndentedParagraph, moReadOnly};
constexpr MemoOptions clearable[] = {moInsert, moAutoIndent, moWordWrap, moShowControl};

void Quiet(std::uint8_t, ErrorCode&, std::string_view) {}

// Scripts the keys of the rest of the input.
void ScriptKeys(FuzzInput& in, MemoryHost& host) {
  while (!in.Empty()) {
    const std::uint8_t b = in.Byte();
    if (b < 0x40) {
      // Mostly letters and blanks, so that lines fill and wrap.
      const unsigned c = b < 0x0A ? ' ' : b < 0x30 ? 'a' + b % 26 : 0x20 + (b * 3) % 95;
      host.Keys({static_cast<KeyWord>(c)});
    } else if (b < 0x70) {
      const Keys k = commandKeys[(b - 0x40u) % std::size(commandKeys)];
      host.Keys({k.first});
      if (k.second != 0) host.Keys({k.second});
    } else if (b < 0x78) {
      std::size_t got = 0;
      const std::uint8_t* p = in.Bytes(in.Range(0, 300), got);
      host.Paste(std::string(reinterpret_cast<const char*>(p), got));
    } else if (b < 0x80) {
      host.Keys({kb::Ctrl(static_cast<char>('A' + in.Byte() % 26))});
    } else {
      host.Keys({static_cast<KeyWord>(b)});  // a code page 437 character
    }
  }
}

// Runs the command loop until every scripted key has been read.
void RunAll(MemoEditor& memo, MemoryHost& host) {
  do {
    memo.Process();
  } while (host.KeysLeft() > 0);
}

// The text of the buffer up to its 0x1A.
std::string Text(const MemoEditor& m) { return TextOf(m); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const std::uint16_t bufferSize = bufferSizes[in.Byte() % std::size(bufferSizes)];
  const std::uint16_t maxLines = lineLimits[in.Byte() % std::size(lineLimits)];
  const std::uint8_t optionBits = in.Byte();
  const std::uint8_t limitByte = in.Byte();
  const std::uint8_t failByte = in.Byte();
  std::size_t startLength = 0;
  const std::uint8_t* start = in.Bytes(in.Range(0, 255), startLength);

  ResetAllForTests();
  MemoryHost host(80, 25, true);
  StartScreen(&host);
  if (!StartKeyDispatchers()) FuzzFailure("no dispatchers");
  AddMemoFlowBindings(MemoDispatcher);

  std::vector<std::uint8_t> buffer(bufferSize, 0);
  for (std::size_t i = 0; i < startLength && i < bufferSize; ++i) buffer[i] = start[i];
  if (startLength < bufferSize) buffer[startLength] = 0x1A;
  MemoEditor memo;
  if (!InitLongDescriptionMemo(memo, buffer.data(), bufferSize))
    FuzzFailure("the memo could not be made (%u)", ConstructionStatus);
  memo.SetErrorRoutine(Quiet);
  memo.SetRightMargin(LongDescriptionRightMargin);
  memo.SetMaxLines(maxLines);
  for (unsigned i = 0; i < std::size(settable); ++i)
    if ((optionBits >> i) & 1) memo.SetOptions(settable[i]);
  for (unsigned i = 0; i < std::size(clearable); ++i)
    if ((optionBits >> (i + 4)) & 1) memo.ClearOptions(clearable[i]);
  // The read-only option only one time in four, so that most sessions edit.
  if ((optionBits & 0x08) && (limitByte & 0x03) != 0) memo.ClearOptions(moReadOnly);
  memo.SetStatusRoutine(WatchBetweenCommands);
  MemoWatch& watch = TheMemoWatch;
  watch = MemoWatch{};
  watch.collect = true;

  // An empty session starts the journal; then its limit and the failure.
  memo.Process();
  const std::string startText = Text(memo);
  // A start text whose first line ends in blanks counts as modified from
  // the first command on (the line is trimmed): so it does when given back.
  const bool startModified = memo.TestOptions(moModified);
  const bool keepsAll = limitByte < 0x80;
  memo.Journal.SetLimit(keepsAll ? std::size_t{64} << 20 : 64u + (limitByte & 0x7F) * 2u);
  const bool failing = failByte >= 0xF0;
  if (failing) alloc_control::FailAfter(1 + (failByte & 0x0F) * 3, (failByte & 1) != 0);

  ScriptKeys(in, host);
  RunAll(memo, host);
  if (watch.failures > 0) FuzzFailure("during the session: %s", watch.first.c_str());
  if (!CheckInvariants(memo)) FuzzFailure("after the session: %s", CheckInvariants(memo).message());

  if (keepsAll && !failing && !memo.TestOptions(moReadOnly)) {
    // The loop entered again breaks a current line longer than RightMargin
    // (a change, and a text shown): that entry belongs to the session.
    memo.Process();
    const std::string endText = Text(memo);
    watch.collect = false;
    watch.verify = true;
    // The steps an undo can take back (those undone already are only
    // redone).
    std::size_t steps = 0;
    for (const UndoStep* step = memo.Journal.ToUndo(); step != nullptr; step = step->Prev) ++steps;
    for (std::size_t i = 0; i < steps; ++i) host.Keys({kb::Ctrl('U')});
    unsigned beeps = host.beeps;
    RunAll(memo, host);
    if (watch.failures > 0) FuzzFailure("undoing every step: %s", watch.first.c_str());
    const bool refused = host.beeps != beeps;
    if (!watch.beyondLimits) {
      if (refused) FuzzFailure("an undo of %zu steps was refused", steps);
      if (Text(memo) != startText) FuzzFailure("undoing %zu steps did not give back the start text", steps);
      if (memo.TestOptions(moModified) != startModified)
        FuzzFailure("the start text given back counts as %smodified", startModified ? "un" : "");
    }
    if (!refused) {
      for (std::size_t i = 0; i < steps; ++i) host.Keys({kb::Ctrl('Q'), kb::Ctrl('U')});
      beeps = host.beeps;
      RunAll(memo, host);
      if (watch.failures > 0) FuzzFailure("redoing every step: %s", watch.first.c_str());
      if (!watch.beyondLimits) {
        if (host.beeps != beeps) FuzzFailure("a redo of %zu steps was refused", steps);
        if (Text(memo) != endText) FuzzFailure("redoing %zu steps did not give back the end text", steps);
      }
    }
  }
  memo.Done();
  ResetAllForTests();
  return 0;
}
