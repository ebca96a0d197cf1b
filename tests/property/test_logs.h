#pragma once

// Small zLog-type logs that the property tests of whole runs write.

#include <string>

namespace test_support {

// One zLog-type QSO line of `call` on the band named `mhz` (at most four
// characters), in CW, the band's name ending in column 61.
inline std::string zlog_line(const std::string& call, const std::string& mhz) {
  std::string line = "12 20 0301 " + call + " 599100 599110M 110M";
  line.resize(58, ' ');
  return line + std::string(4 - mhz.size(), ' ') + mhz + "  CW 1\r\n";
}

}  // namespace test_support
