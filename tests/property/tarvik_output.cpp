/*
 * Turns sheets and console reports back into values that tests can compare. parse_sheet cuts the
 * bytes into CR LF lines, takes the first as header and the last as footer, and passes the lines
 * between to parse_body_line, which opens or continues a group and has parse_fields split and
 * check the calls. These helpers return a message, empty on success; the first message stops the
 * parse and leaves what was read so far in the result. The report functions search the output text
 * and give nullopt when the line is missing or malformed.
 */
#include "tarvik_output.h"

#include <charconv>

namespace {

std::string_view without_leading_blanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// A "%5d" field: right-aligned in five columns.
std::optional<int> five_digit_field(std::string_view text) {
  // "   42" gives 42, while "42   " and five blanks give nullopt.
  if (text.size() != 5) return std::nullopt;
  const std::string_view digits = without_leading_blanks(text);
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops quietly at the first character that is no digit, so only reaching the end of
  // the field proves that all of it was the number.
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size())
    return std::nullopt;
  return value;
}

// Fields are " " + call + blanks up to the column width; a longer call has none.
std::string parse_fields(std::string_view body, int width, std::vector<std::string>& calls) {
  std::size_t at = 0;
  // At the top of each round `at` stands on the blank that opens a field, or at the end of the
  // body.
  while (at < body.size()) {
    if (body[at] != ' ') return "a field does not start with a blank";
    const std::size_t start = ++at;
    while (at < body.size() && body[at] != ' ') ++at;
    if (at == start) return "a field holds no call";
    calls.emplace_back(body.substr(start, at - start));
    const std::size_t call_size = at - start;
    // At width 9 the call "QA1" must be followed by 6 blanks, so its field takes 10 columns with
    // the leading blank; a call of 9 or more characters needs none.
    const std::size_t padding = call_size < static_cast<std::size_t>(width)
                                    ? static_cast<std::size_t>(width) - call_size
                                    : 0;
    // substr shortens its result at the end of the body, so padding that is cut off passes the
    // blank test and is caught by the size comparison.
    if (body.substr(at, padding).find_first_not_of(' ') != std::string_view::npos ||
        body.size() - at < padding)
      return std::string("call ").append(calls.back()).append(" is not padded to the column width");
    at += padding;
  }
  return calls.empty() ? "a line holds no call" : "";
}

std::string parse_body_line(std::string_view line, int width, parsed_sheet& sheet) {
  // Three blanks stand in for the two heading bytes and the colon, so the fields begin at offset 3
  // on both kinds of line.
  if (line.starts_with("   ")) {
    if (sheet.groups.empty()) return "a continuation line before the first group";
    // The new line is added to the group before it is parsed, so calls ahead of an error remain in
    // the sheet.
    return parse_fields(line.substr(3), width, sheet.groups.back().lines.emplace_back());
  }
  // The cast matters where char is signed: a byte such as 0x82 would compare as negative.
  if (line.size() < 3 || static_cast<unsigned char>(line[0]) < 0x80 || line[2] != ':')
    return "a line is neither a group's first line nor a continuation";
  sheet_group& group = sheet.groups.emplace_back();
  group.heading = line.substr(0, 2);
  return parse_fields(line.substr(3), width, group.lines.emplace_back());
}

std::optional<int> parse_footer(std::string_view line) {
  constexpr std::string_view before = ">>>>>>      Stations  = ";
  constexpr std::string_view after = "      <<<<<<";
  line = without_leading_blanks(line);
  if (!line.starts_with(before) || !line.ends_with(after)) return std::nullopt;
  // What is left between the two fixed texts must be exactly the five-column number.
  return five_digit_field(line.substr(before.size(), line.size() - before.size() - after.size()));
}

}  // namespace

parsed_sheet parse_sheet(std::string_view bytes, int column_width) {
  parsed_sheet sheet;
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find("\r\n");
    // Bytes after the last CR LF are an error, as is a sheet whose final line lacks its ending.
    if (end == std::string_view::npos) {
      sheet.error = "the sheet does not end in CR LF";
      return sheet;
    }
    lines.push_back(bytes.substr(0, end));
    // The search stops at the first full CR LF, so "A\r\r\n" yields the line "A\r" and is refused
    // here.
    if (lines.back().find_first_of("\r\n") != std::string_view::npos) {
      sheet.error = "a line holds a bare CR or LF";
      return sheet;
    }
    bytes.remove_prefix(end + 2);
  }
  if (lines.size() < 2) {
    sheet.error = "the sheet has no header and footer";
    return sheet;
  }
  sheet.header = without_leading_blanks(lines.front());
  const std::optional<int> footer = parse_footer(lines.back());
  if (!footer) {
    sheet.error = std::string("no footer: ").append(lines.back());
    return sheet;
  }
  sheet.footer_count = *footer;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    sheet.error = parse_body_line(lines[i], column_width, sheet);
    if (!sheet.error.empty()) {
      sheet.error.append(" (line ").append(std::to_string(i + 1)).append(")");
      break;
    }
  }
  return sheet;
}

std::vector<std::string> calls_of(const parsed_sheet& sheet) {
  std::vector<std::string> calls;
  for (const sheet_group& group : sheet.groups)
    for (const auto& line : group.lines) calls.insert(calls.end(), line.begin(), line.end());
  return calls;
}

// Digits, capitals and small letters form three separate runs of second bytes after 0x82: 0x50
// gives '1', 0x60 gives 'A' and 0x81 gives 'a'. Bytes in the gaps between the runs give nullopt.
std::optional<char> ascii_of_heading(std::string_view heading) {
  if (heading.size() != 2 || static_cast<unsigned char>(heading[0]) != 0x82) return std::nullopt;
  const int low = static_cast<unsigned char>(heading[1]);
  if (low >= 0x4F && low <= 0x58) return static_cast<char>('0' + (low - 0x4F));
  if (low >= 0x60 && low <= 0x79) return static_cast<char>('A' + (low - 0x60));
  if (low >= 0x81 && low <= 0x9A) return static_cast<char>('a' + (low - 0x81));
  return std::nullopt;
}

std::optional<int> reported_count(std::string_view out, std::string_view label,
                                  std::string_view file_name) {
  // For "[1.9MHz]" and A.TXT the line must begin "[1.9MHz] : A.TXT,  ", directly followed by the
  // five-column count.
  std::string start(label);
  start.append(" : ").append(file_name).append(",  ");
  for (std::size_t at = 0; at < out.size();) {
    std::size_t end = out.find('\n', at);
    if (end == std::string_view::npos) end = out.size();
    const std::string_view line = out.substr(at, end - at);
    // The size test has to come before substr, which throws when its start lies past the end. The
    // first line that matches decides, even if its count is malformed.
    if (line.starts_with(start) && line.size() >= start.size() + 5 &&
        line.substr(start.size() + 5).starts_with("  QSO"))
      return five_digit_field(line.substr(start.size(), 5));
    at = end + 1;
  }
  return std::nullopt;
}

std::optional<int> reported_total(std::string_view out) {
  constexpr std::string_view label = "TOTAL = ";
  const std::size_t at = out.find(label);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view rest = out.substr(at + label.size());
  // The text after the five columns must match too, so a label followed by something else is not
  // taken for a count.
  if (rest.size() < 5 || !rest.substr(5).starts_with("  QSOs")) return std::nullopt;
  return five_digit_field(rest.substr(0, 5));
}
