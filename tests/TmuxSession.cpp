// The tmux runner: see TmuxSession.hpp. Every operation is one run of the
// tmux client against the private server, with its standard output captured.
#include "TmuxSession.hpp"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "PtySession.hpp"
#include "tests/support/KeyScript.hpp"

bool TmuxSession::Run(const std::vector<std::string>& args, std::string* out) {
  std::vector<std::string> full = {"tmux", "-S", socket_, "-f", confDir_ + "/tmux.conf"};
  full.insert(full.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : full) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    // A test run from inside tmux must not talk to the user's server.
    unsetenv("TMUX");
    execvp("tmux", argv.data());
    _exit(127);
  }
  close(fds[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  if (out != nullptr) *out = text;
  bool ok = WIFEXITED(st) && WEXITSTATUS(st) == 0;
  if (!ok) error_ = "tmux " + (args.empty() ? std::string() : args[0]) + " failed (is tmux installed?)";
  return ok;
}

bool TmuxSession::Start(const TmuxOptions& options) {
  if (options.dir.empty()) {
    error_ = "no working directory given";
    return false;
  }
  char tmpl[] = "/tmp/filedesc-tmux-XXXXXX";
  if (mkdtemp(tmpl) == nullptr) {
    error_ = "mkdtemp failed";
    return false;
  }
  confDir_ = tmpl;
  // The server's socket lives in the same private folder, so that nothing
  // is left behind in tmux's shared socket folder.
  socket_ = confDir_ + "/socket";
  // No status line (the pane is the whole window) unless asked for, panes
  // kept after their program ends (for its exit status), the given
  // terminal type.
  std::string conf = options.statusLine ? "set -g status on\n" : "set -g status off\n";
  conf += "set -g remain-on-exit on\n";
  conf += "set -g default-terminal " + options.term + "\n";
  conf += "set -sg escape-time 0\n";
  WriteFile(confDir_ + "/tmux.conf", conf);

  // The program runs under a small shell that writes its exit status to a
  // file: tmux's own #{pane_dead_status} is not always filled in when
  // clients poll the server while the pane ends.
  std::vector<std::string> cmd = {
      "env", "-i", "PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + options.dir, "TERM=" + options.term, "LANG=C.UTF-8"};
  for (const auto& [name, value] : options.env) cmd.push_back(name + "=" + value);
  cmd.insert(cmd.end(), {"/bin/sh", "-c", "\"$0\" \"$@\"; echo $? > '" + confDir_ + "/status'"});
  if (options.argv.empty()) {
    cmd.push_back(FiledescBinary());
  } else {
    cmd.insert(cmd.end(), options.argv.begin(), options.argv.end());
  }
  // A detached session's window is as large as -x and -y say; a client
  // with a status line has a row less for it.
  const int windowRows = options.statusLine ? options.rows - 1 : options.rows;
  std::vector<std::string> args = {
      "new-session", "-d",       "-s", "t", "-x", std::to_string(options.cols), "-y", std::to_string(windowRows),
      "-c",          options.dir};
  args.insert(args.end(), cmd.begin(), cmd.end());
  started_ = Run(args);
  return started_;
}

std::vector<std::string> TmuxSession::AttachCommand() const {
  return {"/usr/bin/env", "tmux", "-S", socket_, "-f", confDir_ + "/tmux.conf", "attach-session", "-t", "t"};
}

TmuxSession::~TmuxSession() {
  if (started_) Run({"kill-server"});
  if (!confDir_.empty()) {
    std::remove((confDir_ + "/tmux.conf").c_str());
    std::remove((confDir_ + "/status").c_str());
    std::remove(socket_.c_str());
    rmdir(confDir_.c_str());
  }
}

bool TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"send-keys", "-t", "t"};
  args.insert(args.end(), keys.begin(), keys.end());
  return Run(args);
}

bool TmuxSession::SendText(std::string_view text) { return Run({"send-keys", "-t", "t", "-l", std::string(text)}); }

