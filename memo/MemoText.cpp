// The text buffer of the memo editor: counting a text, finding lines, and the
// primitives that change the buffer.
//
// Positions are 1-based (position p is Buffer[p - 1]); lines and columns are
// 1-based. The invariants every primitive keeps: TextLength <= BufferSize,
// the byte at TextLength is 0x1A, LineCount is the number of CR LF pairs
// before it plus 1, and LineText holds at most 255 bytes. No primitive reads
// or writes outside Buffer[0 .. BufferSize - 1], whatever its arguments.
#include <algorithm>
#include <cstring>

#include "memo/MemoEditor.hpp"

std::uint8_t MemoEditor::ByteAt(std::uint32_t p) const noexcept {
  if (Buffer == nullptr || p < 1 || p > TextLength) return chEndOfText;
  return Buffer[p - 1];
}

std::int32_t MemoEditor::PairsTouching(std::int32_t from, std::int32_t to) const noexcept {
  // A pair at positions (i, i + 1) has a byte in from..to when
  // from - 1 <= i <= to.
  const std::int32_t first = std::max<std::int32_t>(1, from - 1);
  const std::int32_t last = std::min<std::int32_t>(to, static_cast<std::int32_t>(TextLength) - 1);
  // The LFs at positions first + 1 .. last + 1, each preceded by a CR.
  std::int32_t pairs = 0;
  const std::uint8_t* end = Buffer + std::max(first, last + 1);
  for (const std::uint8_t* p = Buffer + first; p < end;) {
    const auto* lf = static_cast<const std::uint8_t*>(std::memchr(p, chLF, static_cast<std::size_t>(end - p)));
    if (lf == nullptr) break;
    if (lf[-1] == chCR) ++pairs;
    p = lf + 1;
  }
  return pairs;
}

void MemoEditor::CountText() noexcept {
  const void* end = std::memchr(Buffer, chEndOfText, BufferSize);
  const std::size_t at = end == nullptr ? 0 : static_cast<const std::uint8_t*>(end) - Buffer + 1;
  if (at <= 1) {
    Buffer[0] = chEndOfText;
    TextLength = 1;
    LineCount = 1;
    return;
  }
  TextLength = static_cast<std::uint16_t>(at);
  LineCount = 1 + PairsTouching(1, TextLength - 1);
}

void MemoEditor::AttachText(std::uint8_t* buffer) noexcept {
  if (buffer != nullptr) Buffer = buffer;
  if (Buffer == nullptr || BufferSize == 0) return;
  Options &= ~moModified;
  TextChanged = false;
  // A new text: the changes of the old one cannot be undone in it.
  Journal.Reset();
  TopLine = TopOffset = CurLine = CurOffset = 1;
  CurColumn = 1;
  ColumnOffset = 0;
  ShownLine = 1;
  ShownColumn = 1;
  NeedRedraw = true;
  CountText();
  SetCache(1, 1);
  BarLineCount = 0;
  LineText.Len = 0;
  OrigText.Len = 0;
  // A first line longer than RightMargin is broken without a message.
  const MemoOptions quiet = Options & moQuiet;
  Options |= moQuiet;
  LoadLine(1, true);
  Options = (Options & ~moQuiet) | quiet;
}

