/*
 * Turns the TOML text of a contest definition into a contest_definition, or into a
 * definition_error with the file, line and reason of the first thing found wrong.
 * read_contest_definition parses the text and hands the root table to read_definition, which calls
 * a reader for each section; those use the small readers that fetch one key, check its type and
 * pass its value out by reference. They share one `reading`, whose fail() records the error and
 * returns false, and that false travels up unchanged. The order matters: zone and bands come
 * before periods, received fields before the rules that name them, multipliers before the score.
 */
#include "contest/contest_definition.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <optional>

// The one file that reads TOML: the program throws nothing but its run_failure,
// so toml++ hands its parse errors back as values.
#define TOML_EXCEPTIONS 0
// Both macros must stand before the include, since toml++ looks at them while its header is
// compiled; this one leaves out the code that writes TOML, and only reading is done here.
#define TOML_ENABLE_FORMATTERS 0
#include <toml.h>

#include "base/shift_jis.h"

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return upper_cased(a) == upper_cased(b);
}

// toml++ counts lines from 1, and a value that spans several lines is reported at its first.
int line_of(const toml::source_region& where) { return static_cast<int>(where.begin.line); }
int line_of(const toml::node& node) { return line_of(node.source()); }

std::string in_quotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The words carry their article because wrong_type puts them straight after "not ": `dupes = 1`
// gives "dupes" must be a string, not an integer.
std::string_view type_word(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "a list";
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a number with a fraction";
    case toml::node_type::boolean:
      return "true or false";
    case toml::node_type::date:
      return "a date";
    case toml::node_type::time:
      return "a time";
    case toml::node_type::date_time:
      return "a date and time";
    case toml::node_type::none:
      break;
  }
  return "nothing";
}

// What reading has found wrong, the first thing only: every reader returns false
// once it is set, and the caller stops.
struct reading {
  // A view of the caller's file name, which must outlive the reading; fail() copies it, so the
  // error itself does not depend on it.
  std::string_view file;
  definition_error error;

  // Returns false so that a reader can write `return r.fail(...)`. A second call would overwrite
  // the first error: the first one is kept only because callers stop at the first false.
  bool fail(int line, std::string reason) {
    error = {std::string(file), line, std::move(reason)};
    return false;
  }
};

// Every key of `table` is one of `keys`; `where` names the table in a message.
bool known_keys(reading& r, const toml::table& table, std::string_view where,
                std::initializer_list<std::string_view> keys) {
  // toml++ keeps a table sorted by key, so of two unknown keys the one first in key order is
  // reported, not the one higher up in the file. The comparison is exact: "Name" is not "name".
  for (auto&& [key, value] : table) {
    if (std::find(keys.begin(), keys.end(), key.str()) != keys.end()) continue;
    std::string known;
    for (std::string_view k : keys) known += (known.empty() ? "" : ", ") + std::string(k);
    return r.fail(line_of(key.source()), "unknown key " + in_quotes(key.str()) + " in " +
                                             std::string(where) + " (known: " + known + ")");
  }
  return true;
}

// A key that is not there has no line of its own, so the error points at the table that lacks it.
// `key` must not be empty, as its first character is looked at.
bool missing(reading& r, const toml::table& table, std::string_view where, std::string_view key) {
  // A table's name reads as it stands: "has no [[points]]".
  return r.fail(line_of(table), std::string(where) + " has no " +
                                    (key[0] == '[' ? std::string(key) : in_quotes(key)));
}

bool wrong_type(reading& r, const toml::node& node, std::string_view key, std::string_view want) {
  return r.fail(line_of(node), in_quotes(key) + " must be " + std::string(want) + ", not " +
                                   std::string(type_word(node)));
}

// The string at `key`, when there is one; `found` says whether there was.
bool read_string(reading& r, const toml::table& table, std::string_view key, std::string& out,
                 bool& found) {
  // True with `found` false means the key is absent, and `out` keeps what the caller put there,
  // which is how defaults work; false means an error is already set. An empty string is an error,
  // so a found one has at least one character.
  found = false;
  const toml::node* node = table.get(key);
  if (node == nullptr) return true;
  const auto* text = node->as_string();
  if (text == nullptr) return wrong_type(r, *node, key, "a string");
  if (text->get().empty()) return r.fail(line_of(*node), in_quotes(key) + " is empty");
  out = text->get();
  found = true;
  return true;
}

