// The terminal's capabilities, read once; the fields are in TermCaps.hpp.
#include "terminal/TermCaps.hpp"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstring>

// term.h defines macros for the long capability names; these clash with ours.
#undef lines
#undef columns

namespace {

bool FlagCap(const char* name) noexcept { return tigetflag(name) > 0; }

// Whether the description in use is for a terminal type (TERM, as given to
// it) that starts with `prefix`.
bool TypeStartsWith(const char* prefix) noexcept {
  const char* name = termname();
  return name != nullptr && std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

}  // namespace

const char* TermCaps::Lookup(const char* name) noexcept {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1) || *s == '\0') return nullptr;
  return s;
}

std::size_t TermCaps::CopyWithoutPadding(char* to, std::size_t room, const char* cap) noexcept {
  if (room == 0) return 0;
  std::size_t n = 0;
  for (const char* p = cap; p != nullptr && *p != '\0' && n < room - 1; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* close = std::strchr(p, '>');
      if (close != nullptr) {
        p = close;
        continue;
      }
    }
    to[n++] = *p;
  }
  to[n] = '\0';
  return n;
}

bool CapSequence::Set(const char* cap) noexcept {
  len = 0;
  if (cap == nullptr) return false;
  // Room for one byte more than the sequence holds, and the NUL: a
  // capability that needs it does not fit.
  char all[sizeof bytes + 2];
  const std::size_t n = TermCaps::CopyWithoutPadding(all, sizeof all, cap);
  if (n == 0 || n > sizeof bytes) return false;
  std::memcpy(bytes, all, n);
  len = n;
  return true;
}

// A copy of `cap` in the pool (without padding marks when `stripped`), or
// null when the terminal lacks it or the pool is full.
const char* TermCaps::Keep(const char* cap, bool stripped) noexcept {
  if (cap == nullptr) return nullptr;
  const std::size_t length = std::strlen(cap);
  if (poolUsed_ + length + 1 > poolRoom_) return nullptr;
  char* to = pool_ + poolUsed_;
  std::size_t n = length;
  if (stripped) {
    n = CopyWithoutPadding(to, length + 1, cap);
  } else {
    std::memcpy(to, cap, length + 1);
  }
  poolUsed_ += n + 1;
  return n > 0 ? to : nullptr;
}

void TermCaps::Fetch() noexcept {
  poolUsed_ = 0;
  const auto plain = [this](const char* name) { return Keep(Lookup(name), true); };
  const auto param = [this](const char* name) { return Keep(Lookup(name), false); };
  cup = param("cup");
  hpa = param("hpa");
  vpa = param("vpa");
  cuf = param("cuf");
  cuf1 = plain("cuf1");
  cub1 = plain("cub1");
  cuu1 = plain("cuu1");
  cud1 = plain("cud1");
  cr = plain("cr");
  home = plain("home");
  sc = plain("sc");
  rc = plain("rc");
  civis = plain("civis");
  cnorm = plain("cnorm");
  Ss = param("Ss");
  clear = plain("clear");
  el = plain("el");
  ech = param("ech");
  // rep repeats a character given as a parameter, a single byte; a glyph of
  // several bytes is written itself and followed by what rep sends after
  // its character, the repeat of the character before (as the ECMA-48 REP
  // it is). Only a rep that begins with its character can be split so.
  rep = param("rep");
  if (rep != nullptr) {
    const char* probe = tiparm(rep, 'x', 3);
    if (probe == nullptr || probe[0] != 'x') rep = nullptr;
  }
  csr = param("csr");
  sgr0 = plain("sgr0");
  bold = plain("bold");
  blink = plain("blink");
  rev = plain("rev");
  smul = plain("smul");
  smacs = plain("smacs");
  rmacs = plain("rmacs");
  acsc = param("acsc");
  enacs = plain("enacs");
  setaf = param("setaf");
  setab = param("setab");
  colors = tigetnum("colors");
  bel = plain("bel");
  if (bel == nullptr) bel = plain("flash");
  smcup = plain("smcup");
  rmcup = plain("rmcup");
  smkx = plain("smkx");
  rmkx = plain("rmkx");
  BE = plain("BE");
  BD = plain("BD");
  PS = param("PS");  // key sequences: kept as the terminal sends them
  PE = param("PE");
  // tmux's descriptions have neither bce nor ech, yet tmux fills what ED, EL
  // and ECH erase with the current background: in tmux 3.3a (Debian 12's),
  //   printf '\e[33;44m\e[2J\e[7;1H\e[41m\e[20X\e[9;1H\e[42m\e[K'
  // in a pane shows, to a client attached in a terminal emulator, every
  // cell blue but the first 20 of row 7, red, and row 9, green (tmux keeps
  // only the background of an erased cell: its foreground is the default
  // one, which a blank does not show). GNU screen does not fill so unless
  // told to (its bce setting), and is taken as its description says.
  const bool tmux = TypeStartsWith("tmux");
  bce = FlagCap("bce") || tmux;
  if (ech == nullptr && tmux) ech = Keep("\033[%p1%dX", false);
  const bool am = FlagCap("am");
  const bool xenl = FlagCap("xenl");
  lastCellScrolls = am && !xenl;
  wrapWaits = am && xenl;
  // U8#1 says that the terminal ignores the line-drawing set in a UTF-8
  // locale, and it does so for the Linux console, which maps no character
  // set in UTF-8 mode. tmux's and screen's descriptions inherit the flag,
  // but both show the set in UTF-8: in tmux 3.3a and GNU screen 4.09,
  //   printf '\e(B\e)0\016lqk\017' shows "┌─┐" to a UTF-8 client (and
  // tmux copies it as those characters).
  lineSetInUtf8 = tigetnum("U8") <= 0 || tmux || TypeStartsWith("screen");
  const char* rawSc = Lookup("sc");
  const char* rawRc = Lookup("rc");
  restoreKeepsPen =
      rawSc != nullptr && rawRc != nullptr && std::strcmp(rawSc, "\0337") == 0 && std::strcmp(rawRc, "\0338") == 0;

  for (CapText& t : cupText_) t.len = -1;
  for (CapText& t : hpaText_) t.len = -1;
  for (CapText& t : cufText_) t.len = -1;
  for (CapText& t : vpaText_) t.len = -1;
  for (CapText& t : setafText_) t.len = -1;
  for (CapText& t : setabText_) t.len = -1;
  for (CapText& t : repText_) t.len = -1;
  for (CapText& t : echText_) t.len = -1;
}

