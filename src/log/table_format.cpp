#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "base/band_table.h"
#include "log/delimited_fields.h"
#include "log/log_format.h"
#include "log/qso_fields.h"
#include "log/qso_sink.h"

namespace {

// What a column of the table holds.
enum class column {
  call,
  band,
  frequency,
  mode,
  date,
  time,
  rst_sent,
  sent_text,
  sent_number,
  rst_received,
  received_text,
  received_number,
  station_call,  // the log's own call
  operator_call,
  contest,
};
constexpr std::size_t COLUMN_KINDS = 15;
static_assert(static_cast<std::size_t>(column::contest) + 1 == COLUMN_KINDS);

// A frequency's unit, where the column's name gives it.
enum class unit { by_size, mhz, khz, hz };

struct column_name {
  std::string_view name;  // as compact_name makes it
  column holds;
  unit in = unit::by_size;
};

// The names the exports of logging programs and spreadsheets give their
// columns, as compact_name makes them: "Call Sign", "CALL_SIGN" and
// "callsign" are one name.
constexpr column_name COLUMN_NAMES[] = {
    {"CALL", column::call},
    {"CALLSIGN", column::call},
    {"HISCALL", column::call},
    {"THEIRCALL", column::call},
    {"DXCALL", column::call},
    {"WORKEDCALL", column::call},
    {"BAND", column::band},
    {"FREQ", column::frequency},
    {"FREQUENCY", column::frequency},
    {"QRG", column::frequency},
    {"FREQMHZ", column::frequency, unit::mhz},
    {"FREQUENCYMHZ", column::frequency, unit::mhz},
    {"QRGMHZ", column::frequency, unit::mhz},
    {"MHZ", column::frequency, unit::mhz},
    {"FREQKHZ", column::frequency, unit::khz},
    {"FREQUENCYKHZ", column::frequency, unit::khz},
    {"QRGKHZ", column::frequency, unit::khz},
    {"KHZ", column::frequency, unit::khz},
    {"FREQHZ", column::frequency, unit::hz},
    {"FREQUENCYHZ", column::frequency, unit::hz},
    {"MODE", column::mode},
    {"DATE", column::date},
    {"QSODATE", column::date},
    {"DATEUTC", column::date},
    {"UTCDATE", column::date},
    {"DATEON", column::date},
    {"TIME", column::time},
    {"TIMEON", column::time},
    {"UTC", column::time},
    {"TIMEUTC", column::time},
    {"UTCTIME", column::time},
    {"QSOTIME", column::time},
    {"RSTSENT", column::rst_sent},
    {"RSTSEND", column::rst_sent},
    {"RSTSNT", column::rst_sent},
    {"RSTS", column::rst_sent},
    {"RSTTX", column::rst_sent},
    {"SENTRST", column::rst_sent},
    {"STXSTRING", column::sent_text},
    {"STX", column::sent_number},
    {"SENT", column::sent_number},
    {"SNT", column::sent_number},
    {"SENTNR", column::sent_number},
    {"SNTNR", column::sent_number},
    {"NRSENT", column::sent_number},
    {"SENTNO", column::sent_number},
    {"SENTEXCH", column::sent_number},
    {"EXCHSENT", column::sent_number},
    {"MYEXCH", column::sent_number},
    {"RSTRCVD", column::rst_received},
    {"RSTRECV", column::rst_received},
    {"RSTRCV", column::rst_received},
    {"RSTRECEIVED", column::rst_received},
    {"RSTR", column::rst_received},
    {"RSTRX", column::rst_received},
    {"RCVDRST", column::rst_received},
    {"SRXSTRING", column::received_text},
    {"SRX", column::received_number},
    {"RCVD", column::received_number},
    {"RCV", column::received_number},
    {"RECEIVED", column::received_number},
    {"RCVDNR", column::received_number},
    {"RCVNR", column::received_number},
    {"NRRCVD", column::received_number},
    {"RCVDNO", column::received_number},
    {"NR", column::received_number},
    {"EXCH", column::received_number},
    {"EXCHANGE", column::received_number},
    {"RCVDEXCH", column::received_number},
    {"EXCHRCVD", column::received_number},
    {"STATIONCALLSIGN", column::station_call},
    {"STATIONCALL", column::station_call},
    {"MYCALL", column::station_call},
    {"MYCALLSIGN", column::station_call},
    {"OWNCALL", column::station_call},
    {"OPERATOR", column::operator_call},
    {"CONTEST", column::contest},
    {"CONTESTID", column::contest},
};

// The separators a header row may be split by, tried in this order.
constexpr char SEPARATORS[] = {'\t', ';', ','};

// A column's name kept to its ASCII letters, upper-cased, and its digits:
// blanks, underscores, hyphens and brackets go. A longer name is none.
constexpr std::size_t NAME_MOST = 24;

std::string compact_name(std::string_view name) {
  std::string compact;
  for (const char c : name) {
    if (c >= 'a' && c <= 'z')
      compact.push_back(static_cast<char>(c - 'a' + 'A'));
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
      compact.push_back(c);
  }
  return compact.size() <= NAME_MOST ? compact : std::string();
}

const column_name* column_named(std::string_view header_field) {
  const std::string compact = compact_name(header_field);
  for (const column_name& c : COLUMN_NAMES)
    if (compact == c.name) return &c;
  return nullptr;
}

// A header field is a column's name: no '<', '>' or ':', which the headers
// of ADIF and Cabrillo logs hold and no column's name does.
bool names_a_column(std::string_view field) {
  return field.size() <= 2 * NAME_MOST && field.find_first_of("<>:") == std::string_view::npos;
}

// Where the header puts each column it names; npos for one it does not.
struct table_layout {
  char separator = ',';
  std::size_t fields = 0;  // in the header row
  std::array<std::size_t, COLUMN_KINDS> at = {};
  unit frequency_in = unit::by_size;
  int known = 0;  // columns named that this reads

