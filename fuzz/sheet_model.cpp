/*
 * Derives the expected output from plain entries. model_stations sorts and thins them, and the
 * sheet and the page's band section are both built by walking its result, cutting tokens with
 * model_token and turning calls with model_key. The duplicates' lines take the QSOs in the order
 * given instead, since they name the earlier one. The one value carried between calls is the
 * column count that model_sheet updates through its reference, so bands must be modelled in the
 * order the program builds them.
 */
#include "sheet_model.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "base/band_table.h"
#include "base/shift_jis.h"
#include "base/shift_jis_unicode.h"

// Only the blank separates, so a tab belongs to its token. " AB  CW" gives "AB" for 1, "CW" for 2,
// and the empty string for 3.
std::string model_token(std::string_view text, int n) {
  int count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (++count == n) return std::string(text.substr(start, i - start));
  }
  return "";
}

std::string model_key(key_rule rule, std::string_view call) {
  std::string reversed(call.rbegin(), call.rend());
  if (rule == key_rule::reversed) return reversed;
  const std::size_t lead = call.find_first_not_of('/');
  // Leading slashes are skipped first, so "/A/B" splits at index 2 and not at 0; a call with no
  // slash behind another byte is reversed whole.
  const std::size_t slash = lead == std::string_view::npos ? call.npos : call.find('/', lead);
  if (slash == std::string_view::npos) return reversed;
  // Stepping back `slash` places from rend yields the first `slash` bytes, last one first:
  // "JA1ABC/P" has slash 6 and becomes "CBA1AJ", then "/", then "P".
  std::string key(call.rend() - static_cast<std::ptrdiff_t>(slash), call.rend());
  key.push_back('/');
  // The min turns npos into the length, so "AB/" gives "BA/" with an empty suffix instead of
  // making substr throw. In "AB//P/Q" the suffix starts at 4 and stops at the slash at 5, giving
  // "BA/P".
  const std::size_t suffix = std::min(call.find_first_not_of('/', slash), call.size());
  return key.append(call.substr(suffix, call.find('/', suffix) - suffix));
}

std::vector<std::string> model_stations(std::vector<std::string> entries) {
  // std::string compares through char_traits<char>: bytes unsigned, a proper
  // prefix first.
  std::sort(entries.begin(), entries.end());
  std::vector<std::string> chosen;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool last = i + 1 == entries.size();
    // Only neighbours are compared, so one key can appear twice: " A", " B", "A" sort in that
    // order and stay three stations, although the first and third share token 1.
    if (last || model_token(entries[i], 1) != model_token(entries[i + 1], 1) ||
        model_token(entries[i], 2) != model_token(entries[i + 1], 2))
      chosen.push_back(entries[i]);
  }
  return chosen;
}

namespace {

std::string blanks(int count) {
  // A negative count gives no blanks, so a call wider than its column runs on unpadded and a
  // narrow line leaves the header at the margin.
  return std::string(static_cast<std::size_t>(std::max(count, 0)), ' ');
}

std::string with_cr_lf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::string model_sheet(const std::string& name, const std::vector<std::string>& entries,
                        const sheet_layout& layout, std::int16_t& column_count) {
  // A 16-bit product, as the layout's fields are 16-bit.
  const auto line_width = static_cast<std::int16_t>(layout.column_width * layout.per_line);
  std::string sheet = blanks(line_width / 2 - 23) + ">>>>>>  DupeCheckSheet  File : ";
  // Short names are padded on the left: "B.19D" gets 7 blanks. The test also keeps the unsigned
  // subtraction from wrapping for longer names.
  if (name.size() < 12) sheet += blanks(static_cast<int>(12 - name.size()));
  sheet += name + "  <<<<<<\n";

  const std::vector<std::string> stations = model_stations(entries);
  // The first group heading of a band is never a blank's.
  unsigned char previous = ' ';
  for (const std::string& entry : stations) {
    const unsigned char group = entry.empty() ? 0 : static_cast<unsigned char>(entry[0]);
    if (group != previous) {
      const std::uint16_t wide = to_full_width(group);
      const std::string pair = {static_cast<char>(wide >> 8), static_cast<char>(wide & 0xFF)};
      sheet += "\n\n";
      // Printable ASCII has a full-width form, to be shown in UTF-8 where
      // asked; any other byte keeps its pair with a high byte of 0.
      if (layout.utf8 && group >= 0x20 && group <= 0x7E)
        append_utf8(sheet, read_shift_jis(pair, 0).code);
      else
        sheet += pair;
      sheet.push_back(':');
      // A heading restarts the columns, so a count carried in from an earlier band shows only when
      // the first station begins with a blank and gets no heading.
      column_count = 0;
    } else if (column_count % layout.per_line == 0) {
      // The first stations of a group share the heading's line: with per_line 3, counts 0 to 2
      // stay there and the fourth station, at count 3, opens a new line. per_line must not be 0.
      sheet += "\n   ";
    }
    // Without modes the whole entry is turned into the key, blanks and later tokens included.
    const std::string key = layout.by_mode ? model_token(entry, 1) : entry;
    const std::string call = model_key(layout.keyed_by, key);
    sheet += " " + call + blanks(layout.column_width - static_cast<int>(call.size()));
    column_count = static_cast<std::int16_t>(column_count + 1);
    previous = group;
  }

  char footer[64];
  std::snprintf(footer, sizeof footer, ">>>>>>      Stations  = %5d      <<<<<<\n",
                static_cast<std::int16_t>(stations.size()));
  // The difference is narrowed to 16 bits before it is halved, unlike the header's: a line_width
  // of -32760 becomes 32739 here and gives 16369 blanks.
  sheet += "\n\n" + blanks(static_cast<std::int16_t>(line_width - 37) / 2) + footer;
  return with_cr_lf(sheet);
}

std::string model_band_line(int band, const std::string& name, int stations) {
  char count[32];
  std::snprintf(count, sizeof count, ",  %5d  QSO(s)", stations);
  return std::string(BANDS[band].label) + " : " + name + count;
}

std::string model_page_text(std::string_view bytes) {
  std::string text;
  for (std::size_t at = 0; at < bytes.size();) {
    const shift_jis_char c = read_shift_jis(bytes, at);
    at += c.size;
    if (c.code == U'<')
      text += "&lt;";
    else if (c.code == U'>')
      text += "&gt;";
    else if (c.code == U'&')
      text += "&amp;";
    else if (c.code == U'"')
      text += "&quot;";
    else
      append_utf8(text, c.code);
  }
  return text;
}

std::string model_css_text(std::string_view bytes) {
  std::string text;
  for (std::size_t at = 0; at < bytes.size();) {
    const shift_jis_char c = read_shift_jis(bytes, at);
    at += c.size;
    // Tested on the decoded character, not the byte: the second byte of a Shift_JIS pair can be
    // 0x5C, as in 0x95 0x5C, and is no backslash then.
    if (c.code == U'"' || c.code == U'\\' || c.code == U'<' || c.code == U'&') {
      char escape[8];
      // The blank behind the digits ends the escape; without it a quote followed by "A" would read
      // as the one escape 22A.
      std::snprintf(escape, sizeof escape, "\\%x ", static_cast<unsigned>(c.code));
      text += escape;
    } else {
      append_utf8(text, c.code);
    }
  }
  return text;
}

namespace {

// A call wider than 32 ch, a two-byte character taking two, is whatever the
// log held rather than a call: the page lets it break.
bool model_long_call(std::string_view bytes) {
  int width = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    const shift_jis_char c = read_shift_jis(bytes, at);
    at += c.size;
    width += c.size == 2 ? 2 : 1;
  }
  return width > 32;
}

}  // namespace

