// The terminal output against a model of the terminal it writes to.
//
// The capabilities are the installed description of xterm-256color (and, in
// a few tests, of other types). The model understands what those
// descriptions' capabilities send (cursor moves, line feed, renditions with
// their colours, save and restore cursor, clears, the line-drawing set
// selected by ESC ( 0 or by SO and SI, the cursor's visibility and style) and
// flags any other control byte. Its cells are 0-based; after every update
// the test compares each of them with the look the program's cell should
// have, and the model's cursor with the program's.
#include "terminal/TerminalOutput.hpp"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

#include <algorithm>
#include <clocale>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "terminal/ColorMap.hpp"
#include "terminal/Cp437.hpp"

#undef lines
#undef columns

namespace {

struct ModelCell {
  char32_t ch = ' ';
  int fg = -1, bg = -1;
  int flags = 0;  // 1 bold, 2 blink, 4 reverse, 8 underline
  bool acs = false;
  bool operator==(const ModelCell&) const = default;
};

// The single box lines and the VT100 line-drawing letters that show them.
constexpr std::pair<char, char32_t> kBoxLines[] = {
    {'q', U'\u2500'}, {'x', U'\u2502'}, {'l', U'\u250C'}, {'k', U'\u2510'}, {'m', U'\u2514'}, {'j', U'\u2518'},
    {'t', U'\u251C'}, {'u', U'\u2524'}, {'w', U'\u252C'}, {'v', U'\u2534'}, {'n', U'\u253C'},
};

struct ModelPen {
  int fg = -1, bg = -1;
  int flags = 0;
  bool acs = false;
};

// A terminal of rows x cols with automatic margins that wait at the right
// edge (xenl), clears and erases that fill with the current rendition's
// colours and bold (bce, as the Linux console and libvterm fill),
// and a repeat of the character written last (REP, CSI n b). A single box
// line written from the line-drawing set shows as that line, as in UTF-8
// (the VT100's letters for them); any other symbol of the set keeps its
// letter, marked as from the set.
class TermModel {
 public:
  TermModel(int rows, int cols)
      : regionBottom(rows - 1), rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols)) {}

  void Feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = Escape(bytes, i + 1);
      } else if (b < 0x20 || b == 0x7F) {
        if (b == '\b') {
          if (col_ > 0) --col_;
          wrapPending_ = false;
        } else if (b == '\r') {
          col_ = 0;
          wrapPending_ = false;
        } else if (b == '\n') {
          // A line feed; below the scroll region it would scroll, which the
          // output never asks for.
          if (row_ == regionBottom) {
            errors += "line feed at the bottom; ";
          } else if (row_ < rows_ - 1) {
            ++row_;
          }
          wrapPending_ = false;
        } else if (b == 0x0E || b == 0x0F) {
          shifted_ = b == 0x0E;  // SO, SI: the G1 set (the line-drawing one), or G0 again
        } else if (b == '\a') {
          ++bells;
        } else {
          errors += "control byte " + std::to_string(b) + "; ";
        }
        ++i;
      } else {
        char32_t u = b;
        int extra = 0;
        if (b >= 0xF0) {
          u = b & 0x07, extra = 3;
        } else if (b >= 0xE0) {
          u = b & 0x0F, extra = 2;
        } else if (b >= 0xC0) {
          u = b & 0x1F, extra = 1;
        }
        for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < bytes.size(); ++k)
          u = (u << 6) | (static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += 1 + static_cast<std::size_t>(extra);
        Print(u);
      }
    }
  }

  const ModelCell& At(int row, int col) const { return cells_[static_cast<std::size_t>(row * cols_ + col)]; }
  int row() const { return row_; }
  int col() const { return col_; }
  bool cursorVisible = true;
  int cursorStyle = 0;
  int bells = 0;
  int regionTop = 0, regionBottom;  // the scroll region, 0-based rows
  int repeats = 0;                  // REP sequences seen
  std::string errors;

 private:
  void Print(char32_t u) {
    if (wrapPending_) {
      col_ = 0;
      if (row_ < rows_ - 1) ++row_;
      wrapPending_ = false;
    }
    ModelCell& c = cells_[static_cast<std::size_t>(row_ * cols_ + col_)];
    const bool acs = shifted_ ? g1Lines_ : pen_.acs;
    c = ModelCell{u, pen_.fg, pen_.bg, pen_.flags, acs};
    if (acs) {
      for (const auto& [letter, line] : kBoxLines)
        if (u == static_cast<char32_t>(letter)) c.ch = line, c.acs = false;
    }
    last_ = u;
    if (col_ == cols_ - 1) {
      wrapPending_ = true;
    } else {
      ++col_;
    }
  }

  void Erase(int from, int to) {
    for (int i = from; i < to; ++i)
      cells_[static_cast<std::size_t>(i)] = ModelCell{' ', pen_.fg, pen_.bg, pen_.flags & 1, false};
  }

  // One escape sequence starting after ESC at `i`; where it ends.
  std::size_t Escape(const std::string& s, std::size_t i) {
    if (i >= s.size()) {
      errors += "lone escape; ";
      return i;
    }
    const char c = s[i];
    if (c == '7') {
      saved_ = pen_, savedRow_ = row_, savedCol_ = col_, savedShift_ = shifted_;
      return i + 1;
    }
    if (c == '8') {
      pen_ = saved_, row_ = savedRow_, col_ = savedCol_, shifted_ = savedShift_;
      wrapPending_ = false;
      return i + 1;
    }
    if (c == 'M') {
      // Reverse index (screen's and tmux's cuu1): up one row; at the top of
      // the scroll region it would scroll, which the output never asks for.
      if (row_ == regionTop) {
        errors += "reverse index at the top; ";
      } else if (row_ > 0) {
        --row_;
      }
      wrapPending_ = false;
      return i + 1;
    }
    if (c == '(' && i + 1 < s.size()) {
      pen_.acs = s[i + 1] == '0';
      return i + 2;
    }
    if (c == ')' && i + 1 < s.size()) {
      g1Lines_ = s[i + 1] == '0';
      return i + 2;
    }
    if (c != '[') {
      errors += std::string("escape ") + c + "; ";
      return i + 1;
    }
    ++i;
    bool priv = false;
    if (i < s.size() && s[i] == '?') priv = true, ++i;
    std::vector<int> p;
    int cur = -1;
    std::string inter;
    for (; i < s.size(); ++i) {
      const char ch = s[i];
      if (ch >= '0' && ch <= '9') {
        cur = (cur < 0 ? 0 : cur * 10) + (ch - '0');
      } else if (ch == ';') {
        p.push_back(cur);
        cur = -1;
      } else if (ch >= 0x20 && ch <= 0x2F) {
        inter += ch;
      } else {
        break;
      }
    }
    p.push_back(cur);
    if (i >= s.size()) {
      errors += "cut sequence; ";
      return i;
    }
    const char f = s[i];
    const auto arg = [&](std::size_t k, int d) { return k < p.size() && p[k] >= 0 ? p[k] : d; };
    if (!inter.empty()) {
      if (inter == " " && f == 'q') {
        cursorStyle = arg(0, 0);
      } else {
        errors += "sequence with " + inter + f + "; ";
      }
      return i + 1;
    }
    // The Linux console's cursor size (ESC [ ? n c), and screen's and tmux's
    // cursor visibility mode 34: the cursor's look, which the model leaves.
    if ((priv && f == 'c') || (!priv && (f == 'h' || f == 'l') && arg(0, 0) == 34)) return i + 1;
    if (priv) {
      for (int v : p) {
        if (v == 25)
          cursorVisible = f == 'h';
        else if (v != 12)
          errors += "private mode " + std::to_string(v) + "; ";
      }
      return i + 1;
    }
    if (f != 'm' && f != 'b') wrapPending_ = false;
    switch (f) {
      case 'H':
        row_ = arg(0, 1) - 1, col_ = arg(1, 1) - 1;
        break;
      case 'G':
        col_ = arg(0, 1) - 1;
        break;
      case 'd':
        row_ = arg(0, 1) - 1;
        break;
      case 'C':
        col_ = std::min(cols_ - 1, col_ + arg(0, 1));
        break;
      case 'A':
        row_ = std::max(0, row_ - arg(0, 1));
        break;
      case 'J':
        if (arg(0, 0) == 2)
          Erase(0, rows_ * cols_);
        else if (arg(0, 0) == 0)
          Erase(row_ * cols_ + col_, rows_ * cols_);
        else
          errors += "J; ";
        break;
      case 'K':
        Erase(row_ * cols_ + col_, (row_ + 1) * cols_);
        break;
      case 'X':
        Erase(row_ * cols_ + col_, row_ * cols_ + std::min(cols_, col_ + arg(0, 1)));
        break;
      case 'b':
        // The character written last, again, as many times.
        if (last_ == 0) errors += "REP with no character before; ";
        for (int k = arg(0, 1); k > 0; --k) Print(last_);
        ++repeats;
        break;
      case 'm':
        Sgr(p);
        break;
      case 'r':
        regionTop = arg(0, 1) - 1, regionBottom = arg(1, rows_) - 1;
        row_ = col_ = 0;
        break;
      default:
        errors += std::string("final ") + f + "; ";
    }
    return i + 1;
  }

  void Sgr(const std::vector<int>& p) {
    for (std::size_t k = 0; k < p.size(); ++k) {
      const int v = p[k] < 0 ? 0 : p[k];
      if (v == 0) {
        pen_.fg = pen_.bg = -1, pen_.flags = 0;
      } else if (v == 1) {
        pen_.flags |= 1;
      } else if (v == 5) {
        pen_.flags |= 2;
      } else if (v == 7) {
        pen_.flags |= 4;
      } else if (v == 4) {
        pen_.flags |= 8;
      } else if (v >= 30 && v <= 37) {
        pen_.fg = v - 30;
      } else if (v >= 90 && v <= 97) {
        pen_.fg = v - 90 + 8;
      } else if (v >= 40 && v <= 47) {
        pen_.bg = v - 40;
      } else if (v >= 100 && v <= 107) {
        pen_.bg = v - 100 + 8;
      } else if (v == 39) {
        pen_.fg = -1;
      } else if (v == 49) {
        pen_.bg = -1;
      } else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
        (v == 38 ? pen_.fg : pen_.bg) = p[k + 2];
        k += 2;
      } else {
        errors += "SGR " + std::to_string(v) + "; ";
      }
    }
  }

  int rows_, cols_;
  std::vector<ModelCell> cells_;
  int row_ = 0, col_ = 0;
  bool wrapPending_ = false;
  char32_t last_ = 0;     // the character written last, for REP
  bool shifted_ = false;  // SO: G1 in use
  bool g1Lines_ = true;   // G1 is the line-drawing set (as curses' enacs designates it)
  bool savedShift_ = false;
  ModelPen pen_, saved_;
  int savedRow_ = 0, savedCol_ = 0;
};

