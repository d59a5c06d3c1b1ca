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
// The looks: black on light grey, the headings blue, the header and footer
// white on green as the memo's header; in monochrome plain text, bold
// headings, a reverse header and a shadow that blanks what it covers.
constexpr ColorPair textColors{0x70, 0x07};
constexpr ColorPair headingColors{0x71, 0x0F};
constexpr ColorPair frameColors{0x70, 0x07};
constexpr ColorPair headerColors{0x2F, 0x70};
constexpr ColorPair shadowColors{0x08, 0x00};
// The shadow: two columns right of the frame and one row below it, offset
// by one row and two columns, as a PC screen's cells are twice as tall as
// wide.
constexpr int shadowWidth = 2;
constexpr int shadowHeight = 1;

// The rows a group takes: its heading and its lines.
struct GroupSpan {
  KeyHelpGroup Group;
  unsigned First;  // index of its first line in the list
  unsigned Lines;
};

// The width of one row of the layout.
unsigned RowWidth(const KeyHelpList& list, const KeyHelpLayout& layout, const KeyHelpRow& row) noexcept {
  if (row.Line < 0) return static_cast<unsigned>(KeyHelpGroupName(row.Group).size());
  const KeyHelpLine& line = list.Lines[row.Line];
  return layout.KeyWidth[line.Group] + 1 + line.WordsLength;
}

// Packs the groups whole into columns of at most `height` rows; the number
// of columns it takes, and in `breakAt` the group that starts the second.
unsigned Pack(const GroupSpan* groups, unsigned count, unsigned height, unsigned& breakAt) noexcept {
  unsigned columns = 1;
  unsigned used = 0;
  breakAt = count;
  for (unsigned g = 0; g < count; ++g) {
    const unsigned rows = groups[g].Lines + 1;
    if (used + rows > height && used > 0) {
      ++columns;
      if (columns == 2) breakAt = g;
      used = 0;
    }
    used += rows;
    if (used > height) return 3;  // a group taller than a column
  }
  return columns;
}
}  // namespace

unsigned KeyHelpLayout::InteriorWidth() const noexcept {
  unsigned w = 2 * Margin + Width[0];
  if (Columns == 2) w += Gap + Width[1];
  return w;
}

unsigned KeyHelpLayout::InteriorHeight() const noexcept {
  const unsigned h = Rows[0] > Rows[1] ? Rows[0] : Rows[1];
  return h > 0 ? h : 1;
}

void LayOutKeyHelp(const KeyHelpList& list, unsigned maxWidth, unsigned maxHeight, KeyHelpLayout& layout) noexcept {
  layout = KeyHelpLayout{};
  if (maxHeight == 0) return;
  GroupSpan groups[KeyHelpGroupCount];
  unsigned groupCount = 0;
  for (unsigned i = 0; i < list.Count; ++i) {
    const KeyHelpLine& line = list.Lines[i];
    if (groupCount == 0 || groups[groupCount - 1].Group != line.Group) {
      if (groupCount == KeyHelpGroupCount) break;  // the list is sorted by group: cannot happen
      groups[groupCount++] = GroupSpan{line.Group, i, 0};
    }
    ++groups[groupCount - 1].Lines;
    if (line.KeysLength > layout.KeyWidth[line.Group]) layout.KeyWidth[line.Group] = line.KeysLength;
  }
  if (groupCount == 0) return;

  // Every row in order; the columns are cut from it.
  for (unsigned g = 0; g < groupCount; ++g) {
    layout.Order[layout.OrderCount++] = KeyHelpRow{-1, groups[g].Group};
    for (unsigned i = 0; i < groups[g].Lines; ++i)
      layout.Order[layout.OrderCount++] = KeyHelpRow{static_cast<int>(groups[g].First + i), groups[g].Group};
  }
  const unsigned total = layout.OrderCount;

  // One column when it fits; else the lowest height at which the groups
  // fill two whole; else two columns cut at the greatest height.
  unsigned cut = total;
  if (total > maxHeight) {
    cut = 0;
    for (unsigned h = (total + 1) / 2; h <= maxHeight && cut == 0; ++h) {
      unsigned breakAt = 0;
      if (Pack(groups, groupCount, h, breakAt) <= 2) cut = groups[breakAt].First + breakAt;
    }
    if (cut == 0) cut = maxHeight;
  }
  layout.Columns = cut < total ? 2 : 1;
  layout.FirstRow[0] = 0;
  layout.Rows[0] = cut < maxHeight ? cut : maxHeight;
  if (layout.Columns == 2) {
    layout.FirstRow[1] = cut;
    const unsigned rest = total - cut;
    layout.Rows[1] = rest < maxHeight ? rest : maxHeight;
  }
  for (unsigned c = 0; c < layout.Columns; ++c)
    for (unsigned r = 0; r < layout.Rows[c]; ++r) {
      const unsigned w = RowWidth(list, layout, layout.Order[layout.FirstRow[c] + r]);
      if (w > layout.Width[c]) layout.Width[c] = w;
    }
  // Tighter spacing before the text is cut.
  if (layout.InteriorWidth() > maxWidth) {
    layout.Margin = 0;
    layout.Gap = 1;
  }
}

