// The key table and the Escape grouping, without a terminal: every key word
// the editors rely on, Alt in both its forms, UTF-8 characters and refusals.
#include "terminal/KeyTranslation.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screen/KeyCodes.hpp"

namespace {

KeyInput Ch(char32_t c) { return KeyInput{false, c, nullptr}; }
KeyInput Named(const char* n) { return KeyInput{true, 0, n}; }

std::string Hex(KeyWord k) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", k);
  return buf;
}

// Delivered word, or "refused" / "ignored".
std::string Show(KeyResult r) {
  if (r.action == KeyAction::Refuse) return "refused";
  if (r.action == KeyAction::Ignore) return "ignored";
  if (r.action == KeyAction::PasteStart) return "paste start";
  if (r.action == KeyAction::PasteEnd) return "paste end";
  return Hex(r.key);
}

struct Case {
  KeyInput in;
  bool alt;
  std::string expected;
};

TEST(KeyTranslation, EveryKeyTheEditorsUse) {
  // clang-format off
  const std::vector<Case> cases = {
      {Ch('\r'), false, "1C0D"},  {Named("KEY_ENTER"), false, "1C0D"}, {Ch('\n'), false, "240A"},
      {Ch(0x1B), false, "011B"},  {Ch('\t'), false, "0F09"},           {Ch(0x7F), false, "0E08"},
      {Ch(0x08), false, "0E08"},  {Named("KEY_BACKSPACE"), false, "0E08"}, {Named("CtrlBackspace"), false, "0E7F"},
      {Named("KEY_F(1)"), false, "3B00"}, {Named("KEY_F(2)"), false, "3C00"}, {Named("KEY_F(3)"), false, "3D00"},
      {Named("KEY_F(4)"), false, "3E00"}, {Named("KEY_F(5)"), false, "3F00"}, {Named("KEY_F(6)"), false, "4000"},
      {Named("KEY_F(7)"), false, "4100"}, {Named("KEY_F(8)"), false, "4200"}, {Named("KEY_F(9)"), false, "4300"},
      {Named("KEY_F(10)"), false, "4400"},
      {Named("KEY_HOME"), false, "4700"}, {Named("KEY_UP"), false, "4800"},   {Named("KEY_PPAGE"), false, "4900"},
      {Named("KEY_LEFT"), false, "4B00"}, {Named("KEY_RIGHT"), false, "4D00"}, {Named("KEY_END"), false, "4F00"},
      {Named("KEY_DOWN"), false, "5000"}, {Named("KEY_NPAGE"), false, "5100"}, {Named("KEY_IC"), false, "5200"},
      {Named("KEY_DC"), false, "5300"},
      {Named("kLFT5"), false, "7300"}, {Named("kRIT5"), false, "7400"}, {Named("kEND5"), false, "7500"},
      {Named("kNXT5"), false, "7600"}, {Named("kHOM5"), false, "7700"}, {Named("kPRV5"), false, "8400"},
      // Shifted and keypad forms are the plain keys.
      {Named("KEY_SLEFT"), false, "4B00"}, {Named("KEY_A1"), false, "4700"}, {Named("KEY_C3"), false, "5100"},
      // The control keys of the memo's command set, ^S ^Q ^C ^Z ^O ^V ^Y among them.
      {Ch(0x01), false, "1E01"}, {Ch(0x02), false, "3002"}, {Ch(0x03), false, "2E03"}, {Ch(0x0B), false, "250B"},
      {Ch(0x0F), false, "180F"}, {Ch(0x11), false, "1011"}, {Ch(0x13), false, "1F13"}, {Ch(0x16), false, "2F16"},
      {Ch(0x19), false, "1519"}, {Ch(0x1A), false, "2C1A"}, {Ch(0x1C), false, "2B1C"},
      // NUL must not become Ctrl-Break.
      {Ch(0x00), false, "0300"},
      // Printable characters carry only their byte.
      {Ch('a'), false, "0061"}, {Ch(' '), false, "0020"}, {Ch('~'), false, "007E"},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(Show(TranslateKey(c.in, c.alt)), c.expected) << (c.in.isNamed ? c.in.name : Hex(KeyWord(c.in.ch)));
}

TEST(KeyTranslation, CtrlLettersFollowTheLetterScanCodes) {
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (c == 'H' || c == 'I' || c == 'J' || c == 'M') continue;  // Backspace, Tab, Enter
    EXPECT_EQ(Show(TranslateKey(Ch(c - 'A' + 1), false)), Hex(kb::Ctrl(c))) << c;
  }
}

