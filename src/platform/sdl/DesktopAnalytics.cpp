#include "platform/sdl/DesktopAnalytics.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/core/Log.h"

namespace tp {

namespace {
std::string NewSessionId() {
  // Not the game's generator: a seeded run must not change because analytics ran.
  std::random_device rd;
  char buf[17];
  std::snprintf(buf, sizeof buf, "%08x%08x", rd(), rd());
  return buf;
}
}  // namespace

DesktopAnalytics::DesktopAnalytics(IDataFolder& files, const IClock& clock, std::string fileName)
    : files_(files), clock_(clock), fileName_(std::move(fileName)) {}

DesktopAnalytics::~DesktopAnalytics() { EndSession(); }

void DesktopAnalytics::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  StartSession();
}

void DesktopAnalytics::StartSession() {
  if (!session_.empty()) return;
  session_ = NewSessionId();
  Append("session_start");
}

void DesktopAnalytics::EndSession() {
  if (session_.empty()) return;
  Append("session_end");
  session_.clear();
}

void DesktopAnalytics::AddProgressionEvent(ProgressionStatus status, std::string_view progression) {
  if (session_.empty()) StartSession();  // an event never goes without a session
  Append("progression", ProgressionStatusName(status), progression);
}

void DesktopAnalytics::AddDesignEvent(std::string_view eventId) {
  if (session_.empty()) StartSession();
  Append("design", nullptr, eventId);
}

void DesktopAnalytics::Append(const std::string& event, const char* status, std::string_view progression) {
  nlohmann::json line = {{"time", clock_.Now().ToString()}, {"session", session_}, {"event", event}};
  if (status) {
    line["status"] = status;
    line["progression"] = std::string(progression);
  } else if (!progression.empty()) {
    line["id"] = std::string(progression);
  }
  // Appending keeps earlier lines intact; a torn last line only loses that one event.
  std::ofstream out(files_.PathOf(fileName_), std::ios::app | std::ios::binary);
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out.flush();
  if (!out && !warned_) {
    warned_ = true;
    Log::Warning("analytics: cannot write " + files_.PathOf(fileName_));
  }
}

}  // namespace tp