  std::size_t of(column c) const { return at[static_cast<std::size_t>(c)]; }
};

// The layout the header row gives when split by `separator`: the first
// column of each name counts. Null when it names no call or nothing else
// known.
std::optional<table_layout> layout_by(std::string_view header, char separator) {
  std::string held;
  std::vector<std::string_view> fields;
  split_delimited(header, separator, held, fields);
  if (fields.size() < 2) return std::nullopt;
  table_layout layout;
  layout.separator = separator;
  layout.fields = fields.size();
  layout.at.fill(std::string_view::npos);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (!names_a_column(fields[i])) return std::nullopt;
    const column_name* named = column_named(fields[i]);
    if (named == nullptr) continue;
    std::size_t& at = layout.at[static_cast<std::size_t>(named->holds)];
    if (at != std::string_view::npos) continue;
    at = i;
    ++layout.known;
    if (named->holds == column::frequency) layout.frequency_in = named->in;
  }
  if (layout.of(column::call) == std::string_view::npos || layout.known < 2) return std::nullopt;
  return layout;
}

// By the first separator that makes the row a table's header; none when
// none does.
std::optional<table_layout> layout_of(std::string_view header) {
  for (const char separator : SEPARATORS)
    if (std::optional<table_layout> layout = layout_by(header, separator)) return layout;
  return std::nullopt;
}

// The header row: the first line that holds anything.
template <typename F>
void with_header(std::string_view start, F&& take) {
  for_each_start_line(start, [&](std::string_view line, std::string_view rest) {
    if (is_blank_line(line)) return true;
    take(line, rest);
    return false;
  });
}

