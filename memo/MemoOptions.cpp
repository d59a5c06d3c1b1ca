// The global option defaults of the memo editor.
#include "memo/MemoOptions.hpp"

MemoOptions DefaultMemoOptions = 0x0000068B;
MemoOptions LockedMemoOptions = 0x00801020;