bool KeyHelpWindow::Init(const KeyHelpList& list, std::string_view title) noexcept {
  List = &list;
  const int maxWidth = ScreenWidth - 2 - shadowWidth;
  const int maxHeight = ScreenHeight - 2 - shadowHeight;
  if (maxWidth < 1 || maxHeight < 1) {
    ConstructionStatus = errBadRect;
    return false;
  }
  LayOutKeyHelp(list, static_cast<unsigned>(maxWidth), static_cast<unsigned>(maxHeight), Layout);
  int w = static_cast<int>(Layout.InteriorWidth());
  int h = static_cast<int>(Layout.InteriorHeight());
  // Wide enough for the header and the footer on its edges.
  const int edgeTexts = static_cast<int>(title.size() > KeyHelpFooter.size() ? title.size() : KeyHelpFooter.size());
  if (w < edgeTexts) w = edgeTexts;
  if (w > maxWidth) w = maxWidth;
  if (h > maxHeight) h = maxHeight;
  // The frame and the shadow in the middle of the screen.
  const int x1 = 2 + (ScreenWidth - (w + 2 + shadowWidth)) / 2;
  const int y1 = 2 + (ScreenHeight - (h + 2 + shadowHeight)) / 2;

  ColorPalette colors = DefaultColors;
  colors.Pairs[0] = textColors;
  colors.Pairs[2] = frameColors;
  colors.Pairs[3] = headerColors;
  if (!StackedWindow::Init(static_cast<std::uint8_t>(x1), static_cast<std::uint8_t>(y1),
                           static_cast<std::uint8_t>(x1 + w - 1), static_cast<std::uint8_t>(y1 + h - 1), colors,
                           OptFramed | OptRedrawsContents))
    return false;
  CursorType = ckHidden;

  Frame.PutHeader(title, hkTopCenter);
  Frame.PutHeader(KeyHelpFooter, hkBottomCenter);
  Shadow* right = NewNode<Shadow>(0xFF, shadowColors, fpRight, 1, 1, shadowWidth, h + 2);
  if (right != nullptr) Frame.AddShadow(right);
  Shadow* below = NewNode<Shadow>(0xFF, shadowColors, fpBottom, shadowWidth, 1, w + 2 - shadowWidth, shadowHeight);
  if (below != nullptr) Frame.AddShadow(below);
  if (right == nullptr || below == nullptr || Frame.PeekError() != 0) {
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
  int col = X1 + static_cast<int>(Layout.Margin);
  for (unsigned c = 0; c < Layout.Columns; ++c) {
    const int room = X2 - col + 1;
    for (unsigned r = 0; r < Layout.Rows[c] && Y1 + static_cast<int>(r) <= Y2; ++r) {
      const KeyHelpRow& row = Layout.Order[Layout.FirstRow[c] + r];
      const int y = Y1 + static_cast<int>(r);
      if (room <= 0) break;
      auto cut = [room](std::string_view s, int at) {
        const int left = room - at;
        return left <= 0 ? std::string_view{} : s.substr(0, static_cast<std::size_t>(left));
      };
      if (row.Line < 0) {
        WriteAt(cut(KeyHelpGroupName(row.Group), 0), y, col, headingAttr);
        continue;
      }
      const KeyHelpLine& line = List->Lines[row.Line];
      WriteAt(cut(line.KeyNames(), 0), y, col, textAttr);
      const int wordsAt = static_cast<int>(Layout.KeyWidth[line.Group]) + 1;
      WriteAt(cut(line.Text(), wordsAt), y, col + wordsAt, textAttr);
    }
    col += static_cast<int>(Layout.Width[c] + Layout.Gap);
  }
  MouseRestore(shown);
}

bool ShowKeyHelp(const KeyHelpList& list, std::string_view title, KeyDispatcher& keys) noexcept {
  KeyHelpWindow* window = New<KeyHelpWindow>(list, title);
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
