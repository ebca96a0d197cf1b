/*
 * Expands a line-based script into two in-memory trees, one of input files and one of expected
 * files. run_generate_script takes the lines in order: a file line opens a set of paths, and the
 * text and repeat lines after it append to the bytes those paths share. Each text is parsed once
 * into literals and fields, then expanded as often as asked, with n counting from 0. An open file
 * reaches its tree only when the next file line or the end of the script closes it. Script errors
 * leave as a plain runtime_error.
 */
#include "case_generator.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A typo in a count must fail the case, not fill the disk.
constexpr std::uint64_t max_file_bytes = 64u << 20;

// A type of its own, so that run_generate_script rewords only the script's errors; a
// std::bad_alloc passes through unchanged.
struct script_error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Stands for times * n + plus: {3n+5:4r} at n = 2 makes 11, pads it to 0011 and reverses that to
// 1100.
struct field {
  std::uint64_t times = 1;
  std::uint64_t plus = 0;
  int width = 0;  // 0: as many digits as the number has
  bool reversed = false;
};

// Literal bytes and fields in turn; piece i is literal when field_at[i] < 0.
struct text_template {
  // A{n}B is held as literals "A", "", "B", one field, and field_at -1, 0, -1.
  std::vector<std::string> literals;
  std::vector<field> fields;
  std::vector<int> field_at;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Takes the digits off the front of the caller's view, which is left at the first character that
// is no digit.
std::uint64_t number_at(std::string_view& text, std::string_view what) {
  if (text.empty() || !is_digit(text.front())) throw script_error("expected " + std::string(what));
  std::uint64_t value = 0;
  while (!text.empty() && is_digit(text.front())) {
    // Up to this bound another digit fits whatever it is. The six largest 64-bit values are
    // refused along with those that overflow.
    if (value > (UINT64_MAX - 9) / 10) throw script_error(std::string(what) + " too large");
    value = value * 10 + static_cast<std::uint64_t>(text.front() - '0');
    text.remove_prefix(1);
  }
  return value;
}

// Parses the inside of {...}.
field parse_field(std::string_view field_text) {
  field f;
  if (!field_text.empty() && is_digit(field_text.front()))
    f.times = number_at(field_text, "a factor");
  if (field_text.empty() || field_text.front() != 'n') throw script_error("a field must name n");
  field_text.remove_prefix(1);
  if (!field_text.empty() && field_text.front() == '+') {
    field_text.remove_prefix(1);
    f.plus = number_at(field_text, "a number after +");
  }
  if (!field_text.empty() && field_text.front() == ':') {
    field_text.remove_prefix(1);
    const std::uint64_t width = number_at(field_text, "a width after :");
    if (width < 1 || width > 19) throw script_error("a width must be 1 to 19");
    f.width = static_cast<int>(width);
    // The r is looked for only behind a width, so {n:r} and {nr} are both errors.
    if (!field_text.empty() && field_text.front() == 'r') {
      f.reversed = true;
      field_text.remove_prefix(1);
    }
  }
  if (!field_text.empty())
    throw script_error("unknown text in a field: " + std::string(field_text));
  return f;
}

int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw script_error("\\x needs two hex digits");
}

text_template parse_text(std::string_view text) {
  if (text.empty()) throw script_error("no text");
  // Checked on the raw text, before escapes are decoded, so \x20 passes at either end.
  if (text.front() == ' ' || text.back() == ' ')
    throw script_error("a text may not start or end with a blank: write it as \\x20");
  text_template t;
  std::string literal;
  const auto end_literal = [&] {
    // Two fields side by side, or a field at either end, leave no empty piece between.
    if (literal.empty()) return;
    t.literals.push_back(std::move(literal));
    t.field_at.push_back(-1);
    literal.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '{') {
      const std::size_t close = text.find('}', i);
      if (close == std::string_view::npos) throw script_error("a field lacks its }");
      end_literal();
      t.field_at.push_back(static_cast<int>(t.fields.size()));
      // An empty literal keeps literals in step with field_at, since append_repeated uses one
      // index for both.
      t.literals.emplace_back();
      t.fields.push_back(parse_field(text.substr(i + 1, close - i - 1)));
      i = close;
    } else if (c == '}') {
      throw script_error("a } without its {");
    } else if (c != '\\') {
      literal += c;
    } else {
      if (++i == text.size()) throw script_error("a \\ ends the text");
      // Pairs of an escape letter and the byte it stands for.
      static constexpr std::string_view named = "r\rn\nt\t\\\\{{";
      // Only even positions hold escape letters; a raw line feed or tab after the backslash
      // matches at an odd one and is refused.
      const std::size_t at = named.find(text[i]);
      if (at != std::string_view::npos && at % 2 == 0) {
        literal += named[at + 1];
      } else if (text[i] == 'x') {
        if (i + 2 >= text.size()) throw script_error("\\x needs two hex digits");
        literal += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
        // Leaves i on the second digit; the loop's own step moves past it.
        i += 2;
      } else {
        throw script_error(std::string("unknown escape \\") + text[i]);
      }
    }
  }
  end_literal();
  return t;
}

