/*
 * Runs kmo_rewriteFilename over a table of paths and prefixes, comparing whole results: a leading
 * match is replaced whatever its letter case, and other paths come back unchanged.
 */
#include <gtest/gtest.h>

#include "metadata/rewrite_filename.h"

TEST(RewriteFilename, OnlyTheLeadingPrefixMoves) {
  struct Case {
    const char* path;
    const char* oldPrefix;
    const char* newPrefix;
    const char* expected;
  };
  // The closing slash keeps /a/pics/ from matching /a/pictures/, and an empty old prefix changes
  // nothing.
  const Case cases[] = {
      {"/A/Pics/x.cr2", "/a/pics/", "/A/Photos/", "/A/Photos/x.cr2"},
      {"/a/pics/x.jpg", "/a/pics/", "/A/Photos/", "/A/Photos/x.jpg"},
      {"/a/pictures/y.cr2", "/a/pics/", "/A/Photos/", "/a/pictures/y.cr2"},
      // A subfolder named like its parent keeps its name.
      {"/a/x/a/x/y.cr2", "/a/x/", "/a/z/", "/a/z/a/x/y.cr2"},
      {"/b/a/x/y.cr2", "/a/x/", "/a/z/", "/b/a/x/y.cr2"},
      {"/a/x", "/a/x/", "/a/z/", "/a/x"},
      {"/a/x/y.cr2", "", "/a/z/", "/a/x/y.cr2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(kmo_rewriteFilename(c.path, c.oldPrefix, c.newPrefix), QString(c.expected));
  }
}
