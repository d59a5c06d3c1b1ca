// Fuzz target: the field editor (fieldedit/FieldEditor) over random option
// sets, colours, field sizes, places, starting texts and keys (characters,
// control characters, every key of the field table, pastes, literal entry,
// keys no table binds), on the in-memory host.
//
// The edit keeps its state to itself, so the oracle reads it from outside,
// after every key: the full edit is run once, and the screen and the
// cursor are taken each time it reads a key; for each of those moments the
// edit is run again over the keys before it and stopped there, which
// accepts the text as it stands (the option that trims it is off in those
// runs: it acts only when an edit ends). Then, after every command:
//   - the text is within the maximum length;
//   - the field's cells show the text from some scroll offset, blanks after
//     it, control characters as their letters in the control colours (with
//     feShowControl), and for that offset the cursor is within the field's
//     columns and within the text (at most one past its end, never past the
//     field);
//   - nothing outside the prompt and the field has changed, and the prompt
//     shows as given.
// At the end, the text returned is the last one (trimmed when asked), or
// the text passed in when the edit was given up.
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/BaseObject.hpp"
#include "fieldedit/FieldEditor.hpp"
#include "fuzz/FuzzInput.hpp"
#include "keys/CommandCodes.hpp"
#include "keys/KeyDispatcher.hpp"
#include "screen/Attributes.hpp"
#include "screen/Cursor.hpp"
#include "screen/KeyCodes.hpp"
#include "screen/MemoryHost.hpp"
#include "screen/Screen.hpp"
#include "tests/support/ResetForTests.hpp"

namespace {

constexpr int screenCells = 80 * 25;

// The screen and the cursor as they were when a key was read.
struct Moment {
  std::vector<Cell> cells;
  int col = 0, row = 0;
};

// The host of the edits: it takes the screen and the cursor at every read
// of a key, and the run is asked to stop (StopRequested, and Ctrl-Break for
// every read) at the first read after the keys have run out, or after
// `stopAt` reads.
class WatchingHost : public MemoryHost {
 public:
  KeyWord ReadKey() noexcept override {
    if (watch) {
      const Cell* c = ScreenCells();
      moments.push_back(Moment{std::vector<Cell>(c, c + screenCells), CursorColumn(), CursorRow()});
    }
    if (KeysLeft() == 0 || (stopAt >= 0 && reads_ >= stopAt)) stopping_ = true;
    if (stopping_) return 0x0000;
    ++reads_;
    return MemoryHost::ReadKey();
  }
  bool StopRequested() noexcept override { return stopping_; }
  bool KeyReady() noexcept override { return !stopping_ && MemoryHost::KeyReady(); }

  bool watch = false;
  long stopAt = -1;
  std::vector<Moment> moments;

