/*
 * Starts helper programs as child processes and remembers their pids in one process-wide list
 * until they have been collected. Start looks the program up, spawns it and adds its pid; Reap,
 * called regularly, or Wait, for one pid, takes it out again. The list has no lock, so these calls
 * belong on one thread.
 */
#include "platform/sdl/DesktopLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace tp {

namespace {
std::vector<pid_t>& Children() {
  static std::vector<pid_t> children;
  return children;
}
}  // namespace

std::string DesktopLauncher::FindProgram(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : std::string();
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t at = 0;
  // The `<=` gives a PATH ending in a colon its last, empty entry: after "/bin:" `at` is 5, equal
  // to the size, and "." is still tried.
  while (at <= dirs.size()) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    // An empty entry in PATH means the current folder.
    const std::string dir = end > at ? dirs.substr(at, end - at) : std::string(".");
    std::string full = dir + "/" + program;
    if (access(full.c_str(), X_OK) == 0) return full;
    at = end + 1;
  }
  return {};
}

DesktopLauncher::Launch DesktopLauncher::Start(const std::vector<std::string>& argv) {
  Launch result;
  if (argv.empty()) return result;
  if (FindProgram(argv[0]).empty()) {
    result.outcome = Outcome::NotInstalled;
    return result;
  }
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawnp(&pid, argv[0].c_str(), nullptr, nullptr, args.data(), environ);
  if (rc == ENOENT) {
    result.outcome = Outcome::NotInstalled;
    return result;
  }
  // posix_spawnp returns the error code itself, so the message is made from rc and not from errno.
  if (rc != 0) {
    Log::Warning("cannot start " + argv[0] + ": " + std::strerror(rc));
    return result;
  }
  Children().push_back(pid);
  result.outcome = Outcome::Started;
  result.pid = pid;
  return result;
}

void DesktopLauncher::Reap() {
  auto& children = Children();
  std::erase_if(children, [](pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) != 0;  // exited, or not ours any more
  });
}

int DesktopLauncher::Wait(pid_t pid) {
  int status = 0;
  pid_t r;
  // A signal can interrupt the wait before the child has ended; only that case is tried again.
  do {
    r = waitpid(pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  // The system may reuse a collected pid, so Reap must not find it in the list any more.
  std::erase(Children(), pid);
  if (r != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace tp
