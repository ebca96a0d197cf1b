#include "base/staging.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "unit_support.h"

namespace {

using staging_test = in_fresh_dir;
namespace fs = std::filesystem;

// A file of this run's, written under its staged name.
void stage(output_file& file, const std::string& name, const std::string& bytes,
           const input_file& log) {
  ASSERT_TRUE(create_output(file, staged_name(name), log)) << name;
  ASSERT_TRUE(append_output(file, bytes.data(), bytes.size()));
  ASSERT_TRUE(close_output(file));
}

}  // namespace

TEST(staged_for, knows_the_staged_names_of_one_file_only) {
  struct row {
    const char* entry;
    const char* leaf;
    bool staged;
  };
  const row rows[] = {
      {"Z.19D.tarvik-123", "Z.19D", true},
      {"Z.19D.tarvik-", "Z.19D", false},     // no process
      {"Z.19D.tarvik-12a", "Z.19D", false},  // not a number
      {"Z.19D", "Z.19D", false},             // the file itself
      {"Z.19D.tarvik-1", "Z", false},        // the name of a file, not a base
      {"ZZ.19D.tarvik-1", "Z.19D", false},
      {"XZ.19D.tarvik-1", "Z.19D", false},    // another base ending alike
      {"Z.19D.TARVIK-1", "Z.19D", false},     // no run names its files so
      {"Z.HTML.tarvik-99", "Z.HTML", true},   // the page
      {"Z.19D.tarvik-1.TXT", "Z.19D", false}  // a log, say, named after one
  };
  for (const row& r : rows)
    EXPECT_EQ(staged_for(r.entry, r.leaf), r.staged) << r.entry << " for " << r.leaf;
}

TEST(staged_name, names_the_file_in_its_own_folder_after_this_process) {
  const std::string staged = staged_name("D/Z.19D");
  EXPECT_EQ(staged, "D/Z.19D.tarvik-" + std::to_string(process_number()));
  EXPECT_TRUE(staged_for(std::string_view(staged).substr(2), "Z.19D"));
}

TEST_F(staging_test, removes_only_what_runs_before_staged_for_these_names) {
  fs::create_directory("D");
  write_file("D/Z.TXT", "log");
  input_file log;
  ASSERT_TRUE(open_input(log, "D/Z.TXT"));
  write_file("D/Z.19D.tarvik-1", "stale");
  write_file("D/Z.HTML.tarvik-22", "stale");
  write_file("D/Z.19D", "old sheet");
  write_file("D/Y.19D.tarvik-1", "another base's");
  write_file("D/Z.19D.tarvik-x", "someone's");
  write_file("Z.19D.tarvik-1", "another folder's");
  fs::create_directory("D/Z.80D.tarvik-5");
  // Only a file named as a run names its own could be both.
  fs::rename("D/Z.TXT", "D/Z.40D.tarvik-7");
  remove_stale_staged({"D/Z.19D", "D/Z.80D", "D/Z.40D", "D/Z.HTML"}, log);
  EXPECT_FALSE(exists("D/Z.19D.tarvik-1"));
  EXPECT_FALSE(exists("D/Z.HTML.tarvik-22"));
  EXPECT_EQ(read_file("D/Z.19D"), "old sheet");
  EXPECT_EQ(read_file("D/Y.19D.tarvik-1"), "another base's");
  EXPECT_EQ(read_file("D/Z.19D.tarvik-x"), "someone's");
  EXPECT_EQ(read_file("Z.19D.tarvik-1"), "another folder's");
  EXPECT_TRUE(fs::is_directory("D/Z.80D.tarvik-5"));
  EXPECT_EQ(read_file("D/Z.40D.tarvik-7"), "log");
}

TEST_F(staging_test, puts_the_wanted_files_in_place_and_removes_the_old_files_of_the_others) {
  write_file("Z.TXT", "log");
  input_file log;
  ASSERT_TRUE(open_input(log, "Z.TXT"));
  write_file("Z.19D", "old 19");
  write_file("Z.80D", "old 80");
  write_file("Z.06D", "not this run's");
  const std::string names[] = {"Z.19D", "Z.80D", "Z.40D", "Z.20D"};
  const std::string staged[] = {staged_name(names[0]), staged_name(names[1]), staged_name(names[2]),
                                staged_name(names[3])};
  output_file files[4];
  stage(files[0], names[0], "new 19", log);
  stage(files[2], names[2], "new 40", log);
  std::string refused;
  ASSERT_TRUE(put_in_place({{&names[0], &staged[0], &files[0], true},
                            {&names[1], &staged[1], &files[1], false},
                            {&names[2], &staged[2], &files[2], true},
                            {&names[3], &staged[3], &files[3], false}},
                           log, refused))
      << refused;
  EXPECT_EQ(read_file("Z.19D"), "new 19");
  EXPECT_FALSE(exists("Z.80D"));
  EXPECT_EQ(read_file("Z.40D"), "new 40");
  EXPECT_FALSE(exists("Z.20D"));
  EXPECT_EQ(read_file("Z.06D"), "not this run's");
  for (const std::string& s : staged) EXPECT_FALSE(exists(s)) << s;
  EXPECT_EQ(read_file("Z.TXT"), "log");
}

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
    for (const char* old : {"Z.19D", "Z.80D", "Z.40D"}) fs::remove_all(old);
    if (r.directory)
      fs::create_directory(r.taken);
    else
      fs::create_hard_link("Z.TXT", r.taken);
    write_file("Z.19D", "old 19");
    if (!exists("Z.80D")) write_file("Z.80D", "old 80");
    const std::string names[] = {"Z.19D", "Z.80D", "Z.40D"};
    const std::string staged[] = {staged_name(names[0]), staged_name(names[1]),
                                  staged_name(names[2])};
    output_file files[3];
    stage(files[0], names[0], "new 19", log);
    stage(files[2], names[2], "new 40", log);
    std::string refused;
    EXPECT_FALSE(put_in_place({{&names[0], &staged[0], &files[0], true},
                               {&names[1], &staged[1], &files[1], false},
                               {&names[2], &staged[2], &files[2], true}},
                              log, refused))
        << r.what;
    EXPECT_TRUE(refused.starts_with(std::string(r.taken) + ": ")) << r.what << ": " << refused;
    EXPECT_EQ(read_file("Z.19D"), "old 19") << r.what;
    if (std::string(r.taken) != "Z.80D") {
      EXPECT_EQ(read_file("Z.80D"), "old 80") << r.what;
    }
    EXPECT_EQ(read_file(staged[0]), "new 19") << r.what;
    EXPECT_EQ(read_file("Z.TXT"), "log") << r.what;
    for (output_file& f : files) remove_output(f, staged[&f - files]);
  }
}
