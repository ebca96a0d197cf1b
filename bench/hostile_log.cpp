// Writes a log built to cost a reader the most for its size: a tag that never
// ends, one endless line, a million tiny fields, deep summary sheets, saved
// records damaged every way; for --check, two logs that cost the matching the
// most. For the hostile-input benchmark (hostile.sh).
//
//   hostile_log KIND BYTES FILE
//   hostile_log check-KIND BYTES FILE SECOND    (each log half the bytes)
//   hostile_log --list

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Fills the file up to `size` bytes: `head` once, `unit` over and over (the
// last one cut), then `tail`.
bool write_repeated(std::FILE* out, std::uint64_t size, const std::string& head,
                    const std::string& unit, const std::string& tail = "") {
  std::string block;
  while (block.size() < (1 << 20)) block += unit;
  std::uint64_t left = size - std::min<std::uint64_t>(size, head.size() + tail.size());
  if (std::fwrite(head.data(), 1, head.size(), out) != head.size()) return false;
  while (left > 0) {
    // Whole units only while there is room for them, so the text stays what it is.
    std::size_t n = block.size();
    if (left < n) n = static_cast<std::size_t>(left);
    if (std::fwrite(block.data(), 1, n, out) != n) return false;
    left -= n;
  }
  return std::fwrite(tail.data(), 1, tail.size(), out) == tail.size();
}

std::string little_endian(std::uint32_t value, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  return s;
}

// Saved records whose every byte is 0xFF: each string's length past its room,
// each index past its table.
std::string damaged_records(std::size_t size, int count) {
  return std::string(size * static_cast<std::size_t>(count), '\xFF');
}

std::string cabrillo_counts(std::uint64_t size) {
  // Lines of every token count, two each, calls in every place: the vote's
  // tally at its largest.
  std::string text = "START-OF-LOG: 3.0\n";
  std::string line = "QSO: 99999 CW 2024-01-01 0000 K1AB";
  while (text.size() + 2 * (line.size() + 5) < size) {
    line += " A1A";
    text += line + "\n" + line + "\n";
  }
  return text;
}

// A call of `size` bytes, told apart from others by its number: a letter,
// the number's digits, then letters, so that it reads as a call.
std::string long_call(std::size_t size, std::uint64_t number) {
  std::string call(1, 'Q');
  call.append(std::to_string(number)).push_back('A');
  call.resize(size, 'B');
  return call;
}

// ADIF records of calls of 100000 bytes, on 40 m in CW, each call `repeats`
// times running; 0 for one call all through.
bool write_adif_long_calls(std::FILE* out, std::uint64_t size, std::uint64_t repeats) {
  constexpr std::size_t CALL = 100000;
  std::uint64_t written = 0;
  for (std::uint64_t n = 0;; ++n) {
    std::string record = "<call:";
    record.append(std::to_string(CALL)).append(">");
    record.append(long_call(CALL, repeats == 0 ? 0 : n / repeats));
    record.append("<band:3>40m<mode:2>CW<eor>\n");
    if (written + record.size() > size) break;
    if (std::fwrite(record.data(), 1, record.size(), out) != record.size()) return false;
    written += record.size();
  }
  return true;
}

// zLog lines whose call is 200000 bytes: the band's column (61) and the
// mode's (64) stand inside it, so it reads as 1.9 MHz with the call's tail
// as its mode.
bool write_zlog_long_calls(std::FILE* out, std::uint64_t size) {
  constexpr std::size_t CALL = 200000;
  const std::string head =
      "mon day time  callsign      sent         rcvd      multi   MHz  mode pts memo\n";
  if (std::fwrite(head.data(), 1, head.size(), out) != head.size()) return false;
  std::uint64_t written = head.size();
  for (std::uint64_t n = 0;; ++n) {
    std::string line = "12 20 0301 ";
    line.append(long_call(CALL, n)).append(" 1\n");
    line[61] = '9';
    if (written + line.size() > size) break;
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) return false;
    written += line.size();
  }
  return true;
}

// A Cabrillo log of `own` of `size` bytes at the most: line n of it made by
// `line`, which writes it into its argument.
template <typename F>
bool write_cabrillo(std::FILE* out, std::uint64_t size, const std::string& own, F&& line) {
  std::string text = "START-OF-LOG: 3.0\nCALLSIGN: " + own + "\n";
  const std::string end = "END-OF-LOG:\n";
  std::string one;
  for (std::uint64_t n = 0;; ++n) {
    one.clear();
    line(n, one);
    if (text.size() + one.size() + end.size() > size) break;
    text += one;
    if (text.size() > (1 << 20)) {
      if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) return false;
      size -= text.size();
      text.clear();
    }
  }
  text += end;
  return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

