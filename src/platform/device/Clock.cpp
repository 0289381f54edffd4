/*
 * Converts date-times to and from seconds counted from 1970-01-01 00:00:00, formats and parses
 * them, and reads the system's local time. Both conversions go through a day number and treat each
 * day as 86400 seconds, with no time zone or daylight saving, so the count follows the wall clock
 * and is not a Unix timestamp.
 */
#include "platform/device/Clock.h"

#include <charconv>
#include <ctime>

namespace tp {

namespace {
// Days from civil date, after Howard Hinnant's algorithm: exact for the proleptic calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last: 2024-02-29 becomes day 365 (from
  // 0) of year 2023.
  y -= m <= 2;
  // Rounds down for negative years as well: year -1 falls in era -1 as its year 399, keeping yoe
  // within 0..399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
// The inverse of DaysFromCivil. Day 0 becomes 719468, which is era 4, year 369 of it, day 306; mp
// is then 10, so the month is January, and the year moves from 1969 to 1970 because January and
// February belong to the next civil year.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}
// The month must already be within 1..12, as it indexes the table.
int DaysInMonth(int y, int m) {
  static const int k[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : k[m - 1];
}
}  // namespace

int64_t LocalDateTime::ToSeconds() const {
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
         minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSeconds(int64_t s) {
  // Rounds down so that the remainder is never negative: -1 gives day -1 and 86399 seconds, or
  // 1969-12-31 23:59:59.
  int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  int64_t rem = s - days * 86400;
  LocalDateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem % 3600 / 60);
  t.second = static_cast<int>(rem % 60);
  return t;
}

// Tokens are case-sensitive (MM is the month, mm the minute). Anything else, a single "M"
// included, is copied as it stands.
std::string LocalDateTime::Format(std::string_view p) const {
  auto two = [](int v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
  std::string out;
  for (size_t i = 0; i < p.size();) {
    auto at = [&](std::string_view tok) { return p.substr(i, tok.size()) == tok; };
    if (at("yyyy")) {
      std::string y = std::to_string(year);
      out += std::string(y.size() < 4 ? 4 - y.size() : 0, '0') + y;
      i += 4;
    } else if (at("MM")) {
      out += two(month), i += 2;
    } else if (at("dd")) {
      out += two(day), i += 2;
    } else if (at("HH")) {
      out += two(hour), i += 2;
    } else if (at("mm")) {
      out += two(minute), i += 2;
    } else if (at("ss")) {
      out += two(second), i += 2;
    } else {
      out += p[i++];
    }
  }
  return out;
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
  // yyyy-MM-dd[ T]HH:mm[:ss]
  auto num = [&](size_t pos, size_t len, int& out) {
    if (pos + len > text.size()) return false;
    auto [p, ec] = std::from_chars(text.data() + pos, text.data() + pos + len, out);
    // The whole field must be consumed, so "1x" is refused instead of being read as 1.
    return ec == std::errc() && p == text.data() + pos + len;
  };
  LocalDateTime t;
  // The length test comes first because the separator checks index up to 13.
  if (text.size() < 16 || text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') || text[13] != ':')
    return std::nullopt;
  if (!num(0, 4, t.year) || !num(5, 2, t.month) || !num(8, 2, t.day) || !num(11, 2, t.hour) || !num(14, 2, t.minute))
    return std::nullopt;
  if (text.size() == 19) {
    if (text[16] != ':' || !num(17, 2, t.second)) return std::nullopt;
  } else if (text.size() != 16) {
    return std::nullopt;
  }
  // The month is checked before DaysInMonth uses it; || stops at the first failure.
  if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 ||
      t.minute > 59 || t.second > 59)
    return std::nullopt;
  return t;
}

LocalDateTime SystemClock::Now() const {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // tm counts years from 1900 and months from 0.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace tp
