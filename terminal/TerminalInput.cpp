// The terminal input over ncursesw. Model: TerminalInput.hpp.
#include "terminal/TerminalInput.hpp"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "screen/KeyCodes.hpp"
#include "terminal/Signals.hpp"
#include "terminal/Utf8Decoder.hpp"

namespace {

// A steady clock in milliseconds.
long long NowMs() noexcept {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// How long the rest of a UTF-8 character is waited for once its first byte
// has come (its bytes are sent together; this covers a slow link).
constexpr int characterWaitMs = 100;
// A paste whose closing bracket does not come is taken as ended when none
// of it has come for this long.
constexpr int pasteStallMs = 1000;

// Curses' standard key codes by the names KeyTranslation uses for them,
// so that finding one costs no search through every key name.
struct NamedCode {
  const char* name;
  int code;
};
constexpr NamedCode standardKeyCodes[] = {
    {"KEY_UP", KEY_UP},       {"KEY_DOWN", KEY_DOWN},     {"KEY_LEFT", KEY_LEFT},   {"KEY_RIGHT", KEY_RIGHT},
    {"KEY_HOME", KEY_HOME},   {"KEY_END", KEY_END},       {"KEY_IC", KEY_IC},       {"KEY_DC", KEY_DC},
    {"KEY_PPAGE", KEY_PPAGE}, {"KEY_NPAGE", KEY_NPAGE},   {"KEY_BTAB", KEY_BTAB},   {"KEY_ENTER", KEY_ENTER},
    {"KEY_SLEFT", KEY_SLEFT}, {"KEY_SRIGHT", KEY_SRIGHT}, {"KEY_SR", KEY_SR},       {"KEY_SF", KEY_SF},
    {"KEY_F(1)", KEY_F(1)},   {"KEY_F(2)", KEY_F(2)},     {"KEY_F(3)", KEY_F(3)},   {"KEY_F(4)", KEY_F(4)},
    {"KEY_F(5)", KEY_F(5)},   {"KEY_F(6)", KEY_F(6)},     {"KEY_F(7)", KEY_F(7)},   {"KEY_F(8)", KEY_F(8)},
    {"KEY_F(9)", KEY_F(9)},   {"KEY_F(10)", KEY_F(10)},   {"KEY_F(11)", KEY_F(11)}, {"KEY_F(12)", KEY_F(12)},
};

// Our own key codes, for sequences whose key the terminal description does
// not name; far above the codes curses hands out.
constexpr int ownCodeBase = 0x6000;

}  // namespace

bool TerminalInput::Open(bool utf8, int escapeDelayMs) noexcept {
  WINDOW* input = newwin(1, 1, 0, 0);
  if (input == nullptr) return false;
  window_ = input;
  utf8_ = utf8;
  intrflush(input, FALSE);
  keypad(input, TRUE);
  // meta() is not called: curses already reads 8-bit input on an 8-bit line,
  // and meta(TRUE) would switch xterm to sending Alt+key as one 8-bit
  // character, which in UTF-8 cannot be told from a typed accented letter.
  nodelay(input, TRUE);
  leaveok(input, TRUE);
  scrollok(input, FALSE);
  set_escdelay(escapeDelayMs);
  queued_ = 0;
  codeAhead_ = -1;
  repeats_ = 0;
  pasteOpen_ = false;
  pasteRepeats_ = 0;
  return true;
}

void TerminalInput::Close() noexcept {
  if (window_ != nullptr) delwin(window_);
  window_ = nullptr;
}

void TerminalInput::MarkForUpdate() noexcept { wnoutrefresh(window_); }

// The Linux console's ^Z would otherwise be a "suspend" key the system has
// no word for, and the memo's ^Z dead.
void TerminalInput::SetUpKeys(const TermCaps& caps) noexcept {
  ownCount_ = 0;
  for (int c = 0x01; c <= 0x7F; ++c) {
    if ((c >= 0x20 && c < 0x7F) || c == 0x1B) continue;
    const char one[2] = {static_cast<char>(c), '\0'};
    if (key_defined(one) > 0) define_key(one, 0);
  }
  const auto define = [this](const char* sequence, const char* name) {
    int code = CodeForName(name);
    if (code <= 0) {
      if (ownCount_ == ownCodeRoom_) return;
      code = ownCodeBase + ownCount_;
      ownCodes_[ownCount_++] = OwnCode{code, name};
    }
    define_key(sequence, code);
  };
  for (const ExtraKeySequence* e = ExtraKeySequences; e->sequence != nullptr; ++e) {
    if (!e->replaces && key_defined(e->sequence) != 0) continue;  // known, or a prefix of a known one
    define(e->sequence, e->name);
  }
  // The paste brackets as the description gives them, where they differ.
  const char* const pasteCaps[][2] = {{caps.PS, "PasteBegin"}, {caps.PE, "PasteEnd"}};
  for (const auto& cap : pasteCaps) {
    const char* seq = cap[0];
    if (seq != nullptr && seq[0] == '\033' && key_defined(seq) == 0) define(seq, cap[1]);
  }
}

// The curses key code of a key name: a standard KEY_ name, a terminfo
// extended key name, or one of our own; 0 when there is none yet.
int TerminalInput::CodeForName(const char* name) noexcept {
  for (int i = 0; i < ownCount_; ++i)
    if (std::strcmp(ownCodes_[i].name, name) == 0) return ownCodes_[i].code;
  if (std::strncmp(name, "KEY_", 4) == 0) {
    for (const NamedCode& k : standardKeyCodes)
      if (std::strcmp(k.name, name) == 0) return k.code;
    for (int c = KEY_MIN; c <= KEY_MAX; ++c) {
      const char* n = keyname(c);
      if (n != nullptr && std::strcmp(n, name) == 0) return c;
    }
    return 0;
  }
  const char* seq = TermCaps::Lookup(name);
  if (seq == nullptr) return 0;
  const int code = key_defined(seq);
  return code > 0 ? code : 0;
}

// The name KeyTranslation knows a curses key code by.
const char* TerminalInput::NameOfCode(int code) noexcept {
  for (int i = 0; i < ownCount_; ++i)
    if (ownCodes_[i].code == code) return ownCodes_[i].name;
  return keyname(code);
}

// The next byte or curses key code, without waiting: the one read ahead,
// else curses'.
bool TerminalInput::TakeCode(int& c) noexcept {
  if (codeAhead_ >= 0) {
    c = codeAhead_;
    codeAhead_ = -1;
    return true;
  }
  c = wgetch(window_);
  return c != ERR;
}

// Whether input becomes readable within `ms`; a signal cuts the wait short.
// (Curses reads the terminal a byte at a time, so what it has not read is
// still there to be polled.)
bool TerminalInput::WaitForMore(int ms) noexcept {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  return poll(&fd, 1, ms) > 0 && (fd.revents & POLLIN) != 0;
}

// The next input, from those put back or from curses, without waiting but
// for the rest of a character begun. Curses gives bytes, not characters:
// its wide-character read gives up the rest of a burst at an invalid byte.
// In a UTF-8 locale the host decodes them itself; a byte or fragment that
// is no character becomes U+FFFD, which no key has, so that it is refused
// alone and what follows it is read afresh. Elsewhere a byte above 0x7F is
// given as it is (the 8-bit meta keys).
bool TerminalInput::TakeInput(RawInput& in) noexcept {
  if (queued_ > 0) {
    in = queue_[0];
    --queued_;
    std::memmove(queue_, queue_ + 1, sizeof(RawInput) * static_cast<std::size_t>(queued_));
    return true;
  }
  int c = 0;
  if (!TakeCode(c)) return false;
  in.named = c >= KEY_MIN;
  in.value = c;
  if (in.named || c < 0x80 || !utf8_) return true;
  Utf8Decoder decoder;
  char32_t u = 0;
  Utf8Decoder::Step step = decoder.Feed(static_cast<std::uint8_t>(c), u);
  while (step == Utf8Decoder::Step::More) {
    int next = 0;
    if (!TakeCode(next) && !(WaitForMore(characterWaitMs) && TakeCode(next))) break;  // cut short
    if (next >= KEY_MIN) {
      codeAhead_ = next;
      break;
    }
    step = decoder.Feed(static_cast<std::uint8_t>(next), u);
    if (step == Utf8Decoder::Step::Retry) codeAhead_ = next;
  }
  in.value = step == Utf8Decoder::Step::Char ? static_cast<int>(u) : 0xFFFD;
  return true;
}

// Puts inputs back before those still queued.
void TerminalInput::PushFront(const RawInput* in, int n) noexcept {
  if (n <= 0) return;
  if (n + queued_ > queueRoom_) n = queueRoom_ - queued_;
  std::memmove(queue_ + n, queue_, sizeof(RawInput) * static_cast<std::size_t>(queued_));
  std::memcpy(queue_, in, sizeof(RawInput) * static_cast<std::size_t>(n));
  queued_ += n;
}

// An input as KeyTranslation takes it: a character, or a key by its name.
KeyInput TerminalInput::KeyInputOf(const RawInput& raw) noexcept {
  KeyInput in;
  in.isNamed = raw.named;
  in.ch = raw.named ? 0 : static_cast<char32_t>(raw.value);
  in.name = raw.named ? NameOfCode(raw.value) : nullptr;
  return in;
}

bool TerminalInput::Take(KeyInput& in) noexcept {
  RawInput& raw = taken_[takenCount_++ % KeyGroupRoom];
  if (!TakeInput(raw)) {
    --takenCount_;
    return false;
  }
  in = KeyInputOf(raw);
  return true;
}

void TerminalInput::GiveBack(int count) noexcept {
  RawInput back[KeyGroupRoom];
  for (int i = 0; i < count; ++i) back[i] = taken_[(takenCount_ - count + i) % KeyGroupRoom];
  takenCount_ -= static_cast<unsigned>(count);
  PushFront(back, count);
}

// Decodes the next key from the input that has arrived, without waiting.
// False when no input is waiting; otherwise what it is (a key, a refused
// key, a paste bracket or nothing). After an Escape, what arrived with it
// belongs to it (Alt+key, or a sequence curses does not know). Curses has
// already waited the escape delay for the next byte, so what is not here
// yet is another key.
bool TerminalInput::DecodeNext(KeyResult& result) noexcept { return ReadKey(*this, result, !utf8_); }

// The next key that has arrived, without waiting; see the header.
TerminalInput::Got TerminalInput::NextKey(KeyWord& key, bool drop) noexcept {
  if (repeats_ > 0) {
    --repeats_;
    key = repeatKey_;
    return Got::Key;
  }
  if (pasteOpen_ && NowMs() - pasteInputAt_ >= pasteStallMs) pasteOpen_ = false;
  KeyResult r;
  while (DecodeNext(r)) {
    if (pasteOpen_) {
      NotePasteInput();
      if (r.action == KeyAction::PasteEnd) pasteOpen_ = false;
      continue;
    }
    if (r.action == KeyAction::PasteStart) {
      pasteOpen_ = true;
      pasteRepeats_ = 0;
      NotePasteInput();
      if (drop) continue;
      key = kb::Paste;
      return Got::Key;
    }
    if (drop) continue;
    if (r.action == KeyAction::Refuse) return Got::Refused;
    if (r.action != KeyAction::Deliver) continue;  // not a key
    key = r.key;
    if (r.count > 1) {
      repeatKey_ = r.key;
      repeats_ = r.count - 1;
    }
    return Got::Key;
  }
  return Got::Nothing;
}

void TerminalInput::NotePasteInput() noexcept { pasteInputAt_ = NowMs(); }

bool TerminalInput::TakePasteRepeat(std::uint8_t& ch) noexcept {
  if (pasteRepeats_ <= 0) return false;
  --pasteRepeats_;
  ch = pasteRepeat_;
  return true;
}

// The next input of the paste. What is no text (a control byte, a key's
// sequence, a character without a code page 437 form) is refused, as when
// typed.
TerminalInput::Pasted TerminalInput::NextPasted(std::uint8_t& ch) noexcept {
  if (!pasteOpen_) return Pasted::Ended;
  RawInput raw;
  if (!TakeInput(raw)) return Pasted::Nothing;
  NotePasteInput();
  if (!raw.named && (raw.value == '\r' || raw.value == '\n' || raw.value == '\t')) {
    ch = static_cast<std::uint8_t>(raw.value);
    return Pasted::Char;
  }
  const KeyResult r = TranslateKey(KeyInputOf(raw), false, !utf8_);
  if (r.action == KeyAction::PasteEnd) {
    pasteOpen_ = false;
    return Pasted::Ended;
  }
  const std::uint8_t c = static_cast<std::uint8_t>(r.key & 0xFF);
  if (r.action == KeyAction::Deliver && c >= 0x20 && c != 0x7F) {
    ch = c;
    pasteRepeat_ = c;
    pasteRepeats_ = r.count - 1;
    return Pasted::Char;
  }
  return r.action == KeyAction::Ignore ? Pasted::Skipped : Pasted::Refused;
}

long long TerminalInput::PasteTimeLeft() const noexcept { return pasteInputAt_ + pasteStallMs - NowMs(); }

// Asleep in the library's read of the next byte, as a key wakes it: a wait
// in poll() and then a read would cost the key a second system call. The
// byte (or key code) is kept for TakeInput, which reads the rest of a
// character after it. A signal interrupts the read (see SetBlockingWait for
// one that comes just before it).
bool TerminalInput::WaitForInput() noexcept {
  SetBlockingWait(true);
  if (SignalEventsPending()) {
    SetBlockingWait(false);
    return false;
  }
  WINDOW* w = window_;
  nodelay(w, FALSE);
  errno = 0;
  const int c = wgetch(w);
  const int error = errno;
  nodelay(w, TRUE);
  SetBlockingWait(false);
  if (c != ERR) {
    codeAhead_ = c;
    return false;
  }
  if (error == EINTR) return false;  // a signal: its event is taken next round
  return InputHasEnded();
}

// Whether standard input, whose read gave nothing though no signal came, is
// at its end: readable with nothing to read, or gone.
bool TerminalInput::InputHasEnded() noexcept {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  if (poll(&fd, 1, 0) <= 0) return false;
  if ((fd.revents & (POLLERR | POLLNVAL)) != 0) return true;
  int avail = 0;
  return ioctl(STDIN_FILENO, FIONREAD, &avail) != 0 || avail <= 0;
}
