#include "platform/sdl/DesktopAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/core/Log.h"
#include "platform/device/DiskDataFolder.h"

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

DesktopAnalytics::DesktopAnalytics(IDataFolder& files, const IClock& clock, std::string fileName, long long maxBytes)
    : files_(files), clock_(clock), fileName_(std::move(fileName)), maxBytes_(maxBytes) {}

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
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  const std::string path = files_.PathOf(fileName_);
  auto warn = [&](const std::string& why) {
    if (!warned_) Log::Warning("analytics: " + path + " " + why + "; events are not logged");
    warned_ = true;
  };
  // Append-only and never through a link, so a planted link cannot aim the log elsewhere;
  // without blocking, so a FIFO cannot hang the game.
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(path.c_str(), kFlags, 0644);
  if (fd < 0) {
    const int err = errno;
    if (std::string kind = files_.NotAFile(fileName_); !kind.empty()) return warn("is " + kind + ", not a file");
    return warn(std::string("cannot be opened: ") + std::strerror(err));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return warn("is " + DescribeFileType(st.st_mode) + ", not a file");
  }
  // A second name (a hard link, which O_NOFOLLOW does not see) means the file is someone
  // else's too: it goes aside untouched and a log of the game's own starts.
  if (st.st_nlink != 1) {
    ::close(fd);
    const std::string kept = files_.SetAside(fileName_);
    if (kept.empty()) return warn("has other names (a hard link) and cannot be moved aside");
    Log::Warning("analytics: " + path + " had other names (a hard link); it was moved aside to " + kept +
                 " and a new log is started");
    fd = ::open(path.c_str(), kFlags | O_EXCL, 0644);
    if (fd < 0) return warn(std::string("cannot be started again: ") + std::strerror(errno));
    if (::fstat(fd, &st) != 0) st = {};
  }
  if (st.st_size > 0 && st.st_size + static_cast<long long>(text.size()) > maxBytes_) {
    ::close(fd);
    // One older log is kept; anything beyond that is the oldest events, dropped.
    if (!files_.Rename(fileName_, fileName_ + ".1")) return warn("cannot be moved to " + fileName_ + ".1");
    fd = ::open(path.c_str(), kFlags | O_EXCL, 0644);
    if (fd < 0) return warn(std::string("cannot be started again: ") + std::strerror(errno));
  }
  // One write per line: earlier lines stay intact and a torn last line only loses that event.
  ssize_t n = ::write(fd, text.data(), text.size());
  int err = errno;
  ::close(fd);
  if (n != static_cast<ssize_t>(text.size()))
    warn(std::string("cannot be written: ") + std::strerror(n < 0 ? err : ENOSPC));
}

}  // namespace tp
