// Every JPEG, PNG, TIFF and raw sample through the metadata reader as a
// metadata worker reads it (decodeFile with a request for metadata and a
// thumbnail), checked against the values exiftool gives.
#include <atomic>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "metadata/kmo_metadata_rw.h"
#include "metadata/metadata_cache_item.h"
#include "metadata/metadata_metatypes.h"
#include "metadata/metadata_queue_item.h"
#include "tests/metadata/samples/metadata_sample_reference.h"
#include "tests/support/samples.h"
#include "tools/kmo_probe/metadata_run.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace samples_metadata_samples_test {

namespace {

using kmo::test::Expected;
using kmo::test::SampleRow;
using kmo::test::expectedFor;
using kmo::test::kSamples;

const QSize kThumb(160, 160), kSecond(80, 80);

SharedMetadataCacheItem readSample(KMO_MetadataRW& reader, const SampleRow& row) {
  MetadataQueueItem job;
  job.flags = MDQ_MASK_METADATA_THUMB;
  job.file = KMO_FileInfoEx(QFileInfo(QString::fromStdString(kmo::test::samplePath(row.path))));
  job.thumbSize = kThumb;
  job.secondSize = kSecond;
  std::atomic<int> run(1);
  return reader.decodeFile(job, run);
}

// "capture time | ms | orientation | width x height", the values compared.
std::string describe(const Expected& e) {
  return QStringLiteral("%1 | %2 | %3 | %4x%5")
      .arg(e.capture)
      .arg(e.ms)
      .arg(e.orientation)
      .arg(e.size.width())
      .arg(e.size.height())
      .toStdString();
}

std::string describe(const KMO_EXIFXMPItem& read) {
  return describe({kmo_probe::captureText(read.captureTime, -1), read.captureMs, read.orientation, read.size});
}

class MetadataSamples : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registerMetadataMetaTypes();
    kmo_probe::publishMetadataDefaults();
  }
  KMO_MetadataRW reader{1, nullptr};
};

TEST_F(MetadataSamples, ReaderGivesTheCaptureTimeOrientationAndSizeExiftoolGives) {
  KMO_NEED_SAMPLES();
  for (const SampleRow& row : kSamples) {
    SCOPED_TRACE(row.path);
    const SharedMetadataCacheItem item = readSample(reader, row);
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->exif);
    EXPECT_EQ(describe(*item->exif), describe(expectedFor(row)));
  }
}

// A thumbnail from every image and from every raw file with an embedded
// thumbnail, fitted into the thumbnail size; the defined outcome for the
// others.
TEST_F(MetadataSamples, ThumbnailsComeFromTheImageOrItsEmbeddedThumbnail) {
  KMO_NEED_SAMPLES();
  for (const SampleRow& row : kSamples) {
    SCOPED_TRACE(row.path);
    const SharedMetadataCacheItem item = readSample(reader, row);
    ASSERT_TRUE(item);
    const unsigned int outcome = kmo::test::expectedThumb(row);
    EXPECT_EQ(item->flags & MDI_THUMB_ALL, outcome) << std::hex << item->flags;
    if (outcome != MDI_THUMB || !(item->flags & MDI_THUMB)) continue;
    ASSERT_TRUE(item->thumbnail);
    const QSize made = item->thumbnail->size();
    EXPECT_TRUE(made.width() >= kThumb.width() - 1 || made.height() >= kThumb.height() - 1)
        << made.width() << "x" << made.height();
    EXPECT_TRUE(made.width() <= kThumb.width() && made.height() <= kThumb.height())
        << made.width() << "x" << made.height();
  }
}

}  // namespace
}  // namespace samples_metadata_samples_test