namespace {
// tmux's name for a named key of a key script, or "" when it has none.
std::string TmuxKeyName(const std::string& name) {
  static const std::pair<std::string_view, std::string_view> kNames[] = {
      {"Enter", "Enter"},     {"Esc", "Escape"},      {"Tab", "Tab"},          {"BS", "BSpace"},
      {"Home", "Home"},       {"End", "End"},         {"Left", "Left"},        {"Right", "Right"},
      {"Up", "Up"},           {"Down", "Down"},       {"PgUp", "PPage"},       {"PgDn", "NPage"},
      {"Ins", "IC"},          {"Del", "DC"},          {"CtrlLeft", "C-Left"},  {"CtrlRight", "C-Right"},
      {"CtrlHome", "C-Home"}, {"CtrlEnd", "C-End"},   {"CtrlPgUp", "C-PPage"}, {"CtrlPgDn", "C-NPage"},
      {"^@", "C-Space"},      {"KPEnter", "KPEnter"},
  };
  for (const auto& [script, tmux] : kNames)
    if (script == name) return std::string(tmux);
  const auto lower = [](char c) { return static_cast<char>(c - 'A' + 'a'); };
  if (name.size() == 2 && name[0] == '^') return std::string("C-") + lower(name[1]);
  if (name.rfind("Alt-", 0) == 0) return std::string("M-") + lower(name[4]);
  if (name.rfind("KP", 0) == 0 || (name[0] == 'F' && name.size() <= 3)) return name;  // KP0 .. KP., F1 .. F12
  return "";
}
}  // namespace

bool TmuxSession::Type(std::string_view script) {
  std::string text;                // characters not yet sent
  std::vector<std::string> names;  // named keys not yet sent
  const auto flush = [&] {
    const bool ok = (text.empty() || SendText(text)) && (names.empty() || SendKeys(names));
    text.clear();
    names.clear();
    return ok;
  };
  for (const ScriptKey& k : KeysOfScript(script)) {
    if (k.name.empty()) {
      if (!names.empty() && !flush()) return false;
      text.push_back(static_cast<char>(k.ch));
      continue;
    }
    const std::string tmux = TmuxKeyName(k.name);
    if (tmux.empty()) {
      std::fprintf(stderr, "key script \"%.*s\": tmux has no name for {%s}\n", static_cast<int>(script.size()),
                   script.data(), k.name.c_str());
      std::abort();
    }
    if (!text.empty() && !flush()) return false;
    names.push_back(tmux);
  }
  return flush();
}

bool TmuxSession::Paste(std::string_view text) {
  return Run({"set-buffer", "-b", "p", "--", std::string(text)}) &&
         Run({"paste-buffer", "-p", "-d", "-b", "p", "-t", "t"});
}