std::vector<std::string> model_page_band(int band, const std::vector<std::string>& entries,
                                         key_rule rule, bool by_mode) {
  std::vector<std::string> pieces = {"<section class=\"band\" id=\"band-" +
                                     std::to_string(band + 1) + "\">"};
  bool first = true;
  std::uint16_t heading = 0;
  for (const std::string& entry : model_stations(entries)) {
    const std::uint16_t wide =
        to_full_width(entry.empty() ? 0 : static_cast<unsigned char>(entry[0]));
    // `first` is needed because `heading` starts at 0, which is also the value for an empty entry.
    // Unlike the sheet, a leading group of blanks gets its heading here.
    if (first || wide != heading) {
      std::string bytes;
      // A zero high byte is left out, since it would be decoded as a character of its own.
      if (wide > 0xFF) bytes.push_back(static_cast<char>(wide >> 8));
      bytes.push_back(static_cast<char>(wide & 0xFF));
      pieces.push_back("<h3 lang=\"ja\">" + model_page_text(bytes) + "</h3>");
      first = false;
      heading = wide;
    }
    const std::string call = model_key(rule, by_mode ? model_token(entry, 1) : entry);
    std::string item = call.empty()
                           ? "<li><span class=\"call none\">(no call)</span>"
                           : std::string(model_long_call(call) ? "<li><span class=\"call long\">"
                                                               : "<li><span class=\"call\">") +
                                 model_page_text(call) + "</span>";
    const std::string mode = by_mode ? model_token(entry, 2) : "";
    if (!mode.empty()) item += "<span class=\"mode\">" + model_page_text(mode) + "</span>";
    pieces.push_back(item + "</li>");
  }
  return pieces;
}

std::vector<std::string> model_dupe_lines(const std::string& log_name,
                                          const std::vector<model_qso>& qsos, key_rule rule,
                                          bool by_mode) {
  std::map<std::pair<int, std::pair<std::string, std::string>>, std::int64_t> first_line;
  std::vector<std::string> lines;
  for (const model_qso& q : qsos) {
    const std::string key = model_token(q.entry, 1);
    const std::string mode = model_token(q.entry, 2);
    const auto [at, first] = first_line.try_emplace({q.band, {key, mode}}, q.line);
    if (first) continue;
    std::string line = log_name + ":" + std::to_string(q.line) + ": " + model_key(rule, key) +
                       " on " + std::string(band_name(q.band));
    if (by_mode && !mode.empty()) line += " " + mode;
    lines.push_back(line + " worked before at line " + std::to_string(at->second));
  }
  return lines;
}

std::string model_page_dupes(const std::vector<std::string>& lines) {
  std::string section = "<section class=\"dupes\" id=\"dupes\">\n<h2>Duplicates</h2>\n";
  if (lines.empty()) {
    section += "<p>No duplicates</p>\n";
  } else {
    section += "<pre lang=\"ja\">";
    for (const std::string& line : lines) section += model_page_text(line) + "\n";
    section += "</pre>\n";
  }
  return section + "</section>\n";
}

bool is_utf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t size = 1;
    char32_t code = lead;
    if (lead >= 0xF0) {
      size = 4;
      code = lead & 0x07;
    } else if (lead >= 0xE0) {
      size = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xC0) {
      size = 2;
      code = lead & 0x1F;
    } else if (lead >= 0x80) {
      return false;
    }
    if (lead > 0xF4 || i + size > bytes.size()) return false;
    for (std::size_t k = 1; k < size; ++k) {
      const auto trail = static_cast<unsigned char>(bytes[i + k]);
      if ((trail & 0xC0) != 0x80) return false;
      // Each trail byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042.
      code = (code << 6) | (trail & 0x3F);
    }
    // Indexed by sequence length, the smallest code that needs it: C0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[size] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += size;
  }
  return true;
}
