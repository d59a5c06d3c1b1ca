// Runs of build/filedesc against the files it writes, for the end-to-end
// tests and the battery in bench/: a Short_D.txt or Long_D.TXT that is not a
// plain file of the user's (another mode or owner, a second hard link, a
// symbolic link of the user's or of someone else, a dangling link, a FIFO, a
// link to /dev/null, a read-only folder), and file size limits. Each run has
// its own pty and a fresh folder; RunFileCase returns "" when the run held:
// the text is saved where it may be, the file keeps its mode, owner, links
// and kind, what may not be written is left alone and reported, no
// temporary file is left, and the run ends with exit 0.
#pragma once

#include <string>
#include <vector>

// The names of the cases; those that need root to set up (another user's
// file or link, a folder only another user may write) are listed only when
// the process runs as root.
std::vector<std::string> FileCases();

// Runs the case `name` in the folder `dir` (which it may open to other
// users for a case run as user nobody).
std::string RunFileCase(const std::string& name, const std::string& dir);
