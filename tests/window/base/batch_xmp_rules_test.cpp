// The XMP batch rules from inputs as they are made: XMP kept out of JPEG
// files, same-named batches allowed, the single-file keys acting on one file.
#include "window/base/batch_xmp_rules.h"

#include <gtest/gtest.h>

namespace {

batch_xmp_file_t listed(const char* path) {
  batch_xmp_file_t f;
  f.path = QString::fromLatin1(path);
  return f;
}

TEST(BatchXmpRules, FreshInputsCountFilesWhoseXmpMayChangeAndAllowSameNames) {
  batch_xmp_file_t jpeg = listed("/f/c.jpg");
  jpeg.isJpeg = true;
  jpeg.xmpOff = true;
  batch_xmp_inputs_t in;
  in.checked = {jpeg, listed("/f/a.CR2"), listed("/f/A.nef")};
  in.target = listed("/f/b.cr2");
  EXPECT_EQ(batch_xmp::enabledCount(in), 2);
  EXPECT_FALSE(batch_xmp::hasDoubles(in));
  in.disableIfSameName = true;
  EXPECT_TRUE(batch_xmp::hasDoubles(in));

  // The target joins only with the keys acting as batch and "Both" chosen.
  in.keysAsBatch = true;
  EXPECT_EQ(batch_xmp::enabledCount(in), 2);
  in.singleFileBatchMode = 2;
  EXPECT_EQ(batch_xmp::enabledCount(in), 3);
  in.targetChecked = true;
  EXPECT_EQ(batch_xmp::enabledCount(in), 2);
}

// While XMP goes into JPEG files, only a JPEG passes over its XMP-off mark
// and its own name; a raw file listed beside it still obeys both.
TEST(BatchXmpRules, XmpIntoJpegsFreesOnlyTheJpegsOfTheBatch) {
  batch_xmp_file_t jpeg = listed("/f/d.jpg");
  jpeg.isJpeg = true;
  jpeg.xmpOff = true;
  batch_xmp_file_t off = listed("/f/e.cr2");
  off.xmpOff = true;
  batch_xmp_inputs_t in;
  in.writeXMPToJPEGs = true;
  in.disableIfSameName = true;
  in.checked = {jpeg, off, listed("/f/d.nef")};
  EXPECT_EQ(batch_xmp::enabledCount(in), 2);
  EXPECT_FALSE(batch_xmp::hasDoubles(in));  // the JPEG holds its XMP itself
  in.checked = {listed("/f/g.cr2"), listed("/f/G.nef")};
  EXPECT_EQ(batch_xmp::enabledCount(in), 2);
  EXPECT_TRUE(batch_xmp::hasDoubles(in));
  // "Both" chosen, but the single-file keys do not act as batch: the
  // target stays out.
  in.target = listed("/f/h.dng");
  in.singleFileBatchMode = 2;
  EXPECT_EQ(batch_xmp::enabledCount(in), 2);
}

}  // namespace