namespace {

// What the VT100 line-drawing set shows for its letters.
char32_t LineSetSymbol(char32_t c) {
  static constexpr std::pair<char, char32_t> kSet[] = {
      {'`', U'\u25C6'}, {'a', U'\u2592'}, {'f', U'\u00B0'}, {'g', U'\u00B1'}, {'j', U'\u2518'},
      {'k', U'\u2510'}, {'l', U'\u250C'}, {'m', U'\u2514'}, {'n', U'\u253C'}, {'o', U'\u23BA'},
      {'p', U'\u23BB'}, {'q', U'\u2500'}, {'r', U'\u23BC'}, {'s', U'\u23BD'}, {'t', U'\u251C'},
      {'u', U'\u2524'}, {'v', U'\u2534'}, {'w', U'\u252C'}, {'x', U'\u2502'}, {'y', U'\u2264'},
      {'z', U'\u2265'}, {'{', U'\u03C0'}, {'|', U'\u2260'}, {'}', U'\u00A3'}, {'~', U'\u00B7'},
  };
  for (const auto& [letter, symbol] : kSet)
    if (c == static_cast<char32_t>(letter)) return symbol;
  return c;
}

TermColor Indexed(int index) {
  TermColor c;
  c.kind = TermColor::Indexed;
  c.index = static_cast<std::uint8_t>(index);
  return c;
}

// The rendition `pen` after SGR parameters `p`, as capture-pane -e writes
// them (tmux's own cells: colours 0-15 and 256-colour indexes, no RGB here).
void ApplySgr(const std::vector<int>& p, TermCell& pen) {
  for (std::size_t k = 0; k < p.size(); ++k) {
    const int v = p[k];
    if (v == 0) {
      pen = TermCell{};
    } else if (v == 1 || v == 4 || v == 5 || v == 7) {
      (v == 1 ? pen.bold : v == 4 ? pen.underline : v == 5 ? pen.blink : pen.reverse) = true;
    } else if (v == 22 || v == 24 || v == 25 || v == 27) {
      (v == 22 ? pen.bold : v == 24 ? pen.underline : v == 25 ? pen.blink : pen.reverse) = false;
    } else if (v >= 30 && v <= 37) {
      pen.fg = Indexed(v - 30);
    } else if (v >= 90 && v <= 97) {
      pen.fg = Indexed(v - 90 + 8);
    } else if (v >= 40 && v <= 47) {
      pen.bg = Indexed(v - 40);
    } else if (v >= 100 && v <= 107) {
      pen.bg = Indexed(v - 100 + 8);
    } else if (v == 39) {
      pen.fg = TermColor{};
    } else if (v == 49) {
      pen.bg = TermColor{};
    } else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
      (v == 38 ? pen.fg : pen.bg) = Indexed(p[k + 2]);
      k += 2;
    }
  }
}

}  // namespace

std::string TmuxSession::Capture(bool escapes) {
  if (!escapes) {
    std::string text;
    for (const std::vector<TermCell>& row : CaptureCells()) {
      std::string line;
      for (const TermCell& c : row) AppendUtf8(line, c.ch);
      line.erase(line.find_last_not_of(' ') + 1);
      text += line + "\n";
    }
    return text;
  }
  std::string out;
  Run({"capture-pane", "-p", "-e", "-t", "t"}, &out);
  return out;
}

std::vector<std::vector<TermCell>> TmuxSession::CaptureCells() {
  const std::string raw = Capture(true);
  std::vector<std::vector<TermCell>> rows(1);
  // The rendition and the line-drawing set carry on from row to row.
  TermCell pen;
  bool lineSet = false;
  for (std::size_t i = 0; i < raw.size();) {
    const unsigned char b = static_cast<unsigned char>(raw[i]);
    if (b == '\n') {
      rows.emplace_back();
      ++i;
    } else if (b == 0x0E || b == 0x0F) {
      lineSet = b == 0x0E;
      ++i;
    } else if (b == 0x1B && i + 1 < raw.size() && raw[i + 1] == '[') {
      std::vector<int> p(1, 0);
      for (i += 2; i < raw.size() && (std::isdigit(static_cast<unsigned char>(raw[i])) || raw[i] == ';'); ++i) {
        if (raw[i] == ';') {
          p.push_back(0);
        } else {
          p.back() = p.back() * 10 + (raw[i] - '0');
        }
      }
      if (i < raw.size() && raw[i] == 'm') ApplySgr(p, pen);
      ++i;
    } else {
      // One character, in UTF-8.
      int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
      char32_t u = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
      for (++i; extra > 0 && i < raw.size(); --extra, ++i) u = (u << 6) | (static_cast<unsigned char>(raw[i]) & 0x3F);
      TermCell c = pen;
      c.ch = lineSet ? LineSetSymbol(u) : u;
      rows.back().push_back(c);
    }
  }
  if (rows.back().empty()) rows.pop_back();  // after the last row's line end
  return rows;
}

bool TmuxSession::WaitForText(std::string_view text, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  do {
    if (Capture().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

bool TmuxSession::WaitExit(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  const std::string statusFile = confDir_ + "/status";
  do {
    std::string status = ReadFile(statusFile);
    if (!status.empty() && status.back() == '\n') {
      exitCode_ = std::atoi(status.c_str());
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}
