/*
 * Plays back scripted keys and pastes from two queues and records what the program shows and
 * sounds. A paste puts a key in one queue and its text in the other; reading that key makes the
 * text current for ReadPasted, until the next ReadKey or KeyReady drops the rest.
 */
#include "screen/MemoryHost.hpp"

#include "screen/KeyCodes.hpp"

MemoryHost::MemoryHost(std::uint16_t width, std::uint16_t height, bool color)
    : shown(static_cast<std::size_t>(width) * height), width_(width), height_(height), color_(color) {}

void MemoryHost::UseSize(std::uint16_t width, std::uint16_t height) noexcept {
  width_ = width;
  height_ = height;
  shown.assign(static_cast<std::size_t>(width) * height, Cell{' ', 0x07});
}

void MemoryHost::Present(const Cell* cells, int cursorCol, int cursorRow, std::uint16_t cursorShape) noexcept {
  ++presents;
  shown.assign(cells, cells + static_cast<std::size_t>(width_) * height_);
  shown_col = cursorCol;
  shown_row = cursorRow;
  shown_shape = cursorShape;
}

KeyWord MemoryHost::ReadKey() noexcept {
  ++reads;
  DropPaste();
  // Tested before the countdown, so after StopAfter(2) two keys are still delivered and the third
  // read gives 0x0000. A count of -1 is never lowered and so never stops.
  if (StopRequested() || keys_.empty()) return 0x0000;
  if (stopAfter_ > 0) --stopAfter_;
  const KeyWord k = keys_.front();
  keys_.pop_front();
  if (k == kb::Paste && !pastes_.empty()) {
    paste_ = std::move(pastes_.front());
    pastes_.pop_front();
  }
  return k;
}

bool MemoryHost::KeyReady() noexcept {
  DropPaste();
  return !StopRequested() && !keys_.empty();
}

bool MemoryHost::ReadPasted(std::uint8_t& ch) noexcept {
  if (pasteAt_ >= paste_.size()) return false;
  ch = static_cast<std::uint8_t>(paste_[pasteAt_++]);
  return true;
}

// What is left of the paste being read goes, as the terminal host drops it.
void MemoryHost::DropPaste() noexcept {
  // Must be counted before the text is cleared: a paste of 5 bytes with 2 read adds 3.
  pasted_dropped += paste_.size() - pasteAt_;
  paste_.clear();
  pasteAt_ = 0;
}

void MemoryHost::Paste(std::string_view text) {
  keys_.push_back(kb::Paste);
  pastes_.emplace_back(text);
}

void MemoryHost::SoundOn(unsigned /*hz*/) noexcept { ++beeps; }

void MemoryHost::Keys(std::initializer_list<KeyWord> keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }

void MemoryHost::Type(std::string_view text) {
  // The cast keeps bytes from 0x80 up from being sign-extended into the scan code byte.
  for (char c : text) keys_.push_back(static_cast<std::uint8_t>(c));
}
