#pragma once

#include <cstdint>

// One console line per band of the log type: the sheet built and its station
// count with a star bar, or the zero line of a band that had no QSO. Adds every
// count into g_run.total_stations.
void print_band_report();

// Prints the star bar of a count and gives the count back.
std::int16_t draw_star_bar(std::int16_t count);
