// The host of the real program: the screen services' 80 x 25 cells shown on
// the user's terminal through ncursesw, and the terminal's keys read back as
// PC key words.
//
// Model: the program's screen is always 80 x 25 cells (1-based columns and
// rows in the Host interface, 0-based curses coordinates inside). It is
// shown at the top left of the terminal, which must be at least that large;
// a smaller terminal shows a one-line notice until it is made large enough.
// The host keeps two frames: the latest one the program presented, from
// which every repaint (after a resize or a stop) is drawn, and the one last
// handed to curses, so that only the cells that changed go to curses, which
// in turn sends only what changed on the terminal.
//
// Keys: curses decodes the terminal's key sequences (terminfo, plus the
// sequences of KeyTranslation's list that the description lacks); the host
// gathers what arrives after an Escape and KeyTranslation turns it into key
// words. Signals: see Signals.hpp. Only one TerminalHost may be running.
#pragma once

#include <termios.h>

#include <cstdint>

#include "screen/ColorMap.hpp"
#include "screen/Host.hpp"

class TerminalHost final : public Host {
 public:
  TerminalHost() noexcept = default;
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Takes the terminal: alternate screen, raw keys, colours, signal
  // handlers. Standard input and output must be a terminal. False, with
  // nothing changed and Failure() saying why, when it cannot.
  bool Init() noexcept;
  // Gives the terminal back exactly as it was found; safe to call twice.
  void Done() noexcept;
  // Why Init failed (a short phrase), or "".
  const char* Failure() const noexcept { return failure_; }

  std::uint16_t Width() const noexcept override { return 80; }
  std::uint16_t Height() const noexcept override { return 25; }
  bool HasColor() const noexcept override { return mode_.color; }
  void Present(const Cell* cells, int cursorCol, int cursorRow, std::uint16_t cursorShape) noexcept override;
  KeyWord ReadKey() noexcept override;
  bool KeyReady() noexcept override;
  void SoundOn(unsigned hz) noexcept override;
  void SoundOff() noexcept override {}
  void DelayMs(unsigned ms) noexcept override;
  // Off: hangup, termination and interrupt signals come in as Ctrl-Break
  // keys; on: they end the program, unless one has come in as a key
  // already or the input has ended (see UpdateBreakSignals).
  void SetBreakCheck(bool on) noexcept override;

 private:
  static constexpr int cols_ = 80;
  static constexpr int rows_ = 25;
  static constexpr int cellCount_ = cols_ * rows_;
  static constexpr int queueRoom_ = 32;
  static constexpr int ownCodeRoom_ = 64;

  // One input as curses delivered it.
  struct RawInput {
    bool named = false;
    int value = 0;  // the character, or the curses key code
  };
  struct OwnCode {
    int code;
    const char* name;
  };

  void SetUpKeys() noexcept;
  int CodeForName(const char* name) noexcept;
  const char* NameOfCode(int code) noexcept;
  void BuildRestoreStrings(char* leave, char* enter, int room) noexcept;

  void ProcessEvents() noexcept;
  void CheckSize() noexcept;
  void Draw() noexcept;
  void PutCell(int index) noexcept;
  void PlaceCursor() noexcept;
  void SendCursorStyle() noexcept;
  void ShowSizeNotice() noexcept;

  bool TakeInput(RawInput& in) noexcept;
  void PushFront(const RawInput* in, int n) noexcept;
  bool DecodeNext(KeyWord& key, bool& refused) noexcept;
  bool NextKey(KeyWord& key) noexcept;
  void WaitForInput() noexcept;
  void NoteInputEnded() noexcept;
  void UpdateBreakSignals() noexcept;

  bool active_ = false;
  const char* failure_ = "";
  void* screen_ = nullptr;  // the curses SCREEN
  termios userModes_{};
  termios programModes_{};
  bool utf8_ = false;
  ColorMode mode_{false, false};
  const char* styleCap_ = nullptr;  // Ss: set the cursor style
  const char* styleReset_ = nullptr;  // Se: the user's cursor style back
  bool styleUsed_ = false;

  Cell frame_[cellCount_]{};
  Cell sent_[cellCount_]{};
  bool sentValid_ = false;
  int cursorCol_ = 1, cursorRow_ = 1;
  std::uint16_t cursorShape_ = 0x0607;
  int shownCursor_ = -1;  // TermCursor last set, -1 unknown
  int pendingStyle_ = -1;  // cursor style to send after the update
  bool force_ = true;
  bool tooSmall_ = false;

  RawInput queue_[queueRoom_];
  int queued_ = 0;
  bool haveReady_ = false;
  KeyWord ready_ = 0;
  bool pendingBreak_ = false;
  bool ended_ = false;  // the input has ended
  unsigned endedReads_ = 0;
  bool breakCheck_ = true;
  bool breakDelivered_ = false;  // a break signal has been read as a key

  OwnCode ownCodes_[ownCodeRoom_]{};
  int ownCount_ = 0;
};
