// The description flow: start-up, screen 1 with the short description,
// Short_D.txt, screen 2 with the long description, and the end. All output
// goes through the screen services' console output and cell writes.
#include "flow/DescriptionFlow.hpp"

#include <unistd.h>

#include "base/ReplaceFile.hpp"
#include "flow/FlowScreens.hpp"
#include "screen/Attributes.hpp"
#include "screen/Console.hpp"
#include "screen/Keyboard.hpp"
#include "screen/Screen.hpp"
#include "screen/Strings.hpp"

namespace {
constexpr const char* ShortDescriptionFile = "Short_D.txt";
constexpr const char* LongDescriptionFile = "Long_D.TXT";

// The short description; empty before the field is edited.
PString ShortDescription;

PString ExitMessage;

// Start-up of the key, frame, window and memo subsystems.
void StartSubsystems() noexcept {}

// Field editor: configuration before screen 1 is drawn.
void ConfigureFieldEditor() noexcept {}

// Field editor: the edit of the short description on row 11.
void ReadShortDescription() noexcept {}

// Field editor: clean-up after the edit.
void ReleaseFieldEditor() noexcept {}

// Writes the short description and CR LF. A failure is shown on the
// message row and waited for, so the user knows the text was not saved.
void WriteShortDescription() noexcept {
  PString bytes = ShortDescription;
  bytes.Append("\r\n");
  if (ReplaceFile(ShortDescriptionFile, bytes) != 0) ShowFlowMessage("Unable to write Short_D.txt");
}

// The long description on screen 2, from the construction of the memo to
// its destruction.
void EditLongDescription() noexcept { GetKey(); }
}  // namespace

std::string_view FlowExitMessage() noexcept { return ExitMessage.View(); }
void SetFlowExitMessage(std::string_view message) noexcept { ExitMessage = PString(message); }

int RunDescriptionFlow() noexcept {
  StartSubsystems();

  // A failure to erase (missing file, read-only directory) changes nothing.
  unlink(LongDescriptionFile);

  ConfigureFieldEditor();
  ShortDescription = PString();
  ShowShortDescriptionScreen();
  ReadShortDescription();
  WriteShortDescription();
  ReleaseFieldEditor();

  ShowLongDescriptionScreen();
  EditLongDescription();

  ClearOutputWindow();
  return 0;
}
