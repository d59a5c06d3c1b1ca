// The terminal library's two handle types, declared as <curses.h> declares
// them (typedef struct screen SCREEN; typedef struct _win_st WINDOW), so
// that the host's headers can hold typed handles without including the
// library's header: its macros (OK, ERR, erase, clear, timeout, ...) stay
// out of flow/main.cpp, the one file outside terminal/ that includes them.
#pragma once

struct screen;
struct _win_st;
using SCREEN = screen;
using WINDOW = _win_st;
