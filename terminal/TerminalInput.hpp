// What the terminal host reads from the terminal: the keys' bytes and
// sequences as the terminal library decodes them, grouped and turned into
// PC key words, and the text of a paste; the mirror of TerminalOutput.
//
// Model: the library decodes the key sequences it knows (the terminal
// description's, and those of KeyTranslation's list that the description
// lacks, which SetUpKeys teaches it) and gives every other byte as it came,
// from a 1 x 1 window that is never drawn into, so that reading never makes
// the library update the screen. Inputs are read without waiting (the
// window is in no-delay mode), but for the one wait of WaitForInput. In a
// UTF-8 locale the bytes of a character are decoded here (Utf8Decoder);
// what arrives with an Escape belongs to it (Alt+key, or a sequence the
// library does not know); KeyTranslation makes the key word. Inputs read
// ahead of their turn wait in a short queue.
//
// A paste begins with its opening bracket (the key kb::Paste); its text is
// then read with NextPasted up to its closing bracket, or until nothing of
// it has come for a second.
#pragma once

#include <cstdint>

#include "base/Types.hpp"
#include "terminal/CursesTypes.hpp"
#include "terminal/KeyTranslation.hpp"
#include "terminal/TermCaps.hpp"

class TerminalInput : private KeyInputSource {
 public:
  TerminalInput() noexcept = default;
  TerminalInput(const TerminalInput&) = delete;
  TerminalInput& operator=(const TerminalInput&) = delete;

  // Opens the window keys are read from, in the library's screen in use,
  // with nothing read yet; `utf8` says whether the locale is UTF-8, and a
  // lone Escape is waited on for `escapeDelayMs`. False when the window
  // cannot be had (no memory).
  bool Open(bool utf8, int escapeDelayMs) noexcept;
  // Closes the window; harmless when it is not open.
  void Close() noexcept;
  // Marks the window for the library's next screen update (the one at
  // start-up, after which the library believes the screen up to date).
  void MarkForUpdate() noexcept;
  // Teaches the library the key sequences of KeyTranslation's list that
  // the description does not define (and those that replace the
  // description's, and the paste brackets of `caps`), and undoes the
  // description's names for single control bytes, so that each arrives as
  // its control key.
  void SetUpKeys(const TermCaps& caps) noexcept;

  // What the input that had arrived came to.
  enum class Got : std::uint8_t {
    Nothing,  // no key has arrived
    Key,      // a key to deliver (kb::Paste for the start of a paste)
    Refused,  // a key the system cannot take: the host beeps, then asks again
  };
  // The next key that has arrived, without waiting. The rest of a paste
  // that nobody reads is dropped up to its end. With `drop` (the terminal
  // is too small) every key is dropped, a refused one too.
  Got NextKey(KeyWord& key, bool drop) noexcept;

  // A character of the paste being read that is to be delivered again (an
  // ellipsis's full stops): false when there is none.
  bool TakePasteRepeat(std::uint8_t& ch) noexcept;
  // What the next input of the paste came to.
  enum class Pasted : std::uint8_t {
    Char,     // a character of the text
    Ended,    // the closing bracket, or no paste is open
    Refused,  // no text (a control byte, a key): the host beeps
    Skipped,  // not a key at all
    Nothing,  // nothing has arrived
  };
  // The next input of the paste, without waiting. Line breaks and tabs
  // come as they are.
  Pasted NextPasted(std::uint8_t& ch) noexcept;
  // How long the open paste may still stall before it is taken as ended
  // (ms; 0 or less: it has ended so).
  long long PasteTimeLeft() const noexcept;
  void EndPaste() noexcept { pasteOpen_ = false; }

  // Sleeps in the library's read of the next byte until input or a signal
  // event arrives; true when the read found the input at its end.
  bool WaitForInput() noexcept;
  // Whether input becomes readable within `ms`; a signal cuts the wait
  // short.
  bool WaitForMore(int ms) noexcept;
  // Whether standard input, whose read gave nothing though no signal came,
  // is at its end: readable with nothing to read, or gone.
  bool InputHasEnded() noexcept;

 private:
  static constexpr int queueRoom_ = 32;
  static constexpr int ownCodeRoom_ = 64;

  // One input as the library delivered it.
  struct RawInput {
    bool named = false;
    int value = 0;  // the character, or the library's key code
  };
  struct OwnCode {
    int code;
    const char* name;
  };

  int CodeForName(const char* name) noexcept;
  const char* NameOfCode(int code) noexcept;
  bool TakeCode(int& c) noexcept;
  bool TakeInput(RawInput& in) noexcept;
  void PushFront(const RawInput* in, int n) noexcept;
  KeyInput KeyInputOf(const RawInput& raw) noexcept;
  // The source ReadKey takes a key's inputs from: TakeInput, with the
  // inputs taken remembered so that those of the next key can be put back.
  bool Take(KeyInput& in) noexcept override;
  void GiveBack(int count) noexcept override;
  bool DecodeNext(KeyResult& result) noexcept;
  void NotePasteInput() noexcept;

  WINDOW* window_ = nullptr;  // the library's window keys are read from
  bool utf8_ = false;

  RawInput queue_[queueRoom_];
  int queued_ = 0;
  RawInput taken_[KeyGroupRoom];  // the inputs Take gave last, by takenCount_ modulo the room
  unsigned takenCount_ = 0;
  int codeAhead_ = -1;     // a byte or key code read before its turn, or -1
  KeyWord repeatKey_ = 0;  // a key delivered more than once (an ellipsis's full stops)
  int repeats_ = 0;
  bool pasteOpen_ = false;      // inside a paste: its closing bracket has not come
  long long pasteInputAt_ = 0;  // when the paste's last input came (ms)
  std::uint8_t pasteRepeat_ = 0;
  int pasteRepeats_ = 0;

  OwnCode ownCodes_[ownCodeRoom_]{};
  int ownCount_ = 0;
};
