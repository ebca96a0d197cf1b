/*
 * Checks how a run's output reaches its folder: written first under a staged name beside its
 * target, moved into place by one commit, and put right by a later run if that commit was cut
 * short. The name tests fix what marks a file as a run's own, and recovery rests on that, since a
 * file whose name passes may be deleted. The tests on disk stage files through one helper, call
 * the commit or the recovery, then compare the folder's names and contents. A journal links the
 * two: while it lies there, recovery undoes the moves it records before it clears leftovers.
 */
#include "base/staging.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

#include "unit_support.h"

namespace {

using staging_test = in_fresh_dir;
namespace fs = std::filesystem;

// A file of this run's, written under its staged name.
void stage(output_file& file, const std::string& name, const std::string& bytes,
           const input_file& log) {
  // A failed ASSERT returns from this helper alone, so the calling test still runs on after it.
  ASSERT_TRUE(create_output(file, staged_name(name), log)) << name;
  ASSERT_TRUE(append_output(file, bytes.data(), bytes.size()));
  ASSERT_TRUE(close_output(file));
}

}  // namespace

// The accepted form is a non-empty name, the mark .tarvik-, one or more digits and at most a
// closing -old, with nothing behind it. A pattern any looser would let recovery delete a user's
// file, such as the log named Z.19D.tarvik-1.TXT.
TEST(left_by_a_run, knows_the_names_a_run_stages_and_keeps_backups_under) {
  struct row {
    const char* entry;
    bool left;
  };
  const row rows[] = {
      {"Z.19D.tarvik-123", true},
      {"Z.19D.tarvik-123-old", true},      // an old file kept while a commit is under way
      {"Y.HTML.tarvik-99", true},          // any base name: a killed run's of another log
      {".tarvik-journal.tarvik-7", true},  // a journal not yet in place
      {"Z.19D.tarvik-", false},            // no process
      {"Z.19D.tarvik--old", false},
      {"Z.19D.tarvik-12a", false},  // not a number
      {"Z.19D.tarvik-12-new", false},
      {"Z.19D", false},               // the file itself
      {"Z.19D.TARVIK-1", false},      // no run names its files so
      {"Z.19D.tarvik-1.TXT", false},  // a log, say, named after one
      {".tarvik-journal", false},     // the journal: undone, not removed
      {".tarvik-check", false},       // the list of a check's outputs
      {".tarvik-1", false},           // no file's name before the mark
  };
  for (const row& r : rows) EXPECT_EQ(left_by_a_run(r.entry), r.left) << r.entry;
}

TEST(staged_name, names_the_file_in_its_own_folder_after_this_process) {
  const std::string pid = std::to_string(process_number());
  EXPECT_EQ(staged_name("D/Z.19D"), "D/Z.19D.tarvik-" + pid);
  EXPECT_EQ(backup_name("D/Z.19D"), "D/Z.19D.tarvik-" + pid + "-old");
  // substr(2) takes off "D/", because the check is made on a folder entry's bare name.
  EXPECT_TRUE(left_by_a_run(std::string_view(staged_name("D/Z.19D")).substr(2)));
  EXPECT_TRUE(left_by_a_run(std::string_view(backup_name("D/Z.19D")).substr(2)));
}

// A name of up to 255 bytes is legal for the output itself, so adding the mark must not push it
// over that limit. Staged and backup names are shortened from the same length on, though the
// backup's is four bytes longer.
TEST(staged_name, fits_wherever_the_name_itself_fits) {
  struct row {
    std::string leaf;
    bool shortened;
  };
  // The turning point is 223 because 255 - 223 leaves 32 bytes: 8 for ".tarvik-", 4 for "-old" and
  // 20 more, enough for the digits of the largest 64-bit number. The limit therefore does not move
  // with the length of the current process number.
  const row rows[] = {
      {std::string(223, 'A'), false},          // the mark still fits
      {std::string(224, 'A'), true},           // one more and it would not
      {std::string(251, 'A') + ".19D", true},  // as long as a name can be
      {std::string(100, 'A') + "\xe6\x97\xa5" + std::string(150, 'B'),
       true},  // cut before a character
  };
  for (const row& r : rows) {
    for (const std::string& made : {staged_name("D/" + r.leaf), backup_name("D/" + r.leaf)}) {
      const std::string leaf = made.substr(2);
      EXPECT_LE(leaf.size(), 255u) << r.leaf.size();
      EXPECT_TRUE(left_by_a_run(leaf)) << leaf;
      EXPECT_EQ(leaf.starts_with(r.leaf), !r.shortened) << leaf;
      if (r.shortened) {
        // In the last row the kanji fills bytes 100 to 102 of the leaf, counted from 0. None of
        // its bytes may turn up in the result, which rules out a cut that leaves part of a
        // character.
        EXPECT_EQ(leaf.find_first_of("\x80\x97\xa5\xe6"), std::string::npos) << leaf;
      }
    }
  }
  // Two long names alike in their first bytes stay apart.
  EXPECT_NE(staged_name(std::string(240, 'A') + ".19D"),
            staged_name(std::string(240, 'A') + ".80D"));
}

