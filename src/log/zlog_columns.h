#pragma once

#include <string_view>

// The band row of a zLog DOS text line whose band in MHz ends in column 61,
// NO_BAND when its columns name none. The long form reads its lines through
// this with the columns moved.
int zlog_band(std::string_view line);