std::string field_text(const field& f, std::uint64_t n) {
  std::string digits = std::to_string(f.times * n + f.plus);
  if (f.width > 0) {
    if (digits.size() > static_cast<std::size_t>(f.width))
      throw script_error(digits + " does not fit in " + std::to_string(f.width) + " digits");
    digits.insert(0, static_cast<std::size_t>(f.width) - digits.size(), '0');
  }
  // Reversed after padding, so the zeros end up behind the digits.
  if (f.reversed) std::reverse(digits.begin(), digits.end());
  return digits;
}

void append_repeated(std::string& out, const text_template& t, std::uint64_t count) {
  for (std::uint64_t n = 0; n < count; ++n) {
    for (std::size_t i = 0; i < t.field_at.size(); ++i)
      out += t.field_at[i] < 0 ? t.literals[i] : field_text(t.fields[t.field_at[i]], n);
    // A parsed text is never empty, so every repetition adds at least a byte and even a huge count
    // ends here, at most one repetition over the limit.
    if (out.size() > max_file_bytes) throw script_error("the file grows beyond 64 MiB");
  }
}

struct open_file {
  std::vector<std::string> paths;
  std::string bytes;
};

void store(generated_files& result, const open_file& file) {
  for (const std::string& path : file.paths) {
    const bool input = path.starts_with("input/");
    test_support::tree& t = input ? result.input : result.expected;
    // The lengths of "input/" and "expected/files/"; check_path has already made sure that one of
    // them is there.
    const std::string name = path.substr(input ? 6 : 15);
    if (!t.emplace(name, test_support::tree_entry{test_support::entry_kind::file, file.bytes})
             .second)
      throw script_error(path + " is generated twice");
  }
}

void check_path(const std::string& path) {
  if (!path.starts_with("input/") && !path.starts_with("expected/files/"))
    throw script_error(path + " is neither under input/ nor under expected/files/");
  const std::string name = path.substr(path.starts_with("input/") ? 6 : 15);
  std::string_view rest = name;
  while (true) {
    const std::string_view part = rest.substr(0, rest.find('/'));
    // An empty part also catches a doubled slash, a trailing one and a bare "input/".
    if (part.empty() || part == "." || part == "..")
      throw script_error(path + " must name a file inside its tree");
    if (part.size() == rest.size()) break;
    rest.remove_prefix(part.size() + 1);
  }
}

}  // namespace

generated_files run_generate_script(std::string_view script) {
  generated_files result;
  std::optional<open_file> file;
  int line_number = 0;
  while (!script.empty()) {
    const std::size_t feed = script.find('\n');
    const std::string_view line = script.substr(0, feed);
    // Without the npos case, feed + 1 would wrap to 0 and a last line lacking its line feed would
    // be read forever.
    script.remove_prefix(feed == std::string_view::npos ? script.size() : feed + 1);
    ++line_number;
    if (line.empty() || line.front() == '#') continue;
    try {
      const std::size_t blank = line.find(' ');
      const std::string_view directive = line.substr(0, blank);
      const std::string_view operand =
          blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
      if (directive == "file") {
        // A path generated twice is thus reported at the line of the following file directive, not
        // at its own.
        if (file) store(result, *file);
        file.emplace();
        std::string_view rest = operand;
        while (!rest.empty()) {
          const std::size_t end = rest.find(' ');
          file->paths.emplace_back(rest.substr(0, end));
          check_path(file->paths.back());
          rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        }
        if (file->paths.empty()) throw script_error("file needs a path");
      } else if (directive == "text" || directive == "repeat") {
        if (!file) throw script_error(std::string(directive) + " before the first file");
        std::string_view text = operand;
        std::uint64_t count = 1;
        if (directive == "repeat") {
          count = number_at(text, "a count");
          if (text.empty() || text.front() != ' ') throw script_error("repeat COUNT TEXT");
          // Takes one blank only; a second would start the text and be refused by parse_text.
          text.remove_prefix(1);
        }
        // A text line expands once with n = 0, so {n+7} in it gives 7.
        append_repeated(file->bytes, parse_text(text), count);
      } else {
        throw script_error("unknown directive " + std::string(directive));
      }
    } catch (const script_error& error) {
      throw std::runtime_error("generate, line " + std::to_string(line_number) + ": " +
                               error.what());
    }
  }
  if (file) {
    // The last file is stored after the loop, so its error carries no line number.
    try {
      store(result, *file);
    } catch (const script_error& error) {
      throw std::runtime_error(std::string("generate: ") + error.what());
    }
  }
  return result;
}