// The look a program cell must have on the model.
ModelCell Expected(const Cell& c, ColorMode mode, bool utf8) {
  const CursesLook l = LookOfAttribute(c.Attr, mode);
  ModelCell m;
  if (mode.color) {
    short fg = 0, bg = 0;
    PairColors(mode, l.pair, fg, bg);
    m.fg = fg, m.bg = bg;
  }
  if ((l.attrs & A_BOLD) != 0) m.flags |= 1;
  if ((l.attrs & A_BLINK) != 0) m.flags |= 2;
  if ((l.attrs & A_REVERSE) != 0) m.flags |= 4;
  if ((l.attrs & A_UNDERLINE) != 0) m.flags |= 8;
  const std::uint8_t ch = l.blank ? ' ' : c.Ch;
  if (utf8) {
    m.ch = Cp437ToUnicode(ch);
    if (wcwidth(static_cast<wchar_t>(m.ch)) != 1) m.ch = static_cast<unsigned char>(Cp437FallbackOf(ch).ascii);
  } else {
    const Cp437Fallback f = Cp437FallbackOf(ch);
    m.ch = static_cast<unsigned char>(f.ascii);
    const char* acsc = tigetstr("acsc");
    if (f.acs != 0 && acsc != nullptr && acsc != reinterpret_cast<char*>(-1)) {
      for (const char* p = acsc; p[0] != '\0' && p[1] != '\0'; p += 2)
        if (p[0] == f.acs) {
          m.ch = static_cast<unsigned char>(p[1]);
          m.acs = true;
          for (const auto& [letter, line] : kBoxLines)
            if (p[1] == letter) m.ch = line, m.acs = false;
          break;
        }
    }
  }
  return m;
}

