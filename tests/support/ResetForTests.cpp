// The start values are read once, before the first test, from the globals
// themselves, so that a changed default in the program needs no change here.
// A gtest environment reads them: its SetUp runs after every static
// initializer of the program and before any test.
#include "tests/support/ResetForTests.hpp"

#include <gtest/gtest.h>

#include "base/Allocator.hpp"
#include "base/BaseObject.hpp"
#include "fieldedit/FieldEditor.hpp"
#include "keys/Beep.hpp"
#include "keys/KeyDispatcher.hpp"
#include "keys/KeyTable.hpp"
#include "memo/MemoCommandSets.hpp"
#include "memo/MemoErrorDisplay.hpp"
#include "memo/MemoOptions.hpp"
#include "memo/MemoStatusLine.hpp"
#include "screen/Cursor.hpp"
#include "screen/Keyboard.hpp"
#include "screen/Mouse.hpp"
#include "screen/Screen.hpp"
#include "windows/TextWindow.hpp"
#include "windows/WindowOptions.hpp"
#include "windows/WindowPile.hpp"

namespace {

// The globals that hold plain values, as the program starts with them.
struct StartValues {
  // Each initializer copies its global at the moment the object is built, and decltype follows the
  // global's declared type. A further global needs both a member here and an assignment in one of
  // the two resets below.
  decltype(ConstructionStatus) constructionStatus = ConstructionStatus;
  decltype(ScreenWidth) screenWidth = ScreenWidth;
  decltype(ScreenHeight) screenHeight = ScreenHeight;
  decltype(CurrentTextAttr) currentTextAttr = CurrentTextAttr;
  decltype(UseColorAttrs) useColorAttrs = UseColorAttrs;
  decltype(FindShadowBuffer) findShadowBuffer = FindShadowBuffer;
  decltype(InsertCursorType) insertCursorType = InsertCursorType;
  decltype(OvertypeCursorType) overtypeCursorType = OvertypeCursorType;
  decltype(LiteralCursorType) literalCursorType = LiteralCursorType;
  decltype(KeyboardInsertState) keyboardInsertState = KeyboardInsertState;
  decltype(WaitForRelease) waitForRelease = WaitForRelease;
  decltype(ClickColumn) clickColumn = ClickColumn;
  decltype(ClickRow) clickRow = ClickRow;
  decltype(MousePresent) mousePresent = MousePresent;
  // Read through its accessor and put back with SetMouseWindow, corner by corner.
  MouseRect mouseWindow = GetMouseWindow();
  decltype(BeepFrequency) beepFrequency = BeepFrequency;
  decltype(BeepDuration) beepDuration = BeepDuration;
  decltype(DefaultDispatcherOptions) defaultDispatcherOptions = DefaultDispatcherOptions;
  decltype(OnPhysicalScreen) onPhysicalScreen = OnPhysicalScreen;
  decltype(DefaultWindowOptions) defaultWindowOptions = DefaultWindowOptions;
  decltype(DefaultFillChar) defaultFillChar = DefaultFillChar;
  decltype(DefaultCursorType) defaultCursorType = DefaultCursorType;
  decltype(TheWindowPile.StackFlags) stackFlags = TheWindowPile.StackFlags;
  decltype(DefaultFieldOptions) defaultFieldOptions = DefaultFieldOptions;
  decltype(LockedFieldOptions) lockedFieldOptions = LockedFieldOptions;
  decltype(MessageRow) messageRow = MessageRow;
  decltype(StatusRow) statusRow = StatusRow;
  decltype(StatusLineText) statusLineText = StatusLineText;
  decltype(DefaultMemoOptions) defaultMemoOptions = DefaultMemoOptions;
  decltype(LockedMemoOptions) lockedMemoOptions = LockedMemoOptions;
  decltype(WordDelimiters) wordDelimiters = WordDelimiters;
  decltype(ReadOnlyCommands) readOnlyCommands = ReadOnlyCommands;
};

// The snapshot is a function-local static: the first call builds it and later calls return the
// same object, so the first call has to come before anything changes a global.
const StartValues& Start() {
  static const StartValues values;
  return values;
}

// Reads the start values before the first test runs.
class StartValuesReader : public ::testing::Environment {
 public:
  // Called for its side effect. Without it the first reset would take the snapshot, and a value
  // changed earlier by a test without a fixture would be recorded as the start value.
  void SetUp() override { Start(); }
};
// The variable exists so that the registration runs during static initialization, ahead of
// RUN_ALL_TESTS; gtest takes ownership of the object and deletes it.
[[maybe_unused]] ::testing::Environment* const startValuesReader =
    ::testing::AddGlobalTestEnvironment(new StartValuesReader);

}  // namespace

