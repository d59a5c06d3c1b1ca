/*
 * Turns a key script into a list of ScriptKey values, and those into PC key words. ParseKeyScript
 * splits the text and accepts a braced name that is in one of the two tables or has a Ctrl or Alt
 * letter form; KeyWordOf looks the name up again for its word, and KeyWordsOf chains the two.
 * Parsing and lookup are separate stages, so a name can be valid in a script and still have no
 * word, as the keypad names do.
 */
#include "tests/support/KeyScript.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "screen/KeyCodes.hpp"

namespace {

// The named keys with a PC key word.
struct NamedWord {
  std::string_view name;
  KeyWord word;
};
// clang-format off
constexpr NamedWord kNamedWords[] = {
    {"Enter", kb::Enter},       {"Esc", kb::Esc},           {"Tab", kb::Tab},           {"BS", kb::Backspace},
    {"DEL", 0x007F},            {"Home", kb::Home},         {"End", kb::End},           {"Left", kb::Left},
    {"Right", kb::Right},       {"Up", kb::Up},             {"Down", kb::Down},         {"PgUp", kb::PgUp},
    {"PgDn", kb::PgDn},         {"Ins", kb::Ins},           {"Del", kb::Del},           {"CtrlLeft", kb::CtrlLeft},
    {"CtrlRight", kb::CtrlRight}, {"CtrlHome", kb::CtrlHome}, {"CtrlEnd", kb::CtrlEnd}, {"CtrlPgUp", kb::CtrlPgUp},
    {"CtrlPgDn", kb::CtrlPgDn}, {"F1", kb::F1},             {"F2", kb::F2},             {"F3", kb::F3},
    {"F4", kb::F4},             {"F5", kb::F5},             {"F6", kb::F6},             {"F7", kb::F7},
    {"F8", kb::F8},             {"F9", kb::F9},             {"F10", kb::F10},           {"F11", 0x8500},
    {"F12", 0x8600},            {"Break", kb::CtrlBreak},   {"^@", 0x0300},
};
// clang-format on

// The named keys of the terminal's keypad, which have no word here.
constexpr std::string_view kKeypad[] = {"KP0", "KP1", "KP2", "KP3", "KP4", "KP5", "KP6", "KP7",
                                        "KP8", "KP9", "KP/", "KP*", "KP-", "KP+", "KP.", "KPEnter"};

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

// {^A} .. {^Z}, {Alt-A} .. {Alt-Z}: the letter, or 0.
char CtrlLetter(std::string_view name) {
  // The range starts at 'A', so "^@" fails here and is found in kNamedWords instead; lower-case
  // letters are refused.
  return name.size() == 2 && name[0] == '^' && IsLetter(name[1]) ? name[1] : '\0';
}
char AltLetter(std::string_view name) {
  return name.size() == 5 && name.substr(0, 4) == "Alt-" && IsLetter(name[4]) ? name[4] : '\0';
}

bool IsKnownName(std::string_view name) {
  if (name == "{" || CtrlLetter(name) != 0 || AltLetter(name) != 0) return true;
  for (const NamedWord& n : kNamedWords)
    if (n.name == name) return true;
  for (std::string_view k : kKeypad)
    if (k == name) return true;
  return false;
}

}  // namespace

bool ParseKeyScript(std::string_view script, std::vector<ScriptKey>& keys, std::string& error) {
  keys.clear();
  for (std::size_t i = 0; i < script.size(); ++i) {
    // Unsigned, so that a byte of 0x80 and above is not negative where char is signed and does not
    // fall under the 0x20 test.
    const auto c = static_cast<unsigned char>(script[i]);
    if (c != '{') {
      if (c < 0x20 || c == 0x7F) {
        error = "a control byte (" + std::to_string(c) + ") in the text of a key script: name its key";
        return false;
      }
      keys.push_back(ScriptKey{"", c});
      continue;
    }
    // "{{}" is the brace itself: the name runs to the first '}' after it.
    const std::size_t close = script.find('}', i + 2);
    if (close == std::string_view::npos) {
      error = "an unclosed brace in a key script";
      return false;
    }
    // In "a{Up}b" the brace is at i = 1 and close is 4, so the name is the 2 characters from index
    // 2, "Up". The search starts at i + 2, so a name is never empty, and "{}" alone counts as
    // unclosed.
    const std::string_view name = script.substr(i + 1, close - i - 1);
    if (!IsKnownName(name)) {
      error = "an unknown key {" + std::string(name) + "} in a key script";
      return false;
    }
    // Stored as a character with an empty name, so KeyWordOf treats it like other text.
    if (name == "{") {
      keys.push_back(ScriptKey{"", '{'});
    } else {
      keys.push_back(ScriptKey{std::string(name), 0});
    }
    i = close;
  }
  return true;
}

std::vector<ScriptKey> KeysOfScript(std::string_view script) {
  std::vector<ScriptKey> keys;
  std::string error;
  if (!ParseKeyScript(script, keys, error)) {
    // The precision bounds the print, since a string_view need not end in a NUL.
    std::fprintf(stderr, "key script \"%.*s\": %s\n", static_cast<int>(script.size()), script.data(), error.c_str());
    std::abort();
  }
  return keys;
}

bool KeyWordOf(const ScriptKey& key, KeyWord& word) {
  if (key.name.empty()) {
    word = kb::Char(key.ch);
    return true;
  }
  if (const char letter = CtrlLetter(key.name)) {
    word = kb::Ctrl(letter);
    return true;
  }
  if (const char letter = AltLetter(key.name)) {
    word = kb::Alt(letter);
    return true;
  }
  for (const NamedWord& n : kNamedWords)
    if (n.name == key.name) {
      word = n.word;
      return true;
    }
  // Keypad names end here, and word keeps the value the caller gave it.
  return false;
}

bool KeyWordsOf(std::string_view script, std::vector<KeyWord>& words, std::string& error) {
  std::vector<ScriptKey> keys;
  // After a parse failure words stays empty; when a name has no word, it holds the words of the
  // keys before that one.
  words.clear();
  if (!ParseKeyScript(script, keys, error)) return false;
  for (const ScriptKey& k : keys) {
    KeyWord w = 0;
    if (!KeyWordOf(k, w)) {
      error = "no PC key word for {" + k.name + "}";
      return false;
    }
    words.push_back(w);
  }
  return true;
}