// The description of terminal type `name` in use for as long as the object
// lives; the one in use before comes back after it.
class DescriptionInUse {
 public:
  explicit DescriptionInUse(const char* name) : before_(cur_term) {
    int err = 0;
    ok_ = setupterm(const_cast<char*>(name), 1, &err) == OK;
    mine_ = ok_ ? cur_term : nullptr;
  }
  ~DescriptionInUse() {
    if (mine_ == nullptr) return;
    set_curterm(before_);
    del_curterm(mine_);
  }
  DescriptionInUse(const DescriptionInUse&) = delete;
  DescriptionInUse& operator=(const DescriptionInUse&) = delete;
  bool Ok() const { return ok_; }

 private:
  TERMINAL* before_;
  TERMINAL* mine_ = nullptr;
  bool ok_ = false;
};

class TerminalOutputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::setlocale(LC_ALL, "C.UTF-8");
    use_extended_names(TRUE);
    int err = 0;
    ASSERT_EQ(setupterm(const_cast<char*>("xterm-256color"), 1, &err), OK) << "no xterm-256color description";
  }

  void Start(bool utf8 = true, ColorMode mode = ColorMode{true, true}, int rows = 25, int cols = 80) {
    utf8_ = utf8;
    mode_ = mode;
    rows_ = rows;
    cols_ = cols;
    model_ = std::make_unique<TermModel>(rows, cols);
    caps_.Fetch();
    out_.Setup(-1, utf8, mode, caps_);
    out_.SetSink(this, [](void* self, const char* b, std::size_t n) {
      static_cast<TerminalOutputTest*>(self)->sent_.append(b, n);
    });
    out_.SetTerminalSize(rows, cols);
  }

  // Sends `frame` with the cursor at 0-based (row, col), feeds the model and
  // returns the bytes sent.
  std::string Update(int row, int col, TermCursor cursor = TermCursor::Underline) {
    sent_.clear();
    out_.Update(frame_, row, col, cursor);
    model_->Feed(sent_);
    return sent_;
  }

  // Every program cell and the cursor as they must be; "" when they are.
  std::string Mismatch(int row, int col, TermCursor cursor) const {
    std::string why = model_->errors;
    for (int i = 0; i < screenRows_ * 80 && why.size() < 400; ++i) {
      const ModelCell want = Expected(frame_[i], mode_, utf8_);
      const ModelCell& got = model_->At(i / 80, i % 80);
      if (!(want == got))
        why += "cell " + std::to_string(i / 80) + "," + std::to_string(i % 80) + " (ch " + std::to_string(got.ch) +
               " want " + std::to_string(want.ch) + ", fg " + std::to_string(got.fg) + "/" + std::to_string(want.fg) +
               ", bg " + std::to_string(got.bg) + "/" + std::to_string(want.bg) + ", flags " +
               std::to_string(got.flags) + "/" + std::to_string(want.flags) + "); ";
    }
    const bool visible = cursor != TermCursor::Hidden;
    if (model_->cursorVisible != visible && caps_.civis != nullptr) why += "cursor visibility; ";
    if (visible && (model_->row() != row || model_->col() != col))
      why += "cursor at " + std::to_string(model_->row()) + "," + std::to_string(model_->col());
    return why;
  }

  void Fill(std::uint8_t ch, std::uint8_t attr) {
    for (Cell& c : frame_) c = Cell{ch, attr};
  }
  void Put(int row, int col, const char* text, std::uint8_t attr) {
    for (int i = 0; text[i] != '\0'; ++i) frame_[row * 80 + col + i] = Cell{static_cast<std::uint8_t>(text[i]), attr};
  }

  TermCaps caps_;
  TerminalOutput out_;
  Cell frame_[2000];
  std::unique_ptr<TermModel> model_;
  std::string sent_;
  bool utf8_ = true;
  ColorMode mode_{true, true};
  int rows_ = 25, cols_ = 80;
  int screenRows_ = 25;  // of the program's screen (SetScreenRows)
};

