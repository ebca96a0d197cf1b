/*
 * Turns the dates and times of one log's QSOs into packed records and settles afterwards the dates
 * whose day and month could be swapped. timed_qsos::add takes a ready clock where there is one,
 * else has both texts cut into runs of digits, which are then told apart by their number and
 * length. While adding, it counts the dates that show their own order. settle_date_order decides
 * by those totals, so it belongs after the last add; until then an open date stands month first.
 * The conversions to and from minutes since 1970 share none of this state.
 */
#include "log/timed_qsos.h"

#include <limits>

namespace {

// The runs of decimal digits of `text`, at most three; false for any byte
// between them that is no separator a date or time is written with.
struct digit_runs {
  std::string_view run[3];
  int count = 0;
};

// Separators may lead, trail or repeat: " 6/ 4" gives "6" and "4". A fourth run fails, as does a
// text without digits, so on success run[0] is filled. The runs are views into `text`.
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

// Does not check for overflow: the callers test the lengths of the runs first and pass at most
// four digits.
int number_of(std::string_view digits) {
  int n = 0;
  for (const char c : digits) n = n * 10 + (c - '0');
  return n;
}

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, as it indexes the table; read_qso_date tests that before it calls.
int days_in(int year, int month) {
  constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Without a year, the 29th of February may be meant.
  if (month == 2 && (year == 0 || is_leap(year))) return 29;
  return DAYS[month - 1];
}

}  // namespace

bool read_qso_date(std::string_view text, qso_date& date) {
  digit_runs d;
  if (!split_digits(text, " -/.", d)) return false;
  // Cleared only once the text has split. A later failure can leave `date` partly filled, so it
  // counts only when the result is true.
  date = {};
  if (d.count == 1 && d.run[0].size() == 8) {
    date.year = number_of(d.run[0].substr(0, 4));
    date.month = number_of(d.run[0].substr(4, 2));
    date.day = number_of(d.run[0].substr(6, 2));
  } else if (d.count == 1 && d.run[0].size() == 4) {
    date.month = number_of(d.run[0].substr(0, 2));
    date.day = number_of(d.run[0].substr(2, 2));
  } else if (d.count == 2 && d.run[0].size() <= 2 && d.run[1].size() <= 2) {
    date.month = number_of(d.run[0]);
    date.day = number_of(d.run[1]);
  } else if (d.count == 3 && d.run[0].size() == 4 && d.run[1].size() <= 2 && d.run[2].size() <= 2) {
    date.year = number_of(d.run[0]);
    date.month = number_of(d.run[1]);
    date.day = number_of(d.run[2]);
  } else if (d.count == 3 && d.run[0].size() <= 2 && d.run[1].size() <= 2 &&
             (d.run[2].size() == 4 || d.run[2].size() == 2)) {
    date.year = number_of(d.run[2]);
    if (d.run[2].size() == 2) date.year += date.year >= 69 ? 1900 : 2000;
    const int first = number_of(d.run[0]);
    const int second = number_of(d.run[1]);
    // A number above 12 is the day; with none, the log decides.
    date.order = first > 12    ? date_order::day_first
                 : second > 12 ? date_order::month_first
                               : date_order::either;
    date.day = date.order == date_order::day_first ? first : second;
    date.month = date.order == date_order::day_first ? second : first;
  } else {
    return false;
  }
  // Year 0 stands for no year and passes.
  if (date.year != 0 && date.year < 1900) return false;
  return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= days_in(date.year, date.month);
}

date_order guessed_order(std::string_view text) {
  // A blank may pad a number (" 3/ 4/2024"): the other separators tell.
  const std::size_t separator = text.find_first_of("/.-");
  return separator != std::string_view::npos && text[separator] == '/' ? date_order::month_first
                                                                       : date_order::day_first;
}