void ResetWindowSystemForTests() noexcept {
  // The pile is taken down first, so the assignments below overwrite whatever Done leaves in the
  // same fields.
  TheWindowPile.Done();
  TheWindowPile.LastError = 0;
  TheWindowPile.StackFlags = Start().stackFlags;
  TheWindowPile.RestackCount = 0;
  CurrentWindow = nullptr;
  OnPhysicalScreen = Start().onPhysicalScreen;
  AfterScreenWrittenBack = nullptr;
  SetWriteTarget(nullptr);
}

void ResetAllForTests() noexcept {
  const StartValues& s = Start();
  alloc_control::Reset();
  ConstructionStatus = s.constructionStatus;

  // The screen services, with no host: the last test's is gone.
  ScreenWidth = s.screenWidth;
  ScreenHeight = s.screenHeight;
  // Comes before the colour and cursor assignments, so that the saved values stand whatever this
  // call sets.
  StartScreen(nullptr);
  CurrentTextAttr = s.currentTextAttr;
  UseColorAttrs = s.useColorAttrs;
  FindShadowBuffer = s.findShadowBuffer;
  // Called before the three shape assignments, so the saved shapes win over any it chooses for the
  // same globals.
  SetCursorShapesFor(!s.useColorAttrs, s.screenHeight);
  InsertCursorType = s.insertCursorType;
  OvertypeCursorType = s.overtypeCursorType;
  LiteralCursorType = s.literalCursorType;
  KeyboardInsertState = s.keyboardInsertState;
  // Break checking has no member in StartValues: it is switched on outright.
  SetBreakCheck(true);
  WaitForRelease = s.waitForRelease;
  ClickColumn = s.clickColumn;
  ClickRow = s.clickRow;
  MousePresent = s.mousePresent;
  MouseHide();
  SetMouseWindow(s.mouseWindow.X1, s.mouseWindow.Y1, s.mouseWindow.X2, s.mouseWindow.Y2);

  // Keys: the built-in tables as compiled, the dispatchers not started.
  BeepFrequency = s.beepFrequency;
  BeepDuration = s.beepDuration;
  RestoreKeyTables();
  DefaultDispatcherOptions = s.defaultDispatcherOptions;
  // A fixture that needs a dispatcher has to start it again after this reset, as MemoSessionTest
  // does with StartKeyDispatchers.
  FieldDispatcher.Done();
  MemoDispatcher.Done();
  TextEditorDispatcher.Done();

  // This covers the pile, the current window and the output target. The window defaults are
  // restored separately below, so a test that calls that function alone keeps the defaults it has
  // set.
  ResetWindowSystemForTests();
  DefaultWindowOptions = s.defaultWindowOptions;
  DefaultFillChar = s.defaultFillChar;
  DefaultCursorType = s.defaultCursorType;

  DefaultFieldOptions = s.defaultFieldOptions;
  LockedFieldOptions = s.lockedFieldOptions;

  MessageRow = s.messageRow;
  StatusRow = s.statusRow;
  StatusLineText = s.statusLineText;
  DefaultMemoOptions = s.defaultMemoOptions;
  LockedMemoOptions = s.lockedMemoOptions;
  WordDelimiters = s.wordDelimiters;
  ReadOnlyCommands = s.readOnlyCommands;
}
