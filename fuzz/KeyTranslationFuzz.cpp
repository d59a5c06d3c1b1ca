// Fuzz target: the key translation and the grouping of what arrives with an
// Escape (terminal/KeyTranslation), over a stream of characters and named
// keys with Escape, '[', 'O' and the paste brackets mixed in.
//
// Input: a first byte of flags (bit 0: eight-bit meta), then one input per
// byte: below 0x80 that character; 0x80..0xBF a named key of the list
// below; 0xC0..0xDF a named key chosen by the next byte; 0xE0..0xEF a
// character of the next two bytes; 0xF0..0xFF a character of the next
// three (beyond Unicode too).
//
// Oracle, for every key ReadKey reads:
//   - it uses at least one input, gives back only what it took for this
//     key, and reads nothing when nothing is left: every input is used by
//     exactly one key;
//   - a delivered key is never 0x0000 (Ctrl-Break) and comes at least once;
//     what is not delivered carries no key word;
//   - a named key is used alone, or second after an Escape (Alt and the
//     key); a paste bracket always alone, as a bracket: nothing is taken
//     past a bracket and no bracket goes into another key;
//   - an Escape right before a bracket is the Esc key, and a printable
//     ASCII character alone is itself.
#include <vector>

#include "fuzz/FuzzInput.hpp"
#include "screen/KeyCodes.hpp"
#include "terminal/KeyTranslation.hpp"

namespace {

KeyInput Ch(char32_t c) { return KeyInput{false, c, nullptr}; }
KeyInput Named(const char* n) { return KeyInput{true, 0, n}; }

// The names an input may carry: the brackets and the non-keys first, then
// keys of every kind, names no table has, and every name the host defines.
const std::vector<const char*>& Names() {
  static const std::vector<const char*> names = [] {
    std::vector<const char*> all = {
        "PasteBegin", "PasteEnd",  "KEY_RESIZE", "KEY_MOUSE",     "KEY_UP",        "KEY_DOWN",  "KEY_LEFT", "KEY_RIGHT",
        "KEY_F(1)",   "KEY_F(12)", "KEY_F(60)",  "KEY_ENTER",     "KEY_BACKSPACE", "KEY_DC",    "KEY_IC",   "KEY_HOME",
        "KEY_END",    "KEY_PPAGE", "KEY_NPAGE",  "KEY_BTAB",      "KEY_A1",        "KEY_B2",    "kLFT5",    "kRIT3",
        "kUP6",       "KP0",       "kpADD",      "CtrlBackspace", "KEY_PRINT",     "KEY_F(40)", "",         nullptr,
    };
    for (const ExtraKeySequence* e = ExtraKeySequences; e->sequence != nullptr; ++e) all.push_back(e->name);
    return all;
  }();
  return names;
}

bool IsBracket(const KeyInput& in) {
  const KeyAction a = TranslateKey(in, false).action;
  return in.isNamed && (a == KeyAction::PasteStart || a == KeyAction::PasteEnd);
}

std::vector<KeyInput> InputsOf(FuzzInput& data) {
  const std::vector<const char*>& names = Names();
  std::vector<KeyInput> in;
  while (!data.Empty()) {
    const std::uint8_t b = data.Byte();
    if (b < 0x80) {
      in.push_back(Ch(b));
    } else if (b < 0xC0) {
      in.push_back(Named(names[(b - 0x80u) % names.size()]));
    } else if (b < 0xE0) {
      in.push_back(Named(names[data.Byte() % names.size()]));
    } else if (b < 0xF0) {
      in.push_back(Ch(0x80u + data.Word()));
    } else {
      const char32_t c = data.Word() | (static_cast<char32_t>(data.Byte()) << 16);
      in.push_back(Ch(c));
    }
  }
  return in;
}

// The inputs as ReadKey takes them, with the bookkeeping the oracle needs.
class Inputs : public KeyInputSource {
 public:
  explicit Inputs(const std::vector<KeyInput>& in) : in_(in) {}
  bool Take(KeyInput& in) noexcept override {
    if (next_ == in_.size()) return false;
    in = in_[next_++];
    return true;
  }
  void GiveBack(int count) noexcept override {
    if (count < 1 || count >= KeyGroupRoom || static_cast<std::size_t>(count) > next_ - keyStart_)
      FuzzFailure("GiveBack(%d) with %zu taken for this key", count, next_ - keyStart_);
    next_ -= static_cast<std::size_t>(count);
  }
  void StartKey() { keyStart_ = next_; }
  std::size_t Next() const { return next_; }

 private:
  const std::vector<KeyInput>& in_;
  std::size_t next_ = 0;
  std::size_t keyStart_ = 0;
};

void CheckResult(const KeyResult& r, const char* what) {
  if (r.action == KeyAction::Deliver) {
    if (r.key == 0) FuzzFailure("%s delivers 0x0000", what);
    if (r.count < 1) FuzzFailure("%s delivers a key 0 times", what);
  } else if (r.key != 0) {
    FuzzFailure("%s carries key %04X without delivering it", what, r.key);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const bool meta = input.Flag();
  const std::vector<KeyInput> in = InputsOf(input);
  for (const KeyInput& k : in) {
    CheckResult(TranslateKey(k, false, meta), "TranslateKey");
    CheckResult(TranslateKey(k, true, meta), "TranslateKey with Alt");
  }

  Inputs source(in);
  KeyResult r;
  for (;;) {
    source.StartKey();
    const std::size_t a = source.Next();
    if (!ReadKey(source, r, meta)) {
      if (a != in.size()) FuzzFailure("ReadKey read nothing with %zu inputs left", in.size() - a);
      break;
    }
    const std::size_t b = source.Next();
    if (b <= a) FuzzFailure("a key of no input at %zu", a);
    CheckResult(r, "ReadKey");
    const std::size_t used = b - a;
    for (std::size_t i = a; i < b; ++i) {
      if (!in[i].isNamed) continue;
      const bool altKey = used == 2 && i == a + 1 && !in[a].isNamed && in[a].ch == 0x1B;
      if (used != 1 && !altKey) FuzzFailure("named input %zu inside a key of %zu inputs from %zu", i, used, a);
      if (IsBracket(in[i]) && used != 1) FuzzFailure("bracket %zu taken into a key from %zu", i, a);
    }
    if (IsBracket(in[a]) && r.action != KeyAction::PasteStart && r.action != KeyAction::PasteEnd)
      FuzzFailure("bracket %zu read as no bracket", a);
    if (!in[a].isNamed && in[a].ch == 0x1B && a + 1 < in.size() && IsBracket(in[a + 1]) &&
        (used != 1 || r.action != KeyAction::Deliver || r.key != kb::Esc))
      FuzzFailure("Escape %zu before a bracket is not the Esc key", a);
    if (used == 1 && !in[a].isNamed && in[a].ch >= 0x20 && in[a].ch <= 0x7E &&
        (r.action != KeyAction::Deliver || r.key != in[a].ch || r.count != 1))
      FuzzFailure("printable %02X at %zu is not itself", static_cast<unsigned>(in[a].ch), a);
  }
  return 0;
}
