// Fuzz target: the UTF-8 decoder (terminal/Utf8Decoder) against a
// reference decoder written here from the definition of well-formed UTF-8
// (the Unicode standard's table of well-formed byte sequences), with
// maximal-subpart replacement: a byte that cannot continue the sequence
// begun ends it as one ill-formed unit and is read afresh.
//
// Input: the bytes, fed one at a time.
//
// Oracle: the decoder gives the same characters and the same ill-formed
// units (by length), in the same order, as the reference; a partial
// sequence at the end is one ill-formed unit of its own. Partial() is true
// exactly while a sequence is open, a Retry comes only when one was open
// (so that feeding the byte again cannot loop), and no character is a
// surrogate or lies above U+10FFFF.
#include <vector>

#include "fuzz/FuzzInput.hpp"
#include "terminal/Utf8Decoder.hpp"

namespace {

// One decoded unit: a character, or `length` bytes that form none.
struct Unit {
  bool ok;
  char32_t ch;
  std::size_t length;
  bool operator==(const Unit&) const = default;
};

// The well-formed sequences: for each lead byte range, the range of each
// following byte.
struct Form {
  std::uint8_t leadLow, leadHigh;
  int trail;
  std::uint8_t low[3], high[3];
};
constexpr Form forms[] = {
    {0xC2, 0xDF, 1, {0x80}, {0xBF}},
    {0xE0, 0xE0, 2, {0xA0, 0x80}, {0xBF, 0xBF}},
    {0xE1, 0xEC, 2, {0x80, 0x80}, {0xBF, 0xBF}},
    {0xED, 0xED, 2, {0x80, 0x80}, {0x9F, 0xBF}},
    {0xEE, 0xEF, 2, {0x80, 0x80}, {0xBF, 0xBF}},
    {0xF0, 0xF0, 3, {0x90, 0x80, 0x80}, {0xBF, 0xBF, 0xBF}},
    {0xF1, 0xF3, 3, {0x80, 0x80, 0x80}, {0xBF, 0xBF, 0xBF}},
    {0xF4, 0xF4, 3, {0x80, 0x80, 0x80}, {0x8F, 0xBF, 0xBF}},
};

std::vector<Unit> Reference(const std::uint8_t* s, std::size_t n) {
  std::vector<Unit> out;
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t lead = s[i];
    if (lead < 0x80) {
      out.push_back({true, lead, 1});
      ++i;
      continue;
    }
    const Form* form = nullptr;
    for (const Form& f : forms)
      if (lead >= f.leadLow && lead <= f.leadHigh) form = &f;
    if (form == nullptr) {
      out.push_back({false, 0, 1});
      ++i;
      continue;
    }
    // The lead's payload bits: 5, 4 or 3 of them.
    char32_t value = lead & (0x7Fu >> (form->trail + 1));
    std::size_t k = 0;
    while (k < static_cast<std::size_t>(form->trail) && i + 1 + k < n && s[i + 1 + k] >= form->low[k] &&
           s[i + 1 + k] <= form->high[k]) {
      value = (value << 6) | (s[i + 1 + k] & 0x3Fu);
      ++k;
    }
    if (k == static_cast<std::size_t>(form->trail))
      out.push_back({true, value, k + 1});
    else
      out.push_back({false, 0, k + 1});
    i += k + 1;
  }
  return out;
}

std::vector<Unit> Decoded(const std::uint8_t* s, std::size_t n) {
  std::vector<Unit> out;
  Utf8Decoder d;
  std::size_t start = 0;  // where the unit being read began
  for (std::size_t i = 0; i < n; ++i) {
    const bool open = d.Partial();
    char32_t c = 0;
    const Utf8Decoder::Step step = d.Feed(s[i], c);
    switch (step) {
      case Utf8Decoder::Step::More:
        if (!d.Partial()) FuzzFailure("More at byte %zu but nothing open", i);
        break;
      case Utf8Decoder::Step::Char:
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) FuzzFailure("character %X at byte %zu", c, i);
        out.push_back({true, c, i + 1 - start});
        start = i + 1;
        break;
      case Utf8Decoder::Step::Invalid:
        out.push_back({false, 0, i + 1 - start});
        start = i + 1;
        break;
      case Utf8Decoder::Step::Retry:
        if (!open) FuzzFailure("Retry at byte %zu with nothing open", i);
        out.push_back({false, 0, i - start});
        start = i;
        --i;  // the byte is fed again
        break;
    }
    if (step != Utf8Decoder::Step::More && d.Partial()) FuzzFailure("still open after byte %zu", i);
  }
  if (d.Partial()) out.push_back({false, 0, n - start});
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<Unit> expected = Reference(data, size);
  const std::vector<Unit> got = Decoded(data, size);
  const std::size_t n = expected.size() < got.size() ? expected.size() : got.size();
  for (std::size_t i = 0; i < n; ++i)
    if (!(expected[i] == got[i]))
      FuzzFailure("unit %zu: expected %s %X of %zu bytes, decoded %s %X of %zu bytes", i,
                  expected[i].ok ? "char" : "invalid", expected[i].ch, expected[i].length,
                  got[i].ok ? "char" : "invalid", got[i].ch, got[i].length);
  if (expected.size() != got.size()) FuzzFailure("%zu units expected, %zu decoded", expected.size(), got.size());
  return 0;
}
