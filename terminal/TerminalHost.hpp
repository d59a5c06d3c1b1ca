// The host of the real program: the screen services' cells shown on the
// user's terminal, and the terminal's keys read back as PC key words.
//
// Model: the program's screen is 80 x 25 cells, or 80 x 24 when the
// terminal has fewer than 25 rows as the screen services read its size
// (1-based columns and rows in the Host interface, 0-based inside). It is
// shown at the top left of the terminal, which must be at least that large;
// a smaller terminal shows a notice until it is made large enough. The host
// keeps the latest frame the program presented, from which every repaint
// (after a resize or a stop) is drawn; TerminalOutput keeps the one last
// sent, and the terminal's size, and sends the differences.
//
// The terminal library (ncursesw) provides two things: the terminal's
// description (terminfo), from which TerminalOutput builds every byte it
// sends, and the decoding of the keys' sequences. It draws nothing itself
// after start-up: its own screen update puts the terminal back to plain
// attributes at the end of every update, which would cost a dozen bytes on
// every key. The capabilities are read once (TermCaps); the keys are read
// and decoded by TerminalInput, from a window that is never drawn into.
// A control byte is always its control key: the description's names for
// single control bytes (the Linux console calls ^Z "suspend") are undone.
//
// Modes: while the program runs the terminal is in bracketed paste mode
// where it has one, and an xterm sends Alt+key as Escape and the key
// (xterm's own setting is saved and put back). Pasted text comes as the key
// word kb::Paste and is then read with ReadPasted; a paste ends at its
// closing bracket, or when nothing of it has come for a second.
// Signals: see Signals.hpp. Only one TerminalHost may be running.
#pragma once

#include <termios.h>

#include <cstdint>

#include "screen/Host.hpp"
#include "terminal/ColorMap.hpp"
#include "terminal/CursesTypes.hpp"
#include "terminal/TermCaps.hpp"
#include "terminal/TerminalInput.hpp"
#include "terminal/TerminalModes.hpp"
#include "terminal/TerminalOutput.hpp"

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

  // The screen the terminal has room for: 80 x 25, or 80 x 24 on a
  // terminal of fewer than 25 rows (a terminal smaller than that shows the
  // notice). What the services take stays until they read the size again.
  std::uint16_t Width() const noexcept override { return cols_; }
  std::uint16_t Height() const noexcept override { return output_.TerminalRows() < maxRows_ ? maxRows_ - 1 : maxRows_; }
  void UseSize(std::uint16_t width, std::uint16_t height) noexcept override;
  bool AwaitSize(std::uint16_t width, std::uint16_t height) noexcept override;
  bool HasColor() const noexcept override { return mode_.color; }
  // Whether the locale's character set is UTF-8 (known once Init has run).
  bool Utf8() const noexcept { return utf8_; }
  void Present(const Cell* cells, int cursorCol, int cursorRow, std::uint16_t cursorShape) noexcept override;
  void Repaint() noexcept override { force_ = true; }
  KeyWord ReadKey() noexcept override;
  bool KeyReady() noexcept override;
  bool ReadPasted(std::uint8_t& ch) noexcept override;
  // The terminal's bell stands for the speaker's tone. The bell has no
  // length, so the delay that times a tone while it sounds is not slept:
  // a burst of refused keys (a paste into a full field) would otherwise
  // hold the program up for a tenth of a second each.
  void SoundOn(unsigned hz) noexcept override;
  void SoundOff() noexcept override { toneOn_ = false; }
  void DelayMs(unsigned ms) noexcept override;
  // Off: hangup, termination and interrupt signals come in as Ctrl-Break
  // keys; on: they end the program, unless one has come in as a key
  // already or the input has ended (see UpdateBreakSignals).
  void SetBreakCheck(bool on) noexcept override;
  // Once a break signal has come in as a key or the input has ended, the
  // run is stopping: every read is Ctrl-Break at once, KeyReady is false.
  bool StopRequested() noexcept override;

 private:
  static constexpr int cols_ = 80;
  static constexpr int maxRows_ = 25;

  // The steps of Init, in order.
  bool CanTakeTerminal() noexcept;
  bool StartCurses() noexcept;
  void SetRawModes() noexcept;
  void ChooseColors() noexcept;
  void FirstUpdate() noexcept;
  // Init's failure: false, with Failure() saying `why`.
  bool Refuse(const char* why) noexcept;

  void TakeEvents() noexcept;
  void ProcessEvents() noexcept;
  void CheckSize() noexcept;
  // Whether the terminal is smaller than the screen in use.
  bool TooSmall() const noexcept { return output_.TerminalRows() < rows_ || output_.TerminalCols() < cols_; }
  void Draw() noexcept;

  bool NextKey(KeyWord& key) noexcept;
  void NoteInputEnded() noexcept;
  void UpdateBreakSignals() noexcept;

  bool active_ = false;
  bool toneOn_ = false;  // between SoundOn and SoundOff
  const char* failure_ = "";
  SCREEN* screen_ = nullptr;  // the library's screen: the terminal description, the keys
  termios userModes_{};
  termios programModes_{};
  bool utf8_ = false;
  ColorMode mode_{false, false};

  TermCaps caps_;
  TerminalOutput output_;
  int rows_ = maxRows_;  // of the screen in use (UseSize)
  Cell frame_[cols_ * maxRows_]{};
  int cursorCol_ = 1, cursorRow_ = 1;
  std::uint16_t cursorShape_ = 0x0607;
  bool force_ = true;
  int fallbackRows_ = 0, fallbackCols_ = 0;  // LINES and COLUMNS at start-up, or 0

  TerminalModes modes_;

  TerminalInput input_;
  bool haveReady_ = false;  // a key KeyReady has read ahead
  KeyWord ready_ = 0;
  bool stopping_ = false;   // a break signal came as a key, or the input ended
  unsigned stopReads_ = 0;  // reads since then
  bool breakCheck_ = true;
};
