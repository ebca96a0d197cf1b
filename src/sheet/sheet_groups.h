#pragma once

#include <vector>

#include "base/band_file.h"
#include "base/call_key.h"
#include "sheet/html_page.h"

// The stations of a band's sheet, in its order and under its headings, from
// the entries the band holds: every distinct station once, sorted by key,
// grouped by the key's first byte. The entries may stand in any order, so it
// serves before or after the sheet is built.
std::vector<page_group> sheet_groups(const band_file& band, key_rule key, bool by_mode);
