// A colour label survives a rotation of its file, so that its undo still
// clears it: the window hands its XMP configuration to the metadata
// readers, the rotation's re-read keeps the label in the cached values the
// undo compares with, and the sidecar on disk loses the label again.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <atomic>

#include "culling/base/kmo_culling.h"
#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_metadata_rw.h"
#include "metadata/kmo_runtime_config.h"
#include "tests/metadata/metadata_decoder_test_peer.h"
#include "tests/support/culling/fake_culling_host.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "vocab/kmo_undo_record.h"
#include "xmp/xmp_read.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace app_mainwindow_label_undo_test {

namespace {

// The culling commands' window with the writes going through a metadata
// decoder and the list's values taken from its cache, as in the program.
class DecoderHost : public kmo::test::FakeCullingHost {
 public:
  DecoderHost(const QString& folder, KMO_MetadataDecoder& decoder)
      : FakeCullingHost(folder), decoder_(decoder) {}

  int writeXMP(const QString& p, const QString& paired, const QString& other, XMPData& data, unsigned mask,
               const KMO_XMPWConfig& cfg, int* pairedResult, int* writeError) override {
    return decoder_.writeXMP(p, paired, other, data, mask, cfg, pairedResult, writeError);
  }
  kmo_cached_xmp_t rowXMP(int row) override {
    kmo_cached_xmp_t values;
    const SharedMetadataCacheItem item = decoder_.metadataCache().getNoLock(rows.value(row), 0);
    if (!item || !item->exif) return values;
    values.rating = item->exif->xmp.rating;
    values.label = item->exif->xmp.label;
    values.labelText = item->exif->xmp.labelText;
    values.title = item->exif->xmp.title;
    values.description = item->exif->xmp.description;
    return values;
  }

 private:
  KMO_MetadataDecoder& decoder_;
};

// Reads the decoder's queued re-reads on this thread and hands the results
// back as its workers would, retries included (a thumbnail the reader
// cannot make here goes back to the retry queue first); how many jobs ran.
int runRereads(KMO_MetadataDecoder& decoder) {
  KMO_MetadataDecoderTestPeer peer{decoder};
  int ran = 0;
  for (int round = 0; round < 5; ++round) {
    MetadataQueueList jobs = peer.urgentQueue() + peer.retryQueue();
    peer.urgentQueue().clear();
    peer.retryQueue().clear();
    if (jobs.isEmpty()) break;
    for (MetadataQueueItem job : jobs) {
      std::atomic<int> run{0};
      job.decodeStartMs = QDateTime::currentMSecsSinceEpoch();
      SharedMetadataCacheItem result = decoder.reader()->decodeFile(job, run);
      job.decodeEndMs = QDateTime::currentMSecsSinceEpoch();
      decoder.decoderFinished(0, job, result);
      ++ran;
    }
  }
  return ran;
}

int labelOnDisk(const QString& image, const KMO_XMPWConfig& config) {
  XMPData data;
  if (!readXmpData(image, QByteArray(), data, XMPF_LABEL, config, nullptr, nullptr)) return -9;
  return data.label;
}

}  // namespace

TEST(MainWindowLabelUndo, ALabelUndoneAfterARotationLeavesTheSidecarWithoutIt) {
  KMO_RuntimeConfig::instance().resetForTest();
  // The window as the program starts it: its XMP configuration is what the
  // metadata readers map label texts with.
  KMO_MainWindow window;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  kmo::test::ColourBarLayout layout;
  layout.bars = {"red", "green", "blue"};
  layout.width = 120;
  layout.height = 80;
  const QString image = QDir(dir.path()).filePath("01.dng");
  ASSERT_TRUE(kmo::test::writeColourBarDng(image.toStdString(), layout));

  auto decoder = kmo::test::makeDecoder();
  DecoderHost host(dir.path(), *decoder);
  host.config = window.root().xmpConfig;
  host.rows << image;
  host.current = image;
  KMO_Culling culling(host);

  // The label key on the shown file, then its metadata read again.
  ASSERT_TRUE(culling.writeRatingLabel(-2, 1, 0));
  runRereads(*decoder);
  ASSERT_EQ(host.undo.size(), 1);
  EXPECT_EQ(host.undo.last().type, KMO_UNDO_LABEL);
  ASSERT_EQ(labelOnDisk(image, window.root().xmpConfig), 1);
  EXPECT_EQ(host.rowXMP(0).label, 1);

  // A rotation of the shown file writes its orientation and reads the
  // file again: the label stays in the cached values.
  ASSERT_TRUE(culling.rotateView(90, true, false, true, false));
  EXPECT_GE(runRereads(*decoder), 1);
  EXPECT_EQ(host.undo.size(), 1);
  // Read back from the file, the label comes with its text.
  EXPECT_EQ(host.rowXMP(0).label, 1);
  EXPECT_EQ(host.rowXMP(0).labelText, window.root().xmpConfig.valueToLabel(1));

  // The undo key takes the label record and clears the label on disk.
  EXPECT_TRUE(culling.undoBatchLabelOrRating(host.undo.last()));
  EXPECT_EQ(labelOnDisk(image, window.root().xmpConfig), 0);
  XMPData orientation;
  readXmpData(image, QByteArray(), orientation, XMPF_ORIENTATION, window.root().xmpConfig, nullptr, nullptr);
  EXPECT_GT(orientation.orientation, 1);
}

}  // namespace app_mainwindow_label_undo_test