bool TermCaps::FetchFor(const char* name) noexcept {
  TERMINAL* const before = cur_term;
  use_extended_names(TRUE);
  int error = 0;
  if (setupterm(name, STDOUT_FILENO, &error) != OK) return false;
  TERMINAL* const mine = cur_term;
  Fetch();
  set_curterm(before);
  del_curterm(mine);
  return true;
}

// Sets `s` to parameterised capability `cap` with p1 (and p2), kept in
// cache[index]; false when the terminal lacks it.
bool TermCaps::Param(CapSequence& s, CapText* cache, int index, const char* cap, int p1, int p2) const noexcept {
  if (cap == nullptr) return false;
  CapText& t = cache[index];
  if (t.len > 0) {
    std::memcpy(s.bytes, t.bytes, static_cast<std::uint8_t>(t.len));
    s.len = static_cast<std::uint8_t>(t.len);
    return true;
  }
  if (!s.Set(tiparm(cap, p1, p2))) return false;
  if (t.len < 0 && s.len <= sizeof t.bytes) {
    std::memcpy(t.bytes, s.bytes, s.len);
    t.len = static_cast<std::int8_t>(s.len);
  } else {
    t.len = 0;
  }
  return true;
}

bool TermCaps::Cup(CapSequence& s, int row, int col) const noexcept {
  return Param(s, cupText_, row * cols + col, cup, row, col);
}
bool TermCaps::Hpa(CapSequence& s, int col) const noexcept { return Param(s, hpaText_, col, hpa, col); }
bool TermCaps::Vpa(CapSequence& s, int row) const noexcept { return Param(s, vpaText_, row, vpa, row); }
bool TermCaps::Cuf(CapSequence& s, int n) const noexcept { return Param(s, cufText_, n, cuf, n); }
bool TermCaps::Setaf(CapSequence& s, int c) const noexcept { return Param(s, setafText_, c & 15, setaf, c); }
bool TermCaps::Setab(CapSequence& s, int c) const noexcept { return Param(s, setabText_, c & 15, setab, c); }
bool TermCaps::Rep(CapSequence& s, int n) const noexcept { return Param(s, repText_, n, rep, 'x', n); }
bool TermCaps::Ech(CapSequence& s, int n) const noexcept { return Param(s, echText_, n, ech, n); }
bool TermCaps::Csr(CapSequence& s, int top, int bottom) const noexcept {
  return csr != nullptr && s.Set(tiparm(csr, top, bottom));
}
bool TermCaps::Style(CapSequence& s, int style) const noexcept { return Ss != nullptr && s.Set(tiparm(Ss, style)); }
