// The description flow: the program's whole life from the first screen to
// the last, run once in a straight line over the screen services that
// StartScreen has started.
#pragma once

#include <string_view>

// Runs the flow in the current directory; returns the exit code (0).
int RunDescriptionFlow() noexcept;

// A message to print on standard error once the terminal is restored, or
// empty. The full-screen display goes away at exit, so a message that ends
// the program is repeated there, where the user can read it.
std::string_view FlowExitMessage() noexcept;
// Records the message for FlowExitMessage.
void SetFlowExitMessage(std::string_view message) noexcept;
