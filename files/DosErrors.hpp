// The host's file-error numbers (errno) translated into the DOS numbering
// that the memo's file error codes carry, and the DOS numbers by name.
//
// The memo reports a failed file operation with a code built from a DOS
// error number r (r, r + 10000, ...; see MemoFile). Two numbers have fixed
// meanings for the memo: 2 "file not found" (a missing file is an empty
// text, no message) and 3 "path not found". The mapping:
//
//   errno                                   DOS number
//   0                                       0
//   ENOENT, directory of the path exists    2  file not found
//   ENOENT, directory missing (or no path)  3 / 2 (2 when no path is given)
//   ENOTDIR, ENAMETOOLONG, ELOOP            3  path not found
//   EMFILE, ENFILE                          4  too many open files
//   EACCES, EPERM, EROFS, EISDIR, ETXTBSY   5  access denied
//   any other e                             1000 + e (at most 9999)
//
// The pass-through range starts at 1000 so that a host number can never be
// mistaken for a DOS number (errno 5 is EIO, DOS 5 is "access denied"), stays
// below 10000 so that it never changes the error class of the code it is put
// into, and keeps the host number readable (code - 1000).
#pragma once

#include "base/Types.hpp"

inline constexpr ErrorCode dosFileNotFound = 2;
inline constexpr ErrorCode dosPathNotFound = 3;
inline constexpr ErrorCode dosTooManyOpenFiles = 4;
inline constexpr ErrorCode dosAccessDenied = 5;
// A host number e with no DOS number of its own is passed through as
// dosHostErrors + e, at most dosHostErrorsLast.
inline constexpr ErrorCode dosHostErrors = 1000;
inline constexpr ErrorCode dosHostErrorsLast = 9999;

// The DOS number of host error `err` met on `path` (the path decides between
// 2 and 3 for ENOENT; null means "the directory is known to exist").
ErrorCode DosErrorOf(int err, const char* path = nullptr) noexcept;

// Words for the DOS number `r` that an operation on `path` gave, for a
// person to read: for an access refusal what stands at the path when that
// is the reason (a directory, or no regular file: the refusals of the file
// service), else the words of the host error it stands for ("Permission
// denied", "No such file or directory", or the host's own for a number
// passed through). Never null; the text may be overwritten by the next call.
const char* DosErrorText(ErrorCode r, const char* path = nullptr) noexcept;
