#pragma once

#include <vector>

#include "sheet/html_page.h"
#include "sheet/sheet_builder.h"

// The stations a band's sheet listed, under its headings for the page: a
// group for each run of stations whose keys start with the same byte. Their
// calls and modes move to the groups.
std::vector<page_group> page_groups(std::vector<listed_station>& stations);
