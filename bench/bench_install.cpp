// The installed size: `cmake --install` of this build into a fresh folder, every file counted.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "BenchReport.h"

// Runs the install into a temp folder named after the process id, adds up the regular files found
// there, removes the folder and checks the total against 6 MB. The exit code is PrintGoals'
// result, 0 when the goal is met.
int main() {
  namespace fs = std::filesystem;
  const fs::path prefix = fs::temp_directory_path() / ("tidepath-bench-install-" + std::to_string(getpid()));
  const std::string command = std::string("\"") + TIDEPATH_BENCH_CMAKE + "\" --install \"" + TIDEPATH_BENCH_BUILD_DIR +
                              "\" --prefix \"" + prefix.string() + "\" >/dev/null";
  const int rc = std::system(command.c_str());
  double bytes = 0, program = 0;
  std::error_code ec;
  if (rc == 0)
    for (const auto& e : fs::recursive_directory_iterator(prefix, ec))
      if (e.is_regular_file()) {
        bytes += static_cast<double>(e.file_size());
        if (e.path().filename() == "tidepath") program = static_cast<double>(e.file_size());
      }
  fs::remove_all(prefix, ec);
  if (rc != 0) std::fprintf(stderr, "bench_install: %s failed\n", command.c_str());
  // A failed install gives NAN, which PrintGoals counts as missed. MB here is a million bytes, so
  // 5,400,000 bytes print as 5.400.
  const double mb = rc == 0 ? bytes / 1e6 : NAN;
  return tp::bench::PrintGoals({
      {"installed size, MB (cmake --install of this build)", mb, "<= 6", mb <= 6},
      {"installed program, MB (for reference)", program / 1e6, "(info)", true},
  });
}
