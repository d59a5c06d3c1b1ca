// Writing a file so that it is either replaced whole or left as it was.
//
// The bytes go to a new file beside the target, which is flushed to disk and
// then renamed over the name. A failure half-way removes the new file and
// leaves the old one untouched; a symbolic link planted at the name is
// replaced, never followed.
#pragma once

#include <cstddef>
#include <string_view>

// Writes `data` as the whole content of the file `name`; 0 on success, else
// the errno of the step that failed.
int ReplaceFile(const char* name, std::string_view data) noexcept;