std::uint16_t MemoEditor::LineOffset(std::uint16_t n) noexcept {
  if (n < 1) n = 1;
  if (n > LineCount) n = static_cast<std::uint16_t>(LineCount);
  if (n == 1) {
    SetCache(1, 1);
    return 1;
  }
  // The walk works on copies of the cache, so that the compiler keeps them
  // in registers across the searches; the cache is set once, at the end.
  std::uint16_t line = CacheLine, offset = CacheOffset;
  // A cache that does not describe a line start of this text is dropped
  // (it cannot happen through the primitives, which keep it valid).
  if (line < 1 || line > LineCount || offset < 1 || offset > TextLength || (line == 1) != (offset == 1))
    line = offset = 1;
  // A target much nearer the start than the cache restarts from line 1.
  if (line / 2 > n) line = offset = 1;

  if (n < line) {
    // Backwards from the CR of the break that starts `line`: the next pair
    // found is the break before line `line` - 1, and so on. The LFs are
    // found by memrchr over the bytes before p, as the forward walk finds
    // them by memchr.
    std::int32_t p = static_cast<std::int32_t>(offset) - 2;
    while (line > n) {
      std::int32_t lf = 0;  // position of the LF of the pair found, 0 for none
      while (p >= 1) {
        const void* at = memrchr(Buffer, chLF, static_cast<std::size_t>(p));
        if (at == nullptr) break;
        const auto q = static_cast<std::int32_t>(static_cast<const std::uint8_t*>(at) - Buffer) + 1;
        if (q >= 2 && Buffer[q - 2] == chCR) {
          lf = q;
          break;
        }
        p = q - 1;
      }
      if (lf == 0) {  // no further break: the walk has reached line 1
        line = offset = 1;
        break;
      }
      --line;
      offset = static_cast<std::uint16_t>(lf + 1);
      p = lf - 2;
    }
  }
  const std::uint8_t* const end = Buffer + TextLength;
  while (line < n) {
    // Forwards: the next LF preceded by CR ends the line; a lone LF is
    // passed over without counting a line.
    const std::uint8_t* from = Buffer + offset - 1;
    const std::uint8_t* next = nullptr;  // the start of the next line
    while (from < end) {
      const auto* lf = static_cast<const std::uint8_t*>(std::memchr(from, chLF, static_cast<std::size_t>(end - from)));
      if (lf == nullptr) break;
      from = lf + 1;
      if (lf > Buffer && lf[-1] == chCR) {
        next = from;
        break;
      }
    }
    if (next == nullptr) break;  // fewer breaks than LineCount says: stay at the last found
    ++line;
    offset = static_cast<std::uint16_t>(next - Buffer + 1);
  }
  SetCache(line, offset);
  return offset;
}

std::uint16_t MemoEditor::LineLength(std::uint16_t n) noexcept {
  if (n < 1 || n > LineCount) return 0;
  const std::uint32_t start = LineOffset(n);
  if (n == LineCount) return static_cast<std::uint16_t>(TextLength - start);
  // The first CR LF pair from start; an LF at start itself belongs to no pair
  // (the byte before it is the LF of the previous break).
  std::uint32_t from = start;
  while (from <= TextLength) {
    const void* lf = std::memchr(Buffer + from - 1, chLF, TextLength - from + 1);
    if (lf == nullptr) break;
    const std::uint32_t at = static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(lf) - Buffer) + 1;
    if (at > start && Buffer[at - 2] == chCR) return static_cast<std::uint16_t>(at - 1 - start);
    from = at + 1;
  }
  return static_cast<std::uint16_t>(TextLength - start);
}

PString MemoEditor::GetLine(std::uint16_t n) noexcept {
  PString s;
  if (n < 1 || n > LineCount) return s;
  const std::uint16_t len = LineLength(n);
  s.Len = static_cast<std::uint8_t>(std::min<std::uint16_t>(len, 254));
  std::memcpy(s.Data, Buffer + CacheOffset - 1, s.Len);
  return s;
}

bool MemoEditor::HasRoom(std::int32_t delta) noexcept {
  const std::int64_t need = static_cast<std::int64_t>(TextLength) + 2 + (LineText.Len - OrigText.Len) + delta;
  if (need <= BufferSize) return true;
  ReportMemoError(meBufferFull);
  return false;
}

bool MemoEditor::ShiftText(std::uint16_t position, std::int32_t delta) noexcept {
  if (delta == 0) return true;
  if (Buffer == nullptr || position < 1 || position > TextLength) return false;
  if (delta > 0) {
    if (static_cast<std::int64_t>(TextLength) + delta > BufferSize) return false;
    std::memmove(Buffer + position - 1 + delta, Buffer + position - 1, TextLength - position + 1);
  } else {
    const std::int32_t gap = -delta;
    // The 0x1A must survive: at most the bytes before it are closed.
    if (static_cast<std::int32_t>(position) + gap > TextLength) return false;
    std::memmove(Buffer + position - 1, Buffer + position - 1 + gap, TextLength - position - gap + 1);
  }
  TextLength = static_cast<std::uint16_t>(TextLength + delta);
  // Line starts after the change point have moved; the callers set the cache
  // again where they know a line start, this keeps it safe otherwise.
  if (CacheOffset > position) SetCache(1, 1);
  return true;
}

bool MemoEditor::LineHasTail() const noexcept {
  if (Buffer == nullptr || CurOffset < 1 || CurOffset > TextLength) return false;
  const std::uint32_t end = CurOffset + std::min<std::uint32_t>(OrigText.Len, TextLength - CurOffset);
  return end < TextLength && !(Buffer[end - 1] == chCR && Buffer[end] == chLF);
}

