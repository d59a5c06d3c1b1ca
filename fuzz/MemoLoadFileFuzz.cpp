// Fuzz target: the memo's LoadFile (memo/MemoFile) over random file bytes
// (CR, LF, NUL, 0x1A, control bytes, long lines), with buffers whose room
// lies around the file's size, with and without moTruncateLarge, with the
// flow's limits (SetLongDescriptionLimits) or the defaults; then a walk
// of the cursor over every line, and a save.
//
// Input: a byte of flags, a byte choosing the buffer size (the file's size
// plus 0 to 6, or one of a few fixed sizes), then the file's bytes.
//
// Oracle:
//   - the size reported is the file's; a file beyond the buffer's room
//     (its size less 3) is refused with "File too large to edit" and
//     nothing attached, or with moTruncateLarge cut to the room with "File
//     truncated";
//   - the text attached is the file's bytes up to the first 0x1A (or the
//     cut), but for the break that may repair a first line longer than
//     RightMargin: one CR LF put in that line, blanks before it dropped;
//   - the memo's invariants hold after the load and between every two
//     commands of the walk (MemoWatch), and the walk's repair breaks never
//     take the text past MaxLines lines that it did not have;
//   - the save writes exactly the text (and its 0x1A without moNoEofMark).
// ASan sees any read past the buffer.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "flow/FlowSettings.hpp"
#include "fuzz/FuzzInput.hpp"
#include "keys/KeyDispatcher.hpp"
#include "memo/MemoFile.hpp"
#include "screen/KeyCodes.hpp"
#include "screen/MemoryHost.hpp"
#include "screen/Screen.hpp"
#include "tests/support/ResetForTests.hpp"
#include "tests/support/memo/MemoWatch.hpp"

namespace {

// A folder of our own for the file, made once.
const std::string& Folder() {
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/memoload-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) FuzzFailure("no temporary folder");
    return pattern;
  }();
  return folder;
}

void WriteAll(const std::string& path, const std::uint8_t* data, std::size_t n) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) FuzzFailure("cannot write %s", path.c_str());
  std::size_t done = 0;
  while (done < n) {
    const ssize_t w = write(fd, data + done, n - done);
    if (w <= 0) FuzzFailure("cannot write %s", path.c_str());
    done += static_cast<std::size_t>(w);
  }
  close(fd);
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<ErrorCode> codes;
void Record(std::uint8_t, ErrorCode& code, std::string_view) { codes.push_back(code); }
bool Shown(ErrorCode code) {
  for (ErrorCode c : codes)
    if (c == code) return true;
  return false;
}

// Whether `text` is `file` with one line break put into its first line,
// which is longer than `margin`, and the blanks before the break dropped.
bool IsFirstLineRepaired(const std::string& file, const std::string& text, unsigned margin) {
  const std::size_t firstEnd = std::min(file.find("\r\n"), file.size());
  if (firstEnd <= margin) return false;
  const std::size_t at = text.find("\r\n");
  // (A first line that starts with blanks up to the break loses them all:
  // they end its first half, and the break lands at its start.)
  if (at == std::string::npos || at > margin) return false;
  if (file.compare(0, at, text, 0, at) != 0) return false;
  // Some of the blanks at the break are dropped (those before the column
  // it goes before).
  for (std::size_t p = at; p <= firstEnd; ++p) {
    if (file.compare(p, std::string::npos, text, at + 2, std::string::npos) == 0) return true;
    if (p == firstEnd || file[p] != ' ') break;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::uint8_t sizing = in.Byte();
  std::size_t fileSize = 0;
  const std::uint8_t* bytes = in.Bytes(in.Left(), fileSize);
  const bool truncate = (flags & 1) != 0, flowLimits = (flags & 2) != 0, noEofMark = (flags & 4) != 0;
  constexpr std::uint16_t fixedSizes[] = {LongDescriptionBufferSize, 64, 300, 16, 4};
  const std::size_t wanted = sizing < 0x80 ? fileSize + sizing % 7 : fixedSizes[sizing % std::size(fixedSizes)];
  if (wanted > 65535 || wanted < 4) return 0;
  const auto bufferSize = static_cast<std::uint16_t>(wanted);

  const std::string path = Folder() + "/Long_D.TXT";
  WriteAll(path, bytes, fileSize);

  ResetAllForTests();
  MemoryHost host(80, 25, true);
  StartScreen(&host);
  if (!StartKeyDispatchers()) FuzzFailure("no dispatchers");
  MemoFile memo;
  if (!InitLongDescriptionMemo(memo, bufferSize)) FuzzFailure("the memo could not be made (%u)", ConstructionStatus);
  codes.clear();
  memo.SetErrorRoutine(Record);
  if (flowLimits) SetLongDescriptionLimits(memo);
  if (truncate) memo.SetOptions(moTruncateLarge);
  if (noEofMark) memo.SetOptions(moNoEofMark);
  memo.ClearOptions(moMakeBackup);

  std::int32_t reported = -1;
  memo.LoadFile(path, reported);
  if (reported != static_cast<std::int32_t>(fileSize)) FuzzFailure("size %d reported for %zu", reported, fileSize);
  const std::size_t room = bufferSize - 3u;
  if (fileSize > room && !truncate) {
    if (!Shown(meFileTooLarge) || memo.TestOptions(moLoaded))
      FuzzFailure("a file of %zu bytes was not refused by a buffer of %u", fileSize, bufferSize);
    memo.Done();
    ResetAllForTests();
    return 0;
  }
  if (!memo.TestOptions(moLoaded)) FuzzFailure("a file of %zu bytes was not loaded", fileSize);
  if ((fileSize > room) != Shown(meFileTruncated)) FuzzFailure("the cut of %zu bytes to %zu", fileSize, room);
  if (!CheckInvariants(memo)) FuzzFailure("after the load: %s", CheckInvariants(memo).message());

  std::string file(reinterpret_cast<const char*>(bytes), std::min(fileSize, room));
  file = file.substr(0, file.find('\x1A'));
  const std::string text = TextOf(memo);
  if (text != file && !IsFirstLineRepaired(file, text, memo.RightMargin))
    FuzzFailure("the text attached (%zu bytes) is not the file's (%zu bytes)", text.size(), file.size());

  // The save writes the text as it stands.
  const std::size_t shownBefore = codes.size();
  memo.StoreFile();
  if (codes.size() != shownBefore) FuzzFailure("the save failed with %u", codes.back());
  const std::string saved = ReadAll(path);
  if (saved != (noEofMark ? text : text + '\x1A')) FuzzFailure("the save wrote %zu bytes", saved.size());

  // The cursor through every line, down and back up.
  const std::int32_t lines = memo.LineCount;
  for (std::int32_t i = 0; i <= lines; ++i) host.Keys({kb::Down});
  host.Keys({kb::CtrlPgUp, kb::End, kb::CtrlPgDn, kb::Home});
  memo.SetStatusRoutine(WatchBetweenCommands);
  TheMemoWatch = MemoWatch{};
  memo.Process();
  if (TheMemoWatch.failures > 0) FuzzFailure("during the walk: %s", TheMemoWatch.first.c_str());
  if (!CheckInvariants(memo)) FuzzFailure("after the walk: %s", CheckInvariants(memo).message());
  if (memo.LineCount > lines && static_cast<std::uint32_t>(memo.LineCount) > memo.MaxLines)
    FuzzFailure("the walk took %d lines to %d, beyond %u", lines, memo.LineCount, memo.MaxLines);
  memo.Done();
  ResetAllForTests();
  return 0;
}
