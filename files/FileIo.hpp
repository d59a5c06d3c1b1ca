// File operations over POSIX files: opening, reading and closing the file
// that the memo edits, and the safe replacement that writes both description
// files. Each gives its result as a DOS error number (DosErrors.hpp): 0
// success, dosFileNotFound, dosPathNotFound, dosAccessDenied, ...
//
// Names are NUL-terminated byte strings (at most 255 bytes), relative to the
// current directory unless absolute. Sizes are in bytes. Nothing here
// allocates; nothing here reports: the caller (MemoFile, the flow) turns the
// numbers into its codes and messages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/Types.hpp"
#include "screen/Strings.hpp"

// Opens the existing file `name` for reading and writing, as the memo opens
// the file it edits: a file that may not be written cannot be opened
// (dosAccessDenied).
// On success fd is the open descriptor and size the file's length.
//
// A regular file without any write permission bit counts as read-only and
// gives dosAccessDenied even to a privileged user, who could otherwise open
// it: the read-only mark of a file binds every user of this program alike.
ErrorCode OpenForEdit(const char* name, int& fd, std::uint32_t& size) noexcept;

// Opens the existing file `name` for reading only. A name that is no
// regular file (a directory, a FIFO, a device) is refused with
// dosAccessDenied, and no FIFO is waited on. On success fd is the open
// descriptor and size the file's length.
ErrorCode OpenForReading(const char* name, int& fd, std::uint32_t& size) noexcept;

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

// Writes n bytes of data as the new content of the file `name`, safely,
// keeping what the file was:
//   1. `name` is followed to the file it names: a symbolic link that belongs
//      to the user or to root is followed (the link stays a link, the file
//      it names is written, in its own directory); a link of anybody else,
//      a dangling link, and a name that is no regular file (a directory, a
//      FIFO, a device) are refused with dosAccessDenied; so is a read-only
//      file, unless makeBackup moves it aside (step Open);
//   2. a new file is created beside it under a temporary name with
//      O_CREAT|O_EXCL (mode 0666 less the umask; for an existing file its
//      owner, group and permission bits), written, fsync'ed and closed
//      (steps Open, Write, Close); should a signal end the program
//      meanwhile, its handler removes the temporary file;
//   3. with makeBackup and an existing file: the old backup is deleted and
//      the file is renamed to BackupName of it (step Open);
//   4. the new file is renamed over the file (step Open).
// A file with other hard links, one whose owner or group a new file cannot
// be given, or one in a directory where no new file can be made, is instead
// written over in place after the backup step (which then copies it): its
// links, owner and mode stay. A write that the file size limit or the file
// system would refuse is refused before the file changes.
// On any failure the temporary file is removed, and the file is as it was
// (after a failure of step 4 that follows a backup, the backup is renamed
// back). Hangup, terminate and interrupt signals are held back meanwhile.
// The result is 0, or the DOS number of the failure with `failed` telling
// the step.
ErrorCode WriteFileReplacing(const char* name, const void* data, std::size_t n, bool makeBackup,
                             SaveStep& failed) noexcept;
