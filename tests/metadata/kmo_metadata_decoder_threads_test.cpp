// The metadata decoder with running worker and receiver threads.
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "metadata/kmo_metadata_decoder.h"
#include "metadata/threaded_pixmaps.h"
#include "tests/metadata/metadata_decoder_test_peer.h"
#include "tests/support/metadata/scripted_threads.h"

using namespace kmo::test;

// The feeder hands the jobs out on its own clock, the workers read them and
// the receiver's signals bring the results back: both with pixmaps made on
// the workers and with images the GUI thread turns into pixmaps.
TEST(MetadataThreadsDecoder, ResultsAndMissingFilesReturnThroughTheReceiver) {
  for (int threadedPixmaps : {0, 1}) {
    SCOPED_TRACE(threadedPixmaps);
    kmo_setThreadedPixmapsForTest(threadedPixmaps);
    takeDispatchedJobs();
    QTemporaryDir dir;
    const QString present = dir.filePath("Present.jpg");
    QFile file(present);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64, 'x'));
    file.close();

    // The script is declared before the controller because the worker threads read through its
    // pointer; it must still exist when they are joined.
    JobScript script;
    script.read = [](const MetadataQueueItem&, std::atomic<int>&) {
      SharedMetadataCacheItem item = resultWithFlags(MDI_EXIF | MDI_XMP | MDI_METADATA | MDI_THUMB);
      QImage image(8, 6, QImage::Format_RGB32);
      image.fill(Qt::gray);
      if (kmo_threadedPixmaps())
        item->thumbnail = SharedPixmap::create(QPixmap::fromImage(image));
      else
        item->thumbnailImage = image;
      return item;
    };
    ScriptedController controller(2, &script);
    controller.startThreads(THR_WORKER, 2);
    {
      // The decoder keeps to an inner block so that it is gone before the threads are ended. It
      // uses the controller, which therefore has to outlive it.
      KMO_MetadataDecoder decoder(QSize(150, 133), QSize(60, 40), 102400, 0u, QSize(1920, 1080), &controller,
                                  nullptr);
      QSignalSpy decoded(&decoder, &KMO_MetadataDecoder::metadataDecoded);
      decoder.decodeFiles({entry(present), entry(dir.filePath("gone.cr2"))}, 0x9E, QF_URGENT);
      ASSERT_TRUE(waitFor([&] { return decoded.size() >= 2; }));

      // Two workers share the jobs, so the order of the two signals is not fixed; the results are
      // looked up by path.
      QMap<QString, QList<QVariant>> byPath;
      for (const QList<QVariant>& args : decoded) byPath.insert(args[0].toString(), args);
      SharedMetadataCacheItem read = byPath.value(present)[1].value<SharedMetadataCacheItem>();
      // In the first round the read left only an image, so a thumbnail here means that the pixmap
      // was made on the way back.
      ASSERT_TRUE(read && read->thumbnail);
      EXPECT_EQ(read->thumbnail->size(), QSize(8, 6));
      EXPECT_EQ(decoder.metadataCache().getNoLock(present, 0), read);
      // A missing file is still answered, with a null item and the flags 0x3CFE, so whoever asked
      // is not left waiting.
      EXPECT_FALSE(byPath.value(dir.filePath("gone.cr2"))[1].value<SharedMetadataCacheItem>());
      EXPECT_EQ(byPath.value(dir.filePath("gone.cr2"))[2].toUInt(), 0x3CFEu);
      KMO_MetadataDecoderTestPeer peer{decoder};
      EXPECT_EQ(peer.inFlightTotal(), 0);
      EXPECT_FALSE(peer.inFlight(present.toLower()));
    }
    controller.exitThreads(~0u);
    EXPECT_EQ(controller.joinThreads(~0u, 2000), 0);
  }
  // The choice forced by the last round must not stay in force for later tests.
  kmo_setThreadedPixmapsForTest(-1);
}
