/*
 * Checks that a folder rename is carried into a list of paths, ignoring case and keeping the
 * order.
 */
#include "folders/base/rewrite_folder_list.h"

#include <gtest/gtest.h>

namespace {

TEST(RewriteFolderList, FollowsTheRenamedFolderAndKeepsTheRest) {
  // "/a/shooting" begins with the letters of "/a/Shoot" but is another folder, so it must stay.
  const QStringList in = {"/a/shoot", "/a/Shoot/IMG_1.CR2", "/a/SHOOT/sub/x.jpg", "/a/shooting/y.jpg", "/b/c"};
  const QStringList out = rewriteFolderList(in, "/a/Shoot", "/a/Shoot2");
  EXPECT_EQ(out, QStringList({"/a/Shoot2", "/a/Shoot2/IMG_1.CR2", "/a/Shoot2/sub/x.jpg", "/a/shooting/y.jpg",
                              "/b/c"}));
  EXPECT_EQ(rewriteFolderList({"/a/b/c"}, "/a/b/", "/x"), QStringList({"/x/c"}));
  // An empty old name matches nothing.
  EXPECT_EQ(rewriteFolderList({"/a/b"}, "", "/x"), QStringList({"/a/b"}));
}

}  // namespace
