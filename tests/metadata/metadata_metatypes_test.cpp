/*
 * Checks that the metadata records can travel through Qt's queued signals, which copy arguments by
 * their registered type names. Registration comes first, then a sender emits from a second thread
 * and a receiver living in the test's thread stores what arrives. The slots run only once the
 * test's own event loop turns, so the test waits for them before it compares anything.
 */
#include <gtest/gtest.h>

#include <QMetaType>
#include <QObject>
#include <QSequentialIterable>
#include <QThread>
#include <QVariant>

#include "metadata/metadata_metatypes.h"
#include "tests/support/wait_events.h"

namespace {

// Sends the pipeline's records as the result receiver does: from a thread
// of its own, through queued connections.
class RecordSender : public QObject {
  Q_OBJECT
 signals:
  void somethingWasRead(int worker, MetadataQueueItem job, SharedMetadataCacheItem item);
  void listReady(MetadataQueueList jobs);
};

class RecordReceiver : public QObject {
  Q_OBJECT
 public slots:
  void read(int worker, MetadataQueueItem job, SharedMetadataCacheItem item) {
    this->worker = worker;
    this->job = job;
    this->item = item;
    // Recorded to prove that the slot ran in the receiver's thread and not in the emitting one.
    thread = QThread::currentThread();
  }
  void list(MetadataQueueList jobs) { this->jobs = jobs; }

 public:
  int worker = -1;
  MetadataQueueItem job;
  SharedMetadataCacheItem item;
  MetadataQueueList jobs;
  QThread* thread = nullptr;
};

}  // namespace

TEST(MetadataMetatypes, NamesAreRegistered) {
  registerMetadataMetaTypes();
  // The second call shows that registering again does no harm.
  registerMetadataMetaTypes();
  for (const char* name : {"MetadataQueueItem", "MetadataQueueList", "SharedMetadataCacheItem", "SharedEXIFXMPItem",
                           "SharedMetadataDBCacheItem", "SharedPixmap"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(QMetaType::type(name), int(QMetaType::UnknownType));
  }
  MetadataQueueList jobs{MetadataQueueItem(), MetadataQueueItem()};
  const QVariant value = QVariant::fromValue(jobs);
  // A registered list can be walked as a generic sequence from inside a QVariant, without naming
  // its element type.
  ASSERT_TRUE(value.canConvert<QVariantList>());
  EXPECT_EQ(value.value<QSequentialIterable>().size(), 2);
}

TEST(MetadataMetatypes, RecordsCrossAQueuedConnection) {
  registerMetadataMetaTypes();
  RecordSender sender;
  RecordReceiver receiver;
  QObject::connect(&sender, &RecordSender::somethingWasRead, &receiver, &RecordReceiver::read,
                   Qt::QueuedConnection);
  QObject::connect(&sender, &RecordSender::listReady, &receiver, &RecordReceiver::list, Qt::QueuedConnection);

  MetadataQueueItem job;
  job.file = KMO_FileInfoEx(QFileInfo("/Pics/IMG_2.CR2"));
  job.flags = MDQ_MASK_METADATA_THUMB;
  job.thumbSize = QSize(160, 120);
  job.decodeEndMs = 1234;
  SharedMetadataCacheItem item(new MetadataCacheItem);
  item->flags = MDI_THUMB;
  item->exif.reset(new KMO_EXIFXMPItem);
  item->exif->orientation = 6;

  // The lambda captures the test's locals by reference, so the thread must end before they go out
  // of scope; the wait below sees to that.
  QThread* worker = QThread::create([&] {
    emit sender.somethingWasRead(3, job, item);
    emit sender.listReady(MetadataQueueList{job, job});
  });
  worker->start();
  ASSERT_TRUE(worker->wait(5000));
  delete worker;
  // Events posted to one receiver at the same priority arrive in order, so once the list of two is
  // there, the earlier record has been delivered too.
  ASSERT_TRUE(kmo::test::waitFor([&] { return receiver.jobs.size() == 2; }, 5000));

  EXPECT_EQ(receiver.thread, QThread::currentThread());
  EXPECT_EQ(receiver.worker, 3);
  EXPECT_EQ(receiver.job.file.filePath(), "/Pics/IMG_2.CR2");
  // 0x9E is the value of MDQ_MASK_METADATA_THUMB set above.
  EXPECT_EQ(receiver.job.flags, 0x9Eu);
  EXPECT_EQ(receiver.job.thumbSize, QSize(160, 120));
  EXPECT_EQ(receiver.job.decodeEndMs, 1234);
  // The item is shared, not copied.
  EXPECT_EQ(receiver.item.data(), item.data());
  EXPECT_EQ(receiver.item->exif->orientation, 6);
}

#include "metadata_metatypes_test.moc"
