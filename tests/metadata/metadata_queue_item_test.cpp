/*
 * Pins down the hash of a queued job, which ignores the case of the path but not the flags, and
 * the values of a job nobody has filled in.
 */
#include <gtest/gtest.h>

#include "metadata/metadata_queue_item.h"

namespace {

MetadataQueueItem job(const QString& path, unsigned int flags) {
  MetadataQueueItem item;
  item.file = KMO_FileInfoEx(QFileInfo(path));
  item.flags = flags;
  return item;
}

}  // namespace

TEST(MetadataQueueItem, HashFollowsLowerCasedPathAndFlags) {
  // The largest seed gives 0xFFFFFFFF ^ 0x10009E = 0xFFEFFF61, so adding the path's hash can pass
  // 32 bits and wrap.
  for (uint seed : {0u, 7u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seed);
    EXPECT_EQ(qHash(job("/Pics/IMG_1.CR2", 0x9E), seed), qHash(job("/pics/img_1.cr2", 0x9E), seed));
    EXPECT_NE(qHash(job("/pics/img_1.cr2", 0x9E), seed), qHash(job("/pics/img_1.cr2", 0x1E), seed));
    // The path's string hash plus (seed XOR flags), wrapping.
    EXPECT_EQ(qHash(job("/Pics/A.jpg", 0x10009E), seed),
              qHash(QStringLiteral("/pics/a.jpg"), seed) + (seed ^ 0x10009Eu));
  }
}

TEST(MetadataQueueItem, DefaultJobIsEmptyAndUnset) {
  const MetadataQueueItem item;
  EXPECT_TRUE(item.isEmpty());
  EXPECT_EQ(item.file.locked, -1);
  EXPECT_EQ(item.thumbSize, QSize(-1, -1));
  EXPECT_EQ(item.secondSize, QSize(-1, -1));
  MetadataQueueItem paired;
  paired.pairedFile = QFileInfo("/a/b.jpg");
  // A paired file alone is enough to make a job count as filled.
  EXPECT_FALSE(paired.isEmpty());
}
