#pragma once

// A run writes its band files, sheets and page under names of its own beside
// the names they are for, and puts them all in place only once every one is
// complete: a run that fails, or is killed, leaves the files of the run before
// as they were.

#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

// The name a file for `name` is written under until it is put in place:
// `name`, ".tarvik-" and the run's process number. It ends in no extension
// that a log or a band file is known by, so it is never one of theirs.
std::string staged_name(const std::string& name);

// Whether `entry`, a name in a folder, is one that staged_name gives for
// `leaf` in that folder, in any process.
bool staged_for(std::string_view entry, std::string_view leaf);

// Removes what runs before this one staged for any of `names` and left
// behind, killed: the caller holds the folder of `names` locked, so no run
// alive has files staged there. Only regular files go, never the log.
void remove_stale_staged(const std::vector<std::string>& names, const input_file& log);

// One file of the run's. A file not `wanted` (a band left empty) is not put
// in place; the old file at its name is removed instead.
struct staged_file {
  const std::string* name;
  const std::string* staged;
  output_file* file;
  bool wanted;
};

// Puts the wanted files in place and removes the old files of the others,
// once every name has been found to take it; false when one does not, or a
// file cannot be put in place, with `refused` naming it and the system's
// reason. On a refusal before the first file is put in place, nothing at
// the names has changed.
bool put_in_place(const std::vector<staged_file>& files, const input_file& log,
                  std::string& refused);
