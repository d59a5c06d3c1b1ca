// Help on F1 in both editors, and the key lists of --help and the man page,
// all from one source: the editors' key tables as they stand, named and
// grouped by keys/KeyHelp, with the words below for what each command does
// in this flow.
//
// The help routine installed on a dispatcher lists that dispatcher's own
// table at the moment of the request, so the keys the flow adds at run time
// (F2, F3 and the rest of the memo's, AddMemoFlowBindings) are in it because
// they are in the table. --help and the man page list the built-in tables
// with the same additions made to a copy, through the same code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "flow/FlowSettings.hpp"
#include "keys/KeyHelp.hpp"

// What each command does in the field and in the memo, in the order shown.
extern const KeyHelpWords FieldKeyWords[];
extern const unsigned FieldKeyWordCount;
extern const KeyHelpWords MemoKeyWords[];
extern const unsigned MemoKeyWordCount;

// A short text put together at compile time from words and numbers.
class NoteText {
 public:
  constexpr NoteText& Add(std::string_view words) noexcept {
    for (const char c : words) text_[length_++] = c;
    return *this;
  }
  constexpr NoteText& Add(unsigned number) noexcept {
    char digits[10] = {};
    std::size_t n = 0;
    do {
      digits[n++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number != 0);
    while (n > 0) text_[length_++] = digits[--n];
    return *this;
  }
  constexpr std::string_view View() const noexcept { return {text_, length_}; }

 private:
  char text_[48] = {};
  std::size_t length_ = 0;
};

// The headers of the two help windows, and the limits of each editor as
// the flow sets them (FlowSettings.hpp), stated in the window.
inline constexpr std::string_view FieldKeyHelpTitle = " Keys: short description ";
inline constexpr std::string_view MemoKeyHelpTitle = " Keys: long description ";
inline constexpr NoteText FieldKeyHelpNoteText = NoteText().Add("At most ").Add(ShortDescMaxLength).Add(" characters");
inline constexpr NoteText MemoKeyHelpNoteText = NoteText()
                                                    .Add("At most ")
                                                    .Add(LongDescriptionMaxLines)
                                                    .Add(" lines of ")
                                                    .Add(LongDescriptionRightMargin)
                                                    .Add(" characters");
inline constexpr std::string_view FieldKeyHelpNote = FieldKeyHelpNoteText.View();
inline constexpr std::string_view MemoKeyHelpNote = MemoKeyHelpNoteText.View();

// Installs the help routines on FieldDispatcher and MemoDispatcher: F1 then
// shows the help window of that editor.
void InstallKeyHelp() noexcept;

// The two help routines (unit code, requesting object, help item: unused).
void FieldKeyHelp(std::uint8_t unit, void* requester, std::uint16_t item) noexcept;
void MemoKeyHelp(std::uint8_t unit, void* requester, std::uint16_t item) noexcept;

// The lists as a run starts: the built-in tables as they stand (before a
// run adds anything), the memo's with the keys the flow adds, which are
// added to a copy; the tables themselves are not touched.
void BuildStartFieldKeyHelp(KeyHelpList& list) noexcept;
void BuildStartMemoKeyHelp(KeyHelpList& list) noexcept;

// Writes a list as plain text (for --help): each group's heading indented
// by two, its lines by four, the words aligned.
void WriteKeyListText(std::FILE* to, const KeyHelpList& list) noexcept;
// Writes a list as man(7) roff: one .SS per group headed
// "<editor>: <group>", one .TP per line with the keys in bold.
void WriteKeyListRoff(std::FILE* to, const KeyHelpList& list, std::string_view editor) noexcept;