// No journal lies in D, so this is the plain clearing of leftovers. A file goes by its name alone,
// whatever its base or process number, backups included; a directory under such a name stays, and
// so does a file whose identity is passed in.
TEST_F(staging_test, recovery_removes_only_what_runs_left_in_this_folder) {
  fs::create_directory("D");
  write_file("D/Z.TXT", "log");
  input_file log;
  // The identity is taken before the rename further down, which changes the log's name but not its
  // identity. That is how the log survives under a name recovery would otherwise remove.
  ASSERT_TRUE(open_input(log, "D/Z.TXT"));
  write_file("D/Z.19D.tarvik-1", "stale");
  write_file("D/Z.HTML.tarvik-22", "stale");
  write_file("D/Y.19D.tarvik-1", "another base's");
  write_file("D/Y.19D.tarvik-1-old", "a backup after a commit");
  write_file("D/Z.19D", "old sheet");
  write_file("D/Z.19D.tarvik-x", "someone's");
  write_file("Z.19D.tarvik-1", "another folder's");
  fs::create_directory("D/Z.80D.tarvik-5");
  // Only a file named as a run names its own could be both.
  fs::rename("D/Z.TXT", "D/Z.40D.tarvik-7");
  std::string problem;
  ASSERT_TRUE(recover_folder("D", {log.identity}, problem)) << problem;
  EXPECT_FALSE(exists("D/Z.19D.tarvik-1"));
  EXPECT_FALSE(exists("D/Z.HTML.tarvik-22"));
  EXPECT_FALSE(exists("D/Y.19D.tarvik-1"));
  EXPECT_FALSE(exists("D/Y.19D.tarvik-1-old"));
  EXPECT_EQ(read_file("D/Z.19D"), "old sheet");
  EXPECT_EQ(read_file("D/Z.19D.tarvik-x"), "someone's");
  EXPECT_EQ(read_file("Z.19D.tarvik-1"), "another folder's");
  EXPECT_TRUE(fs::is_directory("D/Z.80D.tarvik-5"));
  EXPECT_EQ(read_file("D/Z.40D.tarvik-7"), "log");
}

