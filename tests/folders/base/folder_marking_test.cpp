/*
 * Checks the folder marking rules, which work on path text and URLs: whether a folder lies inside
 * a limit, whether a path is an address, which parents lead to it and whether files may be dropped
 * on it.
 */
#include "folders/base/folder_marking.h"

#include <gtest/gtest.h>

namespace {

TEST(FolderMarking, AFolderLiesInsideTheLimitOnlyBelowItsFullName) {
  // Letter case is ignored, but the limit must end at a separator or at the path's end, so
  // /home/u/ab is outside /home/u/a. An empty limit shuts nothing out.
  const struct {
    const char* path;
    const char* limit;
    bool inside;
  } cases[] = {
      {"/home/u/a", "/home/u/a", true},       {"/home/u/a/x", "/home/u/a", true},
      {"/HOME/U/A/x", "/home/u/a", true},     {"/home/u/ab", "/home/u/a", false},
      {"/home/u", "/home/u/a", false},        {"/anything", "", true},
      {"/media/card/DCIM", "/", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " in " + c.limit);
    EXPECT_EQ(insideLimitFolder(c.path, c.limit), c.inside);
  }
}

TEST(FolderMarking, UrlsAreRecognisedByTheSchemeSeparatorsPlace) {
  const struct {
    const char* path;
    bool url;
  } cases[] = {
      {"smb://host", true}, {"sftp://h/x", true}, {"https://h", true}, {"ftp://", false},
      {"/abcdef/x://y", false},  {"/home/user", false}, {"abcdef://x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(looksLikeUrl(c.path), c.url);
  }
}

TEST(FolderMarking, TheChainRunsFromTheTopAndHoldsAtMostTwentyFolders) {
  EXPECT_EQ(folderChain("/home/u/a"), (QStringList{"/", "/home", "/home/u", "/home/u/a"}));
  EXPECT_EQ(folderChain("/"), QStringList{"/"});
  EXPECT_EQ(folderChain("//server/share"), (QStringList{"//server", "//server/share"}));

  // 25 levels and the root make 26 folders. The limit drops the outermost six, "/" and d1 to d5,
  // so the chain starts at d6 and still ends with the folder itself.
  QString deep;
  for (int level = 1; level <= 25; ++level) deep += QStringLiteral("/d%1").arg(level);
  const QStringList chain = folderChain(deep);
  ASSERT_EQ(chain.size(), 20);
  EXPECT_EQ(chain.last(), deep);
  EXPECT_TRUE(chain.first().endsWith("/d6"));
}

TEST(FolderMarking, FilesMayLandOnlyInAnotherFolder) {
  const QList<QUrl> fromA{QUrl::fromLocalFile("/p/a/x.raw"), QUrl::fromLocalFile("/p/b/y.raw")};
  const struct {
    QList<QUrl> urls;
    const char* destination;
    bool allowed;
  } cases[] = {
      {fromA, "/p/b", true},   // only the first file's folder counts
      {fromA, "/p/a", false},  // the files' own folder
      {fromA, "/P/A", false},  // in another letter case
      {{}, "/p/b", false},     // nothing dragged
      {{QUrl()}, "", false},   // neither side names a folder
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.destination);
    EXPECT_EQ(folderDropAllowed(c.urls, c.destination), c.allowed);
  }
}

}  // namespace