bool recognises(std::string_view, std::string_view start) {
  // An ADIF log's header is free text, which may name columns as a table's
  // does; its end tag says whose it is.
  if (find_ignoring_case(start, "<EOH>") != std::string_view::npos) return false;
  bool table = false;
  with_header(
      start, [&](std::string_view line, std::string_view) { table = layout_of(line).has_value(); });
  return table;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool holds_digit(std::string_view text) { return std::any_of(text.begin(), text.end(), is_digit); }

struct frequency_read {
  int band = NO_BAND;
  std::int64_t khz = 0;  // 0 where the text gives no frequency
};

// A frequency, in the unit its text or its column names, else by its size:
// read as MHz, as kHz and as Hz, a number lands on one of the bands in at
// most one of them (1296 as MHz, 1800 as kHz: the bands' edges never meet
// across the units), and that one is meant. One on no band at all is taken
// as MHz below 1000, as kHz below ten million, else as Hz.
frequency_read frequency_of(std::string_view text, unit in) {
  const std::string_view value = trimmed(text);
  std::string_view number = value;
  for (const auto& [word, named] :
       {std::pair{std::string_view("MHZ"), unit::mhz},
        std::pair{std::string_view("KHZ"), unit::khz}, std::pair{std::string_view("HZ"), unit::hz}})
    if (value.size() > word.size() &&
        equals_ignoring_case(value.substr(value.size() - word.size()), word)) {
      number = trimmed(value.substr(0, value.size() - word.size()));
      in = named;
      break;
    }
  const long long milli = thousandths_of(number, true);
  if (milli <= 0) return {};
  const long long as_mhz = milli;
  const long long as_khz = milli / 1000;
  const long long as_hz = milli / 1000000;
  switch (in) {
    case unit::mhz:
      return {band_of_khz(as_mhz), as_mhz};
    case unit::khz:
      return {band_of_khz(as_khz), as_khz};
    case unit::hz:
      return {band_of_khz(as_hz), as_hz};
    case unit::by_size:
      break;
  }
  for (const long long khz : {as_mhz, as_khz, as_hz})
    if (const int band = band_of_khz(khz); band != NO_BAND) return {band, khz};
  const long long khz = milli < 1000LL * 1000 ? as_mhz : milli < 10000000LL * 1000 ? as_khz : as_hz;
  return {NO_BAND, khz};
}

// A band as a band column names it: in metres or centimetres ("20m",
// "70cm"), in MHz as the logging programs name it ("14", "430", "1.2G",
// "14MHz", "1.2GHz"), as a Cabrillo designator ("432"), or as a frequency.
// A bare number of metres ("20") is none: "10" may as well be 10 MHz.
int band_of_band_text(std::string_view text) {
  std::string compact;
  for (const char c : text)
    if (c != ' ' && c != '\t') compact.push_back(c);
  const std::string_view name = compact;
  for (int b = 0; b < BAND_COUNT; ++b)
    if (equals_ignoring_case(name, BANDS[b].adif)) return b;
  std::string_view number = name;
  if (name.size() > 3 && equals_ignoring_case(name.substr(name.size() - 3), "GHZ")) {
    const std::string gigahertz = std::string(name.substr(0, name.size() - 3)) + "G";
    const int named = band_of_mhz_name(gigahertz);
    return named != NO_BAND ? named : band_of_cabrillo_designator(gigahertz);
  }
  if (name.size() > 3 && equals_ignoring_case(name.substr(name.size() - 3), "MHZ"))
    number = name.substr(0, name.size() - 3);
  if (const int named = band_of_mhz_name(number); named != NO_BAND) return named;
  if (const int named = band_of_cabrillo_designator(number); named != NO_BAND) return named;
  return frequency_of(number, number.size() < name.size() ? unit::mhz : unit::by_size).band;
}

// A report and a number as one exchange, "599 10", either perhaps missing;
// the text over the number where a row gives both.
std::string exchange_of(std::string_view report, std::string_view text, std::string_view number) {
  std::string exchange(report);
  const std::string_view rest = text.empty() ? number : text;
  if (!exchange.empty() && !rest.empty()) exchange.push_back(' ');
  return exchange.append(rest);
}

// The fields of one row, read by the header's layout.
struct table_row {
  const table_layout& layout;
  const std::vector<std::string_view>& fields;

  std::string_view operator[](column c) const {
    const std::size_t at = layout.of(c);
    return at < fields.size() ? fields[at] : std::string_view();
  }
};

// A row that plainly holds no QSO: one of a totals or notes block after the
// QSOs, a blank row, the header again. It has nothing that reads as a call,
// no band, and no digit where the date or time stands; a QSO with no call
// still has its band or its time.
bool holds_no_qso(const table_row& row, int band) {
  return !reads_as_call(row[column::call]) && band == NO_BAND && !holds_digit(row[column::date]) &&
         !holds_digit(row[column::time]);
}

template <class Sink>
void read(log_reader& log, Sink& sink) {
  std::string_view line;
  std::optional<table_layout> layout;
  while (!layout && next_line(log, line))
    if (!is_blank_line(line)) {
      layout = layout_of(line);
      if (!layout) return;
    }
  if (!layout) return;
  std::string held;
  std::vector<std::string_view> fields;
  while (next_line(log, line)) {
    split_delimited(line, layout->separator, held, fields);
    const table_row row{*layout, fields};
    const frequency_read frequency = frequency_of(row[column::frequency], layout->frequency_in);
    int band = NO_BAND;
    if (!row[column::band].empty()) band = band_of_band_text(row[column::band]);
    if (band == NO_BAND) band = frequency.band;
    if (holds_no_qso(row, band)) continue;
    std::string sent;
    std::string received;
    if constexpr (Sink::WANTS_DETAILS) {
      sent = exchange_of(row[column::rst_sent], row[column::sent_text], row[column::sent_number]);
      received = exchange_of(row[column::rst_received], row[column::received_text],
                             row[column::received_number]);
    }
    const qso_details details = {.date = row[column::date],
                                 .time = row[column::time],
                                 .sent = sent,
                                 .received = received,
                                 .khz = frequency.khz};
    offer(sink, qso{.band = band,
                    .call = row[column::call],
                    .mode = mode_of(row[column::mode]),
                    .place = log.place,
                    .details = &details});
  }
}

// The log's own call and its contest, where its rows carry them: from the
// first row after the header that gives each.
log_identity identity(std::string_view start) {
  std::string station;
  std::string op;
  std::string contest;
  with_header(start, [&](std::string_view header, std::string_view rest) {
    const std::optional<table_layout> layout = layout_of(header);
    if (!layout) return;
    std::string held;
    std::vector<std::string_view> fields;
    for_each_start_line(rest, [&](std::string_view line, std::string_view) {
      split_delimited(line, layout->separator, held, fields);
      const table_row row{*layout, fields};
      for (auto [c, into] :
           {std::pair{column::station_call, &station}, std::pair{column::operator_call, &op},
            std::pair{column::contest, &contest}})
        if (into->empty()) *into = identity_value(row[c]);
      return station.empty() || contest.empty();
    });
  });
  log_identity found;
  found.owner = station.empty() ? op : station;
  found.contest = contest;
  return found;
}

}  // namespace

const log_format TABLE_FORMAT = {
    .recognition = "Recognized this logfile as one of the table-types.\n",
    .name = "CSV or TSV table",
    .japanese_name = "CSVまたはTSVの表",
    .band_count = BAND_COUNT,
    .keyed_by = key_rule::portable_suffix,
    .column_width = 9,
    .recognises = recognises,
    .read = readers_of([](log_reader& log, auto& sink) { read(log, sink); }),
    .identity = identity,
};
