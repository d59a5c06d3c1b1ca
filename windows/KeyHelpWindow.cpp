// The key help window: its layout, construction, painting, and the one
// showing from a key to the next.
#include "windows/KeyHelpWindow.hpp"

#include "keys/Beep.hpp"
#include "screen/Attributes.hpp"
#include "screen/Cells.hpp"
#include "screen/ColorPalette.hpp"
#include "screen/KeyCodes.hpp"
#include "screen/Keyboard.hpp"
#include "screen/Mouse.hpp"
#include "screen/Screen.hpp"

namespace {
// The looks: black on light grey, the headings and the note blue, the
// header and footer white on green as the memo's header; in monochrome
// plain text, bold headings and a reverse header.
constexpr ColorPair textColors{0x70, 0x07};
constexpr ColorPair headingColors{0x71, 0x0F};
constexpr ColorPair frameColors{0x70, 0x07};
constexpr ColorPair headerColors{0x2F, 0x70};

// The rows a group takes: its heading and its lines.
struct GroupSpan {
  unsigned First;  // index of its heading in the layout's Order
  unsigned Rows;
};

// The index into Order at which the second column starts when whole groups
// fill a first column of at most `first` rows and a second of at most
// `second`; 0 when they do not.
unsigned CutWhole(const GroupSpan* groups, unsigned count, unsigned total, unsigned first, unsigned second) noexcept {
  unsigned used = 0;
  unsigned g = 0;
  while (g < count && used + groups[g].Rows <= first) used += groups[g++].Rows;
  if (g == 0 || g == count || total - used > second) return 0;
  return groups[g].First;
}
}  // namespace

unsigned KeyHelpLayout::InteriorWidth() const noexcept {
  unsigned w = 2 * Margin + Width[0];
  if (Columns == 2) w += Gap + Width[1];
  return w;
}

unsigned KeyHelpLayout::InteriorHeight() const noexcept {
  const unsigned first = Rows[0] + (NoteLength > 0 ? 1 : 0);
  const unsigned h = first > Rows[1] ? first : Rows[1];
  return h > 0 ? h : 1;
}

void LayOutKeyHelp(const KeyHelpList& list, unsigned maxWidth, unsigned maxHeight, KeyHelpLayout& layout,
                   std::string_view note) noexcept {
  layout = KeyHelpLayout{};
  if (maxHeight == 0) return;
  // Every row in order, and the groups' spans of it; the columns are cut
  // from it.
  GroupSpan groups[KeyHelpGroupCount];
  unsigned groupCount = 0;
  for (unsigned i = 0; i < list.Count; ++i) {
    const KeyHelpLine& line = list.Lines[i];
    if (i == 0 || list.Lines[i - 1].Group != line.Group) {
      if (groupCount == KeyHelpGroupCount) break;  // the list is sorted by group: cannot happen
      groups[groupCount++] = GroupSpan{layout.OrderCount, 1};
      layout.Order[layout.OrderCount++] = KeyHelpRow{-1, line.Group};
    }
    ++groups[groupCount - 1].Rows;
    layout.Order[layout.OrderCount++] = KeyHelpRow{static_cast<int>(i), line.Group};
  }
  if (groupCount == 0) return;
  const unsigned total = layout.OrderCount;
  if (!note.empty() && maxHeight > 1) layout.NoteLength = static_cast<unsigned>(note.size());
  const unsigned noteRows = layout.NoteLength > 0 ? 1 : 0;

  // One column when it fits; else the lowest height at which the groups
  // fill two whole, the first column holding the note too; else two
  // columns cut at the greatest height.
  unsigned cut = total;
  if (total + noteRows > maxHeight) {
    cut = 0;
    for (unsigned h = (total + noteRows + 1) / 2; h <= maxHeight && cut == 0; ++h)
      cut = CutWhole(groups, groupCount, total, h - noteRows, h);
    if (cut == 0) cut = maxHeight - noteRows;
  }
  layout.Columns = cut < total ? 2 : 1;
  layout.FirstRow[0] = 0;
  layout.Rows[0] = cut;
  if (layout.Columns == 2) {
    layout.FirstRow[1] = cut;
    const unsigned rest = total - cut;
    layout.Rows[1] = rest < maxHeight ? rest : maxHeight;
  }
  for (unsigned c = 0; c < layout.Columns; ++c) {
    const KeyHelpRow* rows = layout.Order + layout.FirstRow[c];
    for (unsigned r = 0; r < layout.Rows[c]; ++r)
      if (rows[r].Line >= 0 && list.Lines[rows[r].Line].KeysLength > layout.KeyWidth[c])
        layout.KeyWidth[c] = list.Lines[rows[r].Line].KeysLength;
    for (unsigned r = 0; r < layout.Rows[c]; ++r) {
      const unsigned w = rows[r].Line < 0 ? static_cast<unsigned>(KeyHelpGroupName(rows[r].Group).size())
                                          : layout.KeyWidth[c] + 1 + list.Lines[rows[r].Line].WordsLength;
      if (w > layout.Width[c]) layout.Width[c] = w;
    }
  }
  if (layout.NoteLength > layout.Width[0]) layout.Width[0] = layout.NoteLength;
  // Tighter spacing before the text is cut.
  if (layout.InteriorWidth() > maxWidth) {
    layout.Margin = 0;
    layout.Gap = 1;
  }
}