// Random frames one after the other: small edits (typing, a status row
// change, a moved cursor, attribute changes, line-drawing characters) and
// now and then a large one; the terminal must show each frame exactly.
// Under the descriptions of the terminal types users have: with repeat and
// erase characters (xterm), with the line-drawing set in UTF-8 and the erase
// tmux does without its description saying so (tmux), with neither bce nor
// ech (screen), with 8 colours where a light foreground is bold (linux), with
// no colour and none of those (vt100).
TEST_F(TerminalOutputTest, EveryUpdateShowsTheFrameExactly) {
  struct Setting {
    const char* term;
    const char* name;
    bool utf8;
    ColorMode mode;
  };
  const Setting settings[] = {
      {"xterm-256color", "UTF-8, 16 colours", true, {true, true}},
      {"xterm-256color", "UTF-8, 8 colours", true, {true, false}},
      {"xterm-256color", "UTF-8, monochrome", true, {false, false}},
      {"xterm-256color", "line-drawing set, 16 colours", false, {true, true}},
      {"tmux-256color", "UTF-8, 16 colours", true, {true, true}},
      {"screen-256color", "UTF-8, 16 colours", true, {true, true}},
      {"linux", "UTF-8, 8 colours", true, {true, false}},
      {"vt100", "UTF-8, monochrome", true, {false, false}},
      {"vt100", "line-drawing set, monochrome", false, {false, false}},
  };
  for (const Setting& s : settings) {
    SCOPED_TRACE(s.term);
    const DescriptionInUse description(s.term);
    ASSERT_TRUE(description.Ok());
    Start(s.utf8, s.mode);
    std::mt19937 rng(7);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::uint8_t attrs[] = {0x07, 0x1F, 0x1E, 0x3B, 0x70, 0x0F, 0x01, 0x00, 0x8E, 0xCF, 0x44, 0x78, 0x08};
    const std::uint8_t chars[] = {'a', 'Z', ' ', 0xC4, 0xB3, 0xDA, 0xDB, 0xB1, 0x82, 0x01, 0x00, 0xFF, 0x7F, 0x10};
    Fill(' ', 0x1E);
    int row = 0, col = 0;
    TermCursor cursor = TermCursor::Underline;
    for (int step = 0; step < 600; ++step) {
      const int kind = pick(10);
      if (kind < 5) {
        // Typing: a character at the cursor, which moves on; often the
        // status row changes too.
        frame_[row * 80 + col] =
            Cell{chars[pick(sizeof chars)], static_cast<std::uint8_t>(kind == 0 ? attrs[pick(sizeof attrs)] : 0x1E)};
        col = std::min(col + 1, 79);
        if (kind < 3) frame_[24 * 80 + 20 + pick(4)] = Cell{static_cast<std::uint8_t>('0' + pick(10)), 0x1F};
      } else if (kind == 9) {
        // Rows' tails blanked and text moved up below them, as when lines
        // are joined or deleted.
        const int r = pick(24);
        const std::uint8_t a = attrs[pick(sizeof attrs)];
        for (int k = pick(3); k >= 0 && r + k < 24; --k)
          for (int c = pick(80); c < 80; ++c) frame_[(r + k) * 80 + c] = Cell{' ', a};
        for (int c = 0, n = pick(6); c < n; ++c) frame_[(r + 1) * 80 + c] = Cell{chars[pick(sizeof chars)], 0x1E};
      } else {
        const int edits = kind == 5 ? 600 : pick(8) + 1;
        for (int e = 0; e < edits; ++e) frame_[pick(2000)] = Cell{chars[pick(sizeof chars)], attrs[pick(sizeof attrs)]};
        if (pick(2) == 0) row = pick(25), col = pick(80);
      }
      const int c = pick(12);
      cursor = c == 0   ? TermCursor::Hidden
               : c == 1 ? TermCursor::Bar
               : c == 2 ? TermCursor::Block
                        : TermCursor::Underline;
      Update(row, col, cursor);
      const std::string why = Mismatch(row, col, cursor);
      ASSERT_EQ(why, "") << s.name << ", step " << step;
    }
  }
}

