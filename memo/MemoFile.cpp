// The file-backed memo: construction with its own buffer, LoadFile and
// StoreFile. Buffer positions are 1-based (position p is Buffer[p - 1]).
#include "memo/MemoFile.hpp"

#include <cstring>

#include "base/Allocator.hpp"
#include "base/ErrorCodes.hpp"
#include "files/DosErrors.hpp"
#include "files/FileIo.hpp"

namespace {
// Copies `name` into a NUL-terminated path (at most 255 bytes).
void ToPath(std::string_view name, char (&path)[256]) noexcept {
  const std::size_t n = name.size() < 255 ? name.size() : 255;
  std::memcpy(path, name.data(), n);
  path[n] = '\0';
}
}  // namespace

bool MemoFile::Init(std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2, const ColorPalette& colors,
                    WindowOptions options, std::uint16_t bufferSize) noexcept {
  FileName = PString();
  std::uint8_t* buffer = nullptr;
  if (!AllocChecked(buffer, bufferSize)) {
    ConstructionStatus = errNoMemory;
    return false;
  }
  buffer[0] = chEndOfText;
  if (!MemoEditor::Init(x1, y1, x2, y2, colors, options, buffer, bufferSize)) {
    const ErrorCode status = ConstructionStatus;
    // The editor does not own the buffer yet: it goes here, once.
    if (Buffer == buffer) Buffer = nullptr;
    ReleaseChecked(buffer, bufferSize);
    ConstructionStatus = status;
    return false;
  }
  Options |= moOwnsBuffer;
  return true;
}

void MemoFile::LoadFile(std::string_view name, std::int32_t& size) noexcept {
  if (PeekError() != 0) return;
  char path[256];
  ToPath(name, path);

  int fd = -1;
  std::uint32_t length = 0;
  const ErrorCode opened = OpenForEdit(path, fd, length);
  if (opened == dosFileNotFound) {
    length = 0;  // a new file: an empty text, no message
  } else if (opened == dosPathNotFound) {
    ReportError(dosPathNotFound, "Path not found");
    return;
  } else if (opened != 0) {
    ReportError(opened, "Unable to open file");
    return;
  }
  size = length > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(length);

  const std::uint32_t limit = LoadLimit(BufferSize);
  std::size_t n = length;
  if (length > limit) {
    if (!(Options & moTruncateLarge)) {
      ReportError(meFileTooLarge, "File too large to edit");
      if (fd >= 0) CloseFile(fd);
      return;
    }
    n = limit;
  }
  if (length > 0) {
    std::size_t got = 0;
    const ErrorCode r = ReadBytes(fd, Buffer, n, got);
    if (r != 0) {
      // The read may have overwritten part of the old text: the buffer is
      // made a valid empty text again before the error is shown.
      Buffer[0] = chEndOfText;
      AttachText(Buffer);
      ReportError(r, "Error reading file");
      CloseFile(fd);
      return;
    }
    n = got;  // the file may have shrunk since its length was taken
  }
  const ErrorCode closed = (fd >= 0) ? CloseFile(fd) : 0;
  if (length > limit) {
    ReportError(meFileTruncated, "File truncated");
  } else if (closed != 0 && length > 0) {
    ReportError(InErrorClass(closed, 1), "Error closing file");  // class 1: shown, then cleared
  }
  if (PeekError() != 0) return;

  FileName.Assign(name.substr(0, name.size() < 79 ? name.size() : 79));
  if (n == 0 || Buffer[n - 1] != chEndOfText) Buffer[n] = chEndOfText;
  AttachText(Buffer);
  Options |= moLoaded;
}

void MemoFile::StoreFile() noexcept {
  if (FileName.Len == 0) return;
  char path[256];
  ToPath(FileName.View(), path);
  std::size_t n = TextLength;
  if (Options & moNoEofMark) n -= 1;  // the 0x1A is left out
  SaveStep step = SaveStep::None;
  const ErrorCode r = WriteFileReplacing(path, Buffer, n, (Options & moMakeBackup) != 0, step);
  if (r != 0) {
    const ErrorCode code = InErrorClass(r, 1);  // class 1: shown, then cleared
    switch (step) {
      case SaveStep::Write:
        ReportError(code, "Error writing to file");
        break;
      case SaveStep::Close:
        ReportError(code, "Error closing file");
        break;
      default:
        ReportError(code, "Unable to open file");
        break;
    }
    return;
  }
  Options &= ~moModified;
  TextChanged = false;
}
