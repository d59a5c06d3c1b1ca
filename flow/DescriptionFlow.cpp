// The description flow: start-up, screen 1 with the short description,
// Short_D.txt, screen 2 with the long description, and the end. All output
// goes through the screen services' console output and cell writes.
#include "flow/DescriptionFlow.hpp"

#include <unistd.h>

#include "fieldedit/FieldEditor.hpp"
#include "files/DosErrors.hpp"
#include "files/FileIo.hpp"
#include "flow/DescriptionFiles.hpp"
#include "flow/FlowKeyHelp.hpp"
#include "flow/FlowScreens.hpp"
#include "flow/FlowSettings.hpp"
#include "flow/LongDescription.hpp"
#include "flow/UnsavedTexts.hpp"
#include "keys/KeyDispatcher.hpp"
#include "screen/Attributes.hpp"
#include "screen/ColorPalette.hpp"
#include "screen/Console.hpp"
#include "screen/Keyboard.hpp"
#include "screen/Screen.hpp"
#include "screen/Strings.hpp"

namespace {
// The short description; empty before the field is edited.
PString ShortDescription;

// The flow's field editor, static for the whole run.
FieldEditor ShortDescriptionEditor;

// Start-up: the three key dispatchers, the one subsystem with a start of its
// own (the frames, windows and the memo are set up by their objects' Init).
void StartSubsystems() noexcept {
  // The dispatchers are static objects over static tables: nothing in their
  // construction can fail.
  StartKeyDispatchers();
  // F1 shows the keys of the editor it is pressed in.
  InstallKeyHelp();
}

// Field editor: the built-in colours, then the flow's settings
// (FlowSettings.hpp).
void ConfigureFieldEditor() noexcept {
  ShortDescriptionEditor.Init(DefaultColors);
  ConfigureShortDescriptionField(ShortDescriptionEditor);
}

// Field editor: the edit of the short description in the flow's field, of
// ShortDescMaxLength characters (one cell more with the extra column) after
// the prompt. Enter leaves the trimmed text in ShortDescription, Escape
// leaves it as it was (empty, or the line of the last run with --edit).
void ReadShortDescription() noexcept { ReadShortDescriptionField(ShortDescription, ShortDescriptionEditor); }

// Field editor: clean-up after the edit (the object is static: only its
// clean-up runs).
void ReleaseFieldEditor() noexcept { ShortDescriptionEditor.Done(); }

// Writes the short description and CR LF. A failure is shown on the
// message row and waited for, so the user knows the text was not saved,
// and the text is noted for the user to have once the terminal is theirs
// again.
void WriteShortDescription() noexcept {
  PString bytes = ShortDescription;
  bytes.Append("\r\n");
  SaveStep failed = SaveStep::None;
  const ErrorCode r = WriteFileReplacing(ShortDescriptionFile, bytes.Data, bytes.Len, false, failed);
  if (r == 0) return;
  NoteUnsaved(ShortDescriptionFile, DosErrorText(r, ShortDescriptionFile), ShortDescription.Data, ShortDescription.Len);
  ShowFlowMessage("Unable to write Short_D.txt");
}

}  // namespace

int RunDescriptionFlow(const FlowStart& start) noexcept {
  StartSubsystems();
  ForgetUnsaved();

  // Nothing is touched before the first screen can be shown: a user who
  // cannot see it leaves with every file as it was.
  if (!AwaitScreenSize(FlowScreenColumns, FlowLeastRows)) return 1;

  // A failure to erase (missing file, read-only directory) changes nothing.
  // A revised text is kept for the memo to load.
  if (!start.edit) unlink(LongDescriptionFile);

  ConfigureFieldEditor();
  ShortDescription = start.shortDescription;
  ShowShortDescriptionScreen();
  // From the first screen on, what the user types is at stake: a break
  // signal is then a stop request, which ends every wait at once and the
  // run with what was typed kept, never a sudden end between two steps
  // (after the field, before its text is written; after F2, before the
  // save).
  const bool breakCheck = GetBreakCheck();
  SetBreakCheck(false);
  ReadShortDescription();
  WriteShortDescription();
  ReleaseFieldEditor();

  // A signal or the end of the input during the field asks the run to end:
  // the field kept what was typed, and no editor is opened that would only
  // quit at once.
  if (!StopRequested()) {
    ShowLongDescriptionScreen();
    EditLongDescription();
  }

  ClearOutputWindow();
  SetBreakCheck(breakCheck);
  return UnsavedCount() > 0 ? 1 : 0;
}
