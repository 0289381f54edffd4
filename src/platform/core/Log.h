#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace tp {

enum class LogLevel { Info, Warning, Error };

// The one log of the program. Tests install a sink to read what was said.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);
  // Replaces the sink; returns the previous one. An empty sink restores stderr.
  static Sink SetSink(Sink sink);
  // A stack trace of the caller, as far as the platform can give one.
  static std::string StackTrace();
};

}  // namespace tp