// A frame like the memo's screen: a box of light cyan on blue (a bold cyan
// foreground on 8 colours) with blanks inside, under a banner row written to
// the last column, on blanks of light cyan on black.
void BoxScreen(Cell* frame) {
  for (int i = 0; i < 2000; ++i) frame[i] = Cell{' ', 0x0B};
  for (int c = 0; c < 80; ++c) frame[c] = Cell{static_cast<std::uint8_t>(c == 0 ? 0xDA : c == 79 ? 0xBF : 0xC4), 0x31};
  for (int r = 7; r <= 23; ++r)
    for (int c = 0; c < 80; ++c) {
      std::uint8_t ch = ' ';
      if (r == 7 || r == 23)
        ch = c == 0 ? (r == 7 ? 0xD5 : 0xD4) : c == 79 ? (r == 7 ? 0xB8 : 0xBE) : 0xCD;
      else if (c == 0 || c == 79)
        ch = 0xB3;
      frame[r * 80 + c] = Cell{ch, 0x1B};
    }
  for (int c = 0; c < 80; ++c) frame[24 * 80 + c] = Cell{static_cast<std::uint8_t>(c < 8 ? "Line: 1 "[c] : ' '), 0x1F};
}

// The box screen, painted whole and as a change from a blank screen, costs
// a fraction of writing its cells where the terminal lets blanks be erased:
// its blanks inside the box too, on 8 colours (the look is bold) as on 16;
// the next row after one written to its last column is reached by CR LF;
// under tmux the screen is cleared in its commonest blank. Each terminal
// shows it exactly.
TEST_F(TerminalOutputTest, ScreensCostWhatTheTerminalAllows) {
  struct Case {
    const char* term;
    ColorMode mode;
    std::size_t full, change;  // bytes at most: the whole screen, the change from blanks
  };
  // The lines alone take 700 bytes in UTF-8 without rep (linux; tmux writes
  // the single ones from the line-drawing set); the box's blanks written as
  // spaces would take 1,200 more, and the screen's outside it 800 more.
  const Case cases[] = {
      {"xterm-256color", {true, true}, 450, 450},
      {"linux", {true, false}, 1100, 1100},
      {"tmux-256color", {true, true}, 870, 900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    const DescriptionInUse description(c.term);
    ASSERT_TRUE(description.Ok());
    Start(true, c.mode);
    BoxScreen(frame_);
    const std::string full = Update(8, 1);
    EXPECT_EQ(Mismatch(8, 1, TermCursor::Underline), "");
    EXPECT_LE(full.size(), c.full);
    EXPECT_EQ(full.find("\033[2;1H"), std::string::npos) << "the banner's next row is reached by CR LF";
    Start(true, c.mode);
    Fill(' ', 0x0B);
    Update(0, 0);
    BoxScreen(frame_);
    const std::string change = Update(8, 1);
    EXPECT_EQ(Mismatch(8, 1, TermCursor::Underline), "");
    EXPECT_LE(change.size(), c.change);
  }
}

// A cell is sent only when it would look different: on 8 colours dark grey
// on black shows as light grey on black (a shadow over blanks, for one).
// Without bce, blanks in the terminal's own colours (monochrome) are still
// erased: an erase leaves those.
TEST_F(TerminalOutputTest, OnlyWhatLooksDifferentIsSent) {
  {
    const DescriptionInUse description("linux");
    ASSERT_TRUE(description.Ok());
    Start(true, ColorMode{true, false});
    Fill(' ', 0x07);
    Put(5, 10, "text", 0x07);
    Update(0, 0);
    for (int r = 3; r < 20; ++r) Put(r, 78, "  ", 0x08);
    Put(5, 10, "text", 0x08);
    EXPECT_EQ(Update(0, 0), "");
    EXPECT_EQ(Mismatch(0, 0, TermCursor::Underline), "");
  }
  {
    const DescriptionInUse description("vt100");
    ASSERT_TRUE(description.Ok());
    Start(true, ColorMode{false, false});
    Fill(' ', 0x07);
    for (int r = 0; r < 20; ++r) Put(r, 0, "a line of text to be erased at its end", 0x07);
    Update(0, 0);
    for (int r = 0; r < 20; ++r) Put(r, 2, "                                    ", 0x07);
    const std::string erased = Update(0, 0);
    EXPECT_EQ(Mismatch(0, 0, TermCursor::Underline), "");
    EXPECT_LT(erased.size(), 20u * 12) << "each row's end erased, not 36 blanks written";
  }
}

// What one small change costs, from the state the previous update left.
TEST_F(TerminalOutputTest, SmallChangesCostFewBytes) {
  Start();
  Fill(' ', 0x1E);
  Put(24, 0, "Line: 8      Column: 20", 0x1F);
  Put(7, 0, "Line 08 of the text", 0x1E);
  Update(7, 19);
  struct Edit {
    int row, col;
    const char* text;
    std::uint8_t attr;
  };
  struct Case {
    const char* name;
    std::vector<Edit> edits;
    int cursorRow, cursorCol;
    std::size_t most;  // bytes at most
  };
  const std::vector<Case> cases = {
      {"nothing changes", {}, 7, 19, 0},
      // The full redraw ended on the status row, in its rendition.
      {"a character typed at the cursor", {{7, 19, "s", 0x1E}}, 7, 20, 6},
      {"the next one", {{7, 20, "!", 0x1E}}, 7, 21, 1},
      {"the cursor back one", {}, 7, 20, 1},
      {"the cursor along the row", {}, 7, 3, 5},
      {"the cursor to another row", {}, 12, 3, 8},
      {"typed, and the column on the status row", {{7, 3, "x", 0x1E}, {24, 21, "21", 0x1F}}, 7, 4, 24},
      {"typed again", {{7, 4, "y", 0x1E}, {24, 21, "22", 0x1F}}, 7, 5, 20},
      {"another colour", {{7, 5, "q", 0x1A}}, 7, 6, 7},
  };
  for (const Case& c : cases) {
    for (const Edit& e : c.edits) Put(e.row, e.col, e.text, e.attr);
    const std::string bytes = Update(c.cursorRow, c.cursorCol);
    EXPECT_EQ(Mismatch(c.cursorRow, c.cursorCol, TermCursor::Underline), "") << c.name;
    EXPECT_LE(bytes.size(), c.most) << c.name;
  }
  // A trip to the status row and back ends with the text's rendition
  // restored, so the next typed character costs its byte alone.
  Put(7, 6, "z", 0x1A);
  Put(24, 21, "23", 0x1F);
  Update(7, 7);
  Put(7, 7, "z", 0x1A);
  EXPECT_EQ(Update(7, 8), "z");
}

// After the notice, after Invalidate and on a larger terminal, everything
// is sent again; outside the program's 80 x 25 the terminal keeps its own
// colours.
TEST_F(TerminalOutputTest, FullRedraws) {
  Start(true, ColorMode{true, true}, 30, 100);
  model_->Feed("\033[1;1r");  // a one-line scroll region, as a one-cell curses screen sets it
  Fill(' ', 0x1E);
  Put(3, 3, "\xC9\xCD\xBB", 0x1F);
  Update(3, 6);
  EXPECT_EQ(Mismatch(3, 6, TermCursor::Underline), "");
  EXPECT_EQ(model_->regionTop, 0) << "the first repaint scrolls the whole terminal again";
  EXPECT_EQ(model_->regionBottom, 29);
  for (int r = 0; r < 30; ++r)
    for (int c = 80; c < 100; ++c) ASSERT_EQ(model_->At(r, c).bg, -1) << r << "," << c;
  EXPECT_EQ(model_->At(27, 5).bg, -1);

  out_.ShowNotice("too small");
  model_->Feed(sent_);
  sent_.clear();
  EXPECT_FALSE(model_->cursorVisible);
  EXPECT_EQ(model_->At(0, 0).ch, U't');
  EXPECT_EQ(model_->At(0, 0).bg, -1);
  Update(3, 6);
  EXPECT_EQ(Mismatch(3, 6, TermCursor::Underline), "") << "all sent again after the notice";

  // Whatever the terminal shows then, everything is sent again.
  model_->Feed("\033[31;42m\033[5;5Hjunk\033[1;1Hjunk\033[25;77Hjunk");
  out_.Invalidate();
  Update(3, 6);
  EXPECT_EQ(Mismatch(3, 6, TermCursor::Underline), "") << "every cell again";
}

// Leave: plain rendition, visible cursor in the terminal's own style, top
// left.
TEST_F(TerminalOutputTest, LeaveGivesThePlainTerminalBack) {
  Start();
  Fill('x', 0xCF);
  Update(5, 5, TermCursor::Hidden);
  Update(5, 5, TermCursor::Block);
  EXPECT_EQ(model_->cursorStyle, CursorStyleParameter(TermCursor::Block));
  sent_.clear();
  out_.Leave();
  model_->Feed(sent_ + "q");
  EXPECT_EQ(model_->errors, "");
  EXPECT_TRUE(model_->cursorVisible);
  EXPECT_EQ(model_->cursorStyle, 0) << "the terminal's own style, not the description's Se (a steady block)";
  const ModelCell& q = model_->At(0, 0);
  EXPECT_EQ(q.ch, U'q');
  EXPECT_EQ(q.fg, -1);
  EXPECT_EQ(q.bg, -1);
  EXPECT_EQ(q.flags, 0);
}

}  // namespace

