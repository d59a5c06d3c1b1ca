// The command vocabulary: every CommandCode a KeyDispatcher can yield.
//
// A command is a 16-bit number; tables with one-byte commands store its low
// byte. Codes not named here have no meaning in this system: editors ignore
// them, except that codes from cmdFirstCallerCode up are reserved for callers
// and end every editor.
#pragma once

#include "base/Types.hpp"

inline constexpr CommandCode cmdNone = 0;          // unbound key, failed sequence, refused literal
inline constexpr CommandCode cmdChar = 1;          // enter the low byte of the last key word
inline constexpr CommandCode cmdLiteral = 2;       // read the next key and enter it as a character
inline constexpr CommandCode cmdEnter = 3;         // field: accept and end; memo: break the line
inline constexpr CommandCode cmdQuit = 4;          // field: give up; memo: end the command loop
inline constexpr CommandCode cmdNotProcessed = 5;  // a window's last command before the first one is read
inline constexpr CommandCode cmdMouseClick = 6;    // a mouse button was pressed
inline constexpr CommandCode cmdRestore = 7;       // restore the text / line as it was
inline constexpr CommandCode cmdLineStart = 8;
inline constexpr CommandCode cmdLineEnd = 9;
inline constexpr CommandCode cmdLeft = 10;
inline constexpr CommandCode cmdRight = 11;
inline constexpr CommandCode cmdUp = 12;
inline constexpr CommandCode cmdDown = 13;
inline constexpr CommandCode cmdScrollUp = 14;
inline constexpr CommandCode cmdScrollDown = 15;
inline constexpr CommandCode cmdWordLeft = 16;
inline constexpr CommandCode cmdWordRight = 17;
inline constexpr CommandCode cmdPageUp = 18;
inline constexpr CommandCode cmdPageDown = 19;
inline constexpr CommandCode cmdWindowTop = 20;
inline constexpr CommandCode cmdWindowBottom = 21;
inline constexpr CommandCode cmdTextStart = 22;
inline constexpr CommandCode cmdTextEnd = 23;
inline constexpr CommandCode cmdBackspace = 24;
inline constexpr CommandCode cmdDeleteChar = 25;
inline constexpr CommandCode cmdDeleteToEnd = 26;
inline constexpr CommandCode cmdDeleteToStart = 27;
inline constexpr CommandCode cmdDeleteLine = 28;
inline constexpr CommandCode cmdDeleteWord = 29;
inline constexpr CommandCode cmdToggleInsert = 30;
inline constexpr CommandCode cmdHelp = 31;
inline constexpr CommandCode cmdTab = 32;
inline constexpr CommandCode cmdToggleIndent = 34;
inline constexpr CommandCode cmdToggleWrap = 35;
inline constexpr CommandCode cmdReformatParagraph = 36;
inline constexpr CommandCode cmdReformatAll = 37;
// Not bound in any table: the dispatcher yields these itself.
inline constexpr CommandCode cmdPaste = 38;    // pasted text, read from the keyboard as one edit
inline constexpr CommandCode cmdRepaint = 39;  // a lone Ctrl-L no table binds: the whole screen again
// Not in any built-in table: the flow binds them in the memo's dispatcher.
inline constexpr CommandCode cmdUndo = 40;         // memo: undo the last change
inline constexpr CommandCode cmdRedo = 41;         // memo: redo what was undone
inline constexpr CommandCode cmdAltLetter = 54;    // Alt+letter whose letter is in the dispatcher's AltLetters
inline constexpr CommandCode cmdInsertLine = 101;  // memo: break the line, the cursor stays
inline constexpr CommandCode cmdUserF3 = 112;      // memo: end the loop, the caller resumes editing
inline constexpr CommandCode cmdSaveFile = 113;    // memo: end the loop, the caller saves

// The mouse codes that the window and memo mouse handling test; nothing in
// this system produces them. 134 starts the tracking of a held button.
inline constexpr CommandCode cmdMousePress = 134;
inline constexpr CommandCode cmdMouseHeld = 135;

// From here up the codes belong to callers; every editor ends on them.
inline constexpr CommandCode cmdFirstCallerCode = 200;
