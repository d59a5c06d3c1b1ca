/*
 * Decides whether an --edit run may start from the files on disk. Each check opens its own file,
 * reads at most one byte past the limit and stops at the first rule that fails, filling the
 * caller's refusal through a shared helper. The short file's line is handed back to the caller,
 * while the long text is only examined and then dropped.
 */
#include "flow/EditedFiles.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "files/DosErrors.hpp"
#include "files/FileIo.hpp"
#include "files/UniqueFd.hpp"
#include "flow/DescriptionFiles.hpp"
#include "flow/FlowSettings.hpp"
#include "memo/MemoEditor.hpp"
#include "memo/MemoFile.hpp"

namespace {
// Returns false so that a check can refuse and return in one statement. The reason is copied, cut
// at 95 characters, because some callers build it in a local buffer; the file pointer is kept and
// must outlive the refusal.
bool Refuse(EditRefusal& refusal, const char* file, const char* reason) noexcept {
  refusal.file = file;
  std::snprintf(refusal.reason, sizeof refusal.reason, "%s", reason);
  return false;
}

bool ReadShortDescription(PString& line, EditRefusal& refusal) noexcept {
  const char* name = ShortDescriptionFile;
  line = PString();
  int fd = -1;
  std::uint32_t size = 0;
  const ErrorCode opened = OpenForReading(name, fd, size);
  if (opened == dosFileNotFound) return true;
  if (opened != 0) return Refuse(refusal, name, DosErrorText(opened, name));
  const UniqueFd file(fd);
  // The longest file that counts, and one byte more that tells it is longer.
  std::uint8_t bytes[ShortDescMaxLength + 3];
  std::size_t n = 0;
  if (const ErrorCode r = ReadBytes(fd, bytes, sizeof bytes, n); r != 0) return Refuse(refusal, name, DosErrorText(r));
  if (n == 0) return true;
  std::size_t end = 0;  // the first CR or LF
  while (end < n && bytes[end] != chCR && bytes[end] != chLF) ++end;
  if (end > static_cast<std::size_t>(ShortDescMaxLength)) {
    char reason[48];
    std::snprintf(reason, sizeof reason, "its line is longer than %d characters", ShortDescMaxLength);
    return Refuse(refusal, name, reason);
  }
  // With "abc" and a lone LF, end is 3 and n is 4: 5 > 4 refuses before bytes[end + 1], which the
  // read never filled, is looked at.
  if (end + 2 > n || bytes[end] != chCR || bytes[end + 1] != chLF)
    return Refuse(refusal, name, "it is not one line that ends in CR LF");
  if (n > end + 2) return Refuse(refusal, name, "it holds more than one line");
  line.Assign(std::string_view(reinterpret_cast<const char*>(bytes), end));
  return true;
}

bool CheckLongDescription(EditRefusal& refusal) noexcept {
  const char* name = LongDescriptionFile;
  int fd = -1;
  std::uint32_t size = 0;
  const ErrorCode opened = OpenForEdit(name, fd, size);
  if (opened == dosFileNotFound) return true;
  if (opened != 0) return Refuse(refusal, name, DosErrorText(opened, name));
  const UniqueFd file(fd);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Refuse(refusal, name, "Not a regular file");
  constexpr std::uint32_t limit = LoadLimit(LongDescriptionBufferSize);
  const auto tooLong = [&]() noexcept {
    char reason[96];
    std::snprintf(reason, sizeof reason, "it is longer than the %u bytes the editor holds",
                  static_cast<unsigned>(limit));
    return Refuse(refusal, name, reason);
  };
  if (size > limit) return tooLong();
  std::uint8_t text[limit + 1];  // one byte more tells a file grown longer
  std::size_t n = 0;
  if (const ErrorCode r = ReadBytes(fd, text, sizeof text, n); r != 0) return Refuse(refusal, name, DosErrorText(r));
  if (n > limit) return tooLong();
  // Counts separators plus one, so an empty text is one line and a closing CR LF opens another. A
  // lone CR or LF adds none.
  std::size_t lines = 1;
  std::size_t at = 0;
  for (; at < n && text[at] != chEndOfText; ++at)
    if (text[at] == chCR && at + 1 < n && text[at + 1] == chLF) ++lines;
  // For "ab", 0x1A, "cd", at is 2 and n is 5, so it is refused; a final 0x1A gives at + 1 == n and
  // passes.
  if (at + 1 < n) return Refuse(refusal, name, "it has text after an end-of-file byte (0x1A)");
  if (lines > LongDescriptionMaxLines) {
    char reason[96];
    std::snprintf(reason, sizeof reason, "it has more than %u lines", static_cast<unsigned>(LongDescriptionMaxLines));
    return Refuse(refusal, name, reason);
  }
  return true;
}
}  // namespace

bool ReadFilesToEdit(PString& shortDescription, EditRefusal& refusal) noexcept {
  // A refused short file ends the check here, so the refusal names that file even when both are
  // bad.
  return ReadShortDescription(shortDescription, refusal) && CheckLongDescription(refusal);
}