namespace {
// A terminal without an alternate screen (the Linux console) would keep the
// program's last screen under the shell's output: leaving clears it.
TEST(TerminalOutputLeave, ATerminalWithoutAnAlternateScreenIsLeftCleared) {
  TERMINAL* const before = cur_term;
  for (const char* term : {"linux", "xterm-256color"}) {
    int err = 0;
    ASSERT_EQ(setupterm(const_cast<char*>(term), 1, &err), OK) << term;
    TERMINAL* const mine = cur_term;
    const char* clear = tigetstr(const_cast<char*>("clear"));
    const bool alt = tigetstr(const_cast<char*>("smcup")) != nullptr &&
                     tigetstr(const_cast<char*>("smcup")) != reinterpret_cast<char*>(-1);
    ASSERT_NE(clear, nullptr);
    TermCaps caps;
    caps.Fetch();
    TerminalOutput out;
    std::string sent;
    out.Setup(-1, true, ColorMode{true, true}, caps);
    out.SetSink(&sent, [](void* self, const char* b, std::size_t n) { static_cast<std::string*>(self)->append(b, n); });
    out.SetTerminalSize(25, 80);
    out.Leave();
    EXPECT_EQ(sent.find(clear) != std::string::npos, !alt) << term;
    // The other tests of this file go on with the description they set up.
    set_curterm(before);
    del_curterm(mine);
  }
}
}  // namespace

