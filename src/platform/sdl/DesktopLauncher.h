#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

namespace tp {

// Starts desktop helper programs (xdg-open, xdg-email) without a shell: the program is
// looked up on PATH and every argument is passed as it is, never re-parsed.
class DesktopLauncher {
 public:
  enum class Outcome { Started, NotInstalled, Failed };
  struct Launch {
    Outcome outcome = Outcome::Failed;
    pid_t pid = -1;
  };

  // The full path of an executable `program` on PATH, or empty.
  static std::string FindProgram(const std::string& program);
  // argv[0] is the program name.
  static Launch Start(const std::vector<std::string>& argv);
  // Collects children that have exited, so none is left as a zombie.
  static void Reap();
  // Waits for one child and returns its exit status (-1 when it did not exit normally).
  static int Wait(pid_t pid);
};

}  // namespace tp
