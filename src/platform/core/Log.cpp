/*
 * Sends each message to a single process-wide sink, or to stderr with a level prefix while that
 * sink is empty.
 */
#include "platform/core/Log.h"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define TIDEPATH_HAS_BACKTRACE 1
#endif

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tp {
namespace {
// A function-local static is built on first use, so logging from another file's static initialiser
// finds it ready.
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  if (auto& sink = CurrentSink()) {
    sink(level, message);
    return;
  }
  const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // A string_view need not end in a null, so the precision bounds the read.
  std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
}

Log::Sink Log::SetSink(Sink sink) {
  Sink old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

std::string Log::StackTrace() {
#ifndef TIDEPATH_HAS_BACKTRACE
  return "  (no stack trace in this build)\n";
#else
  void* frames[32];
  int count = backtrace(frames, 32);
  // backtrace_symbols returns one malloc'd block, strings included, so a single free releases it.
  std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(frames, count), &std::free);
  std::string out;
  // Frame 0 is StackTrace itself. A null table yields an empty string.
  for (int i = 1; names && i < count; ++i) {
    out += "  at ";
    out += names.get()[i];
    out += '\n';
  }
  return out;
#endif
}

}  // namespace tp
