// Writes a generated contest for the benchmark of --check: LOGS stations,
// each logging about QSOS QSOs with the others over two days on six bands,
// every QSO in both logs; the logs alternate between Cabrillo, ADIF (both in
// UTC) and zLog DOS text kept in Japan time. A few QSOs in a hundred are
// spoilt: a call busted, a QSO left out, a band wrong.
//
//   generate_contest DIR LOGS QSOS [SEED]

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

struct side {
  std::uint32_t other;
  std::uint16_t minute;  // from the contest's start, 0 to 2879
  std::uint8_t band;     // 0 to 5: 1.9 to 28 MHz
  std::uint8_t fault;    // 0 none, 1 busted, 2 left out, 3 band wrong
};

std::string call_of(std::uint32_t station) {
  // Two letters, a digit and three letters: distinct for 676,000 stations.
  std::string call = "JA";
  call[1] = static_cast<char>('A' + station / 26000 % 26);
  call.push_back(static_cast<char>('0' + station / 2600 % 10));
  std::uint32_t rest = station % 2600;
  call.push_back(static_cast<char>('A' + rest / 100));
  call.push_back(static_cast<char>('A' + rest / 10 % 10));
  call.push_back(static_cast<char>('A' + rest % 10));
  return call;
}

const char* const MHZ[] = {"1.9", "3.5", "7", "14", "21", "28"};
const char* const KHZ[] = {"1810", "3510", "7010", "14010", "21010", "28010"};
const char* const METRES[] = {"160m", "80m", "40m", "20m", "15m", "10m"};

void write_log(const std::string& dir, std::uint32_t s, std::vector<side>& qsos) {
  const std::string own = call_of(s);
  const int kind = static_cast<int>(s % 3);
  const std::string name = dir + "/" + own + (kind == 0 ? ".LOG" : kind == 1 ? ".adi" : ".TXT");
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) {
    std::perror(name.c_str());
    std::exit(1);
  }
  if (kind == 0) std::fprintf(f, "START-OF-LOG: 3.0\r\nCALLSIGN: %s\r\n", own.c_str());
  if (kind == 1) std::fprintf(f, "<ADIF_VER:5>3.1.0 <EOH>\r\n");
  if (kind == 2)
    std::fprintf(
        f, "mon day time  callsign      sent         rcvd      multi   MHz  mode pts memo\r\n");
  for (const side& q : qsos) {
    if (q.fault == 2) continue;
    std::string call = call_of(q.other);
    if (q.fault == 1) call[4] = call[4] == 'Z' ? 'Y' : static_cast<char>(call[4] + 1);
    const int band = q.fault == 3 ? (q.band + 1) % 6 : q.band;
    // Two days from 2026-06-06 00:00 UTC; the zLog logs nine hours ahead.
    int minute = q.minute + (kind == 2 ? 9 * 60 : 0);
    const int day = 6 + minute / 1440;
    minute %= 1440;
    if (kind == 0)
      std::fprintf(f, "QSO: %5s CW 2026-06-%02d %02d%02d %-13s 599 10     %-13s 599 20\r\n",
                   KHZ[band], day, minute / 60, minute % 60, own.c_str(), call.c_str());
    else if (kind == 1)
      std::fprintf(f,
                   "<CALL:%zu>%s <BAND:%zu>%s <MODE:2>CW <QSO_DATE:8>202606%02d "
                   "<TIME_ON:4>%02d%02d <EOR>\r\n",
                   call.size(), call.c_str(), std::string(METRES[band]).size(), METRES[band], day,
                   minute / 60, minute % 60);
    else
      std::fprintf(f, "06 %02d %02d%02d %-13s 599100       599110M      110M %6s  CW 1\r\n", day,
                   minute / 60, minute % 60, call.c_str(), MHZ[band]);
  }
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: generate_contest DIR LOGS QSOS [SEED]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const auto logs = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 10));
  const auto per_log = std::strtoul(argv[3], nullptr, 10);
  std::mt19937 random(argc > 4 ? static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)) : 1);
  std::vector<std::vector<side>> of(logs);
  const std::uint64_t pairs = std::uint64_t{logs} * per_log / 2;
  for (std::uint64_t p = 0; p < pairs; ++p) {
    const std::uint32_t a = random() % logs;
    std::uint32_t b = random() % logs;
    if (b == a) b = (b + 1) % logs;
    const auto minute = static_cast<std::uint16_t>(p * 2880 / pairs);
    const auto band = static_cast<std::uint8_t>(random() % 6);
    const unsigned roll = random() % 100;
    const auto fault = static_cast<std::uint8_t>(roll < 1 ? 1 : roll < 2 ? 2 : roll < 3 ? 3 : 0);
    of[a].push_back({b, minute, band, fault});
    of[b].push_back({a, minute, band, 0});
  }
  for (std::uint32_t s = 0; s < logs; ++s) {
    write_log(dir, s, of[s]);
    of[s] = {};
  }
  return 0;
}
