// The seam between the screen services and the world outside the program.
//
// Everything above screen/ writes cells into the in-memory screen and reads
// KeyWords through the services; only a Host knows the terminal (or, in
// tests, the script). Two hosts exist: TerminalHost over ncursesw for the
// program, MemoryHost for tests.
//
// Coordinates given to a host are 1-based columns and rows of the program's
// screen, as everywhere else in the system.
#pragma once

#include <cstdint>

#include "base/Types.hpp"

class Host {
 public:
  virtual ~Host() = default;

  // Size of the display, as the screen services read it at every start
  // (ReinitScreen). The terminal host answers 80 x 25, or 80 x 24 on a
  // terminal of fewer rows.
  virtual std::uint16_t Width() const noexcept = 0;
  virtual std::uint16_t Height() const noexcept = 0;
  // The size the screen services use, told at every start: the host's own
  // size when they can hold it, else as much of it as they can (at most
  // MaxScreenWidth columns and MaxScreenCells cells). Present's cells have
  // that size until the next start, so that a host never reads past the
  // services' screen.
  virtual void UseSize(std::uint16_t width, std::uint16_t height) noexcept {
    (void)width;
    (void)height;
  }
  // Waits until the display has room for `width` x `height` cells; while it
  // has not, it shows what it has, what it needs and how to leave, and takes
  // no key but Escape and Ctrl-C. False when the user leaves instead: one of
  // those keys, a hangup, terminate or interrupt signal, or the end of the
  // input. A display that has the room answers at once, true, having shown
  // nothing.
  virtual bool AwaitSize(std::uint16_t width, std::uint16_t height) noexcept {
    return Width() >= width && Height() >= height;
  }
  // False on a display that cannot show colours (or when NO_COLOR is set and
  // not empty).
  virtual bool HasColor() const noexcept = 0;

  // Shows the screen: `cells` holds Width() x Height() cells row by row
  // (the size told by UseSize).
  // `cursorShape` is the raw shape (start scan line in the high byte, end in
  // the low byte; 0x2000 = hidden). Called only when the program is about to
  // wait for a key or to sleep; the host sends only what changed.
  virtual void Present(const Cell* cells, int cursorCol, int cursorRow, std::uint16_t cursorShape) noexcept = 0;

  // The next Present sends the whole screen, whatever the terminal shows
  // now (stray output of another program is painted over).
  virtual void Repaint() noexcept = 0;

  // Waits for one key. A hangup, termination or interrupt signal while
  // waiting, and the end of input, give 0x0000 (Ctrl-Break); once one of
  // them has come, every read gives it at once (see StopRequested). Pasted
  // text comes as the one key word kb::Paste, its characters then through
  // ReadPasted.
  virtual KeyWord ReadKey() noexcept = 0;
  // True when a key is waiting; never once a stop has been requested.
  virtual bool KeyReady() noexcept = 0;
  // The next character of the paste that ReadKey announced: a code page 437
  // byte, or CR, LF or Tab as the paste holds them (characters without a
  // code page 437 form are refused on the way as typed ones are). False at
  // the end of the paste; a ReadKey or KeyReady before that drops the rest.
  virtual bool ReadPasted(std::uint8_t& ch) noexcept = 0;
  // True once the run has been asked to end: a hangup, termination or
  // interrupt signal came while the program took them as keys, or the input
  // ended. It stays true for good. Callers use it to tell such a Ctrl-Break
  // from a key and to end the run keeping what was typed.
  virtual bool StopRequested() noexcept = 0;

  // The speaker: a tone starts, a delay passes, the tone stops.
  virtual void SoundOn(unsigned hz) noexcept = 0;
  virtual void SoundOff() noexcept = 0;
  virtual void DelayMs(unsigned ms) noexcept = 0;

  // Whether signals end the program at once (on) or come in as Ctrl-Break
  // keys while a key is awaited (off).
  virtual void SetBreakCheck(bool on) noexcept = 0;
};
