#include "log/timed_qsos.h"

#include <limits>

namespace {

// The runs of decimal digits of `text`, at most three; false for any byte
// between them that is no separator a date or time is written with.
struct digit_runs {
  std::string_view run[3];
  int count = 0;
};

bool split_digits(std::string_view text, std::string_view separators, digit_runs& out) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] >= '0' && text[at] <= '9') {
      std::size_t end = at;
      while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
      if (out.count == 3) return false;
      out.run[out.count++] = text.substr(at, end - at);
      at = end;
    } else if (separators.find(text[at]) != std::string_view::npos) {
      ++at;
    } else {
      return false;
    }
  }
  return out.count > 0;
}

int number_of(std::string_view digits) {
  int n = 0;
  for (const char c : digits) n = n * 10 + (c - '0');
  return n;
}

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in(int year, int month) {
  constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Without a year, the 29th of February may be meant.
  if (month == 2 && (year == 0 || is_leap(year))) return 29;
  return DAYS[month - 1];
}

}  // namespace

bool read_qso_date(std::string_view text, int& year, int& month, int& day) {
  digit_runs d;
  if (!split_digits(text, " -/.", d)) return false;
  year = 0;
  if (d.count == 1 && d.run[0].size() == 8) {
    year = number_of(d.run[0].substr(0, 4));
    month = number_of(d.run[0].substr(4, 2));
    day = number_of(d.run[0].substr(6, 2));
  } else if (d.count == 1 && d.run[0].size() == 4) {
    month = number_of(d.run[0].substr(0, 2));
    day = number_of(d.run[0].substr(2, 2));
  } else if (d.count == 2 && d.run[0].size() <= 2 && d.run[1].size() <= 2) {
    month = number_of(d.run[0]);
    day = number_of(d.run[1]);
  } else if (d.count == 3 && d.run[0].size() == 4 && d.run[1].size() <= 2 && d.run[2].size() <= 2) {
    year = number_of(d.run[0]);
    month = number_of(d.run[1]);
    day = number_of(d.run[2]);
  } else {
    return false;
  }
  if (year != 0 && year < 1900) return false;
  return month >= 1 && month <= 12 && day >= 1 && day <= days_in(year, month);
}

bool read_qso_clock(std::string_view text, int& minute) {
  digit_runs d;
  if (!split_digits(text, ":", d)) return false;
  int hour = 0;
  int of_hour = 0;
  if (d.count == 1 && (d.run[0].size() == 4 || d.run[0].size() == 6)) {
    hour = number_of(d.run[0].substr(0, 2));
    of_hour = number_of(d.run[0].substr(2, 2));
    if (d.run[0].size() == 6 && number_of(d.run[0].substr(4, 2)) > 59) return false;
  } else if (d.count >= 2 && d.run[0].size() <= 2 && d.run[1].size() == 2 &&
             (d.count == 2 || d.run[2].size() == 2)) {
    hour = number_of(d.run[0]);
    of_hour = number_of(d.run[1]);
  } else {
    return false;
  }
  if (hour > 23 || of_hour > 59) return false;
  minute = hour * 60 + of_hour;
  return true;
}

std::int64_t minutes_since_1970(int year, int month, int day, int minute) {
  // Days from the civil date, counted in eras of 400 years from March.
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int of_era = y - era * 400;
  const int of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int of_cycle = of_era * 365 + of_era / 4 - of_era / 100 + of_year;
  const std::int64_t days = std::int64_t{era} * 146097 + of_cycle - 719468;
  return days * 1440 + minute;
}

civil_minute date_of_minutes(std::int64_t minutes) {
  civil_minute c;
  std::int64_t days = minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440;
  c.minute = static_cast<int>(minutes - days * 1440);
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto of_era = static_cast<int>(days - era * 146097);
  const int of_cycle = (of_era - of_era / 1460 + of_era / 36524 - of_era / 146096) / 365;
  const int of_year = of_era - (365 * of_cycle + of_cycle / 4 - of_cycle / 100);
  const int m = (5 * of_year + 2) / 153;
  c.day = of_year - (153 * m + 2) / 5 + 1;
  c.month = m < 10 ? m + 3 : m - 9;
  c.year = static_cast<int>(of_cycle + era * 400) + (c.month <= 2 ? 1 : 0);
  return c;
}

void timed_qsos::add(const qso& q) {
  if (q.call.size() > std::numeric_limits<std::uint16_t>::max()) {
    ++too_long;
    return;
  }
  if (over_limit || qsos.size() >= MAX_TIMED_QSOS ||
      calls.size() + q.call.size() > MAX_CALL_BYTES) {
    over_limit = true;
    return;
  }
  timed_qso t{};
  t.call_at = static_cast<std::uint32_t>(calls.size());
  t.call_size = static_cast<std::uint16_t>(q.call.size());
  calls.append(q.call);
  const auto [known, fresh] =
      mode_at.try_emplace(std::string(q.mode), static_cast<std::uint32_t>(modes.size()));
  t.mode = known->second;
  if (fresh) modes.emplace_back(q.mode);
  t.band = static_cast<std::int8_t>(q.band);
  t.place = q.place;
  const qso_details& d = *q.details;
  civil_minute c;
  if (d.has_clock ||
      (read_qso_date(d.date, c.year, c.month, c.day) && read_qso_clock(d.time, c.minute))) {
    if (d.has_clock) c = d.clock;
    t.year = static_cast<std::uint16_t>(c.year);
    t.month = static_cast<std::uint8_t>(c.month);
    t.day = static_cast<std::uint8_t>(c.day);
    t.minute = static_cast<std::uint16_t>(c.minute);
  } else {
    ++untimed;
  }
  qsos.push_back(t);
}
