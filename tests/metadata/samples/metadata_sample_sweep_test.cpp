// Every sample cut at three lengths, and a set of hostile files, through the
// metadata reader (metadataReader, then decodeFile asking for metadata and a
// thumbnail): each ends with a defined result. Run under the address and
// undefined-behaviour sanitizers, this is the reader's check that no length
// or offset read from a file is used unchecked.
#include <atomic>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "metadata/kmo_metadata_rw.h"
#include "metadata/metadata_cache_item.h"
#include "metadata/metadata_metatypes.h"
#include "metadata/metadata_queue_item.h"
#include "tests/support/decode/file_bytes.h"
#include "tests/support/metadata/metadata_files.h"
#include "tests/support/samples.h"
#include "tools/kmo_probe/metadata_run.h"
#include "vocab/dual_file_info.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace samples_metadata_sample_sweep_test {

namespace {

const QSize kThumb(160, 160), kSecond(80, 80);

// The result bits a thumbnail outcome may leave: exactly one of them.
constexpr unsigned int kThumbBits[] = {MDI_THUMB, MDI_THUMB_RETRY, MDI_THUMB_NOFILE, MDI_THUMB_FAILED,
                                       MDI_THUMB_TOOBIG, MDI_THUMB_BADPREVIEW};

class MetadataReaderSweep : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registerMetadataMetaTypes();
    kmo_probe::publishMetadataDefaults();
  }

  // The file through both entries of the reader; checks that the results
  // are defined and returns decodeFile's item.
  SharedMetadataCacheItem readAndCheck(const QString& path) {
    unsigned int found = 0xFFFFFFFFu;
    const SharedEXIFXMPItem record = reader.metadataReader(DualFileInfo(QFileInfo(path)), found);
    EXPECT_TRUE(record);
    EXPECT_EQ(found & ~0x8016Au, 0u) << "metadataReader flags 0x" << std::hex << found;
    MetadataQueueItem job;
    job.flags = MDQ_MASK_METADATA_THUMB;
    job.file = KMO_FileInfoEx(QFileInfo(path));
    job.thumbSize = kThumb;
    job.secondSize = kSecond;
    std::atomic<int> run(1);
    const SharedMetadataCacheItem item = reader.decodeFile(job, run);
    EXPECT_TRUE(item);
    if (!item) return item;
    EXPECT_TRUE(item->exif);
    EXPECT_TRUE(item->flags & MDI_METADATA) << std::hex << item->flags;
    int thumbOutcomes = 0;
    for (unsigned int bit : kThumbBits) thumbOutcomes += (item->flags & bit) ? 1 : 0;
    EXPECT_EQ(thumbOutcomes, 1) << "flags 0x" << std::hex << item->flags;
    if (item->flags & MDI_THUMB) {
      const QSize made = item->thumbnail ? item->thumbnail->size() : item->thumbnailImage.size();
      EXPECT_FALSE(made.isEmpty());
      EXPECT_LE(made.width(), kThumb.width());
      EXPECT_LE(made.height(), kThumb.height());
    }
    return item;
  }

  QTemporaryDir folder;
  KMO_MetadataRW reader{1, nullptr};
};

// Three lengths of a sample of `size` bytes: a header only, half, and all
// but the last byte (the end marker of most formats).
std::vector<qint64> cutLengths(qint64 size) {
  return {qMin<qint64>(100, size / 2), size / 2, size - 1};
}

TEST_F(MetadataReaderSweep, EverySampleCutAtThreeLengthsEndsWithADefinedResult) {
  KMO_NEED_SAMPLES();
  ASSERT_TRUE(folder.isValid());
  int files = 0;
  QDirIterator it(QString::fromStdString(kmo::test::samplesDir()), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo sample(it.next());
    if (sample.fileName() == QLatin1String("manifest.tsv") || sample.suffix() == QLatin1String("md")) continue;
    QFile in(sample.filePath());
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    for (qint64 length : cutLengths(bytes.size())) {
      SCOPED_TRACE(QStringLiteral("%1 cut at %2").arg(sample.filePath()).arg(length).toStdString());
      const QString path = folder.filePath(QStringLiteral("cut-%1").arg(sample.fileName()));
      QFile out(path);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(bytes.constData(), length);
      out.close();
      readAndCheck(path);
    }
    files++;
  }
  EXPECT_GE(files, 60);
}

TEST_F(MetadataReaderSweep, EveryHostileFileEndsWithADefinedResult) {
  ASSERT_TRUE(folder.isValid());
  for (const kmo::test::MetadataFile& f : kmo::test::corruptMetadataFiles()) {
    SCOPED_TRACE(f.name);
    const QString path = kmo::test::writeBytes(
        folder.filePath(QString::fromStdString("hostile" + f.extension)), f.bytes);
    ASSERT_FALSE(path.isEmpty());
    readAndCheck(path);
  }
}

}  // namespace
}  // namespace samples_metadata_sample_sweep_test