// Each row stops the commit after a given number of moves, and recovery must reach the same end
// from there. Even with all four moves made, a journal still in place means the commit is undone.
TEST_F(staging_test, recovery_undoes_the_commit_a_journal_records_from_any_step) {
  // A killed commit of new 19 and 40 over old 19 and 80, 80's band empty: the
  // journal as put_in_place writes it, the files as each step leaves them.
  write_file("Z.TXT", "log");
  input_file log;
  ASSERT_TRUE(open_input(log, "Z.TXT"));
  struct row {
    const char* what;
    int steps_done;  // of: 19 to its backup, new 19 in, 80 to its backup, new 40 in
  };
  const row rows[] = {{"none", 0}, {"one", 1}, {"two", 2}, {"three", 3}, {"all", 4}};
  for (const row& r : rows) {
    for (const auto& entry : fs::directory_iterator(".")) {
      if (entry.path().filename() != "Z.TXT") fs::remove_all(entry.path());
    }
    write_file("Z.19D", "old 19");
    write_file("Z.80D", "old 80");
    const std::string names[] = {"Z.19D", "Z.80D", "Z.40D"};
    const std::string staged[] = {staged_name(names[0]), staged_name(names[1]),
                                  staged_name(names[2])};
    output_file files[3];
    stage(files[0], names[0], "new 19", log);
    stage(files[2], names[2], "new 40", log);
    file_identity id19, id40;
    // These are the identities of the new files. A rename keeps them, so the journal's numbers fit
    // a new file both under its staged name and under its final one.
    ASSERT_TRUE(regular_file_at(staged[0], id19));
    ASSERT_TRUE(regular_file_at(staged[2], id40));
    const std::string pid = std::to_string(process_number());
    const auto number = [](std::uint64_t n) { return std::to_string(n) + std::string(1, '\0'); };
    // Built by count, since a string made from the literal "\0" would be empty and the fields
    // would run together.
    const std::string nul(1, '\0');
    // A record is six fields, each ended by a NUL: the kind, the name, the staged name, the backup
    // name, and the device and file numbers. A field without a value stays empty but keeps its
    // NUL: Z.80D has no staged file, and its numbers are 0, while Z.40D has no old file to back
    // up.
    write_file(".tarvik-journal",
               "tarvik journal 1\n"
               "put" +
                   nul + "Z.19D" + nul + "Z.19D.tarvik-" + pid + nul + "Z.19D.tarvik-" + pid +
                   "-old" + nul + number(id19.device) + number(id19.file) + "drop" + nul + "Z.80D" +
                   nul + nul + "Z.80D.tarvik-" + pid + "-old" + nul + number(0) + number(0) +
                   "put" + nul + "Z.40D" + nul + "Z.40D.tarvik-" + pid + nul + nul +
                   number(id40.device) + number(id40.file) + "end\n");
    const std::pair<std::string, std::string> moves[] = {{names[0], backup_name(names[0])},
                                                         {staged[0], names[0]},
                                                         {names[1], backup_name(names[1])},
                                                         {staged[2], names[2]}};
    // With steps_done 2, Z.19D holds "new 19" and its backup "old 19", while Z.80D is untouched
    // and new 40 is still staged.
    for (int m = 0; m < r.steps_done; ++m) fs::rename(moves[m].first, moves[m].second);
    std::string problem;
    ASSERT_TRUE(recover_folder("", {log.identity}, problem)) << r.what << ": " << problem;
    EXPECT_EQ(read_file("Z.19D"), "old 19") << r.what;
    EXPECT_EQ(read_file("Z.80D"), "old 80") << r.what;
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator("."))
      left.insert(entry.path().filename().string());
    // The exact set shows that the journal, the staged files, the backups and the new Z.40D are
    // gone, and that the log is still there.
    EXPECT_EQ(left, (std::set<std::string>{"Z.TXT", "Z.19D", "Z.80D"})) << r.what;
  }
}

// The backup's own name is one that left_by_a_run accepts. If leftovers were cleared although the
// undoing failed, the only copy of the old file would be lost, so the journal and even the
// unrelated staged file have to stay.
TEST_F(staging_test, recovery_leaves_everything_when_an_old_file_cannot_go_back) {
  write_file("Z.TXT", "log");
  write_file("Z.19D.tarvik-1-old", "old 19");
  fs::create_directory("Z.19D");  // came while the run was killed
  const std::string nul(1, '\0');
  const std::string journal = "tarvik journal 1\ndrop" + nul + "Z.19D" + nul + nul +
                              "Z.19D.tarvik-1-old" + nul + "0" + nul + "0" + nul + "end\n";
  write_file(".tarvik-journal", journal);
  write_file("Y.19D.tarvik-5", "staged");
  std::string problem;
  EXPECT_FALSE(recover_folder("", {}, problem));
  // Just the beginning is compared; what follows the colon is the cause of the failure.
  EXPECT_TRUE(problem.starts_with("cannot put back Z.19D (its old file is Z.19D.tarvik-1-old): "))
      << problem;
  EXPECT_EQ(read_file("Z.19D.tarvik-1-old"), "old 19");
  EXPECT_EQ(read_file(".tarvik-journal"), journal);
  EXPECT_EQ(read_file("Y.19D.tarvik-5"), "staged");
  // Once the name is free again, the next run puts the old file back.
  fs::remove("Z.19D");
  EXPECT_TRUE(recover_folder("", {}, problem));
  EXPECT_EQ(read_file("Z.19D"), "old 19");
  EXPECT_FALSE(exists(".tarvik-journal"));
  EXPECT_FALSE(exists("Y.19D.tarvik-5"));
}

