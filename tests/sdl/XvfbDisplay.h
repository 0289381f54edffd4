#pragma once
// A private X server for the render tests: started on a free display number, stopped at the
// end. Tests skip (with a message) only when Xvfb is not installed.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

extern char** environ;

namespace tp::test {

class XvfbDisplay {
 public:
  static std::string XvfbPath() {
    for (const char* p : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
      if (std::filesystem::exists(p)) return p;
    return {};
  }

  // Starts the server and sends this process's windows to it: empty, or why it could not.
  std::string StartForThisProcess() {
    if (!Start()) return Problem();
    setenv("DISPLAY", Display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    return "";
  }

  // Starts the server; false with `Problem()` set when it could not. Xvfb picks a free
  // display itself and reports it through a pipe, so parallel tests never share one.
  bool Start() {
    std::string xvfb = XvfbPath();
    if (xvfb.empty()) {
      problem_ = "Xvfb is not installed (scripts/setup.sh installs it)";
      return false;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      problem_ = "no pipe for Xvfb";
      return false;
    }
    std::string fd = std::to_string(fds[1]);
    const char* argv[] = {xvfb.c_str(),   "-displayfd", fd.c_str(), "-screen", "0",
                          "1920x1200x24", "-nolisten",  "tcp",      nullptr};
    int spawned = posix_spawn(&pid_, xvfb.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ);
    close(fds[1]);
    if (spawned != 0) {
      close(fds[0]);
      pid_ = -1;
      problem_ = "could not start Xvfb";
      return false;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
      char buf[16];
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) {
      Stop();
      problem_ = "Xvfb started but did not report a display";
      return false;
    }
    display_ = ":" + number;
    return true;
  }

  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }

  ~XvfbDisplay() { Stop(); }

  const std::string& Display() const { return display_; }
  const std::string& Problem() const { return problem_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string problem_;
};

}  // namespace tp::test
