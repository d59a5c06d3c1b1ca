// The description flow: the program's whole life from the first screen to
// the last, run once in a straight line over the screen services that
// StartScreen has started.
#pragma once

// Runs the flow in the current directory; returns the exit code (0).
int RunDescriptionFlow() noexcept;
