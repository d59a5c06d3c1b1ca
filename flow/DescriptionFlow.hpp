// The description flow: the program's whole life from the first screen to
// the last, run once in a straight line over the screen services that
// StartScreen has started.
#pragma once

#include "screen/Strings.hpp"

// How a run begins: afresh (Long_D.TXT erased, the field empty), or, with
// `edit` (--edit), from what the last run wrote: Long_D.TXT is kept for the
// memo to load, and the field starts with `shortDescription` (read and
// checked by ReadFilesToEdit).
struct FlowStart {
  bool edit = false;
  PString shortDescription;
};

// Runs the flow in the current directory. Nothing is touched until the
// display has room for the screens; the user may leave before that (exit
// code 1). Otherwise the exit code is 0, or 1 when a text could not be
// saved (UnsavedTexts holds it).
int RunDescriptionFlow(const FlowStart& start = FlowStart()) noexcept;