namespace {
// Runs of one cell: the banner's 78 lines repeated, blanks within a row
// erased or repeated; the model shows each frame exactly.
TEST_F(TerminalOutputTest, RunsOfOneCellAreRepeated) {
  Start();
  Fill(' ', 0x07);
  frame_[0] = Cell{0xDA, 0x31};
  for (int c = 1; c < 79; ++c) frame_[c] = Cell{0xC4, 0x31};
  frame_[79] = Cell{0xBF, 0x31};
  Put(1, 0, "\xB3 Title", 0x31);
  for (int c = 7; c < 79; ++c) frame_[80 + c] = Cell{' ', 0x31};
  frame_[80 + 79] = Cell{0xB3, 0x31};
  const std::string first = Update(1, 7);
  EXPECT_EQ(Mismatch(1, 7, TermCursor::Underline), "");
  EXPECT_EQ(model_->repeats, 2) << "the line and the blanks within the row";
  EXPECT_LT(first.size(), 120u) << "not 78 glyphs of 3 bytes (the line alone would be 234)";
  // A changed run in a later update, and one that ends the row.
  for (int c = 10; c < 70; ++c) frame_[5 * 80 + c] = Cell{0xCD, 0x1E};
  for (int c = 40; c < 80; ++c) frame_[24 * 80 + c] = Cell{'=', 0x1F};
  const std::string later = Update(5, 70);
  EXPECT_EQ(Mismatch(5, 70, TermCursor::Underline), "");
  EXPECT_LT(later.size(), 60u);
  // Two equal cells are written as they are.
  const int repeats = model_->repeats;
  Put(3, 0, "aa", 0x07);
  Update(3, 2);
  EXPECT_EQ(Mismatch(3, 2, TermCursor::Underline), "");
  EXPECT_EQ(model_->repeats, repeats) << "no repeat for two";
}

// A screen of 24 rows on a terminal of 24: every frame exactly, and a change
// on the bottom row as cheap as on any other.
TEST_F(TerminalOutputTest, AScreenOf24Rows) {
  Start(true, ColorMode{true, true}, 24, 80);
  out_.SetScreenRows(24);
  screenRows_ = 24;
  Fill(' ', 0x07);
  Put(0, 0, "top", 0x31);
  for (int c = 0; c < 80; ++c) frame_[23 * 80 + c] = Cell{'-', 0x1F};
  Update(7, 1);
  EXPECT_EQ(Mismatch(7, 1, TermCursor::Underline), "");
  Put(23, 10, "Line: 2", 0x1F);
  const std::string change = Update(7, 1);
  EXPECT_EQ(Mismatch(7, 1, TermCursor::Underline), "");
  EXPECT_LT(change.size(), 30u);
}

// The size notice fits any terminal: whole words row by row, a word wider
// than the terminal cut, nothing past the width or the rows, no byte the
// terminal would take for anything but text.
TEST_F(TerminalOutputTest, TheNoticeFitsAnyWidth) {
  const std::string text =
      "filedesc needs at least 80x24; this terminal is 80x23. Make it larger, or press Esc to leave without "
      "changing anything.";
  std::string letters;  // the text without its blanks
  for (char c : text)
    if (c != ' ') letters += c;
  struct Size {
    int cols, rows;
  };
  for (const Size size :
       {Size{80, 23}, Size{43, 10}, Size{20, 25}, Size{9, 4}, Size{1, 25}, Size{1, 1}, Size{200, 2}}) {
    SCOPED_TRACE(std::to_string(size.cols) + "x" + std::to_string(size.rows));
    Start(true, ColorMode{true, true}, size.rows, size.cols);
    sent_.clear();
    out_.ShowNotice(text.c_str());
    model_->Feed(sent_);
    EXPECT_EQ(model_->errors, "");
    EXPECT_FALSE(model_->cursorVisible);
    std::string shown, joined;
    for (int r = 0; r < size.rows; ++r) {
      std::string row;
      for (int c = 0; c < size.cols; ++c) row += static_cast<char>(model_->At(r, c).ch);
      while (!row.empty() && row.back() == ' ') row.pop_back();
      if (row.empty()) continue;
      EXPECT_NE(row.front(), ' ') << "row " << r;
      for (char c : row)
        if (c != ' ') shown += c;
      joined += (joined.empty() ? "" : " ") + row;
    }
    // What fits is the start of the text, in order.
    EXPECT_EQ(letters.substr(0, shown.size()), shown);
    // Where every word fits the width and the rows suffice, it is all there,
    // one blank between words.
    if (size.cols >= 12 && size.cols * size.rows >= 2 * static_cast<int>(text.size())) {
      EXPECT_EQ(joined, text);
    }
  }
}
}  // namespace