bool KeyHelpWindow::Init(const KeyHelpList& list, std::string_view title, std::string_view note) noexcept {
  List = &list;
  Note = note;
  const int maxWidth = ScreenWidth - 2;
  const int maxHeight = ScreenHeight - 2;
  if (maxWidth < 1 || maxHeight < 1) {
    ConstructionStatus = errBadRect;
    return false;
  }
  LayOutKeyHelp(list, static_cast<unsigned>(maxWidth), static_cast<unsigned>(maxHeight), Layout, note);
  // Across the screen, in the middle of its height.
  const int h = static_cast<int>(Layout.InteriorHeight());
  const int y1 = 2 + (ScreenHeight - (h + 2)) / 2;

  ColorPalette colors = DefaultColors;
  colors.Pairs[palWindowText] = textColors;
  colors.Pairs[palFrame] = frameColors;
  colors.Pairs[palFrameHeader] = headerColors;
  if (!StackedWindow::Init(2, static_cast<std::uint8_t>(y1), static_cast<std::uint8_t>(ScreenWidth - 1),
                           static_cast<std::uint8_t>(y1 + h - 1), colors, OptFramed | OptRedrawsContents))
    return false;
  CursorType = ckHidden;

  Frame.PutHeader(title, hkTopCenter);
  Frame.PutHeader(KeyHelpFooter, hkBottomCenter);
  if (Frame.PeekError() != 0) {
    Done();
    ConstructionStatus = errNoMemory;
    return false;
  }
  return true;
}

void KeyHelpWindow::DrawContents() noexcept {
  StackedWindow::DrawContents();
  if (List == nullptr) return;
  const std::uint8_t textAttr = ChooseAttr(TextColors);
  const std::uint8_t headingAttr = ChooseAttr(headingColors);
  const bool shown = MouseHideSaving();
  FillRect(X1, Y1, X2, Y2, textAttr, ' ');
  // The columns in the middle of the interior, the margins at least.
  const int needed = static_cast<int>(Layout.InteriorWidth());
  const int spare = Width() > needed ? (Width() - needed) / 2 : 0;
  int col = X1 + static_cast<int>(Layout.Margin) + spare;
  // `s` written at `col` + `at` on row `y`, cut at the interior's right edge.
  const auto write = [&](std::string_view s, int y, int at, std::uint8_t attr) {
    const int left = X2 - (col + at) + 1;
    if (left > 0 && y <= Y2) WriteAt(s.substr(0, static_cast<std::size_t>(left)), y, col + at, attr);
  };
  if (Layout.NoteLength > 0) write(Note, Y2, 0, headingAttr);
  for (unsigned c = 0; c < Layout.Columns; ++c) {
    for (unsigned r = 0; r < Layout.Rows[c]; ++r) {
      const KeyHelpRow& row = Layout.Order[Layout.FirstRow[c] + r];
      const int y = Y1 + static_cast<int>(r);
      if (row.Line < 0) {
        write(KeyHelpGroupName(row.Group), y, 0, headingAttr);
        continue;
      }
      const KeyHelpLine& line = List->Lines[row.Line];
      write(line.KeyNames(), y, 0, textAttr);
      write(line.Text(), y, static_cast<int>(Layout.KeyWidth[c]) + 1, textAttr);
    }
    col += static_cast<int>(Layout.Width[c] + Layout.Gap);
  }
  MouseRestore(shown);
}

bool ShowKeyHelp(const KeyHelpList& list, std::string_view title, std::string_view note, KeyDispatcher& keys) noexcept {
  KeyHelpWindow* window = New<KeyHelpWindow>(list, title, note);
  if (window == nullptr) {
    Beep();
    return false;
  }
  window->Draw();
  if (!window->IsDrawn()) {
    window->Done(true);
    Beep();
    return false;
  }
  const KeyWord key = keys.ReadKeyCode();
  if (key == kb::Paste) DropPaste();
  window->Erase();
  window->Done(true);
  return true;
}
