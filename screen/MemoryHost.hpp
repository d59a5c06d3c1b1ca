// The host for tests: key words are scripted in, and the screen, the cursor
// and the beeps are read back. When the script runs out, ReadKey gives
// 0x0000 (Ctrl-Break), so every loop ends. A scripted paste is the key word
// kb::Paste with its text, whose bytes ReadPasted gives as they are. A stop
// request (a signal or the end of the terminal's input on the real host) is
// scripted with StopAfter: once the keys before it have been read, every
// read is Ctrl-Break and StopRequested is true.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "screen/Host.hpp"

class MemoryHost : public Host {
 public:
  explicit MemoryHost(std::uint16_t width = 80, std::uint16_t height = 25, bool color = true);

  std::uint16_t Width() const noexcept override { return width_; }
  std::uint16_t Height() const noexcept override { return height_; }
  bool HasColor() const noexcept override { return color_; }
  // Takes the size the screen services use, so that Present copies exactly
  // their screen.
  void UseSize(std::uint16_t width, std::uint16_t height) noexcept override;
  void Present(const Cell* cells, int cursorCol, int cursorRow, std::uint16_t cursorShape) noexcept override;
  void Repaint() noexcept override { ++repaints; }
  KeyWord ReadKey() noexcept override;
  bool KeyReady() noexcept override;
  bool ReadPasted(std::uint8_t& ch) noexcept override;
  bool StopRequested() noexcept override { return stopAfter_ == 0; }
  void SoundOn(unsigned hz) noexcept override;
  void SoundOff() noexcept override {}
  void DelayMs(unsigned ms) noexcept override { delayed_ms += ms; }
  void SetBreakCheck(bool on) noexcept override { break_check = on; }

  // Script: key words, or the bytes of a text as character keys.
  void Keys(std::initializer_list<KeyWord> keys);
  void Type(std::string_view text);
  // A paste of `text` (code page 437 bytes, line breaks and tabs as given).
  void Paste(std::string_view text);
  std::size_t KeysLeft() const noexcept { return keys_.size(); }
  // The run is asked to end once `keys` more keys have been read (0: now);
  // keys scripted after them are never read.
  void StopAfter(std::size_t keys) noexcept { stopAfter_ = static_cast<long>(keys); }

  // What the program has done.
  unsigned beeps = 0;
  unsigned presents = 0;
  unsigned reads = 0;  // ReadKey calls
  unsigned delayed_ms = 0;
  unsigned repaints = 0;
  std::size_t pasted_dropped = 0;  // bytes of pastes dropped unread
  bool break_check = true;
  // The frame and cursor of the last Present.
  std::vector<Cell> shown;
  int shown_col = 1, shown_row = 1;
  std::uint16_t shown_shape = 0x0607;

 private:
  std::uint16_t width_, height_;
  bool color_;
  std::deque<KeyWord> keys_;
  std::deque<std::string> pastes_;  // the texts of the kb::Paste keys still scripted
  std::string paste_;               // the paste being read
  std::size_t pasteAt_ = 0;
  long stopAfter_ = -1;  // keys still to be read before the stop (0: stopping), or -1

  void DropPaste() noexcept;
};
