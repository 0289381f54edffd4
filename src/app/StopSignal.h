#pragma once

namespace tp {

// SIGTERM and SIGINT for the runs without a window (a window's SDL turns them into its quit
// event): they end the run at the next frame, so it closes as it would at its end.
class StopSignal {
 public:
  // Takes both signals for this process; a signal that was set to be ignored stays ignored.
  static void Catch();
  static bool Requested();
};

}  // namespace tp
