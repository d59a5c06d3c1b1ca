// --edit: a run that revises what the last run wrote. Both description files
// are read and checked before the terminal is touched, and a file that this
// program could not have written is refused whole, so that nothing of it is
// lost or changed by an editor that cannot hold it.
//
// What counts:
//   Short_D.txt: the bytes the field could have produced, then CR LF, and
//     nothing after: at most ShortDescMaxLength bytes (60; code page 437
//     characters, control characters among them, which the field shows in
//     its control colours) with no CR or LF among them. Those bytes are the
//     field's initial string. An empty file counts as the empty line.
//   Long_D.TXT: a text the memo holds whole: a regular file the memo can
//     open (for reading and writing, as its LoadFile opens it), at most
//     LoadLimit(LongDescriptionBufferSize) bytes (1197), at most
//     LongDescriptionMaxLines lines (CR LF between them), and no byte after
//     an end-of-file byte (0x1A), where the memo's text would end. The memo
//     then loads it itself.
// A missing file counts as empty.
#pragma once

#include "screen/Strings.hpp"

// Why a file was refused: which one, and the reason in words.
struct EditRefusal {
  const char* file = nullptr;
  char reason[96] = "";
};

// Reads Short_D.txt into `shortDescription` and checks Long_D.TXT, in the
// current directory. False, with `refusal` filled in, when either is
// refused; nothing is changed in either case.
bool ReadFilesToEdit(PString& shortDescription, EditRefusal& refusal) noexcept;
