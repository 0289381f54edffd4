#pragma once
// A private X server for the render tests: started on a free display number, stopped at the
// end. Tests skip (with a message) only when Xvfb is not installed.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace tp::test {

class XvfbDisplay {
 public:
  static std::string XvfbPath() {
    for (const char* p : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"})
      if (std::filesystem::exists(p)) return p;
    return {};
  }

  // Starts the server; false with `Problem()` set when it could not.
  bool Start() {
    std::string xvfb = XvfbPath();
    if (xvfb.empty()) {
      problem_ = "Xvfb is not installed (scripts/setup.sh installs it)";
      return false;
    }
    for (int n = 90 + static_cast<int>(getpid() % 50); n < 400; ++n) {
      std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
      if (std::filesystem::exists(lock) || std::filesystem::exists(sock)) continue;
      std::string display = ":" + std::to_string(n);
      const char* argv[] = {xvfb.c_str(), display.c_str(), "-screen", "0", "1920x1200x24", "-nolisten", "tcp",
                            "-noreset", nullptr};
      if (posix_spawn(&pid_, xvfb.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) != 0) continue;
      for (int i = 0; i < 200; ++i) {  // up to 10 s for the socket
        if (std::filesystem::exists(sock)) {
          display_ = display;
          return true;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) break;  // lost a race for the number
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      Stop();
    }
    problem_ = "could not start Xvfb on any display";
    return false;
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