void MemoEditor::TrimLine() noexcept {
  // The loaded part of an over-long line ends inside the line: its blanks
  // are not trailing blanks, and taking them would change the text merely
  // by visiting it.
  if (LineHasTail()) return;
  int n = 0;
  while (n < LineText.Len && static_cast<std::uint8_t>(LineText.Data[LineText.Len - 1 - n]) == chBlank) ++n;
  if (n == 0) return;
  LineText.Len = static_cast<std::uint8_t>(LineText.Len - n);
  CharsChanged(CurLine, LineText.Len + 1, -n);
}

void MemoEditor::CommitLine(bool trim) noexcept {
  if (Buffer == nullptr) return;
  // CurOffset comes from LoadLine; one that no longer lies in the text (a
  // caller changed lines above without reloading) is found again.
  if (CurLine > LineCount) CurLine = static_cast<std::uint16_t>(LineCount);
  if (CurOffset < 1 || CurOffset > TextLength) CurOffset = LineOffset(CurLine);
  SetCache(CurLine, CurOffset);
  if (trim) TrimLine();
  if (LineText == OrigText) return;

  // The loaded part of the line is replaced: for a line that was too long to
  // be loaded whole, OrigText holds its first 255 bytes and the rest stays.
  std::int32_t old = OrigText.Len;
  old = std::min<std::int32_t>(old, TextLength - CurOffset);
  std::int32_t delta = LineText.Len - old;
  // HasRoom accepted every growth of LineText; should a caller have grown it
  // without asking, the line is cut to what the buffer holds rather than
  // written past its end.
  if (delta > 0 && static_cast<std::int64_t>(TextLength) + delta > BufferSize) {
    delta = BufferSize - TextLength;
    LineText.Len = static_cast<std::uint8_t>(old + delta);
  }
  const bool hadTail = LineHasTail();
  const std::int32_t pairsBefore = PairsTouching(CurOffset, CurOffset + old - 1);
  ShiftText(CurOffset, delta);
  std::memcpy(Buffer + CurOffset - 1, LineText.Data, LineText.Len);
  SetCache(CurLine, CurOffset);
  // A line that holds a lone CR and a lone LF can bring them together (after
  // a deletion between them): the text then has a line break there, and
  // LineCount follows the bytes. The current line is then reloaded from the
  // buffer so that LineText is again one line; so is a line with a tail, so
  // that LineText shows as much of it as fits.
  const std::int32_t pairsAfter = PairsTouching(CurOffset, CurOffset + LineText.Len - 1);
  if (pairsAfter != pairsBefore || hadTail) {
    LineCount += pairsAfter - pairsBefore;
    const std::uint16_t len = LineLength(CurLine);
    LineText.Len = static_cast<std::uint8_t>(std::min<std::uint16_t>(len, 255));
    std::memcpy(LineText.Data, Buffer + CurOffset - 1, LineText.Len);
    NeedRedraw = true;
  }
  OrigText = LineText;
  Options |= moModified;
  TextChanged = true;
}

void MemoEditor::LoadLine(std::uint16_t n, bool enforce) noexcept {
  if (Buffer == nullptr) return;
  if (n < 1) n = 1;
  if (n > LineCount) n = static_cast<std::uint16_t>(LineCount);
  CurOffset = LineOffset(n);
  CurLine = n;
  std::uint16_t len = LineLength(n);
  const int limit = enforce ? RightMargin : 255;
  if (len > limit) {
    // The break goes before the last blank among columns limit .. 2, else
    // before column limit. Column 1 is never chosen: a break there would
    // only push the whole line down and leave it as long as before.
    int w = 0;
    for (int col = limit; col >= 2; --col)
      if (Buffer[CurOffset + col - 2] == chBlank) {
        w = col;
        break;
      }
    if (w == 0) w = std::max(limit, 2);
    // The break obeys the line limit like any other: a text at its limit
    // keeps the long line rather than get a line more than it may have.
    const std::int32_t linesBefore = LineCount;
    SplitLine(n, w);
    // When the break is refused (the line limit, or no room for the CR LF)
    // the line stays as it is in the buffer and is loaded as its first 255
    // bytes; CommitLine later replaces only those, so no text is lost. No
    // "carriage return inserted" is claimed then.
    if (LineCount > linesBefore && (Options & moQuiet) == 0) ReportMemoError(meLineTooLong);
    NeedRedraw = true;
    CurOffset = LineOffset(n);
    len = LineLength(n);
  }
  LineText.Len = static_cast<std::uint8_t>(std::min<std::uint16_t>(len, 255));
  std::memcpy(LineText.Data, Buffer + CurOffset - 1, LineText.Len);
  OrigText = LineText;
  OrigColumn = CurColumn;
  if (TextChanged)
    Options |= moModified;
  else
    Options &= ~moModified;
}

