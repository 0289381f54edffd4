#pragma once
// Runs the built tidepath program and collects what it printed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tp::test {

struct ProgramResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// `environment` is prepended as `NAME=value ...`; `unset` names are removed first.
inline ProgramResult RunTidepath(const std::string& arguments, const std::string& environment = "",
                                 const std::string& unset = "") {
  std::string command = "env";
  for (size_t at = 0; at < unset.size();) {
    size_t end = unset.find(' ', at);
    if (end == std::string::npos) end = unset.size();
    if (end > at) command += " -u " + unset.substr(at, end - at);
    at = end + 1;
  }
  command += " " + environment + " '" + std::string(TIDEPATH_BINARY) + "' " + arguments + " 2>&1";
  ProgramResult r;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A fresh folder under the system temp folder, removed at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tidepath-sdl-XXXXXX").string();
    if (char* made = mkdtemp(tmpl.data())) path_ = made;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace tp::test
