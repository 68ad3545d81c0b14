/*
 * Checks the life of a KMO_XmpFile: open with a mode, fetch the packet into a KMO_XmpTree, change
 * the tree, put it back and close. A change reaches the disk at the closing safe update, which is
 * shown by reading the file again through a fresh object. An object given up before that leaves
 * the bytes as they were.
 */
#include "xmp/xmp_file.h"

#include <QDir>

#include <gtest/gtest.h>

#include "tests/support/decode/file_bytes.h"
#include "tests/support/filelist/temp_image_folder.h"
#include "tests/support/xmp/xmp_fixtures.h"
#include "xmp/xmp_namespaces.h"

namespace {

using kmo::test::jpegWithXmp;
using kmo::test::xmpPacket;

// The preset -100 is returned when the file does not open, when no packet is found, and when
// getInt sets nothing, so none of these can pass for one of the ratings 1, 4 or 5 written here.
int ratingIn(const QString& path) {
  KMO_XmpFile file;
  KMO_XmpTree tree;
  if (!file.open(path, XMP_FILE_READ_SMART) || file.getXmp(tree) != xmp_get_t::found) return -100;
  int32_t rating = -100;
  tree.getInt(xmp_basic_namespace_uri, "Rating", rating);
  return rating;
}

TEST(XmpFile, PutsATreeIntoAJpegAndReadsItBack) {
  TempImageFolder dir;
  const QString jpeg = kmo::test::writeBytes(dir.path("a.jpg"), jpegWithXmp(xmpPacket({{"xmp:Rating", "1"}})));
  EXPECT_EQ(KMO_XmpFile::formatOf(jpeg), XMP_FT_JPEG);
  {
    // The block destroys the writer before ratingIn opens the same file again.
    KMO_XmpFile file;
    ASSERT_TRUE(file.open(jpeg, XMP_FILE_UPDATE_SMART));
    KMO_XmpTree tree;
    ASSERT_EQ(file.getXmp(tree), xmp_get_t::found);
    ASSERT_TRUE(tree.setInt(xmp_basic_namespace_uri, "Rating", 4));
    ASSERT_TRUE(file.canPutXmp(tree));
    ASSERT_TRUE(file.putXmp(tree));
    EXPECT_TRUE(file.close(XMP_CLOSE_SAFEUPDATE));
    EXPECT_FALSE(file.isOpen());
  }
  EXPECT_EQ(ratingIn(jpeg), 4);
  // A relative path opens the same file.
  const QString here = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  EXPECT_EQ(ratingIn("a.jpg"), 4);
  // The current folder belongs to the whole process, so later tests would run in the temporary one
  // without this.
  QDir::setCurrent(here);
}

TEST(XmpFile, AJpegWithoutXmpOpensWithNoneAndOtherFilesDoNotOpen) {
  TempImageFolder dir;
  const QString bare = kmo::test::writeBytes(dir.path("b.jpg"), jpegWithXmp());
  KMO_XmpFile file;
  KMO_XmpTree tree;
  ASSERT_TRUE(file.open(bare, XMP_FILE_READ_SMART));
  // Gives the tree a rating beforehand, so the check below proves that a fetch from a file without
  // XMP empties it.
  tree.setInt(xmp_basic_namespace_uri, "Rating", 1);
  EXPECT_NE(file.getXmp(tree), xmp_get_t::failed);
  EXPECT_FALSE(tree.has(xmp_basic_namespace_uri, "Rating"));
  EXPECT_TRUE(file.close());
  EXPECT_FALSE(file.close());  // already closed
  EXPECT_FALSE(file.open(dir.add("c.jpg", "not a jpeg at all"), XMP_FILE_READ_SMART));
  EXPECT_FALSE(file.open(dir.path("missing.jpg"), XMP_FILE_READ_SMART));
  // Both opens above were refused, so the object holds no file to fetch from.
  EXPECT_EQ(file.getXmp(tree), xmp_get_t::failed);
}

TEST(XmpFile, AFileNeverOpenedRefusesEveryCall) {
  // The toolkit's option words the readers and writers depend on.
  EXPECT_EQ(XMP_FILE_READ_SMART, 0x21u);
  EXPECT_EQ(XMP_FILE_READ_SCAN, 0x41u);
  EXPECT_EQ(XMP_FILE_UPDATE_SMART, 0x22u);
  EXPECT_EQ(XMP_FILE_UPDATE_SCAN, 0x42u);
  KMO_XmpFile file;
  KMO_XmpTree tree;
  tree.setInt(xmp_basic_namespace_uri, "Rating", 2);
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(file.getXmp(tree), xmp_get_t::failed);
  EXPECT_TRUE(tree.has(xmp_basic_namespace_uri, "Rating")) << "a refused fetch leaves the tree";
  EXPECT_FALSE(file.canPutXmp(tree));
  EXPECT_FALSE(file.putXmp(tree));
  EXPECT_FALSE(file.close());
}

TEST(XmpFile, AnUpdateNotClosedLeavesTheFileAsItWas) {
  TempImageFolder dir;
  const std::vector<uint8_t> bytes = jpegWithXmp(xmpPacket({{"xmp:Rating", "1"}}));
  const QByteArray original(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
  const QString jpeg = kmo::test::writeBytes(dir.path("a.jpg"), original);
  {
    KMO_XmpFile file;
    ASSERT_TRUE(file.open(jpeg, XMP_FILE_UPDATE_SMART));
    KMO_XmpTree tree;
    ASSERT_EQ(file.getXmp(tree), xmp_get_t::found);
    ASSERT_TRUE(tree.setInt(xmp_basic_namespace_uri, "Rating", 5));
    ASSERT_TRUE(file.putXmp(tree));
    // Opening another file first closes this one without writing.
    ASSERT_TRUE(file.open(jpeg, XMP_FILE_READ_SMART));
    EXPECT_TRUE(file.isOpen());
  }
  EXPECT_EQ(kmo::test::readBytes(jpeg), original);
  EXPECT_EQ(ratingIn(jpeg), 1);
}

}  // namespace
