#pragma once

#include <string_view>

// How every line ends in the files a run writes for the operator and the
// contest's sponsor (the sheets, CHECK.CSV, the reports): DOS text, as the
// logs it reads are.
inline constexpr std::string_view LINE_END = "\r\n";