bool read_qso_clock(std::string_view text, int& minute) {
  digit_runs d;
  if (!split_digits(text, ":.hH", d)) return false;
  int hour = 0;
  int of_hour = 0;
  int second = 0;
  // `minute` is written only on success.
  const std::string_view all = d.run[0];
  if (d.count == 1 && (all.size() == 3 || all.size() == 4 || all.size() == 6)) {
    // Three digits are an hour before ten: "903" is 09:03, as loggers mean it.
    const std::size_t hour_digits = all.size() == 3 ? 1 : 2;
    hour = number_of(all.substr(0, hour_digits));
    of_hour = number_of(all.substr(hour_digits, 2));
    if (all.size() == 6) second = number_of(all.substr(4, 2));
  } else if (d.count >= 2 && d.run[0].size() <= 2 && d.run[1].size() == 2 &&
             (d.count == 2 || d.run[2].size() == 2)) {
    hour = number_of(d.run[0]);
    of_hour = number_of(d.run[1]);
    if (d.count == 3) second = number_of(d.run[2]);
  } else {
    return false;
  }
  if (hour > 23 || of_hour > 59 || second > 59) return false;
  minute = hour * 60 + of_hour;
  return true;
}

// Counting years from March puts the leap day at the year's end, so January and February belong to
// the year before. For 1970-01-01: y is 1969, era 4, of_era 369, of_year 306, of_cycle 135080, and
// 584388 + 135080 - 719468 is day 0.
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
  // Rounds down, not towards zero, so the minute stays 0 to 1439: -1 gives day -1 and minute 1439,
  // which is 1969-12-31 23:59.
  std::int64_t days = minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440;
  c.minute = static_cast<int>(minutes - days * 1440);
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto of_era = static_cast<int>(days - era * 146097);
  // Takes the leap days out before dividing by 365. The last term matters on an era's last day:
  // 146096 - 100 + 4 - 1 is 145999, year 399; without it the result would be 400.
  const int of_cycle = (of_era - of_era / 1460 + of_era / 36524 - of_era / 146096) / 365;
  const int of_year = of_era - (365 * of_cycle + of_cycle / 4 - of_cycle / 100);
  // Months count from March as 0, so 10 and 11 are January and February of the next civil year.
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
  // Once set, the limit holds: a shorter call that would still fit is dropped as well, so the log
  // ends at one point.
  if (over_limit || qsos.size() >= MAX_TIMED_QSOS ||
      calls.size() + q.call.size() > MAX_CALL_BYTES) {
    over_limit = true;
    return;
  }
  timed_qso t{};
  // Taken before the append, while the size is still where this call will start.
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
  qso_date date;
  int minute = 0;
  if (d.has_clock) {
    // The order stays `fixed`, so a ready clock neither counts as a shown order nor is left open.
    date = {.year = d.clock.year, .month = d.clock.month, .day = d.clock.day};
    minute = d.clock.minute;
  } else if (!read_qso_date(d.date, date) || !read_qso_clock(d.time, minute)) {
    ++untimed;
    // Kept with month 0, even if the date alone was readable; that date has no say in the order
    // either.
    qsos.push_back(t);
    return;
  }
  t.year = static_cast<std::uint16_t>(date.year);
  t.month = static_cast<std::uint8_t>(date.month);
  t.day = static_cast<std::uint8_t>(date.day);
  t.minute = static_cast<std::uint16_t>(minute);
  if (date.order == date_order::day_first) ++shown_day_first;
  if (date.order == date_order::month_first) ++shown_month_first;
  if (date.order == date_order::either) {
    t.order_open = 1;
    // Copied once a log, for the warning a guess gives.
    if (open_date.empty()) open_date = d.date;
  }
  qsos.push_back(t);
}

void timed_qsos::settle_date_order() {
  // An open date holds digits, so an empty text means that none was met.
  if (open_date.empty()) return;
  // A tie includes 0 to 0, a log in which no date shows its order.
  order_guessed = shown_day_first == shown_month_first;
  read_day_first = order_guessed ? guessed_order(open_date) == date_order::day_first
                                 : shown_day_first > shown_month_first;
  for (timed_qso& q : qsos) {
    if (!q.order_open) continue;
    // Cleared whichever order wins, so a second call swaps nothing back.
    q.order_open = 0;
    if (!read_day_first) continue;
    // 03/04/2024 was stored as month 3, day 4 and becomes month 4, day 3. Both numbers are 12 or
    // less, so the swapped date exists too.
    const std::uint8_t first = q.month;
    q.month = q.day;
    q.day = first;
  }
}
