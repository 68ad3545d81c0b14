/*
 * Checks how colourProfileStartFolder picks a folder from a profile path, a list of data folders
 * and two callbacks for file and folder existence. The callbacks answer from fixed sets, so the
 * disk plays no part.
 */
#include "prefs/base/colour_profile_folder.h"

#include <gtest/gtest.h>
#include <QSet>

namespace {

TEST(ColourProfileFolder, StartsBesideTheNamedProfileElseInTheFirstProfileFolder) {
  // "/ai" is listed as an existing file on purpose: its length alone must rule it out.
  const QSet<QString> files = {"/home/u/profiles/screen.icc", "/ai"};
  const QSet<QString> dirs = {"/usr/share/color/icc", "/usr/local/share/color/icc"};
  auto isFile = [&](const QString& p) { return files.contains(p); };
  auto isDir = [&](const QString& p) { return dirs.contains(p); };
  // The first entry has no color/icc folder in the set and is passed over; the trailing slash of
  // the second must not be doubled.
  const QStringList data = {"/home/u/.local/share", "/usr/local/share/", "/usr/share"};
  struct row_t {
    const char* text;
    const char* folder;
  };
  const row_t rows[] = {
      {"/home/u/profiles/screen.icc", "/home/u/profiles"},
      {"/home/u/profiles/missing.icc", "/usr/local/share/color/icc"},
      {"/ai", "/usr/local/share/color/icc"},  // three characters or fewer is no path
      {"", "/usr/local/share/color/icc"},
  };
  for (const row_t& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(colourProfileStartFolder(r.text, data, isFile, isDir), r.folder);
  }
  EXPECT_EQ(colourProfileStartFolder("", {"/x", "/y"}, isFile, isDir), "/x/color/icc");
  EXPECT_EQ(colourProfileStartFolder("", {}, isFile, isDir), "");
}

}  // namespace