bool read_required_string(reading& r, const toml::table& table, std::string_view where,
                          std::string_view key, std::string& out) {
  bool found = false;
  if (!read_string(r, table, key, out, found)) return false;
  // read_string has returned true here, so no error is set yet and missing() sets the first.
  return found || missing(r, table, where, key);
}

// A list of strings at `key`, none empty; an empty list is no list.
bool read_strings(reading& r, const toml::table& table, std::string_view key,
                  std::vector<std::string>& out, bool& found) {
  // Items are appended to `out`, so callers pass an empty vector. Absent and empty differ: no key
  // is true with `found` false, while `[]` is an error.
  found = false;
  const toml::node* node = table.get(key);
  if (node == nullptr) return true;
  const toml::array* list = node->as_array();
  if (list == nullptr) return wrong_type(r, *node, key, "a list of strings");
  if (list->empty()) return r.fail(line_of(*node), in_quotes(key) + " is an empty list");
  for (const toml::node& item : *list) {
    const auto* text = item.as_string();
    if (text == nullptr) return wrong_type(r, item, std::string(key) + "'s item", "a string");
    if (text->get().empty())
      return r.fail(line_of(item), in_quotes(key) + " holds an empty string");
    // One string is pushed for each item, in order, so out[x] comes from item x of the list;
    // read_bands, read_modes and read_field count on it to find the line of a bad item.
    out.push_back(text->get());
  }
  found = true;
  return true;
}

// 0 passes and a negative number does not; a number with a fraction, even 2.0, fails by its type.
bool read_integer(reading& r, const toml::table& table, std::string_view key, std::int64_t& out,
                  bool& found) {
  found = false;
  const toml::node* node = table.get(key);
  if (node == nullptr) return true;
  const auto* number = node->as_integer();
  if (number == nullptr) return wrong_type(r, *node, key, "an integer");
  if (number->get() < 0) return r.fail(line_of(*node), in_quotes(key) + " is below 0");
  out = number->get();
  found = true;
  return true;
}

// `key` = [low, high], two integers, low not above high.
bool read_range(reading& r, const toml::table& table, std::string_view key, std::int64_t& low,
                std::int64_t& high, bool& found) {
  found = false;
  const toml::node* node = table.get(key);
  if (node == nullptr) return true;
  const toml::array* list = node->as_array();
  // The size is tested before the items are touched, so indexes 0 and 1 exist by the time they are
  // read.
  if (list == nullptr || list->size() != 2 || (*list)[0].as_integer() == nullptr ||
      (*list)[1].as_integer() == nullptr)
    return r.fail(line_of(*node), in_quotes(key) + " must be two integers, [from, to]");
  low = (*list)[0].as_integer()->get();
  high = (*list)[1].as_integer()->get();
  // [5, 5] passes as a range of one number; [25, 1] and [-1, 3] fail.
  if (low < 0 || high < low)
    return r.fail(line_of(*node), in_quotes(key) + " must go from 0 or more up to no less");
  found = true;
  return true;
}

// The index of one of `words` that `text` is; -1 when none.
template <std::size_t N>
int word_index(const std::string_view (&words)[N], std::string_view text) {
  // The case must match, unlike with band and field names: "Once" is not "once".
  for (std::size_t x = 0; x < N; ++x)
    if (words[x] == text) return static_cast<int>(x);
  return -1;
}

// `key`'s string, which must be one of `words`; `chosen` its index, left as it is
// when the key is not there.
template <std::size_t N>
bool read_choice(reading& r, const toml::table& table, std::string_view key,
                 const std::string_view (&words)[N], int& chosen) {
  std::string text;
  bool found = false;
  if (!read_string(r, table, key, text, found)) return false;
  if (!found) return true;
  // An unknown word leaves -1 here, but the function then returns false. After a true, `chosen` is
  // a valid index or the caller's own default, which may itself be -1 to tell that the key was
  // absent.
  chosen = word_index(words, text);
  if (chosen >= 0) return true;
  std::string known;
  for (std::string_view w : words) known += (known.empty() ? "" : ", ") + std::string(w);
  return r.fail(line_of(*table.get(key)),
                in_quotes(key) + " cannot be " + in_quotes(text) + " (one of: " + known + ")");
}