bool MemoEditor::LineLimitReached() noexcept {
  if (AtLineLimit()) {
    ReportMemoError(meLineLimit);
    CommandOk = false;
    return true;
  }
  return false;
}

void MemoEditor::SplitLine(std::uint16_t n, int c) noexcept {
  if (LineLimitReached()) return;
  if (n < 1 || n > LineCount) return;
  const std::uint16_t len = LineLength(n);
  const std::uint32_t start = LineOffset(n);
  c = std::clamp(c, 1, len + 1);
  const std::uint32_t p = start + c - 1;
  std::uint32_t q = p;
  while (q > start && Buffer[q - 2] == chBlank) --q;
  const int k = static_cast<int>(p - q);
  CommandOk = HasRoom(2 - k);
  if (!CommandOk) return;
  LineSplit(n, c);
  CharsChanged(n, c - k, -k);
  ShiftText(static_cast<std::uint16_t>(q), 2 - k);
  Buffer[q - 1] = chCR;
  Buffer[q] = chLF;
  ++LineCount;
  SetCache(n, static_cast<std::uint16_t>(start));
  Options |= moModified;
  TextChanged = true;
}

void MemoEditor::JoinLine(std::uint16_t n) noexcept {
  if (n < 2 || n > LineCount) return;
  LinesJoined(n);
  const std::uint16_t prevStart = LineOffset(static_cast<std::uint16_t>(n - 1));
  const std::uint16_t pos = static_cast<std::uint16_t>(LineOffset(n) - 2);
  ShiftText(pos, -2);
  --LineCount;
  // A line ending in a lone CR joined to one starting with a lone LF makes a
  // new pair: the bytes then hold a line break there, and LineCount follows.
  if (pos >= 2 && Buffer[pos - 2] == chCR && Buffer[pos - 1] == chLF) ++LineCount;
  SetCache(static_cast<std::uint16_t>(n - 1), prevStart);
  Options |= moModified;
  TextChanged = true;
}

void MemoEditor::DeleteLine(std::uint16_t n) noexcept {
  if (n < 1 || n >= LineCount) return;
  const std::uint16_t len = LineLength(n);
  const std::uint16_t start = LineOffset(n);
  ShiftText(start, -(static_cast<std::int32_t>(len) + 2));
  --LineCount;
  SetCache(n, start);
  LinesDeleted(n, 1);
  Options |= moModified;
  TextChanged = true;
}

std::uint8_t MemoEditor::CountIndent(const PString& s) noexcept {
  int end = s.Len;
  while (end > 0 && static_cast<std::uint8_t>(s.Data[end - 1]) == chBlank) --end;
  int i = 0;
  while (i < end && static_cast<std::uint8_t>(s.Data[i]) == chBlank) ++i;
  return static_cast<std::uint8_t>(end == 0 ? 0 : i);
}

void MemoEditor::LineInsert(int column, char ch, int count) noexcept {
  if (column < 1 || column > 255 || count <= 0) return;
  char bytes[255];
  const int n = std::min(count, 255);
  std::memset(bytes, ch, static_cast<std::size_t>(n));
  LineInsert(column, std::string_view(bytes, static_cast<std::size_t>(n)));
}

void MemoEditor::LineInsert(int column, std::string_view s) noexcept {
  if (column < 1 || column > 255 || s.empty()) return;
  // Columns between the end of the line and the insertion point become blanks.
  while (LineText.Len < column - 1) LineText.Data[LineText.Len++] = ' ';
  const int at = column - 1;
  const int n = std::min<int>(static_cast<int>(s.size()), 255 - at);
  const int keep = std::min(LineText.Len - at, 255 - at - n);  // bytes after `at` that still fit
  std::memmove(LineText.Data + at + n, LineText.Data + at, static_cast<std::size_t>(std::max(keep, 0)));
  std::memcpy(LineText.Data + at, s.data(), static_cast<std::size_t>(n));
  LineText.Len = static_cast<std::uint8_t>(at + n + std::max(keep, 0));
}

void MemoEditor::LineDelete(int column, int count) noexcept {
  if (column < 1 || column > LineText.Len || count <= 0) return;
  const int at = column - 1;
  const int n = std::min(count, LineText.Len - at);
  std::memmove(LineText.Data + at, LineText.Data + at + n, static_cast<std::size_t>(LineText.Len - at - n));
  LineText.Len = static_cast<std::uint8_t>(LineText.Len - n);
}
