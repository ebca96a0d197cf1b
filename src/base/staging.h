#pragma once

// A run writes its files (band files, sheets and page, or a check's outputs)
// under names of its own beside the names they are for, and puts them all in
// place in one commit once every one is complete. The commit is recorded
// first, in a journal beside the files: a run that fails at any step undoes
// what it did, and a run killed at any moment leaves a journal from which the
// next run in that folder undoes it. So the files of a run are seen all
// together or not at all.

#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"

// The name a file for `name` is written under until it is put in place:
// `name`, ".tarvik-" and the run's process number. A last component so long
// that the mark would not fit where the name fits keeps only its first ASCII
// bytes and a hash of the rest. It ends in no extension that a log or a band
// file is known by, so it is never one of theirs.
std::string staged_name(const std::string& name);

// The name the old file at `name` is kept under while a commit is under way:
// as staged_name, with "-old" after the process number.
std::string backup_name(const std::string& name);

// Whether `leaf` names a file of its own folder and no other: all that a
// record of the program's own (a journal, a check's list) may name.
bool plain_leaf(std::string_view leaf);

// The whole of a small file of the program's own, a journal or a check's
// list; false when it cannot be read.
bool read_own_record(const std::string& name, std::string& text);

// The warning for a run that goes on without a lock: `what` names what could
// not be locked and why ("the folder D/: No locks available").
std::string lock_warning(std::string_view what);

// How a folder is named in messages: "" is the working one.
std::string folder_named(const std::string& folder);

// The journal of a commit into `folder` ("" for the working one).
std::string journal_name(const std::string& folder);

// Whether `entry`, a name in a folder, is one that staged_name or backup_name
// gives for some file, in some process: what a killed run may leave.
bool left_by_a_run(std::string_view entry);

// Before a run stages anything in `folder`, which it holds locked so that no
// run alive has a commit under way there: the commit a killed run left is
// undone from its journal, then every file a killed run staged or kept as a
// backup goes, whatever it was for. Only regular files that no name of
// `logs` stands for go. False, with `problem`, when a commit cannot be undone
// (something stands where an old file goes back); nothing else is removed then.
bool recover_folder(const std::string& folder, const std::vector<file_identity>& logs,
                    std::string& problem);

// One file of the run's. A file not `wanted` (a band left empty, an earlier
// check's output) is not put in place; the old file at its name goes instead.
// All the names are in one folder.
struct staged_file {
  const std::string* name;
  const std::string* staged;
  output_file* file;
  bool wanted;
};

struct commit_outcome {
  bool done = false;
  // Not done: the name that failed and the system's reason. The names hold
  // what they held before, unless `undo_problem` says why one does not.
  std::string refused;
  std::string undo_problem;
  // Done, but an old file kept as a backup could not be removed: its name
  // and the reason, one a line; the next run in the folder removes it.
  std::vector<std::string> not_removed;
};

// Puts the wanted files in place and takes the old files of the others away,
// in one commit: once every name has been found to take it, the journal is
// written and put in place; each old file goes to its backup name and each
// staged file to its name; removing the journal commits; then the backups go.
commit_outcome put_in_place(const std::vector<staged_file>& files, const input_file& log);

// The notes for the standard error of a commit that failed or left a backup
// behind, "tarvik: cannot write NAME: REASON\n" first; empty for one done.
std::string commit_notes(const commit_outcome& commit);