// A QSO line of `own` with `worked`, `minute` minutes from 2026-01-01 00:00.
void qso_line(std::string& out, const std::string& own, const std::string& worked,
              std::uint64_t minute, const std::string& mode) {
  const std::uint64_t day = minute / 1440;
  // 28 days a month keeps the calendar simple and every date a real one; the
  // minutes come back after 336 days (483,840 QSOs, past 32 MiB a log).
  char text[160];
  std::snprintf(text, sizeof text, "QSO: 7000 %s 2026-%02d-%02d %02d%02d %s 599 1 %s 599 2\n",
                mode.c_str(), static_cast<int>(1 + day / 28 % 12), static_cast<int>(1 + day % 28),
                static_cast<int>(minute % 1440 / 60), static_cast<int>(minute % 60), own.c_str(),
                worked.c_str());
  out += text;
}

// The two logs of a --check kind, `own` and `other`; each worked by `first`
// and `second` in turn.
bool write_check_kind(std::string_view name, std::uint64_t size, std::FILE* first,
                      std::FILE* second) {
  const std::string calls[2] = {"JA1AAA", "JA2BBB"};
  std::FILE* const files[2] = {first, second};
  for (int side = 0; side < 2; ++side) {
    const std::string& own = calls[side];
    const std::string& other = calls[1 - side];
    const auto written = [&](auto&& line) {
      return write_cabrillo(files[side], size / 2, own, line);
    };
    bool ok = false;
    if (name == "check-own-call")
      ok = written([&](std::uint64_t, std::string& out) { qso_line(out, own, own, 9 * 60, "CW"); });
    else if (name == "check-pair")
      ok = written(
          [&](std::uint64_t, std::string& out) { qso_line(out, own, other, 9 * 60, "CW"); });
    else if (name == "check-modes")
      ok = written([&](std::uint64_t n, std::string& out) {
        char mode[16];
        std::snprintf(mode, sizeof mode, "M%07llu", static_cast<unsigned long long>(n));
        qso_line(out, own, other, n, mode);
      });
    if (!ok) return false;
  }
  return true;
}

struct kind {
  const char* name;
  const char* extension;
  const char* what;
};

const kind KINDS[] = {
    {"adif-open-tag", "ADI", "'<' then bytes with no ':', '>' or '<'"},
    {"adif-open-length", "ADI", "'<call:5' never closed"},
    {"adif-zero-digits", "ADI", "'<call:' then zeros"},
    {"adif-lt-run", "ADI", "nothing but '<'"},
    {"adif-long-band", "ADI", "a BAND field half the file long"},
    {"adif-past-end", "ADI", "a stated length past the end of the file"},
    {"adif-tiny-fields", "ADI", "a million tiny fields"},
    {"adif-records", "ADI", "short records on no band"},
    {"text-endless-line", "TXT", "one endless line"},
    {"text-long-lines", "TXT", "lines of 2 MiB"},
    {"cabrillo-qsos", "LOG", "QSO lines on no band"},
    {"cabrillo-counts", "LOG", "QSO lines of every token count"},
    {"cabrillo-endless-line", "LOG", "one endless QSO line of tiny tokens"},
    {"summary-deep", "TXT", "LOGSHEET lines in LOGSHEET lines"},
    {"summary-cabrillo", "TXT", "a summary sheet holding Cabrillo QSO lines"},
    {"ccc-lines", "TXT", "CCC lines on no band"},
    {"ctestwin-lines", "TXT", "CTESTWIN lines on no band"},
    {"jarl-lines", "TXT", "JARL list lines of tiny tokens"},
    {"dupes-one-band", "TXT", "zLog lines all on one band, read with --dupes"},
    {"adif-long-calls", "ADI", "ADIF records of calls of 100000 bytes, each another"},
    {"zlog-long-calls", "TXT", "zLog lines of calls of 200000 bytes, each another"},
    {"dupes-long-calls", "ADI", "one ADIF call of 100000 bytes over and over, read with --dupes"},
    {"html-dupes-long-calls", "ADI",
     "ADIF calls of 100000 bytes, each twice, read with --html --dupes"},
    {"zlox-damaged", "ZLOX", "zLog records, every field damaged, counted past the file"},
    {"zlo-damaged", "ZLO", "older zLog records, every field damaged, cut short"},
    {"lg8-damaged", "LG8", "CTESTWIN records, every field damaged, bytes after them"},
    {"check-own-call", "LOG", "two Cabrillo logs, each working its own call at one minute"},
    {"check-pair", "LOG", "two Cabrillo logs working each other at one minute, over and over"},
    {"check-modes", "LOG", "two Cabrillo logs working each other, every QSO a mode of its own"},
};

bool is_check_kind(std::string_view name) { return name.substr(0, 6) == "check-"; }