// Minutes east of UTC of a zone: UTC, JST or an offset such as +09:00.
std::optional<int> zone_offset(std::string_view zone) {
  if (zone == "UTC") return 0;
  if (zone == "JST") return 9 * 60;
  // The length is tested first, so the fixed positions below exist: sign at 0, hours at 1 and 2,
  // colon at 3, minutes at 4 and 5.
  if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return std::nullopt;
  for (std::size_t x : {1, 2, 4, 5})
    if (zone[x] < '0' || zone[x] > '9') return std::nullopt;
  const int hours = (zone[1] - '0') * 10 + (zone[2] - '0');
  const int minutes = (zone[4] - '0') * 10 + (zone[5] - '0');
  if (hours > 14 || minutes > 59) return std::nullopt;
  // The sign goes on the whole sum, so the minutes count the same way as the hours: +09:30 is 570,
  // -03:30 is -210.
  return (zone[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
}

// A period's start or end: a date and time, read in the definition's zone unless
// it carries an offset of its own; to the minute.
bool read_moment(reading& r, const toml::table& table, std::string_view key, int zone,
                 std::int64_t& minute) {
  const toml::node* node = table.get(key);
  if (node == nullptr) return missing(r, table, "[[period]]", key);
  // TOML has separate types for a date, a time and both together, so a date alone is refused here
  // as a wrong type.
  const auto* moment = node->as_date_time();
  if (moment == nullptr)
    return wrong_type(r, *node, key, "a date and time, such as 2025-06-14T21:00:00");
  const toml::date_time& at = moment->get();
  if (at.time.second != 0 || at.time.nanosecond != 0)
    return r.fail(line_of(*node), in_quotes(key) + " must be to the minute, with no seconds");
  // An offset written in the value wins over the definition's zone; toml++ gives it as whole
  // minutes from UTC, the unit of `zone`.
  const int offset = at.offset ? at.offset->minutes : zone;
  // utc_minute takes the clock reading as if it were UTC, and taking the offset away makes it so:
  // 21:00 in JST less 540 minutes is 12:00 UTC. 08:00 in JST becomes 23:00 of the day before with
  // no special case, as the sum is on a plain count of minutes.
  minute =
      utc_minute(at.date.year, at.date.month, at.date.day, at.time.hour, at.time.minute) - offset;
  return true;
}

// Any mix of upper and lower case is found; NO_BAND when no band has the name, which the caller
// must test before using the result as an index.
int band_named(std::string_view name) {
  for (int band = 0; band < BAND_COUNT; ++band)
    if (same_ignoring_case(band_name(band), name)) return band;
  return NO_BAND;
}

std::string band_names() {
  std::string names;
  for (int band = 0; band < BAND_COUNT; ++band)
    names += (band > 0 ? ", " : "") + std::string(band_name(band));
  return names;
}

// A list of bands at `key`, each named as the band table names it, none twice.
bool read_bands(reading& r, const toml::table& table, std::string_view key, band_flags& bands,
                bool& found) {
  std::vector<std::string> names;
  if (!read_strings(r, table, key, names, found)) return false;
  if (!found) return true;
  // read_strings has already shown that the key is there and holds a list, so neither pointer is
  // null; list[x] is the item names[x] came from.
  const toml::array& list = *table.get(key)->as_array();
  for (std::size_t x = 0; x < names.size(); ++x) {
    const int band = band_named(names[x]);
    if (band == NO_BAND)
      return r.fail(line_of(list[x]),
                    "unknown band " + in_quotes(names[x]) + " (the bands: " + band_names() + ")");
    // The flags double as the record of bands already seen, so `bands` must come in with none set:
    // one set beforehand would be reported as given twice.
    if (bands[static_cast<std::size_t>(band)])
      return r.fail(line_of(list[x]), "band " + in_quotes(names[x]) + " given twice");
    bands[static_cast<std::size_t>(band)] = true;
  }
  return true;
}

// The tables of an array of tables at `key`, `[[key]]` in the file.
bool read_table_list(reading& r, const toml::table& root, std::string_view key,
                     std::vector<const toml::table*>& out) {
  // With no such key this returns true and leaves `out` empty; the caller decides whether that is
  // an error, as for periods and points, or not, as for multipliers and categories.
  const toml::node* node = root.get(key);
  if (node == nullptr) return true;
  const toml::array* list = node->as_array();
  if (list == nullptr)
    return wrong_type(r, *node, key, "tables, each under [[" + std::string(key) + "]]");
  for (const toml::node& item : *list) {
    const toml::table* table = item.as_table();
    if (table == nullptr) return wrong_type(r, item, std::string(key) + "'s item", "a table");
    // These point into the parsed tree and hold only as long as the parse result lives.
    out.push_back(table);
  }
  // `period = []` ends here, so an empty `out` after a true can only mean that the key is absent.
  if (out.empty()) return r.fail(line_of(*node), in_quotes(key) + " is an empty list");
  return true;
}

// The keys of [modes] are the class names, free to choose, so known_keys is not called on it.
// Classes are added in the table's key order, not the file's.
bool read_modes(reading& r, const toml::table& root, contest_definition& def) {
  const toml::node* node = root.get("modes");
  if (node == nullptr) return missing(r, root, "the definition", "[modes]");
  const toml::table* table = node->as_table();
  if (table == nullptr) return wrong_type(r, *node, "modes", "a table of mode classes");
  if (table->empty())
    return r.fail(line_of(*node), "[modes] names no class of modes, such as CW = [\"CW\"]");
  for (auto&& [key, value] : *table) {
    mode_class mode{std::string(key.str()), {}};
    bool found = false;
    std::vector<std::string> words;
    // `found` needs no test: the key comes from the table being walked.
    if (!read_strings(r, *table, key.str(), words, found)) return false;
    for (std::size_t x = 0; x < words.size(); ++x) {
      const std::string word = upper_cased(words[x]);
      // A mode may belong to one class only. The class being read joins def.modes after its last
      // word, so this loop sees the earlier classes and the test below it sees the class itself.
      // Words are compared upper-cased: "cw" in one class and "CW" in another clash.
      for (const mode_class& other : def.modes)
        if (std::find(other.modes.begin(), other.modes.end(), word) != other.modes.end())
          return r.fail(line_of((*value.as_array())[x]),
                        "mode " + in_quotes(words[x]) + " is in two classes, " +
                            in_quotes(other.name) + " and " + in_quotes(mode.name));
      if (std::find(mode.modes.begin(), mode.modes.end(), word) != mode.modes.end())
        return r.fail(line_of((*value.as_array())[x]),
                      "mode " + in_quotes(words[x]) + " given twice");
      mode.modes.push_back(word);
    }
    def.modes.push_back(std::move(mode));
  }
  return true;
}

// Needs def.bands already read: it is both the default for a period's bands and the set they must
// stay within.
bool read_periods(reading& r, const toml::table& root, int zone, contest_definition& def) {
  std::vector<const toml::table*> tables;
  if (!read_table_list(r, root, "period", tables)) return false;
  if (tables.empty()) return missing(r, root, "the definition", "[[period]]");
  for (const toml::table* table : tables) {
    if (!known_keys(r, *table, "[[period]]", {"start", "end", "bands"})) return false;
    contest_period period;
    if (!read_moment(r, *table, "start", zone, period.start) ||
        !read_moment(r, *table, "end", zone, period.end))
      return false;
    // Both moments are in UTC by now, so they compare rightly even with different offsets:
    // 21:00+09:00 to 13:00Z is one hour. A period of no length is refused too.
    if (period.end <= period.start)
      return r.fail(line_of(*table->get("end")), "the period ends before it starts");
    bool found = false;
    if (!read_bands(r, *table, "bands", period.bands, found)) return false;
    // A period that names no bands is open on all the contest's bands.
    if (!found) period.bands = def.bands;
    // A period with the default bands cannot fail this, so "bands" is in the table whenever the
    // error line asks for it.
    for (int band = 0; band < BAND_COUNT; ++band)
      if (period.bands[static_cast<std::size_t>(band)] &&
          !def.bands[static_cast<std::size_t>(band)])
        return r.fail(line_of(*table->get("bands")),
                      "band " + in_quotes(band_name(band)) + " is not one of the contest's bands");
    def.periods.push_back(period);
  }
  return true;
}

// What `kind` a field is, and the keys that only some kinds take.
bool read_field(reading& r, const toml::table& table, std::string_view where,
                exchange_field& field) {
  // The keys of all kinds are let through here; once the kind is known, the table `own` refuses
  // those of the other kinds with a message that says why.
  if (!known_keys(r, table, where,
                  {"name", "kind", "range", "non-member", "codes", "letters", "patterns"}))
    return false;
  if (!read_required_string(r, table, where, "name", field.name)) return false;
  std::string kind;
  if (!read_required_string(r, table, where, "kind", kind)) return false;
  const auto* const row = std::find_if(std::begin(FIELD_KINDS), std::end(FIELD_KINDS),
                                       [&](const field_kind_row& k) { return k.word == kind; });
  if (row == std::end(FIELD_KINDS)) {
    std::string known;
    for (const field_kind_row& k : FIELD_KINDS)
      known += (known.empty() ? "" : ", ") + std::string(k.word);
    return r.fail(line_of(*table.get("kind")),
                  "unknown kind " + in_quotes(kind) + " (one of: " + known + ")");
  }
  field.kind = row->what;
  // Each kind's own key, and the kinds that take it.
  struct own_key {
    std::string_view key;
    field_kind kind;
  };
  const own_key own[] = {{"range", field_kind::zone},
                         {"non-member", field_kind::member},
                         {"codes", field_kind::code},
                         {"letters", field_kind::power},
                         {"patterns", field_kind::pattern}};
  // For a field of kind code, "codes" is passed over and "range" is an error. A new key for one
  // kind needs a row in `own` as well as a place in the known_keys list.
  for (const own_key& k : own)
    if (k.kind != field.kind && table.get(k.key) != nullptr)
      return r.fail(line_of(*table.get(k.key)),
                    in_quotes(k.key) + " is not for a field of kind " + in_quotes(kind));
  bool found = false;
  switch (field.kind) {
    // The range is optional: without it low and high keep the field's defaults, and `found` is not
    // looked at.
    case field_kind::zone:
      return read_range(r, table, "range", field.low, field.high, found);
    case field_kind::member:
      if (!read_string(r, table, "non-member", field.non_member, found)) return false;
      field.non_member = upper_cased(field.non_member);
      return true;
    case field_kind::code:
      // Codes, unlike a zone's range or the power letters, must be given: nothing else says what
      // the field may hold.
      if (!read_strings(r, table, "codes", field.codes, found)) return false;
      if (!found) return missing(r, table, where, "codes");
      // Each code is upper-cased and then sought among those before it, which are upper-cased
      // already, so "ab" after "AB" is a repeat. The search ends at x, and std::find returns that
      // position when the code is new.
      for (std::size_t x = 0; x < field.codes.size(); ++x) {
        field.codes[x] = upper_cased(field.codes[x]);
        if (std::find(field.codes.begin(), field.codes.begin() + static_cast<std::ptrdiff_t>(x),
                      field.codes[x]) != field.codes.begin() + static_cast<std::ptrdiff_t>(x))
          return r.fail(line_of((*table.get("codes")->as_array())[x]),
                        "code " + in_quotes(field.codes[x]) + " given twice");
      }
      return true;
    case field_kind::power:
      if (!read_string(r, table, "letters", field.letters, found)) return false;
      field.letters = upper_cased(field.letters);
      return true;
    case field_kind::pattern:
      // Patterns stay as the file spells them, where codes and letters are upper-cased.
      if (!read_strings(r, table, "patterns", field.patterns, found)) return false;
      return found || missing(r, table, where, "patterns");
    // No key in `own` belongs to these kinds, so the name and kind are all there is to read.
    case field_kind::rst:
    case field_kind::serial:
    case field_kind::name:
      break;
  }
  return true;
}

// Serves both [[received]] and [[sent]]. An absent list is no error here, as read_definition
// treats the two differently.
bool read_exchange(reading& r, const toml::table& root, std::string_view key,
                   std::vector<exchange_field>& fields) {
  std::vector<const toml::table*> tables;
  if (!read_table_list(r, root, key, tables)) return false;
  const std::string where = "[[" + std::string(key) + "]]";
  for (const toml::table* table : tables) {
    exchange_field field;
    if (!read_field(r, *table, where, field)) return false;
    // Compared without case because read_field_name looks names up that way and takes the first
    // hit: a second field of the same name could not be reached by a rule.
    for (const exchange_field& other : fields)
      if (same_ignoring_case(other.name, field.name))
        return r.fail(line_of(*table->get("name")),
                      where + ": field " + in_quotes(field.name) + " given twice");
    fields.push_back(std::move(field));
  }
  return true;
}

// The received field a rule names at `key`, by its index.
bool read_field_name(reading& r, const toml::table& table, const contest_definition& def,
                     int& field) {
  // Looks only at the received fields, so they must be read before, and their order must not
  // change after, as the rule keeps an index. With no "field" key the index stays as it was, and
  // callers take one below 0 as none.
  std::string name;
  bool found = false;
  if (!read_string(r, table, "field", name, found)) return false;
  if (!found) return true;
  for (std::size_t x = 0; x < def.received.size(); ++x)
    if (same_ignoring_case(def.received[x].name, name)) {
      field = static_cast<int>(x);
      return true;
    }
  return r.fail(line_of(*table.get("field")),
                "no received field is named " + in_quotes(name) + " (see [[received]])");
}

// The kinds that a points rule may test with "range"; the rule's low and high are integers.
bool is_number_kind(field_kind kind) {
  return kind == field_kind::serial || kind == field_kind::zone || kind == field_kind::member;
}

// Rules are kept in the file's order. The tests below let through a rule by calls, a rule by a
// field with either patterns or a range, and a rule with points alone.
bool read_points(reading& r, const toml::table& root, contest_definition& def) {
  std::vector<const toml::table*> tables;
  if (!read_table_list(r, root, "points", tables)) return false;
  if (tables.empty()) return missing(r, root, "the definition", "[[points]]");
  for (const toml::table* table : tables) {
    if (!known_keys(r, *table, "[[points]]", {"points", "calls", "field", "patterns", "range"}))
      return false;
    points_rule rule;
    bool found = false;
    bool has_calls = false;
    bool has_patterns = false;
    if (!read_integer(r, *table, "points", rule.points, found)) return false;
    // `found` tells a missing "points" from points = 0, which is allowed.
    if (!found) return missing(r, *table, "[[points]]", "points");
    // The chain stops at the first reader that fails, which keeps its error from being
    // overwritten. The rule's own by_range serves as read_range's `found`, so it records whether a
    // range was given.
    if (!read_strings(r, *table, "calls", rule.calls, has_calls) ||
        !read_field_name(r, *table, def, rule.field) ||
        !read_strings(r, *table, "patterns", rule.patterns, has_patterns) ||
        !read_range(r, *table, "range", rule.low, rule.high, rule.by_range))
      return false;
    for (std::string& call : rule.calls) call = upper_cased(call);
    if (has_calls && rule.field >= 0)
      return r.fail(line_of(*table->get("field")),
                    R"(a rule is by "calls" or by a "field", not both)");
    // Past this test, patterns or a range imply a field index of 0 or more; the use of rule.field
    // as an index further down depends on it.
    if (rule.field < 0 && (has_patterns || rule.by_range))
      return r.fail(line_of(*table->get(has_patterns ? "patterns" : "range")),
                    R"("patterns" and "range" need the "field" they look at)");
    // The two flags are equal when both keys are given or neither is, and both cases are errors.
    if (rule.field >= 0 && has_patterns == rule.by_range)
      return r.fail(line_of(*table->get("field")),
                    R"(a rule by a field needs "patterns" or "range", one of them)");
    if (rule.by_range && !is_number_kind(def.received[static_cast<std::size_t>(rule.field)].kind))
      return r.fail(line_of(*table->get("range")),
                    "\"range\" needs a field of numbers (serial, zone or member)");
    def.points.push_back(std::move(rule));
  }
  return true;
}

bool read_multipliers(reading& r, const toml::table& root, contest_definition& def) {
  std::vector<const toml::table*> tables;
  if (!read_table_list(r, root, "multiplier", tables)) return false;
  for (const toml::table* table : tables) {
    if (!known_keys(r, *table, "[[multiplier]]", {"kind", "field", "per"})) return false;
    multiplier_rule rule;
    static constexpr std::string_view KINDS[] = {"field", "prefix"};
    static constexpr std::string_view PER[] = {"band", "contest"};
    // The starting values differ on purpose: -1 shows that "kind" was not given, which is an
    // error, while 0 makes "band" the default for "per".
    int kind = -1;
    int per = 0;
    if (!read_choice(r, *table, "kind", KINDS, kind) || !read_choice(r, *table, "per", PER, per) ||
        !read_field_name(r, *table, def, rule.field))
      return false;
    if (kind < 0) return missing(r, *table, "[[multiplier]]", "kind");
    // Index 0 is "field" and 1 is "prefix", so the order of KINDS and this line must change
    // together; the same goes for PER and per_band.
    rule.source = kind == 0 ? multiplier_source::field : multiplier_source::prefix;
    rule.per_band = per == 0;
    if (rule.source == multiplier_source::field && rule.field < 0)
      return missing(r, *table, "[[multiplier]] of kind \"field\"", "field");
    if (rule.source == multiplier_source::prefix && rule.field >= 0)
      return r.fail(line_of(*table->get("field")),
                    "a multiplier of prefixes counts the calls, and takes no \"field\"");
    def.multipliers.push_back(rule);
  }
  return true;
}

// Must run after read_multipliers, whose rules it checks against the way of multiplying. The
// section is optional.
bool read_score(reading& r, const toml::table& root, contest_definition& def) {
  const toml::node* node = root.get("score");
  if (node == nullptr) return true;
  const toml::table* table = node->as_table();
  if (table == nullptr) return wrong_type(r, *node, "score", "a table");
  if (!known_keys(r, *table, "[score]", {"multiply", "penalties"})) return false;
  static constexpr std::string_view MULTIPLY[] = {"per-band", "overall"};
  int multiply = 0;
  if (!read_choice(r, *table, "multiply", MULTIPLY, multiply)) return false;
  def.score = multiply == 0 ? score_rule::per_band : score_rule::overall;
  // With per-band multiplying each band's points need a multiplier of that band, and one with per
  // = "contest" belongs to none. When the default brought this about there is no "multiply" key to
  // point at, so the error takes the line of [score].
  if (def.score == score_rule::per_band)
    for (const multiplier_rule& rule : def.multipliers)
      if (!rule.per_band)
        return r.fail(line_of(table->get("multiply") != nullptr ? *table->get("multiply") : *table),
                      "a multiplier counted once in the contest cannot multiply each band's "
                      "points: give multiply = \"overall\", or count it per band");
  const toml::node* penalties = table->get("penalties");
  if (penalties == nullptr) return true;
  const toml::table* list = penalties->as_table();
  if (list == nullptr) return wrong_type(r, *penalties, "penalties", "a table of verdicts");
  if (list->empty()) return r.fail(line_of(*penalties), "\"penalties\" names no verdict");
  for (auto&& [key, value] : *list) {
    if (word_index(PENALISED_VERDICTS, key.str()) < 0) {
      std::string known;
      for (std::string_view w : PENALISED_VERDICTS)
        known += (known.empty() ? "" : ", ") + std::string(w);
      return r.fail(line_of(key.source()),
                    "unknown verdict " + in_quotes(key.str()) + " (one of: " + known + ")");
    }
    // No test for repeats is needed, since a TOML table cannot hold a key twice. Penalties come
    // out in key order, and one of 0 points is accepted.
    penalty p{std::string(key.str()), 0};
    bool found = false;
    if (!read_integer(r, *list, key.str(), p.points, found)) return false;
    def.penalties.push_back(std::move(p));
  }
  return true;
}

bool read_categories(reading& r, const toml::table& root, contest_definition& def) {
  std::vector<const toml::table*> tables;
  if (!read_table_list(r, root, "category", tables)) return false;
  for (const toml::table* table : tables) {
    if (!known_keys(r, *table, "[[category]]", {"name", "cabrillo", "summary"})) return false;
    contest_category category;
    bool found = false;
    // "summary" is optional, so `found` is not looked at afterwards.
    if (!read_required_string(r, *table, "[[category]]", "name", category.name) ||
        !read_strings(r, *table, "summary", category.summary, found))
      return false;
    for (const contest_category& other : def.categories)
      if (same_ignoring_case(other.name, category.name))
        return r.fail(line_of(*table->get("name")),
                      "category " + in_quotes(category.name) + " given twice");
    if (const toml::node* node = table->get("cabrillo"); node != nullptr) {
      const toml::table* tags = node->as_table();
      if (tags == nullptr) return wrong_type(r, *node, "cabrillo", "a table of Cabrillo tags");
      if (tags->empty()) return r.fail(line_of(*node), "\"cabrillo\" names no tag");
      for (auto&& [key, value] : *tags) {
        const std::string tag = upper_cased(key.str());
        // rfind with position 0 can match only at the start, so this asks whether the tag begins
        // with the prefix. The tag is upper-cased first: "category-power" passes, "power" does
        // not.
        if (tag.rfind("CATEGORY-", 0) != 0)
          return r.fail(line_of(key.source()),
                        "Cabrillo tag " + in_quotes(key.str()) + " is not a CATEGORY- tag");
        std::string text;
        if (!read_string(r, *tags, key.str(), text, found)) return false;
        // Tag and value are both kept upper-cased, whatever the file's spelling.
        category.cabrillo.emplace_back(tag, upper_cased(text));
      }
    }
    def.categories.push_back(std::move(category));
  }
  return true;
}

bool read_definition(reading& r, const toml::table& root, contest_definition& def) {
  if (!known_keys(r, root, "the definition",
                  {"name", "zone", "bands", "dupes", "modes", "period", "sent", "received",
                   "points", "multiplier", "score", "category"}))
    return false;
  if (!read_required_string(r, root, "the definition", "name", def.name)) return false;
  std::string zone_name = "UTC";
  bool found = false;
  if (!read_string(r, root, "zone", zone_name, found)) return false;
  const std::optional<int> zone = zone_offset(zone_name);
  // The default "UTC" cannot fail, so "zone" is in the table whenever this error is made.
  if (!zone.has_value())
    return r.fail(line_of(*root.get("zone")), "unknown zone " + in_quotes(zone_name) +
                                                  " (UTC, JST or an offset such as +09:00)");
  if (!read_bands(r, root, "bands", def.bands, found)) return false;
  if (!found) return missing(r, root, "the definition", "bands");
  // The index of the word is cast straight to dupe_rule below, so this order must be that of the
  // enum; the first word is the default.
  static constexpr std::string_view DUPES[] = {"per-band", "per-band-and-mode", "once"};
  int dupes = 0;
  if (!read_choice(r, root, "dupes", DUPES, dupes)) return false;
  def.dupes = static_cast<dupe_rule>(dupes);
  // Periods take the zone and bands read above.
  if (!read_modes(r, root, def) || !read_periods(r, root, *zone, def) ||
      !read_exchange(r, root, "received", def.received) ||
      !read_exchange(r, root, "sent", def.sent))
    return false;
  if (def.received.empty()) return missing(r, root, "the definition", "[[received]]");
  // Without [[sent]] the sent exchange is a copy of the received one; rules still name fields by
  // their index in the received list.
  if (def.sent.empty()) def.sent = def.received;
  // Points and multipliers look up received fields, and the score looks at the multipliers, so
  // these calls cannot trade places freely.
  return read_points(r, root, def) && read_multipliers(r, root, def) && read_score(r, root, def) &&
         read_categories(r, root, def);
}

}  // namespace

// Minutes from 1970-01-01 00:00 in the Gregorian calendar, negative before it. The arguments are
// not checked, so the caller passes a real date and time. Years are counted from March, which puts
// the leap day last, where it shifts no other month.
std::int64_t utc_minute(int year, int month, int day, int hour, int minute) {
  // January and February belong to the year before: 2025-01 counts in 2024.
  const std::int64_t y = month <= 2 ? year - 1 : year;
  // C++ division rounds towards zero, and the 399 makes it round down for negative years: -1 gives
  // era -1, not 0. That keeps year_of_era within 0 to 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t year_of_era = y - era * 400;
  // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
  // 61 for May, 92 for June. 14 June is thus day 92 + 14 - 1 = 105, counted from 0.
  const std::int64_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  // The leap day that a 400th year keeps is the last day of the era, so it needs no term here.
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // An era of 400 years has 146097 days. For 2025-06-14 the era is 5 and the year in it 25, so
  // day_of_era is 9125 + 6 - 0 + 105 = 9236, and 730485 + 9236 - 719468 = 20253 days.
  const std::int64_t days = era * 146097 + day_of_era - 719468;  // 719468: 0000-03-01 to 1970
  return days * 1440 + hour * 60 + minute;
}

definition_result read_contest_definition(std::string_view text, std::string_view file_name) {
  reading r{file_name, {}};
  // `parsed` owns the tree that the readers point into, so it must live until read_definition
  // returns; the definition keeps copies of the strings.
  toml::parse_result parsed = toml::parse(text, file_name);
  if (!parsed.succeeded()) {
    const toml::parse_error& error = parsed.error();
    // definition_error has a line but no column, so the column goes into the reason. Errors found
    // after parsing give the line only.
    return definition_error{std::string(file_name), line_of(error.source()),
                            "column " + std::to_string(error.source().begin.column) + ": " +
                                std::string(error.description())};
  }
  contest_definition def;
  // A definition filled only in part is dropped here: the caller gets a complete one or the error.
  if (!read_definition(r, parsed.table(), def)) return r.error;
  return def;
}

// Gives file:line: reason, such as contest.toml:12: "bands" is an empty list.
std::string error_message(const definition_error& error) {
  return error.file + ":" + std::to_string(error.line) + ": " + error.reason;
}
