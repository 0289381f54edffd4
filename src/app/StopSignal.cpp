/*
 * Turns SIGTERM and SIGINT into a flag that Requested reads.
 */
#include "app/StopSignal.h"

#include <csignal>
#include <initializer_list>

namespace tp {

namespace {
// A volatile sig_atomic_t may be stored by a handler and read outside it.
volatile std::sig_atomic_t gStop = 0;

void OnStop(int) { gStop = 1; }
}  // namespace

void StopSignal::Catch() {
  for (int sig : {SIGTERM, SIGINT}) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = &OnStop;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets interrupted calls such as read resume.
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
  }
}

bool StopSignal::Requested() { return gStop != 0; }

}  // namespace tp