bool write_kind(std::string_view name, std::uint64_t size, std::FILE* out) {
  const std::string qso = "QSO: 99999 CW 2024-01-01 0000 K1AB 599 JA1AAA 599\n";
  if (name == "adif-open-tag") return write_repeated(out, size, "<", "x");
  if (name == "adif-open-length") return write_repeated(out, size, "<call:5", "x");
  if (name == "adif-zero-digits") return write_repeated(out, size, "<call:", "0");
  if (name == "adif-lt-run") return write_repeated(out, size, "", "<");
  if (name == "adif-long-band")
    return write_repeated(out, size, "<call:4>K1AB<band:" + std::to_string(size / 2) + ">", " ",
                          "<eor>\n");
  if (name == "adif-past-end") return write_repeated(out, size, "<band:1000000000>", " ");
  if (name == "adif-tiny-fields") return write_repeated(out, size, "", "<a:1>b");
  if (name == "adif-records")
    return write_repeated(out, size, "", "<call:4>K1AB<band:3>99m<eor>\n");
  if (name == "text-endless-line") return write_repeated(out, size, "", "x");
  if (name == "text-long-lines")
    return write_repeated(out, size, "", std::string(2 << 20, 'x') + "\n");
  if (name == "cabrillo-qsos") return write_repeated(out, size, "START-OF-LOG: 3.0\n", qso);
  if (name == "cabrillo-counts") return write_repeated(out, size, cabrillo_counts(size), "\n");
  if (name == "cabrillo-endless-line") return write_repeated(out, size, "QSO:", " a");
  if (name == "summary-deep")
    return write_repeated(out, size, "<SUMMARYSHEET>\n", "<LOGSHEET TYPE=ZLOG>\n");
  if (name == "summary-cabrillo")
    return write_repeated(out, size, "<SUMMARYSHEET>\n<LOGSHEET TYPE=CABRILLO>\n", qso);
  if (name == "ccc-lines")
    return write_repeated(out, size, "CCC log\n", "xxxxxxxxxxx  99 a b QA1ABC\n");
  if (name == "ctestwin-lines")
    return write_repeated(out, size, "Worked 1 stations\n",
                          "   1  6/ 4 0900 JA1AAA      9MHz    CW   \n");
  if (name == "jarl-lines") return write_repeated(out, size, "DATE CALLSIGN\n", "a b c d e f\n");
  if (name == "dupes-one-band")
    return write_repeated(
        out, size,
        "mon day time  callsign      sent         rcvd      multi   MHz  mode pts memo\n",
        "12 20 0301 QA1ABC        599100       599110M      110M    1.9  CW 1\n");
  if (name == "adif-long-calls") return write_adif_long_calls(out, size, 1);
  if (name == "zlog-long-calls") return write_zlog_long_calls(out, size);
  if (name == "dupes-long-calls") return write_adif_long_calls(out, size, 0);
  if (name == "html-dupes-long-calls") return write_adif_long_calls(out, size, 2);
  if (name == "zlox-damaged")
    return write_repeated(out, size, "ZLOX" + little_endian(0xFFFFFFFF, 4) + std::string(376, '\0'),
                          damaged_records(384, 1));
  if (name == "zlo-damaged")
    return write_repeated(out, size, std::string(256, '\0'), damaged_records(256, 1), "x");
  if (name == "lg8-damaged")
    return write_repeated(
        out, size,
        little_endian(0xFFFF, 2) + std::string("\xFF\xFF\x00\x00\x08\x00", 6) + "CQsoData",
        damaged_records(170, 1));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const kind& k : KINDS) std::printf("%s %s %s\n", k.name, k.extension, k.what);
    return 0;
  }
  const bool two = argc > 1 && is_check_kind(argv[1]);
  if (argc != (two ? 5 : 4)) {
    std::fputs(
        "usage: hostile_log KIND BYTES FILE | hostile_log check-KIND BYTES FILE SECOND |"
        " hostile_log --list\n",
        stderr);
    return 2;
  }
  std::FILE* out = std::fopen(argv[3], "wb");
  std::FILE* second = two ? std::fopen(argv[4], "wb") : nullptr;
  if (out == nullptr || (two && second == nullptr)) {
    std::perror(out == nullptr ? argv[3] : argv[4]);
    return 1;
  }
  const std::uint64_t size = std::strtoull(argv[2], nullptr, 10);
  const bool written =
      two ? write_check_kind(argv[1], size, out, second) : write_kind(argv[1], size, out);
  const bool closed = std::fclose(out) == 0 && (!two || std::fclose(second) == 0);
  if (!closed || !written) {
    std::fprintf(stderr, "hostile_log: cannot write %s as %s\n", argv[3], argv[1]);
    return 1;
  }
  return 0;
}