TEST_F(staging_test, puts_the_wanted_files_in_place_and_removes_the_old_files_of_the_others) {
  write_file("Z.TXT", "log");
  input_file log;
  ASSERT_TRUE(open_input(log, "Z.TXT"));
  write_file("Z.19D", "old 19");
  write_file("Z.80D", "old 80");
  write_file("Z.06D", "not this run's");
  // The four names cover the four cases: an old file replaced, an old file removed, a new file
  // with no old one, and a name with neither, for which nothing has to happen.
  const std::string names[] = {"Z.19D", "Z.80D", "Z.40D", "Z.20D"};
  const std::string staged[] = {staged_name(names[0]), staged_name(names[1]), staged_name(names[2]),
                                staged_name(names[3])};
  output_file files[4];
  stage(files[0], names[0], "new 19", log);
  stage(files[2], names[2], "new 40", log);
  // Each entry holds pointers to its name, staged name and file, then whether the file is wanted.
  // The arrays must outlive the call, and files[1] and files[3] are passed without ever having
  // been opened.
  const commit_outcome put = put_in_place({{&names[0], &staged[0], &files[0], true},
                                           {&names[1], &staged[1], &files[1], false},
                                           {&names[2], &staged[2], &files[2], true},
                                           {&names[3], &staged[3], &files[3], false}},
                                          log);
  ASSERT_TRUE(put.done) << put.refused;
  EXPECT_TRUE(put.not_removed.empty());
  EXPECT_EQ(read_file("Z.19D"), "new 19");
  EXPECT_FALSE(exists("Z.80D"));
  EXPECT_EQ(read_file("Z.40D"), "new 40");
  EXPECT_FALSE(exists("Z.20D"));
  EXPECT_EQ(read_file("Z.06D"), "not this run's");
  for (const std::string& s : staged) EXPECT_FALSE(exists(s)) << s;
  for (const std::string& n : names) EXPECT_FALSE(exists(backup_name(n))) << n;
  EXPECT_FALSE(exists(".tarvik-journal"));
  EXPECT_EQ(read_file("Z.TXT"), "log");
}

// Z.40D comes last in the commit, so a refusal there shows that the names before it are as they
// were. A name is checked even if its band is empty, since its old file would be removed.
TEST_F(staging_test, changes_nothing_when_a_name_is_taken_by_what_it_may_not_replace) {
  write_file("Z.TXT", "log");
  input_file log;
  ASSERT_TRUE(open_input(log, "Z.TXT"));
  struct row {
    const char* what;
    const char* taken;  // of Z.19D, Z.80D and Z.40D; Z.80D's band stayed empty
    bool directory;     // else the log under that name too
  };
  const row rows[] = {
      {"the last name a directory", "Z.40D", true},
      {"an empty band's name a directory", "Z.80D", true},
      {"the last name the log", "Z.40D", false},
  };
  for (const row& r : rows) {
    // Clears what the row before left. Removing a hard link takes away that one name, so the log
    // stays under Z.TXT.
    for (const char* old : {"Z.19D", "Z.80D", "Z.40D"}) fs::remove_all(old);
    if (r.directory)
      fs::create_directory(r.taken);
    else
      fs::create_hard_link("Z.TXT", r.taken);
    write_file("Z.19D", "old 19");
    // In the second row Z.80D is already the directory under test and must not be written over.
    if (!exists("Z.80D")) write_file("Z.80D", "old 80");
    const std::string names[] = {"Z.19D", "Z.80D", "Z.40D"};
    const std::string staged[] = {staged_name(names[0]), staged_name(names[1]),
                                  staged_name(names[2])};
    output_file files[3];
    stage(files[0], names[0], "new 19", log);
    stage(files[2], names[2], "new 40", log);
    const commit_outcome put = put_in_place({{&names[0], &staged[0], &files[0], true},
                                             {&names[1], &staged[1], &files[1], false},
                                             {&names[2], &staged[2], &files[2], true}},
                                            log);
    EXPECT_FALSE(put.done) << r.what;
    const std::string& refused = put.refused;
    EXPECT_TRUE(refused.starts_with(std::string(r.taken) + ": ")) << r.what << ": " << refused;
    EXPECT_EQ(read_file("Z.19D"), "old 19") << r.what;
    if (std::string(r.taken) != "Z.80D") {
      EXPECT_EQ(read_file("Z.80D"), "old 80") << r.what;
    }
    // A refused commit leaves the staged files where they are; removing them falls to the caller,
    // as the loop below does.
    EXPECT_EQ(read_file(staged[0]), "new 19") << r.what;
    EXPECT_EQ(read_file("Z.TXT"), "log") << r.what;
    for (output_file& f : files) remove_output(f, staged[&f - files]);
  }
}
