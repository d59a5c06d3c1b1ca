// A fresh temporary directory for tests that work on real files, removed
// with everything in it when the object goes. Paths are absolute.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <stdlib.h>

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "filedesc-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) != nullptr) path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    if (path_.empty()) return;
    // Give back write permission first, so that read-only entries go too.
    for (const auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
      std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // The absolute path of `name` inside the directory.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Writes `bytes` to the file `name` (created or truncated).
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream f(*this / name, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // The bytes of the file `name`, or "<missing>" when it cannot be read.
  std::string Read(const std::string& name) const { return ReadFile(*this / name); }
  static std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::symlink_status(*this / name, ec).type() != std::filesystem::file_type::not_found;
  }
  // Names of the entries, sorted, joined by blanks.
  std::string Listing() const {
    std::string all;
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path_, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    for (auto& n : names) all += (all.empty() ? "" : " ") + n;
    return all;
  }

 private:
  std::string path_;
};
