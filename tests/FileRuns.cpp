// File runs of filedesc: see FileRuns.hpp.
#include "FileRuns.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "PtySession.hpp"

namespace {

// Runs a table of scenarios in which a folder is set up, filedesc is driven through a pty with key
// scripts, and the folder is then inspected. Every step reports through a string: empty means it
// held, and anything else is the text of the failure. RunFileCase takes one table entry through
// prepare, Start, drive and check in that order, and a failed drive ends the run before check. The
// drives are chained from TypeShort, TypeMemo, FailedSave and EndRun, each of which waits for the
// screen its keys should lead to, so their order follows that of the program's screens.
constexpr int kNobody = 65534;
constexpr const char* kMemoReady = "Extended (long) file description";

// Uses lstat, so a symbolic link is described itself and not its target. When the call fails the
// mode is 0, which no existing file has because the type bits are part of it; the dangling link
// case relies on this to tell that a file is absent.
struct stat StatOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) st.st_mode = 0;
  return st;
}

// The names in folder `path` (without "." and ".."), sorted, blank-joined.
std::string Entries(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives no names, the same result as an
  // empty one.
  for (const auto& e : std::filesystem::directory_iterator(path, ec)) names.push_back(e.path().filename().string());
  // The iterator's order is unspecified; sorting lets the checks compare with a fixed string such
  // as "Long_D.TXT Short_D.txt".
  std::sort(names.begin(), names.end());
  std::string all;
  for (const auto& n : names) all += (all.empty() ? "" : " ") + n;
  return all;
}

// Appends "what; " to p unless ok.
void Need(std::string& p, bool ok, const std::string& what) {
  // Failures are appended and not returned at once, so one check can report several of them.
  if (!ok) p += what + "; ";
}

// Keys (key scripts, as a terminal sends them): the short description and
// Enter, with the message of a refused Short_D.txt answered when one is
// expected.
std::string TypeShort(PtySession& s, const std::string& text, bool refused) {
  if (!s.WaitForText("Short Desc", 3000)) return "no field; ";
  s.Type(text + "{Enter}");
  if (refused) {
    if (!s.WaitForText("Unable to write Short_D.txt. Press any key...", 3000)) return "no message for Short_D.txt; ";
    // Any key dismisses the message; only then can the memo come up.
    s.Type(" ");
  }
  if (!s.WaitForText(kMemoReady, 3000)) return "no memo; ";
  return s.WaitSettled(30) ? "" : "no quiet memo; ";
}

// `text` is both the key script and the string looked for on the screen, so it must be plain
// characters and fit on one row: ScreenText puts a newline between rows, and wrapped text would
// not be found.
std::string TypeMemo(PtySession& s, const std::string& text) {
  s.Type(text);
  return s.WaitForText(text, 3000) && s.WaitSettled(30) ? "" : "no echo of " + text + "; ";
}

// Ends the run with `lastKey`: exit 0, or with `unsaved` 1 and the text
// that was not saved given on standard error (in the terminal).
std::string EndRun(PtySession& s, std::string_view lastKey = "{Esc}", bool unsaved = false) {
  // An empty `lastKey` sends nothing and only waits for the exit, for runs whose previous key
  // already asked for it.
  s.Type(lastKey);
  if (!s.WaitExit(3000)) return "still running; screen:\n" + s.ScreenText();
  // ExitCode gives -1 for a program ended by a signal, so a crash is reported here as status -1.
  if (s.ExitCode() != (unsaved ? 1 : 0)) return "ended with status " + std::to_string(s.ExitCode()) + "; ";
  // The emulator keeps its screen after the program has ended, and WaitExit has read the output
  // still held by the pty, so the report can be looked for now.
  if (unsaved && s.ScreenText().find(" was not saved: ") == std::string::npos)
    return "no report of the unsaved text; screen:\n" + s.ScreenText();
  return "";
}

// Types the key script `key`, which saves: the save must fail and be shown.
// The message is answered; `kept`, when not empty, must then still be in the
// editor.
std::string FailedSave(PtySession& s, std::string_view key, const std::string& kept) {
  s.Type(key);
  if (!s.WaitForText("Error writing to file. Press any key...", 3000)) return "no message for the save; ";
  s.Type(" ");
  // The quiet time lets the editor redraw after the message before the screen is searched.
  if (!kept.empty() && !(s.WaitSettled(60) && s.ScreenText().find(kept) != std::string::npos))
    return "the text is gone from the editor; ";
  return "";
}

