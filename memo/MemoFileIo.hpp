// The file operations of the memo's file, over POSIX files, each giving its
// result as a DOS error number (DosErrors.hpp): 0 success, 2 file not found,
// 3 path not found, 5 access denied, ...
//
// Names are NUL-terminated byte strings (at most 255 bytes), relative to the
// current directory unless absolute. Sizes are in bytes. Nothing here
// allocates; nothing here reports: the caller (MemoFile) turns the numbers
// into its codes and messages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/Types.hpp"
#include "screen/Strings.hpp"

// Opens the existing file `name` for reading and writing, as the memo opens
// the file it edits: a file that may not be written cannot be opened (5).
// On success fd is the open descriptor and size the file's length.
//
// A regular file without any write permission bit counts as read-only and
// gives 5 even to a privileged user, who could otherwise open it: the
// read-only mark of a file binds every user of this program alike.
ErrorCode OpenForEdit(const char* name, int& fd, std::uint32_t& size) noexcept;

// Reads up to n bytes from fd into buf; got receives the number read, which
// is less than n only at the end of the file.
ErrorCode ReadBytes(int fd, void* buf, std::size_t n, std::size_t& got) noexcept;

// Closes fd.
ErrorCode CloseFile(int fd) noexcept;

// True when `name` can be opened for reading and closed again, and is not a
// directory (a directory is never moved aside as a backup).
bool NameExists(const char* name) noexcept;

// The backup name of `name`: its extension replaced by "BAK". The extension
// is what follows the last '.' when no directory separator ('/' or '\')
// follows that dot; the dot stays. A name without an extension gets ".BAK".
PString BackupName(std::string_view name) noexcept;

// Which step of WriteFileReplacing failed, for the caller's message.
enum class SaveStep : std::uint8_t { None, Open, Write, Close };

// Writes n bytes of data as the new content of the file `name`, safely:
//   1. `name` must not be a directory or a read-only file (5, step Open);
//      with makeBackup a read-only file is allowed, since it is moved aside.
//   2. a new file is created beside it under a temporary name with
//      O_CREAT|O_EXCL (mode 0666 less the umask), written, fsync'ed and
//      closed (steps Open, Write, Close);
//   3. with makeBackup and an existing `name`: the old backup is deleted and
//      `name` is renamed to BackupName(name) (step Open);
//   4. the new file is renamed over `name` (step Open): a symlink at the
//      name is replaced, never followed.
// On any failure the temporary file is removed, and the file at `name` is as
// it was (after a failure of step 4 that follows a backup, the backup is
// renamed back). The result is 0, or the DOS number of the failure with
// `failed` telling the step.
ErrorCode WriteFileReplacing(const char* name, const void* data, std::size_t n, bool makeBackup,
                      SaveStep& failed) noexcept;
