#include "log/distribution.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "base/failure.h"

namespace {

// Every name the log may have, in the order they are tried, for the base
// "DIR/LOG" typed as "DIR/log".
const char* const NAMES[] = {
    "LOG.TXT", "log.TXT", "log.txt", "LOG.ALL",  "LOG.all",  "log.ALL",  "log.all",  "LOG.ADI",
    "LOG.adi", "log.ADI", "log.adi", "LOG.ADIF", "LOG.adif", "log.ADIF", "log.adif", "LOG.LOG",
    "LOG.log", "log.LOG", "log.log", "LOG.CBR",  "LOG.cbr",  "log.CBR",  "log.cbr",
};

TEST(open_log, tries_every_name_in_order) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-open-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string dir = pattern + "/";
  // With every name there, each is found once all before it are gone.
  for (const char* name : NAMES) std::ofstream(dir + name) << name;
  for (const char* name : NAMES) {
    input_file log;
    EXPECT_EQ(open_log(log, dir + "LOG", dir + "log"), dir + name);
    std::filesystem::remove(dir + name);
  }
  input_file log;
  EXPECT_THROW(open_log(log, dir + "LOG", dir + "log"), run_failure);
  std::filesystem::remove_all(pattern);
}

}  // namespace