 private:
  long reads_ = 0;
  bool stopping_ = false;
};

// A key of the script, with the text when it is a paste.
struct Key {
  KeyWord word;
  std::string pasted;
};

// Keys by name: the field table's, keys it does not bind, and the mouse's.
constexpr KeyWord namedKeys[] = {
    kb::Home,      kb::Left,      kb::Right,     kb::End,       kb::Ins,       kb::Del,
    kb::CtrlLeft,  kb::CtrlRight, kb::CtrlEnd,   kb::CtrlHome,  kb::F1,        kb::Up,
    kb::Down,      kb::PgUp,      kb::PgDn,      kb::Tab,       kb::Backspace, kb::CtrlBackspace,
    kb::Ctrl('Q'), kb::Ctrl('P'), kb::Ctrl('R'), kb::Ctrl('T'), kb::Ctrl('Y'), kb::Ctrl('L'),
    kb::Alt('X'),  0xEC00,        0xEE00,        0xEF00,        kb::Enter,     kb::Esc,
};

// The columns the field shows: the field's width (the maximum length, and
// the extra column), or the window's when it is narrower than the maximum;
// at least one.
int VisibleWidth(int maxLen, int width, FieldOptions options) {
  const int fieldWidth = maxLen + ((options & feExtraColumn) ? 1 : 0);
  const int visible = (width == maxLen || width >= fieldWidth) ? fieldWidth : width;
  return visible == 0 && fieldWidth > 0 ? 1 : visible;
}

// The edit, as the input describes it.
struct FieldCase {
  FieldOptions options = 0;
  ColorPair fieldColors, controlColors, promptColors;
  bool insert = true;
  std::uint8_t row = 1, col = 1, maxLen = 0, width = 0;
  std::string prompt;
  PString text;
  std::vector<Key> keys;
};

FieldCase CaseOf(FuzzInput& in) {
  FieldCase c;
  c.options = in.Word() & 0x03FF;
  // Colours from a few, so that the control and field colours often agree.
  const std::uint8_t attrs[] = {0x31, 0x07, 0x1C, 0x31, 0x70, 0x0F};
  c.fieldColors = ColorPair{attrs[in.Byte() % 6], 0x07};
  c.controlColors = ColorPair{attrs[in.Byte() % 6], 0x0F};
  c.promptColors = ColorPair{0x30, 0x07};
  c.insert = in.Flag();
  // At most 70, so that the field fits the screen whatever its window.
  c.maxLen = static_cast<std::uint8_t>(in.Range(0, 70));
  c.width = static_cast<std::uint8_t>(in.Range(0, 72));
  const unsigned promptLength = in.Range(0, 8);
  for (unsigned i = 0; i < promptLength; ++i) c.prompt.push_back(static_cast<char>('A' + i));
  const int visible = VisibleWidth(c.maxLen, c.width, c.options);
  c.row = static_cast<std::uint8_t>(in.Range(1, 25));
  c.col = static_cast<std::uint8_t>(1 + in.Range(0, 80 - promptLength - static_cast<unsigned>(visible)));
  const unsigned textLength = in.Range(0, 80);
  for (unsigned i = 0; i < textLength; ++i) {
    const char ch = static_cast<char>(in.Byte());
    c.text.Append(std::string_view(&ch, 1));
  }
  while (!in.Empty() && c.keys.size() < 48) {
    const std::uint8_t b = in.Byte();
    if (b < 0x60) {
      c.keys.push_back({static_cast<KeyWord>(0x20 + b), {}});
    } else if (b < 0x80) {
      // A control character by its low byte; NUL is Ctrl-2, never Ctrl-Break.
      c.keys.push_back({static_cast<KeyWord>(b == 0x60 ? 0x0300 : b - 0x60), {}});
    } else if (b < 0xA0) {
      c.keys.push_back({namedKeys[(b - 0x80u) % std::size(namedKeys)], {}});
    } else if (b < 0xA8) {
      std::size_t got = 0;
      const std::uint8_t* p = in.Bytes(in.Range(0, 40), got);
      c.keys.push_back({kb::Paste, std::string(reinterpret_cast<const char*>(p), got)});
    } else if (b < 0xAC) {
      c.keys.push_back({in.Word(), {}});  // any key word at all (0 is Ctrl-Break)
    } else {
      c.keys.push_back({static_cast<KeyWord>(b), {}});  // a code page 437 character
    }
  }
  return c;
}

// The screen every edit starts over: a pattern of every byte and a few
// attributes, so that a stray write shows.
Cell PatternCell(int i) {
  return Cell{static_cast<std::uint8_t>(i * 7 + 3), static_cast<std::uint8_t>(0x17 + (i % 5))};
}
void PaintPattern() {
  Cell* cells = ScreenCells();
  for (int i = 0; i < screenCells; ++i) cells[i] = PatternCell(i);
}

// Runs one edit of `c` on a fresh system, stopped after `stopAfter` reads
// of a key (-1: when the keys run out), with feTrimBlanks taken out when `keepBlanks`.
PString RunEdit(const FieldCase& c, WatchingHost& host, long stopAfter, bool keepBlanks, CommandCode& last) {
  ResetAllForTests();
  StartScreen(&host);
  if (!StartKeyDispatchers()) FuzzFailure("no dispatchers");
  PaintPattern();
  for (const Key& k : c.keys) {
    if (k.word == kb::Paste)
      host.Paste(k.pasted);
    else
      host.Keys({k.word});
  }
  host.stopAt = stopAfter;
  FieldEditor fe;
  fe.Init(DefaultColors);
  fe.Options = keepBlanks ? (c.options & ~feTrimBlanks) : c.options;
  fe.FieldColors = c.fieldColors;
  fe.ControlColors = c.controlColors;
  fe.PromptColors = c.promptColors;
  fe.InsertMode = c.insert;
  PString s = c.text;
  ReadField(c.prompt, c.row, c.col, c.maxLen, c.width, s, fe);
  last = fe.LastCommand;
  fe.Done();
  return s;
}

char Display(std::uint8_t ch, bool showControl) { return static_cast<char>(ch < 0x20 && showControl ? ch + 0x40 : ch); }

// The checks of one moment against the text the edit had then.
void CheckMoment(const FieldCase& c, const Moment& m, const PString& text, std::size_t which) {
  const int maxLen = c.maxLen;
  if (text.Len > maxLen) FuzzFailure("moment %zu: text of %d beyond the maximum %d", which, text.Len, maxLen);
  const bool showControl = (c.options & feShowControl) != 0;
  const int fieldWidth = maxLen + ((c.options & feExtraColumn) ? 1 : 0);
  const int visible = VisibleWidth(maxLen, c.width, c.options);
  const int first = c.col + static_cast<int>(c.prompt.size());  // the field's first column
  const std::uint8_t fieldAttr = ChooseAttr(c.fieldColors), controlAttr = ChooseAttr(c.controlColors);
  const auto cell = [&](int col) { return m.cells[(c.row - 1) * 80 + (col - 1)]; };

  bool found = false;
  for (int offset = 0; offset <= text.Len && !found; ++offset) {
    bool shows = true;
    for (int i = 1; i <= visible && shows; ++i) {
      const int p = offset + i;
      const std::uint8_t ch = p <= text.Len ? static_cast<std::uint8_t>(text.Data[p - 1]) : ' ';
      const Cell got = cell(first + i - 1);
      const bool control = ch < 0x20 && showControl;
      shows = got.Ch == static_cast<std::uint8_t>(Display(ch, showControl)) &&
              got.Attr == (control ? controlAttr : fieldAttr);
    }
    const int cursorPos = m.col - first + 1 + offset;
    const bool cursorFits = m.row == c.row && m.col >= first && (visible == 0 || m.col < first + visible) &&
                            cursorPos >= 1 && cursorPos <= text.Len + 1 &&
                            cursorPos <= (fieldWidth > 0 ? fieldWidth : 1);
    found = shows && cursorFits;
  }
  if (!found) {
    std::string shown, bytes;
    char hex[8];
    for (int i = 0; i < visible; ++i) {
      std::snprintf(hex, sizeof hex, "%02X/%02X ", cell(first + i).Ch, cell(first + i).Attr);
      shown += hex;
    }
    for (int i = 0; i < text.Len; ++i) {
      std::snprintf(hex, sizeof hex, "%02X ", static_cast<std::uint8_t>(text.Data[i]));
      bytes += hex;
    }
    FuzzFailure("moment %zu: the field (row %d, columns %d+%d, cursor %d,%d) shows %s, not the text %s", which, c.row,
                first, visible, m.col, m.row, shown.c_str(), bytes.c_str());
  }

  for (int i = 0; i < screenCells; ++i) {
    const int row = i / 80 + 1, col = i % 80 + 1;
    if (row == c.row && col >= c.col && col < first + visible) continue;
    if (m.cells[i].Ch != PatternCell(i).Ch || m.cells[i].Attr != PatternCell(i).Attr)
      FuzzFailure("moment %zu: cell %d,%d changed outside the field", which, col, row);
  }
  for (std::size_t i = 0; i < c.prompt.size(); ++i) {
    const Cell got = cell(c.col + static_cast<int>(i));
    if (got.Ch != static_cast<std::uint8_t>(c.prompt[i]) || got.Attr != ChooseAttr(c.promptColors))
      FuzzFailure("moment %zu: the prompt is not shown at column %zu", which, c.col + i);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const FieldCase c = CaseOf(in);

  WatchingHost host;
  host.watch = true;
  CommandCode ended = cmdNone;
  const PString result = RunEdit(c, host, -1, false, ended);
  const std::vector<Moment> moments = std::move(host.moments);

  PString text;
  for (std::size_t r = 0; r < moments.size(); ++r) {
    WatchingHost again;
    CommandCode stopped = cmdNone;
    text = RunEdit(c, again, static_cast<long>(r), true, stopped);
    if (stopped != cmdEnter) FuzzFailure("a stop after %zu keys ended with command %u", r, stopped);
    CheckMoment(c, moments[r], text, r);
  }

  // The text returned: the last one, trimmed as asked, or the one passed in.
  PString expected = text;
  if (ended == cmdQuit) {
    expected = c.text;
    if (expected.Len > c.maxLen) expected.Len = c.maxLen;
  } else if (c.options & feTrimBlanks) {
    while (expected.Len > 0 && expected.Data[expected.Len - 1] == ' ') --expected.Len;
    int lead = 0;
    while (lead < expected.Len && expected.Data[lead] == ' ') ++lead;
    expected = PString(expected.View().substr(static_cast<std::size_t>(lead)));
  }
  if (result.View() != expected.View())
    FuzzFailure("the edit ended (command %u) with \"%.*s\", not \"%.*s\"", ended, result.Len, result.Data, expected.Len,
                expected.Data);
  ResetAllForTests();
  return 0;
}