TEST(KeyTranslation, AltKeys) {
  // clang-format off
  const std::vector<Case> cases = {
      {Ch('a'), true, "1E00"},  {Ch('A'), true, "1E00"},  {Ch('z'), true, "2C00"}, {Ch('q'), true, "1000"},
      {Ch('1'), true, "7800"},  {Ch('0'), true, "8100"},  {Ch('='), true, "8300"}, {Ch('['), true, "1A00"},
      {Ch('/'), true, "3500"},  {Ch('\r'), true, "1C00"}, {Ch(0x7F), true, "0E00"},
      {Named("KEY_UP"), true, "9800"}, {Named("KEY_F(1)"), true, "6800"}, {Named("kLFT3"), false, "9B00"},
      // No Alt word: refused, never the plain key or an Escape.
      {Ch('!'), true, "refused"}, {Ch(U'é'), true, "refused"}, {Ch(0x01), true, "refused"},
      {Named("kLFT5"), true, "refused"},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(Show(TranslateKey(c.in, c.alt)), c.expected) << (c.in.isNamed ? c.in.name : Hex(KeyWord(c.in.ch)));
}

TEST(KeyTranslation, EightBitMetaIsAltOnlyWhenAsked) {
  EXPECT_EQ(Show(TranslateKey(Ch(0x80 | 'x'), false, true)), "2D00");
  EXPECT_EQ(Show(TranslateKey(Ch(0x80 | 'x'), false, false)), "refused");  // U+00F8 has no code page 437 byte
  EXPECT_EQ(Show(TranslateKey(Ch(U'á'), false, false)), "00A0");           // a-acute, typed in UTF-8
}

TEST(KeyTranslation, UnicodeCharactersBecomeCodePage437OrAreRefused) {
  // clang-format off
  const std::vector<Case> cases = {
      {Ch(U'é'), false, "0082"}, {Ch(U'Ü'), false, "009A"}, {Ch(U'ß'), false, "00E1"}, {Ch(U'½'), false, "00AB"},
      {Ch(U'│'), false, "00B3"}, {Ch(U'°'), false, "00F8"}, {Ch(U'β'), false, "00E1"},
      {Ch(U'€'), false, "refused"}, {Ch(U'中'), false, "refused"}, {Ch(char32_t(0x1F600)), false, "refused"},
      // Glyphs of control bytes would read as control keys.
      {Ch(U'☺'), false, "refused"}, {Ch(U'⌂'), false, "refused"}, {Ch(char32_t(0x85)), false, "refused"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Show(TranslateKey(c.in, c.alt)), c.expected) << Hex(KeyWord(c.in.ch));
}

TEST(KeyTranslation, NonKeysAndUnknownKeys) {
  EXPECT_EQ(Show(TranslateKey(Named("PasteBegin"), false)), "paste start");
  EXPECT_EQ(Show(TranslateKey(Named("PasteEnd"), true)), "paste end");
  EXPECT_EQ(Show(TranslateKey(Named("KEY_RESIZE"), false)), "ignored");
  EXPECT_EQ(Show(TranslateKey(Named("KEY_PRINT"), false)), "refused");
  EXPECT_EQ(Show(TranslateKey(Named(nullptr), false)), "refused");
}

struct GroupCase {
  std::vector<KeyInput> in;
  std::string expected;
  int used;
};

TEST(KeyTranslation, EscapeGrouping) {
  const std::vector<GroupCase> cases = {
      {{Ch(0x1B)}, "011B", 1},            // Escape alone
      {{Ch(0x1B), Ch(0x1B)}, "011B", 1},  // the second one is a key of its own
      {{Ch(0x1B), Ch('x')}, "2D00", 2},   // Alt+x, never Esc then 'x'
      {{Ch(0x1B), Ch('x'), Ch('y')}, "2D00", 2},
      {{Ch(0x1B), Ch('[')}, "1A00", 2},            // Alt+[
      {{Ch(0x1B), Ch('O')}, "1800", 2},            // Alt+O
      {{Ch(0x1B), Named("KEY_DOWN")}, "A000", 2},  // Alt+Down as Escape and Down
      {{Ch(0x1B), Ch(U'é')}, "refused", 2},
      {{Ch('a'), Ch(0x1B)}, "0061", 1},
      // Unknown sequences are swallowed whole, not typed.
      {{Ch(0x1B), Ch('['), Ch('1'), Ch(';'), Ch('9'), Ch('Q'), Ch('a')}, "refused", 6},
      {{Ch(0x1B), Ch('['), Ch('5'), Ch('5')}, "refused", 4},
      {{Ch(0x1B), Ch('O'), Ch('z'), Ch('a')}, "refused", 3},
  };
  for (const GroupCase& c : cases) {
    const DecodedKey d = DecodeKey(c.in.data(), static_cast<int>(c.in.size()));
    EXPECT_EQ(Show(d.result), c.expected)
        << "case with " << c.in.size() << " inputs, second " << (c.in.size() > 1 ? Hex(KeyWord(c.in[1].ch)) : "");
    EXPECT_EQ(d.used, c.used);
  }
}

// A named key (a paste bracket among them) is never part of the sequence
// an Escape begins: after Escape alone it is the key with Alt, or, when it
// is no key (a bracket, a size change, a mouse report), the Escape is a key
// of its own; after ESC [ and ESC O it ends an unknown sequence, which is
// refused, and is read afresh.
TEST(KeyTranslation, NamedKeysAreNeverPartOfASequence) {
  const std::vector<GroupCase> cases = {
      {{Ch(0x1B), Named("PasteBegin"), Ch('x')}, "011B", 1},
      {{Ch(0x1B), Named("PasteEnd")}, "011B", 1},
      {{Ch(0x1B), Named("KEY_RESIZE"), Ch('x')}, "011B", 1},
      {{Ch(0x1B), Named("KEY_MOUSE")}, "011B", 1},
      {{Ch(0x1B), Named("KEY_F(1)"), Ch('x')}, "6800", 2},
      {{Ch(0x1B), Named("KEY_PRINT")}, "refused", 2},  // no word, with Alt or without
      {{Ch(0x1B), Ch('O'), Named("PasteBegin"), Ch('o')}, "refused", 2},
      {{Ch(0x1B), Ch('O'), Named("PasteEnd")}, "refused", 2},
      {{Ch(0x1B), Ch('O'), Named("KEY_UP")}, "refused", 2},
      {{Ch(0x1B), Ch('['), Named("PasteBegin"), Ch('o')}, "refused", 2},
      {{Ch(0x1B), Ch('['), Ch('1'), Ch(';'), Named("PasteEnd")}, "refused", 4},
      {{Ch(0x1B), Ch('['), Named("KEY_DOWN")}, "refused", 2},
      // A control character ends a sequence the same way.
      {{Ch(0x1B), Ch('O'), Ch(0x1B), Ch('x')}, "refused", 2},
      {{Ch(0x1B), Ch('['), Ch('2'), Ch('\r')}, "refused", 3},
      // ESC O takes parameter bytes as ESC [ does.
      {{Ch(0x1B), Ch('O'), Ch('5'), Ch('P'), Ch('a')}, "refused", 4},
  };
  for (const GroupCase& c : cases) {
    const DecodedKey d = DecodeKey(c.in.data(), static_cast<int>(c.in.size()));
    const std::string what = std::string(c.in[1].isNamed ? c.in[1].name : "") + " " +
                             (c.in.size() > 2 && c.in[2].isNamed ? c.in[2].name : "");
    EXPECT_EQ(Show(d.result), c.expected) << what;
    EXPECT_EQ(d.used, c.used) << what;
  }
  // Every key the host names, after each of the three.
  std::vector<const char*> names = {"PasteBegin", "PasteEnd", "KEY_RESIZE", "KEY_MOUSE", "KEY_PRINT"};
  for (const ExtraKeySequence* e = ExtraKeySequences; e->sequence != nullptr; ++e) names.push_back(e->name);
  for (const char* name : names) {
    const KeyResult alone = TranslateKey(Named(name), false);
    const bool key = alone.action == KeyAction::Deliver || alone.action == KeyAction::Refuse;
    const KeyInput afterEsc[] = {Ch(0x1B), Named(name), Ch('z')};
    const DecodedKey e = DecodeKey(afterEsc, 3);
    EXPECT_EQ(e.used, key ? 2 : 1) << name;
    EXPECT_EQ(Show(e.result), key ? Show(TranslateKey(Named(name), true)) : "011B") << name;
    for (char32_t introducer : {U'[', U'O'}) {
      const KeyInput afterIntroducer[] = {Ch(0x1B), Ch(introducer), Named(name), Ch('z')};
      const DecodedKey d = DecodeKey(afterIntroducer, 4);
      EXPECT_EQ(d.used, 2) << name;
      EXPECT_EQ(Show(d.result), "refused") << name;
    }
  }
}

// Inputs that arrive as scripted, for ReadKey: each key read is shown with
// the inputs it used.
class ScriptedInputs : public KeyInputSource {
 public:
  explicit ScriptedInputs(std::vector<KeyInput> in) : inputs_(std::move(in)) {}
  bool Take(KeyInput& in) noexcept override {
    if (next_ == inputs_.size()) return false;
    in = inputs_[next_++];
    return true;
  }
  void GiveBack(int count) noexcept override { next_ -= static_cast<std::size_t>(count); }
  // Every key, and after each one how many inputs it used.
  std::string ReadAll() {
    std::string keys;
    KeyResult r;
    std::size_t at = 0;
    while (ReadKey(*this, r)) {
      keys += Show(r) + "/" + std::to_string(next_ - at) + " ";
      at = next_;
    }
    return keys;
  }

 private:
  std::vector<KeyInput> inputs_;
  std::size_t next_ = 0;
};

TEST(KeyTranslation, ReadKeyGivesBackWhatTheNextKeyBegins) {
  const auto Params = [](std::vector<KeyInput> in, int count, char32_t c, std::vector<KeyInput> after) {
    in.insert(in.end(), static_cast<std::size_t>(count), Ch(c));
    in.insert(in.end(), after.begin(), after.end());
    return in;
  };
  struct ReadCase {
    std::vector<KeyInput> in;
    std::string expected;
  };
  const std::vector<ReadCase> cases = {
      // The paste after ESC O and after Escape stays a paste.
      {{Ch(0x1B), Ch('O'), Named("PasteBegin"), Ch('o'), Ch('\r'), Named("PasteEnd")},
       "refused/2 paste start/1 006F/1 1C0D/1 paste end/1 "},
      {{Ch(0x1B), Named("PasteBegin"), Ch('x'), Named("PasteEnd")}, "011B/1 paste start/1 0078/1 paste end/1 "},
      {{Ch(0x1B), Ch('O'), Named("KEY_UP")}, "refused/2 4800/1 "},
      {{Ch(0x1B), Ch('O'), Ch('A'), Ch(0x1B)}, "refused/3 011B/1 "},
      // Sequences longer than the room: the tail goes to its final byte,
      // and what ends it otherwise is read afresh.
      {Params({Ch(0x1B), Ch('[')}, 40, '1', {Ch('~'), Ch('a')}), "refused/43 0061/1 "},
      {Params({Ch(0x1B), Ch('[')}, 40, '1', {Named("PasteBegin"), Ch('a')}), "refused/42 paste start/1 0061/1 "},
      {Params({Ch(0x1B), Ch('O')}, 14, ';', {Ch(0x1B), Ch('b')}), "refused/16 3000/2 "},
      {Params({Ch(0x1B), Ch('[')}, 20, '2', {}), "refused/22 "},
  };
  for (const ReadCase& c : cases) EXPECT_EQ(ScriptedInputs(c.in).ReadAll(), c.expected);
}

TEST(KeyTranslation, ExtraSequencesNameKeysOfTheTable) {
  std::set<std::string> seen;
  int n = 0;
  for (const ExtraKeySequence* e = ExtraKeySequences; e->sequence != nullptr; ++e, ++n) {
    EXPECT_EQ(e->sequence[0], '\033');
    EXPECT_TRUE(seen.insert(e->sequence).second) << "twice: " << e->sequence + 1;
    EXPECT_NE(TranslateKey(Named(e->name), false).action, KeyAction::Refuse) << e->name;
  }
  EXPECT_GT(n, 0);
}

TEST(KeyTranslation, TheKeypadTypesAsWithNumLockOn) {
  // clang-format off
  const std::vector<Case> cases = {
      {Named("KP0"), false, "5230"}, {Named("KP1"), false, "4F31"}, {Named("KP5"), false, "4C35"},
      {Named("KP9"), false, "4939"}, {Named("KP."), false, "532E"}, {Named("KP+"), false, "4E2B"},
      {Named("KP-"), false, "4A2D"}, {Named("KP*"), false, "372A"}, {Named("KP/"), false, "352F"},
      {Named("KP,"), false, "332C"}, {Named("KP="), false, "0D3D"},
      // The description's own names for the same keys.
      {Named("kpADD"), false, "4E2B"}, {Named("kpSUB"), false, "4A2D"}, {Named("kpMUL"), false, "372A"},
      {Named("kpDIV"), false, "352F"}, {Named("kpDOT"), false, "532E"}, {Named("kpZRO"), false, "5230"},
      {Named("KP8"), true, "refused"},
      {Ch(' '), true, "3920"},  // Alt+Space
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Show(TranslateKey(c.in, c.alt)), c.expected) << c.in.name;
  // Every keypad sequence of application mode is defined over the
  // description's own meaning of it.
  int keypad = 0;
  for (const ExtraKeySequence* e = ExtraKeySequences; e->sequence != nullptr; ++e)
    if (e->sequence[1] == 'O' && e->sequence[2] >= 'j' && e->sequence[2] <= 'y') {
      EXPECT_TRUE(e->replaces) << e->name;
      ++keypad;
    }
  EXPECT_EQ(keypad, 16);
}

TEST(KeyTranslation, TypographicCharactersAreTypedAsTheirPlainForms) {
  struct Plain {
    char32_t u;
    const char* expected;
    int count;
  };
  // clang-format off
  const Plain cases[] = {
      {U'\u2018', "0027", 1}, {U'\u2019', "0027", 1}, {U'\u201C', "0022", 1}, {U'\u201D', "0022", 1},
      {U'\u201E', "0022", 1}, {U'\u2013', "002D", 1}, {U'\u2014', "002D", 1}, {U'\u2212', "002D", 1},
      {U'\u2026', "002E", 3}, {U'\u00A0', "00FF", 1}, {U'\u202F', "00FF", 1}, {U'\u2009', "0020", 1},
      {U'\u2022', "00F9", 1},
      // Without a plain form: refused.
      {U'\u20AC', "refused", 1}, {U'\u2122', "refused", 1}, {U'\uFFFD', "refused", 1},
  };
  // clang-format on
  for (const Plain& c : cases) {
    const KeyResult r = TranslateKey(Ch(c.u), false);
    EXPECT_EQ(Show(r), c.expected) << Hex(KeyWord(c.u));
    if (r.action == KeyAction::Deliver) {
      EXPECT_EQ(r.count, c.count) << Hex(KeyWord(c.u));
    }
    EXPECT_EQ(Show(TranslateKey(Ch(c.u), true)), "refused") << "with Alt";
  }
}

// xterm's modifier forms, decoded whatever the description lists.
TEST(KeyTranslation, ModifierFormsOfTheFunctionAndCursorKeys) {
  const auto Decode = [](const std::string& seq) {
    std::vector<KeyInput> in;
    for (char c : seq) in.push_back(Ch(static_cast<unsigned char>(c)));
    in.push_back(Ch('z'));  // the next key, not part of it
    const DecodedKey d = DecodeKey(in.data(), static_cast<int>(in.size()));
    EXPECT_EQ(d.used, static_cast<int>(seq.size())) << seq.substr(1);
    return Show(d.result);
  };
  struct Form {
    const char* seq;
    const char* expected;
  };
  // clang-format off
  const Form forms[] = {
      {"\x1b[1;2P", "5400"},  {"\x1b[1;5P", "5E00"},  {"\x1b[1;3P", "6800"},  {"\x1b[1;6P", "5E00"},
      {"\x1b[1;2S", "5700"},  {"\x1b[15;2~", "5800"}, {"\x1b[24;2~", "8800"}, {"\x1b[24;5~", "8A00"},
      {"\x1b[21;3~", "7100"}, {"\x1b[11;5~", "5E00"}, {"\x1b[1;4Q", "6900"},
      {"\x1b[1;2H", "4700"},  {"\x1b[1;2F", "4F00"},  {"\x1b[1;5H", "7700"},  {"\x1b[4;5~", "7500"},
      {"\x1b[1;5D", "7300"},  {"\x1b[1;3A", "9800"},  {"\x1b[1;2B", "5000"},  {"\x1b[5;3~", "9900"},
      {"\x1b[3;5~", "9300"},  {"\x1b[2;2~", "5200"},  {"\x1b[6;1~", "5100"},
      // No PC word, or no such form: consumed and refused.
      {"\x1b[1;7P", "refused"}, {"\x1b[1;9P", "refused"}, {"\x1b[9;5~", "refused"}, {"\x1b[1;2;3P", "refused"},
      {"\x1b[2;2P", "refused"}, {"\x1b[1;5X", "refused"},
  };
  // clang-format on
  for (const Form& f : forms) EXPECT_EQ(Decode(f.seq), f.expected) << std::string(f.seq).substr(1);
}

}  // namespace