struct FileCase {
  const char* name;
  // Only FileCases looks at this, to leave the case out of the list; RunFileCase does not test it.
  bool needsRoot;
  // Sets up the folder and the options (the folder the program runs in
  // may be a subfolder); drives the run; checks the folder afterwards.
  std::function<void(const std::string& dir, PtyOptions& o)> prepare;
  // Returns "" when the run went as expected. `check` always gets the outer folder, even when
  // `prepare` made the program run in a subfolder.
  std::function<std::string(PtySession& s)> drive;
  std::function<std::string(const std::string& dir)> check;
};

// The usual run: "abc" in the field (Short_D.txt refused or not: the run
// then ends with 1), "memo" in the memo, Escape.
std::function<std::string(PtySession&)> Usual(bool shortRefused) {
  // The flag is captured by value because the returned function outlives this call.
  return [shortRefused](PtySession& s) {
    std::string p = TypeShort(s, "abc", shortRefused);
    if (p.empty()) p = TypeMemo(s, "memo");
    return p.empty() ? EndRun(s, "{Esc}", shortRefused) : p;
  };
}

const std::vector<FileCase>& Cases() {
  static const std::vector<FileCase> cases = {
      {"Short_D.txt of mode 0600", false,
       [](const std::string& dir, PtyOptions&) {
         WriteFile(dir + "/Short_D.txt", "old\r\n");
         ::chmod((dir + "/Short_D.txt").c_str(), 0600);
       },
       Usual(false),
       [](const std::string& dir) {
         std::string p;
         Need(p, ReadFile(dir + "/Short_D.txt") == "abc\r\n", "Short_D.txt not written");
         // The mask drops the file type bits: 0100600 & 07777 is 0600.
         Need(p, (StatOf(dir + "/Short_D.txt").st_mode & 07777) == 0600, "mode not kept");
         return p;
       }},
      {"Short_D.txt of another user", true,
       [](const std::string& dir, PtyOptions&) {
         WriteFile(dir + "/Short_D.txt", "old\r\n");
         ::chmod((dir + "/Short_D.txt").c_str(), 0640);
         (void)::chown((dir + "/Short_D.txt").c_str(), kNobody, kNobody);
       },
       Usual(false),
       [](const std::string& dir) {
         std::string p;
         const struct stat st = StatOf(dir + "/Short_D.txt");
         Need(p, ReadFile(dir + "/Short_D.txt") == "abc\r\n", "Short_D.txt not written");
         Need(p, st.st_uid == static_cast<uid_t>(kNobody) && st.st_gid == static_cast<gid_t>(kNobody),
              "owner not kept");
         Need(p, (st.st_mode & 07777) == 0640, "mode not kept");
         return p;
       }},
      {"Short_D.txt with a second hard link", false,
       [](const std::string& dir, PtyOptions& o) {
         // The program runs in a subfolder so that the second link lies outside the folder whose
         // entries are compared.
         std::filesystem::create_directory(dir + "/run");
         o.dir = dir + "/run";
         WriteFile(dir + "/run/Short_D.txt", "old\r\n");
         (void)::link((dir + "/run/Short_D.txt").c_str(), (dir + "/second").c_str());
       },
       Usual(false),
       [](const std::string& dir) {
         std::string p;
         // Reading through the other name shows whether the file was written in place: replacing
         // it with a new file under the old name would leave "old" here.
         Need(p, ReadFile(dir + "/second") == "abc\r\n", "the other link keeps the old text");
         Need(p, StatOf(dir + "/second").st_ino == StatOf(dir + "/run/Short_D.txt").st_ino, "links split");
         Need(p, Entries(dir + "/run") == "Long_D.TXT Short_D.txt", "folder holds " + Entries(dir + "/run"));
         return p;
       }},
      {"Short_D.txt a link to a file in another folder", false,
       [](const std::string& dir, PtyOptions& o) {
         std::filesystem::create_directory(dir + "/run");
         std::filesystem::create_directory(dir + "/other");
         o.dir = dir + "/run";
         WriteFile(dir + "/other/target", "old\r\n");
         ::chmod((dir + "/other/target").c_str(), 0604);
         std::filesystem::create_symlink(dir + "/other/target", dir + "/run/Short_D.txt");
       },
       Usual(false),
       [](const std::string& dir) {
         std::string p;
         Need(p, S_ISLNK(StatOf(dir + "/run/Short_D.txt").st_mode), "the link is gone");
         Need(p, ReadFile(dir + "/other/target") == "abc\r\n", "the file linked to not written");
         // The mode is taken from the target's own path, since StatOf on the link would give the
         // mode of the link.
         Need(p, (StatOf(dir + "/other/target").st_mode & 07777) == 0604, "mode not kept");
         Need(p, Entries(dir + "/other") == "target", "other folder holds " + Entries(dir + "/other"));
         return p;
       }},
      {"Short_D.txt a link of another user", true,
       [](const std::string& dir, PtyOptions&) {
         WriteFile(dir + "/target", "old\r\n");
         // The lchown that follows changes the owner of the link alone; the target stays with the
         // user running the tests.
         std::filesystem::create_symlink(dir + "/target", dir + "/Short_D.txt");
         (void)::lchown((dir + "/Short_D.txt").c_str(), kNobody, kNobody);
       },
       Usual(true),
       [](const std::string& dir) {
         std::string p;
         Need(p, S_ISLNK(StatOf(dir + "/Short_D.txt").st_mode), "the link is gone");
         Need(p, ReadFile(dir + "/target") == "old\r\n", "the file linked to was written");
         return p;
       }},
      {"Short_D.txt a dangling link", false,
       [](const std::string& dir, PtyOptions&) {
         std::filesystem::create_symlink(dir + "/nowhere", dir + "/Short_D.txt");
       },
       Usual(true),
       [](const std::string& dir) {
         std::string p;
         Need(p, S_ISLNK(StatOf(dir + "/Short_D.txt").st_mode), "the link is gone");
         Need(p, StatOf(dir + "/nowhere").st_mode == 0, "a file was made where the link points");
         return p;
       }},
      {"Short_D.txt a FIFO", false,
       [](const std::string& dir, PtyOptions&) { (void)::mkfifo((dir + "/Short_D.txt").c_str(), 0644); }, Usual(true),
       [](const std::string& dir) {
         std::string p;
         // Only the kind is checked: reading the FIFO with ReadFile would block, as nothing has it
         // open for writing.
         Need(p, S_ISFIFO(StatOf(dir + "/Short_D.txt").st_mode), "the FIFO is gone");
         return p;
       }},
      {"Short_D.txt a link to /dev/null", false,
       [](const std::string& dir, PtyOptions&) { std::filesystem::create_symlink("/dev/null", dir + "/Short_D.txt"); },
       Usual(true),
       [](const std::string& dir) {
         std::string p;
         Need(p, S_ISLNK(StatOf(dir + "/Short_D.txt").st_mode), "the link is gone");
         // The device itself must still be a character device, not a plain file put in its place.
         Need(p, S_ISCHR(StatOf("/dev/null").st_mode), "/dev/null is no device");
         return p;
       }},
      {"a read-only folder with writable files", false,
       [](const std::string& dir, PtyOptions& o) {
         // Run as nobody when the tests are root, who may write anywhere.
         const bool root = ::geteuid() == 0;
         // The files and the folder go to the same user the program will run as, so only the
         // folder's mode stands in the way. Root would not be held back by mode 0555.
         const uid_t who = root ? kNobody : ::geteuid();
         const gid_t group = root ? kNobody : ::getegid();
         ::chmod(dir.c_str(), 0755);
         const std::string ro = dir + "/ro";
         std::filesystem::create_directory(ro);
         WriteFile(ro + "/Short_D.txt", "old\r\n");
         WriteFile(ro + "/Long_D.TXT", "old long");
         // The empty name stands for the folder itself. The files are made before the folder loses
         // its write bit, after which an ordinary user could not add them.
         for (const char* f : {"/Short_D.txt", "/Long_D.TXT", ""}) (void)::chown((ro + f).c_str(), who, group);
         ::chmod(ro.c_str(), 0555);
         o.dir = ro;
         if (root) o.uid = kNobody;
       },
       [](PtySession& s) {
         // Long_D.TXT cannot be erased there: the memo opens it.
         std::string p = TypeShort(s, "abc", false);
         if (p.empty() && !s.WaitForText("old long", 3000)) p = "the old long text is not shown; ";
         // The memo opens with the old text and the typing goes in front of it: "new " and "old
         // long" give "new old long". The trailing blank is found on the screen because text
         // follows it.
         if (p.empty()) p = TypeMemo(s, "new ");
         return p.empty() ? EndRun(s) : p;
       },
       [](const std::string& dir) {
         std::string p;
         Need(p, ReadFile(dir + "/ro/Short_D.txt") == "abc\r\n", "Short_D.txt not written");
         Need(p, ReadFile(dir + "/ro/Long_D.TXT") == "new old long", "Long_D.TXT not written");
         Need(p, Entries(dir + "/ro") == "Long_D.TXT Short_D.txt", "folder holds " + Entries(dir + "/ro"));
         ::chmod((dir + "/ro").c_str(), 0755);
         // The folder has its write bit back by now; without it a user other than root could not
         // remove its entries.
         return p;
       }},
      {"a file size limit of 0", false, [](const std::string&, PtyOptions& o) { o.fileSizeLimit = 0; },
       [](PtySession& s) {
         // With a limit of 0 not even the first byte can be written, so Short_D.txt is refused as
         // well.
         std::string p = TypeShort(s, "abc", true);
         if (p.empty()) p = TypeMemo(s, "twenty bytes of text");
         if (!p.empty()) return p;
         // The save fails and is shown, and the text is kept in the editor;
         // the second quit over the same text ends the run.
         p = FailedSave(s, "{Esc}", "twenty bytes of text");
         if (p.empty()) p = FailedSave(s, "{Esc}", "");
         // The second Escape has already asked for the end, so no key is sent; status 1 and the
         // report of the unsaved text are expected.
         return p.empty() ? EndRun(s, "", true) : p;
       },
       [](const std::string& dir) {
         std::string p;
         Need(p, Entries(dir).empty(), "folder holds " + Entries(dir));
         return p;
       }},
      {"a file size limit of 10 bytes", false, [](const std::string&, PtyOptions& o) { o.fileSizeLimit = 10; },
       [](PtySession& s) {
         // The limit holds for each file by itself: "abc\r\n" is 5 bytes and fits, while the 20
         // bytes of the memo do not.
         std::string p = TypeShort(s, "abc", false);
         if (p.empty()) p = TypeMemo(s, "twenty bytes of text");
         if (!p.empty()) return p;
         // Still editing, the text there: cut to ten bytes, saved.
         p = FailedSave(s, "{F2}", "twenty bytes of text");
         if (!p.empty()) return p;
         s.Type("{^Y}");
         // This text is exactly 10 bytes, the largest that still fits. Anything left of the old
         // text would make the save fail again.
         p = TypeMemo(s, "ten bytes!");
         if (!p.empty()) return p;
         // The same key that left the editor open after a failed save must end the program once
         // the save succeeds, so EndRun sends nothing more.
         s.Type("{F2}");
         return EndRun(s, "");
       },
       [](const std::string& dir) {
         std::string p;
         Need(p, ReadFile(dir + "/Short_D.txt") == "abc\r\n", "Short_D.txt not written");
         Need(p, ReadFile(dir + "/Long_D.TXT") == "ten bytes!", "Long_D.TXT holds " + ReadFile(dir + "/Long_D.TXT"));
         Need(p, Entries(dir) == "Long_D.TXT Short_D.txt", "folder holds " + Entries(dir));
         return p;
       }},
  };
  return cases;
}

}  // namespace

std::vector<std::string> FileCases() {
  std::vector<std::string> names;
  for (const FileCase& c : Cases())
    if (!c.needsRoot || ::geteuid() == 0) names.push_back(c.name);
  return names;
}

std::string RunFileCase(const std::string& name, const std::string& dir) {
  for (const FileCase& c : Cases()) {
    if (name != c.name) continue;
    PtyOptions o;
    o.dir = dir;
    // Must come before Start, which reads the options; `prepare` may replace the folder set above.
    c.prepare(dir, o);
    PtySession s;
    if (!s.Start(o)) return s.Error();
    std::string p = c.drive(s);
    // Returning early is enough to clean up: the destructor of the session kills a program that is
    // still running.
    if (!p.empty()) return p;
    p += c.check(dir);
    std::error_code ec;
    // The search goes into subfolders, so it also covers cases that run in "run" or write to
    // "other".
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
      if (e.path().extension() == ".tmp") p += "temporary file " + e.path().string() + " left; ";
    return p;
  }
  // An unknown name counts as a failure, so a misspelt case cannot pass unnoticed.
  return "no case " + name;
}
