#pragma once

// What the tests of the commit share about runs of the test build, which is
// killed, or has a call fail, where TARVIK_FAULT says.

#include <string>

#include "support/files.h"
#include "support/process.h"

namespace test_support {

// The names of a folder's tree, each behind a blank, for a failure message.
inline std::string names_of(const tree& t) {
  std::string names;
  for (const auto& [name, entry] : t) names += " " + name;
  return names;
}

// The name the test build's fault came at, as it says on standard error;
// empty when the run never came to the call asked for.
inline std::string fault_target(const process_result& r) {
  const std::size_t said = r.err.find("tarvik_faulty: ");
  if (said == std::string::npos) return "";
  const std::size_t at = r.err.find(" at ", said) + 4;
  return r.err.substr(at, r.err.find('\n', at) - at);
}

// A name a commit leaves only while it is under way: a staged file, a
// backup, the journal.
inline bool of_a_commit(const std::string& name) {
  if (name == ".tarvik-journal") return true;
  const std::size_t mark = name.rfind(".tarvik-");
  if (mark == std::string::npos || mark == 0) return false;
  std::string number = name.substr(mark + 8);
  if (number.ends_with("-old")) number.resize(number.size() - 4);
  return !number.empty() && number.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace test_support
