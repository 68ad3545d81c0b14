/*
 * Checks how a start decides whether to restart with glibc's huge-page tunable, and how the
 * launcher finds the program image. The first three tests pass literals and compare the returned
 * values. The fourth works on this process's own environment, and the last runs a copy of the
 * launcher through the shell. That child inherits the environment, so the test before it has to
 * leave its variables unset.
 */
#include "app/launch/huge_page_start.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(HugePageStart, RestartsOnlyWhenTheSystemGivesHugePagesOnRequestAndTheTunableIsNotSet) {
  // In mode the bracketed word is the system's active choice. A null tunables or mark stands for a
  // variable that is not set.
  const struct {
    const char* mode;
    const char* tunables;
    // A mark that is present wins over the mode: both marked rows have madvise active, yet expect
    // Restored and not Restart.
    const char* mark;
    huge_page_start_t expected;
  } cases[] = {
      {"always madvise [never]\n", nullptr, nullptr, huge_page_start_t::Run},
      {"[always] madvise never\n", nullptr, nullptr, huge_page_start_t::Run},
      {"", nullptr, nullptr, huge_page_start_t::Run},  // no such file
      {"always [madvise] never\n", nullptr, nullptr, huge_page_start_t::Restart},
      {"always [madvise] never\n", "glibc.malloc.check=0", nullptr, huge_page_start_t::Restart},
      {"always [madvise] never\n", "glibc.malloc.hugetlb=0", nullptr, huge_page_start_t::Run},
      {"always [madvise] never\n", nullptr, "unset", huge_page_start_t::Restored},
      {"always [madvise] never\n", "glibc.malloc.hugetlb=1", "set:", huge_page_start_t::Restored},
  };
  for (const auto& c : cases) {
    // Null entries are shown as "-", since adding a null char pointer to a std::string is
    // undefined.
    SCOPED_TRACE(std::string(c.mode) + " / " + (c.tunables ? c.tunables : "-") + " / " +
                 (c.mark ? c.mark : "-"));
    EXPECT_EQ(kmo_hugePageStart(c.mode, c.tunables, c.mark), c.expected);
  }
}

TEST(HugePageStart, AddsTheTunableToTheOnesGiven) {
  EXPECT_EQ(kmo_tunablesWithHugePages(nullptr), "glibc.malloc.hugetlb=1");
  EXPECT_EQ(kmo_tunablesWithHugePages(""), "glibc.malloc.hugetlb=1");
  EXPECT_EQ(kmo_tunablesWithHugePages("glibc.malloc.check=0"), "glibc.malloc.check=0:glibc.malloc.hugetlb=1");
}

TEST(HugePageStart, TheProgramImageLiesBesideTheLauncher) {
  const struct {
    const char* launcher;
    const char* image;
  } cases[] = {
      {"/usr/bin/kelmora", "/usr/bin/kelmora-program"},
      {"/home/a b/build/app/kelmora", "/home/a b/build/app/kelmora-program"},
      {"/kelmora", "/kelmora-program"},
      {"kelmora", "kelmora-program"},
  };
  for (const auto& c : cases) EXPECT_EQ(kmo_programImagePath(c.launcher), c.image) << c.launcher;
}

// The restarted image puts back the tunables it was first given, so the
// programs it starts inherit the environment the user gave it.
TEST(HugePageStart, TheRestartedImagePutsTheEnvironmentBack) {
  char* argv[] = {nullptr};
  setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1);
  setenv("KMO_STARTED_TUNABLES", "unset", 1);
  kmo_startWithHugePages(argv);
  EXPECT_EQ(std::getenv("GLIBC_TUNABLES"), nullptr);
  EXPECT_EQ(std::getenv("KMO_STARTED_TUNABLES"), nullptr);

  // The text after "set:" is the value to put back, so "set:glibc.malloc.check=0" leaves
  // "glibc.malloc.check=0", while "unset" above removes the variable.
  setenv("GLIBC_TUNABLES", "glibc.malloc.check=0:glibc.malloc.hugetlb=1", 1);
  setenv("KMO_STARTED_TUNABLES", "set:glibc.malloc.check=0", 1);
  kmo_startWithHugePages(argv);
  ASSERT_NE(std::getenv("GLIBC_TUNABLES"), nullptr);
  EXPECT_STREQ(std::getenv("GLIBC_TUNABLES"), "glibc.malloc.check=0");
  EXPECT_EQ(std::getenv("KMO_STARTED_TUNABLES"), nullptr);
  unsetenv("GLIBC_TUNABLES");
}

// A launcher with no program image beside it says which image it misses
// and ends with 127, the shell's code for a command that cannot be run.
TEST(ProgramLauncher, WithoutTheImageBesideItEndsWith127NamingIt) {
  // A writable array, because mkdtemp replaces the X's in place.
  char folder[] = "/tmp/kmo_launcher_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::filesystem::path launcher = std::filesystem::path(folder) / "kelmora";
  std::filesystem::copy_file(KMO_LAUNCHER, launcher);
  // The quotes keep the path one shell word, and 2>&1 is needed because popen reads standard
  // output only.
  FILE* out = popen(("'" + launcher.string() + "' 2>&1").c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buffer[256];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
  // pclose returns a wait status, not the exit code, so it is decoded below.
  const int status = pclose(out);
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 127);
  // A shell that cannot find the launcher also ends with 127; only the image's name in the text
  // shows that the launcher itself ran.
  EXPECT_NE(text.find(launcher.string() + "-program"), std::string::npos) << text;
}

}  // namespace
