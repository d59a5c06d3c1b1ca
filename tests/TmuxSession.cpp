// The tmux runner: see TmuxSession.hpp. Every operation is one run of the
// tmux client against the private server, with its standard output captured.
#include "TmuxSession.hpp"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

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

std::string TmuxSession::Capture(bool escapes) {
  std::string out;
  if (escapes) {
    Run({"capture-pane", "-p", "-e", "-t", "t"}, &out);
  } else {
    Run({"capture-pane", "-p", "-t", "t"}, &out);
  }
  return out;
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
