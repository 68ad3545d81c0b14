// Results, retries and missing files coming back to the metadata decoder.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "metadata/failed_reads.h"
#include "metadata/kmo_exifxmp_item.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/threaded_pixmaps.h"
#include "tests/metadata/metadata_decoder_test_peer.h"

using namespace kmo::test;

namespace {

// Sets just the fields that the merge tests compare; the others keep the defaults of a new record.
QSharedPointer<KMO_EXIFXMPItem> record(quint32 captureTime, int rating, int label) {
  auto exif = QSharedPointer<KMO_EXIFXMPItem>::create();
  exif->captureTime = captureTime;
  exif->xmp.rating = rating;
  exif->xmp.label = label;
  return exif;
}

}  // namespace

// Four failures in a row: the first is only retried, the second and third are announced and
// retried, the fourth is announced and ends the retries.
TEST(MetadataDecoderResults, ThumbnailFailureIsSilentFirstThenShownAndRetriedTwiceThenFinal) {
  auto decoder = makeDecoderWithIcons();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  QSignalSpy decoded(decoder.get(), &KMO_MetadataDecoder::metadataDecoded);
  const QString path = "/p/Bad.cr2";

  struct Step {
    int announced;
    bool retried;
  };
  // The announced numbers are running totals, because the spy is not cleared between attempts; the
  // retried flag speaks of the single attempt.
  const Step ladder[] = {{0, true}, {1, true}, {2, true}, {3, false}};
  for (int attempt = 0; attempt < 4; ++attempt) {
    SCOPED_TRACE(attempt + 1);
    // Each result takes the file out of the in-flight set, so it has to be marked again before the
    // next one.
    peer.markInFlight(path.toLower());
    decoder->decoderFinished(0, returnedJob(path, 0x9E), resultItem(MDI_EXIF | MDI_THUMB_FAILED));
    EXPECT_EQ(decoded.size(), ladder[attempt].announced);
    EXPECT_EQ(peer.retryQueue().size(), ladder[attempt].retried ? 1 : 0);
    EXPECT_FALSE(peer.inFlight(path.toLower()));
    if (decoded.size() > 0) {
      SharedMetadataCacheItem shown = decoded.last()[1].value<SharedMetadataCacheItem>();
      ASSERT_TRUE(shown);
      // The item holds the decoder's own icon, not a copy: the pointers are compared, not the
      // pixels.
      EXPECT_EQ(shown->thumbnail, peer.errorIcon());
      EXPECT_EQ(shown->secondThumbnail, peer.errorIconSecond());
      EXPECT_TRUE(decoded.last()[2].toUInt() & MDI_THUMB_FAILED);
    }
    // Emptied so that the next size check sees only what the next attempt pushed.
    peer.retryQueue().clear();
  }
  // The count stops at 3: the fourth failure schedules no retry and so adds none.
  EXPECT_EQ(peer.retryCounts().value(path.toLower()), 3);
}

// The retry queue feeds the back of the urgent queue, behind work already waiting, while the redo
// queue puts its job at the front.
TEST(MetadataDecoderResults, RetryQueueMarksTheFourthPassAsLastTryAndMovesToTheUrgentEnd) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  decoder->decodeFiles({entry("/p/first.cr2")}, 0x9E, QF_URGENT);
  MetadataQueueItem job = returnedJob("/p/slow.cr2", 0x1E);
  for (int pass = 1; pass <= 4; ++pass) {
    // The same unmarked job is pushed on each pass, so the decoder keeps the number of tries
    // itself, by path, and does not rely on the returned job.
    decoder->pushRetryQueue(0, job);
    ASSERT_EQ(peer.retryQueue().size(), 1);
    EXPECT_EQ(bool(peer.retryQueue().first().flags & MDQ_LAST_TRY), pass == 4) << pass;
    decoder->runRetryQueue();
    EXPECT_TRUE(peer.retryQueue().isEmpty());
    EXPECT_EQ(peer.urgentQueue().last().file.filePath(), "/p/slow.cr2");
    EXPECT_EQ(peer.urgentQueue().first().file.filePath(), "/p/first.cr2");
    // Takes the retried job out again and leaves first.cr2 alone, so that last() on the next pass
    // can only be the newly moved job.
    peer.urgentQueue().removeLast();
  }
  decoder->pushRedoQueue(0, returnedJob("/p/redo.cr2", 0x9E));
  EXPECT_EQ(peer.urgentQueue().first().file.filePath(), "/p/redo.cr2");
}

TEST(MetadataDecoderResults, RetryResultAndNoFileAndBadPreviewOutcomes) {
  auto decoder = makeDecoderWithIcons();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  QSignalSpy decoded(decoder.get(), &KMO_MetadataDecoder::metadataDecoded);

  decoder->decoderFinished(0, returnedJob("/p/busy.cr2", 0x9E), resultItem(MDI_THUMB_RETRY));
  // A result that merely asks for a retry is not announced; the file goes to the retry queue
  // without a status picture.
  EXPECT_EQ(decoded.size(), 0);
  EXPECT_EQ(peer.retryQueue().size(), 1);

  decoder->decoderFinished(0, returnedJob("/p/none.cr2", 0x9E), resultItem(MDI_EXIF | MDI_THUMB_NOFILE));
  decoder->decoderFinished(0, returnedJob("/p/big.tif", 0x9E), resultItem(MDI_EXIF | MDI_THUMB_TOOBIG));
  decoder->decoderFinished(0, returnedJob("/p/odd.tif", 0x9E | MDQ_LAST_TRY),
                           resultItem(MDI_EXIF | MDI_THUMB_BADPREVIEW));
  // Each of these outcomes is announced at its first result, without the silent first round that a
  // failed thumbnail gets, and each has its own picture.
  ASSERT_EQ(decoded.size(), 3);
  EXPECT_EQ(decoded[0][1].value<SharedMetadataCacheItem>()->thumbnail, peer.warningIcon());
  EXPECT_EQ(decoded[1][1].value<SharedMetadataCacheItem>()->thumbnail, peer.tooBigIcon());
  EXPECT_EQ(decoded[2][1].value<SharedMetadataCacheItem>()->thumbnail, peer.notSupportedIcon());
  // Still just the job of busy.cr2: none of the three announced outcomes added a retry.
  EXPECT_EQ(peer.retryQueue().size(), 1);
}

TEST(MetadataDecoderResults, LastTryShowsTheErrorPictureUnlessItMadeAThumbnail) {
  auto decoder = makeDecoderWithIcons();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  QSignalSpy decoded(decoder.get(), &KMO_MetadataDecoder::metadataDecoded);
  // Both files start with four tries already counted, so that the jobs below stand for the end of
  // their retries.
  peer.retryCounts().insert("/p/busy.cr2", 4);
  peer.retryCounts().insert("/p/late.cr2", 4);

  decoder->decoderFinished(0, returnedJob("/p/busy.cr2", 0x9E | MDQ_LAST_TRY), resultItem(MDI_THUMB_RETRY));
  SharedMetadataCacheItem late = resultItem(MDI_THUMB);
  late->thumbnail = SharedPixmap::create(4, 4);
  // Kept aside to check by pointer that the very thumbnail the worker made is announced, and that
  // the last-try flag alone does not swap it for the error picture.
  const SharedPixmap made = late->thumbnail;
  decoder->decoderFinished(0, returnedJob("/p/late.cr2", 0x9E | MDQ_LAST_TRY), late);

  ASSERT_EQ(decoded.size(), 2);
  EXPECT_EQ(decoded[0][1].value<SharedMetadataCacheItem>()->thumbnail, peer.errorIcon());
  EXPECT_EQ(decoded[1][1].value<SharedMetadataCacheItem>()->thumbnail, made);
  EXPECT_TRUE(peer.retryQueue().isEmpty());
}

TEST(MetadataDecoderResults, MetadataOnlyResultKeepsTheCachedXmpAndThumbnail) {
  auto decoder = makeDecoder();
  SharedMetadataCacheItem cached = resultItem(MDI_EXIF | MDI_XMP | MDI_METADATA | MDI_THUMB);
  cached->exif = record(1000, 4, 2);
  // These fields are absent from the result below, so each one found after the merge must have
  // come from the cached record.
  cached->exif->xmp.title = "Title";
  cached->exif->xmpSidecar = "/p/a.xmp";
  cached->exif->xmpPacket = "<x/>";
  auto thumb = QSharedPointer<QPixmap>::create(4, 4);
  cached->thumbnail = thumb;
  decoder->metadataCache().put("/p/a.cr2", cached);
  QSignalSpy decoded(decoder.get(), &KMO_MetadataDecoder::metadataDecoded);

  SharedMetadataCacheItem result = resultItem(MDI_EXIF | MDI_METADATA | MDI_NO_XMP);
  // The capture time, the rating and the label all differ from the cached record, which shows for
  // each field which side wins the merge.
  result->exif = record(2000, -2, -2);
  decoder->decoderFinished(0, returnedJob("/p/A.cr2", MDQ_EXIF | MDQ_FILEINFO | MDQ_METADATA), result);

  ASSERT_EQ(decoded.size(), 1);
  EXPECT_EQ(decoded[0][0].toString(), "/p/A.cr2");
  // The cached item is updated in place and announced, so whoever already holds it sees the new
  // data.
  EXPECT_EQ(decoded[0][1].value<SharedMetadataCacheItem>(), cached);
  // The sum of 2 for the capture time and 8 for the rating. The 8 is raised for 4 against the
  // result's -2, although the rating kept afterwards is 4 as before.
  EXPECT_EQ(decoded[0][2].toUInt(), 10u);  // capture time and rating differ
  // The result's record takes the place of the cached one, and the XMP part is carried over into
  // it. A pointer to the earlier record taken before the merge no longer shows what the cache
  // holds.
  EXPECT_EQ(cached->exif, result->exif);
  EXPECT_EQ(cached->exif->captureTime, 2000u);
  EXPECT_EQ(cached->exif->xmp.rating, 4);
  EXPECT_EQ(cached->exif->xmp.label, 2);
  EXPECT_EQ(cached->exif->xmp.title, "Title");
  EXPECT_EQ(cached->exif->xmpSidecar, "/p/a.xmp");
  EXPECT_EQ(cached->exif->xmpPacket, "<x/>");
  // The flag survives a result that says MDI_NO_XMP, in step with the XMP data that was kept.
  EXPECT_TRUE(cached->flags & MDI_XMP);
  EXPECT_EQ(cached->thumbnail, thumb);
}

// An XMP-only read takes the XMP part of the result and keeps the cached
// EXIF side; the rating flag (8) is raised only when the rating or the
// label changed, and on a first record.
TEST(MetadataDecoderResults, XmpOnlyResultTakesTheXmpPartAndFlagsRatingChanges) {
  // The rating and label are those of the result; the cached record, if there is one, has 4 and 2.
  // In the last case the flag is raised for those same values, since there is nothing to compare
  // them with.
  struct Case {
    const char* what;
    bool cachedRecord;
    int rating, label;
    unsigned updflags;
  } cases[] = {
      {"another rating", true, 5, 2, 8}, {"another label", true, 4, 3, 8},
      {"the same rating and label", true, 4, 2, 0}, {"no cached record", false, 4, 2, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto decoder = makeDecoder();
    SharedMetadataCacheItem cached = resultItem(MDI_EXIF | MDI_METADATA);
    if (c.cachedRecord) cached->exif = record(1000, 4, 2);
    decoder->metadataCache().put("/p/a.cr2", cached);
    QSignalSpy decoded(decoder.get(), &KMO_MetadataDecoder::metadataDecoded);

    SharedMetadataCacheItem result = resultItem(MDI_XMP);
    result->exif = record(2000, c.rating, c.label);
    result->exif->xmp.title = "New title";
    result->exif->xmpSidecar = "/p/a.xmp";
    decoder->decoderFinished(0, returnedJob("/p/a.cr2", MDQ_XMP), result);

    ASSERT_EQ(decoded.size(), 1);
    EXPECT_EQ(decoded[0][1].value<SharedMetadataCacheItem>(), cached);
    EXPECT_EQ(decoded[0][2].toUInt(), c.updflags);
    ASSERT_TRUE(cached->exif);
    // The reverse of a metadata-only result: here the cached item keeps a record of its own and
    // only the XMP fields are copied into it. Taking the result's record whole would bring its
    // EXIF side along.
    EXPECT_NE(cached->exif, result->exif);
    // The result's 2000 must not show up. With a cached record its 1000 stays, and without one the
    // new record keeps the default of 0.
    EXPECT_EQ(cached->exif->captureTime, c.cachedRecord ? 1000u : 0u);
    EXPECT_EQ(cached->exif->xmp.rating, c.rating);
    EXPECT_EQ(cached->exif->xmp.label, c.label);
    EXPECT_EQ(cached->exif->xmp.title, "New title");
    EXPECT_EQ(cached->exif->xmpSidecar, "/p/a.xmp");
    EXPECT_TRUE(cached->flags & MDI_XMP);
    EXPECT_TRUE(cached->flags & MDI_EXIF);
  }
}

TEST(MetadataDecoderResults, ThumbnailMergeClearsEarlierFailuresAndForcedResultReplaces) {
  auto decoder = makeDecoder();
  SharedMetadataCacheItem cached = resultItem(MDI_EXIF | MDI_THUMB_FAILED);
  cached->exif = record(1000, 0, 0);
  decoder->metadataCache().put("/p/a.cr2", cached);
  QSignalSpy decoded(decoder.get(), &KMO_MetadataDecoder::metadataDecoded);
  KMO_MetadataDecoderTestPeer{*decoder}.retryCounts().insert("/p/a.cr2", 1);

  // Taken as a baseline, so the checks below depend only on what these results add.
  const int heldBefore = decoder->metadataCache().thumbCount;
  SharedMetadataCacheItem thumbResult = resultItem(MDI_THUMB);
  thumbResult->thumbnail = QSharedPointer<QPixmap>::create(4, 4);
  decoder->decoderFinished(0, returnedJob("/p/a.cr2", MDQ_THUMB), thumbResult);
  ASSERT_EQ(decoded.size(), 1);
  // Compared as a whole and not bit by bit: the failure flag has to be gone, or the file would
  // count as both failed and done.
  EXPECT_EQ(cached->flags, unsigned(MDI_EXIF | MDI_THUMB));
  EXPECT_EQ(cached->thumbnail, thumbResult->thumbnail);
  // Only what this result brought is reported; the EXIF flag the item already had is not repeated
  // to the listeners.
  EXPECT_EQ(decoded[0][2].toUInt(), unsigned(MDI_THUMB));
  // The first thumbnail of a file counts towards the cache's budget; a
  // replacement of a held one does not count again.
  EXPECT_EQ(decoder->metadataCache().thumbCount, heldBefore + 1);
  SharedMetadataCacheItem again = resultItem(MDI_THUMB);
  again->thumbnail = QSharedPointer<QPixmap>::create(4, 4);
  decoder->decoderFinished(0, returnedJob("/p/a.cr2", MDQ_THUMB), again);
  EXPECT_EQ(decoder->metadataCache().thumbCount, heldBefore + 1);
  EXPECT_EQ(cached->thumbnail, again->thumbnail);

  SharedMetadataCacheItem forced = resultItem(MDI_EXIF | MDI_XMP);
  decoder->decoderFinished(0, returnedJob("/p/a.cr2", 0x4001E | MDQ_NO_RATING_CHANGE), forced);
  // The result itself becomes the cached item, so nothing is merged and the thumbnail of the
  // earlier item is not carried over.
  EXPECT_EQ(decoder->metadataCache().getNoLock("/p/a.cr2", 0), forced);
  // The no-rating-change bit comes from the job and not from the result: it is passed through to
  // the listeners next to the result's own flags.
  EXPECT_EQ(decoded.last()[2].toUInt(), unsigned(MDI_EXIF | MDI_XMP | MDQ_NO_RATING_CHANGE));
}

TEST(MetadataDecoderResults, ImagesMadeOnWorkersBecomePixmapsInTheGuiThread) {
  kmo_setThreadedPixmapsForTest(0);
  auto decoder = makeDecoder();
  SharedMetadataCacheItem result = resultItem(MDI_EXIF | MDI_THUMB);
  // A worker's result may carry plain images in place of pixmaps, because QPixmap belongs to the
  // GUI thread unless the platform supports it elsewhere. decoderFinished() makes the pixmaps from
  // them.
  result->thumbnailImage = QImage(8, 6, QImage::Format_RGB32);
  result->secondThumbnailImage = QImage(4, 3, QImage::Format_RGB32);
  decoder->decoderFinished(0, returnedJob("/p/a.jpg", 0x9E), result);
  SharedMetadataCacheItem stored = decoder->metadataCache().getNoLock("/p/a.jpg", 0);
  ASSERT_TRUE(stored && stored->thumbnail && stored->secondThumbnail);
  EXPECT_EQ(stored->thumbnail->size(), QSize(8, 6));
  EXPECT_EQ(stored->secondThumbnail->size(), QSize(4, 3));
  // The image is given up once its pixmap exists, so the cache does not hold the same picture
  // twice.
  EXPECT_TRUE(stored->thumbnailImage.isNull());
  kmo_setThreadedPixmapsForTest(-1);
}

TEST(MetadataDecoderResults, MissingFileIsDroppedAndAnnouncedWithANullItem) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  decoder->decodeFiles({entry("/p/Gone.cr2")}, 0x9E, QF_URGENT);
  // Dispatching is what moves the job to the in-flight counters; without it the checks for zero
  // below would hold from the start.
  decoder->queue2queue();
  ASSERT_EQ(peer.inFlightThumb(), 1);
  QSignalSpy decoded(decoder.get(), &KMO_MetadataDecoder::metadataDecoded);
  QSignalSpy invalidated(decoder.get(), &KMO_MetadataDecoder::invalidateList);

  decoder->missingFileFound(0, takeDispatchedJobs().first());
  ASSERT_EQ(decoded.size(), 1);
  EXPECT_EQ(decoded[0][0].toString(), "/p/Gone.cr2");
  // Listeners get the path in its original case with a null item, so a slot on this signal has to
  // test the item before using it.
  EXPECT_FALSE(decoded[0][1].value<SharedMetadataCacheItem>());
  EXPECT_EQ(decoded[0][2].toUInt(), 0x3CFEu);
  EXPECT_EQ(invalidated.size(), 1);
  // The request had put an item in the cache for this file; it goes as well, or later lookups
  // would still find the vanished file.
  EXPECT_FALSE(decoder->metadataCache().getNoLock("/p/gone.cr2", 0));
  EXPECT_FALSE(peer.inFlight("/p/gone.cr2"));
  // A vanished file gives no ordinary result, so this path has to release the in-flight entry and
  // lower both counters itself.
  EXPECT_EQ(peer.inFlightThumb(), 0);
  EXPECT_EQ(peer.inFlightTotal(), 0);
}

TEST(MetadataDecoderResults, CleanupMissingFilesDropsQueuedJobsOfVanishedFilesOnly) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  // Jobs are judged by their file and their pair. A job is dropped when its file is gone from the
  // folder or a subfolder and its pair does not save it: gone.cr2, sub/gone.cr2 and gone4.cr2,
  // whose pair is gone too. A pair outside the folder saves gone2.cr2, a listed pair saves
  // gone3.cr2, and /other is outside the folder altogether.
  decoder->decodeFiles({entry("/p/kept.cr2"), entry("/p/gone.cr2"), entry("/p/sub/gone.cr2"),
                        entry("/p/gone2.cr2", "/q/x.jpg"), entry("/other/gone.cr2"),
                        entry("/p/gone3.cr2", "/p/pair.jpg"), entry("/p/gone4.cr2", "/p/lost.jpg")},
                       0x9E, QF_URGENT);
  // A file still listed as another entry's pair keeps the job it is paired in.
  decoder->cleanupMissingFiles("/P", {entry("/p/Kept.cr2", "/p/Pair.jpg")});
  QStringList left;
  for (const MetadataQueueItem& job : peer.urgentQueue()) left << job.file.filePath();
  // The queue keeps its order. Matching ignores case, since the listing says /P, Kept and Pair
  // where the jobs have lower case.
  EXPECT_EQ(left, (QStringList{"/p/kept.cr2", "/p/gone2.cr2", "/other/gone.cr2", "/p/gone3.cr2"}));
  EXPECT_FALSE(decoder->metadataCache().getNoLock("/p/gone.cr2", 0));
}

// A read that found no EXIF or no XMP still counts as done: the next
// metadata request for the file is answered from the cache instead of
// reading the file again.
TEST(MetadataDecoderResults, NegativeReadOutcomesAreKeptSoTheFileCountsAsRead) {
  const unsigned outcomes[] = {MDI_NO_EXIF | MDI_NO_XMP | MDI_METADATA, MDI_EXIF | MDI_NO_XMP | MDI_METADATA};
  for (unsigned outcome : outcomes) {
    SCOPED_TRACE(outcome);
    auto decoder = makeDecoder();
    KMO_MetadataDecoderTestPeer peer{*decoder};
    const QString path = "/p/plain.png";
    decoder->decodeFiles({entry(path)}, 0x1001E, QF_METADATA);
    ASSERT_EQ(peer.metadataQueue().size(), 1);
    // Takes the place of dispatching: the job is gone from the queue, while the cached item still
    // counts its bits as queued.
    peer.metadataQueue().clear();

    SharedMetadataCacheItem result = resultItem(outcome);
    result->exif = record(0, -2, -2);
    decoder->decoderFinished(0, returnedJob(path, 0x1001E), result);
    // Masked with the outcome because the item may carry further flags; what matters is that none
    // of the negative ones is lost in the merge.
    EXPECT_EQ(decoder->metadataCache().getNoLock(path, 0)->flags & outcome, outcome);
    // The answered job's bits are no longer counted as queued for the file.
    EXPECT_EQ(decoder->metadataCache().getNoLock(path, 0)->queuedFlags, 0u);

    // Created after the first result, so it records only the answer to the second request.
    QSignalSpy decoded(decoder.get(), &KMO_MetadataDecoder::metadataDecoded);
    decoder->decodeFiles({entry(path)}, 0x1E, QF_METADATA);
    EXPECT_TRUE(peer.metadataQueue().isEmpty());
    ASSERT_EQ(decoded.size(), 1);
    // Zero update flags: the cached item is handed out again and nothing in it is new.
    EXPECT_EQ(decoded[0][2].toUInt(), 0u);
  }
}

// A last try that still asks for a retry ends as a failure with the error
// picture, and the thumbnail then counts as done for later requests.
TEST(MetadataDecoderResults, LastTryStillBusyEndsAsAFailureThatIsNotRequestedAgain) {
  auto decoder = makeDecoderWithIcons();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  const QString path = "/p/busy.cr2";
  decoder->decodeFiles({entry(path)}, 0x9E, QF_URGENT);
  peer.urgentQueue().clear();
  // With the tries used up beforehand, the result below meets the last-try case at once, without
  // going through the earlier passes.
  peer.retryCounts().insert(path.toLower(), 4);

  SharedMetadataCacheItem result = resultItem(MDI_EXIF | MDI_NO_XMP | MDI_METADATA | MDI_THUMB_RETRY);
  result->exif = record(1000, -2, -2);
  // The result brings usable metadata next to the thumbnail that is still busy. The metadata is
  // merged as usual and only the thumbnail part turns into a failure.
  decoder->decoderFinished(0, returnedJob(path, 0x9E | MDQ_LAST_TRY), result);
  SharedMetadataCacheItem cached = decoder->metadataCache().getNoLock(path, 0);
  ASSERT_TRUE(cached);
  EXPECT_TRUE(cached->flags & MDI_THUMB_FAILED);
  EXPECT_EQ(cached->thumbnail, peer.errorIcon());
  EXPECT_TRUE(peer.retryQueue().isEmpty());

  // The same request as at the start. It queues nothing because the metadata is present and the
  // failed thumbnail counts as answered.
  decoder->decodeFiles({entry(path)}, 0x9E, QF_URGENT);
  EXPECT_TRUE(peer.urgentQueue().isEmpty());
}

namespace {

// A file on disk whose failed reads the tests report, as the workers do,
// with the file as it stands.
struct FailingFile {
  // Has to be declared before the path, whose initializer uses it. The folder and the file in it
  // are removed when the object goes out of scope.
  QTemporaryDir dir;
  QString path = dir.filePath("broken.cr2");

  FailingFile() { grow(); }
  // The file changes: it gets longer.
  void grow() {
    // Append mode creates the file on the first call and lengthens it on later ones, so its size
    // is 4096 times the number of calls.
    QFile file(path);
    file.open(QIODevice::Append);
    // The added bytes alone make a new stamp, even if two calls fall within the same millisecond.
    file.write(QByteArray(4096, 'x'));
  }
  MetadataQueueItem failedJob(unsigned flags) const {
    MetadataQueueItem job = returnedJob(path, flags);
    // The stamp is taken when the job is made, so grow() must come before failedJob() for the job
    // to carry the changed file. Two jobs made without a grow() in between carry equal stamps.
    job.readStamp = file_stamp_t::of(path);
    return job;
  }
};

int queuedFor(const MetadataQueueList& queue, const QString& path) {
  int count = 0;
  // Compares the exact spelling of the job's own file; a path that is only the pair of a job is
  // not counted.
  for (const MetadataQueueItem& job : queue) count += job.file.filePath() == path ? 1 : 0;
  return count;
}

}  // namespace

// A file's stamp is its size and modification time; a missing file has
// none, so a read that failed on it is never taken for a repeat.
TEST(FailedReads, StampOfAFileIsItsSizeAndTimeAndOfAMissingFileNone) {
  FailingFile file;
  const file_stamp_t stamp = file_stamp_t::of(file.path);
  EXPECT_TRUE(stamp.valid());
  EXPECT_EQ(stamp.size, 4096);
  EXPECT_EQ(stamp.modifiedMs, QFileInfo(file.path).lastModified().toMSecsSinceEpoch());
  const file_stamp_t missing = file_stamp_t::of(file.dir.filePath("gone.cr2"));
  EXPECT_FALSE(missing.valid());
  EXPECT_TRUE(missing == file_stamp_t());
  EXPECT_EQ(missing.size, -1);
  EXPECT_EQ(missing.modifiedMs, -1);
  // Either half missing is no stamp; an empty file of 1970 is one.
  EXPECT_FALSE((file_stamp_t{0, -1}).valid());
  EXPECT_FALSE((file_stamp_t{-1, 0}).valid());
  EXPECT_TRUE((file_stamp_t{0, 0}).valid());
  // A difference in either half makes the stamps unequal, so a rewrite that keeps the size still
  // shows through the time.
  EXPECT_TRUE(file_stamp_t({1, 2}) != file_stamp_t({1, 3}));
  EXPECT_TRUE(file_stamp_t({1, 2}) != file_stamp_t({0, 2}));
}

// A job as made before any request fills it.
TEST(FailedReads, AJobStartsWithoutFilesSizesOrTimes) {
  const MetadataQueueItem job;
  EXPECT_EQ(job.flags, 0u);
  EXPECT_TRUE(job.isEmpty());
  // The size of a default QSize, which Qt treats as invalid; a 0 x 0 size would be valid.
  EXPECT_EQ(job.thumbSize, QSize(-1, -1));
  EXPECT_EQ(job.secondSize, QSize(-1, -1));
  EXPECT_EQ(job.generation, 0u);
  EXPECT_EQ(job.queuedMs, 0);
  EXPECT_EQ(job.decodeStartMs, 0);
  EXPECT_EQ(job.decodeEndMs, 0);
  EXPECT_TRUE(job.readStamp == file_stamp_t());
  MetadataQueueItem paired;
  paired.pairedFile.setFile(QStringLiteral("/p/a.jpg"));
  // A job that has only a pair still has work to do, so both files must be unset for it to be
  // empty.
  EXPECT_FALSE(paired.isEmpty());
}

// A failure is settled once it has happened twice in a row on the same stamp. One failure, or two
// with a change in between, leaves the file open to another read.
TEST(FailedReads, SettleOnTheUnchangedFileAndAreForgottenOnceItChanges) {
  KMO_FailedReads reads;
  const file_stamp_t read{100, 5000};
  const file_stamp_t grown{200, 6000};
  EXPECT_EQ(reads.failed("/p/a.cr2", KMO_FailedReads::Thumbnail, read), KMO_FailedReads::First);
  EXPECT_FALSE(reads.settled("/p/a.cr2", KMO_FailedReads::Thumbnail, read));
  // Each kind of read keeps its own record.
  EXPECT_EQ(reads.failed("/p/a.cr2", KMO_FailedReads::Metadata, read), KMO_FailedReads::First);
  // The record holds 100 bytes at 5000 and the file now has 200 at 6000. This failure replaces the
  // record with the new stamp, and so the next one with the same stamp is the repeat.
  EXPECT_EQ(reads.failed("/p/a.cr2", KMO_FailedReads::Thumbnail, grown), KMO_FailedReads::Changed);
  EXPECT_EQ(reads.failed("/p/a.cr2", KMO_FailedReads::Thumbnail, grown), KMO_FailedReads::Repeated);
  EXPECT_TRUE(reads.settled("/p/a.cr2", KMO_FailedReads::Thumbnail, grown));
  // Metadata has failed just once, so the settled thumbnail of the same file must not stop a
  // metadata read.
  EXPECT_FALSE(reads.settled("/p/a.cr2", KMO_FailedReads::Metadata, read));
  // A file that could not be looked at is never a repeat and leaves the
  // record as it was.
  EXPECT_EQ(reads.failed("/p/a.cr2", KMO_FailedReads::Thumbnail, file_stamp_t()), KMO_FailedReads::First);
  EXPECT_TRUE(reads.settled("/p/a.cr2", KMO_FailedReads::Thumbnail, grown));
  // Changed since: forgotten.
  EXPECT_FALSE(reads.settled("/p/a.cr2", KMO_FailedReads::Thumbnail, read));
  // Asking with another stamp does more than answer no: settled() also drops the record. The check
  // with the grown stamp therefore has to come first, as it would fail from here on.
  EXPECT_FALSE(reads.holds("/p/a.cr2", KMO_FailedReads::Thumbnail));
}

// A thumbnail that fails twice on the unchanged file is shown as failed and
// not read again, however often it is asked for; a forced read and a change
// of the file read it again.
TEST(MetadataDecoderResults, AThumbnailFailingTwiceOnTheUnchangedFileIsNotReadAgainUntilItChanges) {
  auto decoder = makeDecoderWithIcons();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  QSignalSpy decoded(decoder.get(), &KMO_MetadataDecoder::metadataDecoded);
  FailingFile file;
  const unsigned mask = MDQ_MASK_METADATA_THUMB | MDQ_OPENED;
  decoder->decodeFiles({entry(file.path)}, mask, QF_URGENT);
  ASSERT_EQ(queuedFor(peer.urgentQueue(), file.path), 1);
  peer.urgentQueue().clear();

  // Builds a new item for each failure, because the cache may keep or change the one it was given.
  auto failedRead = [] {
    SharedMetadataCacheItem result = resultItem(MDI_EXIF | MDI_NO_XMP | MDI_METADATA | MDI_THUMB_FAILED);
    result->exif = record(1000, -2, -2);
    return result;
  };
  decoder->decoderFinished(0, file.failedJob(mask), failedRead());
  EXPECT_EQ(decoded.size(), 0);
  ASSERT_EQ(queuedFor(peer.retryQueue(), file.path), 1) << "the first failure is retried";
  peer.retryQueue().clear();
  // The file has not changed since the first failure, so this job carries the same stamp and
  // settles the failure after two tries instead of four.
  decoder->decoderFinished(0, file.failedJob(mask), failedRead());
  ASSERT_EQ(decoded.size(), 1);
  EXPECT_EQ(decoded[0][1].value<SharedMetadataCacheItem>()->thumbnail, peer.errorIcon());
  EXPECT_TRUE(peer.retryQueue().isEmpty()) << "the same failure again is not retried";

  for (int ask = 0; ask < 3; ++ask) decoder->decodeFiles({entry(file.path)}, mask, QF_URGENT);
  EXPECT_EQ(queuedFor(peer.urgentQueue(), file.path), 0);
  // One announcement from the second failure and one for each of the three requests, which are
  // answered from the cache with no read queued.
  EXPECT_EQ(decoded.size(), 4);

  // The force bit goes past the settled failure although the file is still the same.
  decoder->decodeFiles({entry(file.path)}, mask | MDQ_FORCE, QF_URGENT);
  EXPECT_EQ(queuedFor(peer.urgentQueue(), file.path), 1);
  peer.urgentQueue().clear();

  // The file goes from 4096 to 8192 bytes, so its stamp no longer matches the settled one and an
  // ordinary request is queued again.
  file.grow();
  decoder->decodeFiles({entry(file.path)}, mask, QF_URGENT);
  EXPECT_EQ(queuedFor(peer.urgentQueue(), file.path), 1);
}

// A metadata read that asks for a retry twice on the unchanged file gets one
// last try, which reports what it finds; later requests do not read the file
// again. A file still being written changes between its tries and keeps its
// retries, past the count that would end them for an unchanged file.
TEST(MetadataDecoderResults, AnUnreadableFileGetsOneLastTryUnlessItIsStillChanging) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  FailingFile file;
  const unsigned mask = MDQ_MASK_METADATA;

  // Five passes are one more than the fourth, which would be marked as the last try if only the
  // tries were counted.
  for (int pass = 1; pass <= 5; ++pass) {
    SCOPED_TRACE(pass);
    file.grow();
    decoder->pushRetryQueue(0, file.failedJob(mask));
    ASSERT_EQ(peer.retryQueue().size(), 1);
    EXPECT_FALSE(peer.retryQueue().first().flags & MDQ_LAST_TRY);
    peer.retryQueue().clear();
  }

  // No grow() before this push, so its stamp equals that of the fifth pass. This one repeat is
  // enough for the last-try mark.
  decoder->pushRetryQueue(0, file.failedJob(mask));
  ASSERT_EQ(peer.retryQueue().size(), 1);
  // Copied out because the queue is cleared before the job is returned.
  const MetadataQueueItem last = peer.retryQueue().first();
  EXPECT_TRUE(last.flags & MDQ_LAST_TRY);
  peer.retryQueue().clear();

  SharedMetadataCacheItem unreadable = resultItem(MDI_UNREADABLE | MDI_NO_XMP | MDI_METADATA);
  unreadable->exif = QSharedPointer<KMO_EXIFXMPItem>::create();
  decoder->decoderFinished(0, last, unreadable);
  // The unreadable outcome is stored like any other finished read, so not even the first of these
  // requests reaches the queue.
  for (int ask = 0; ask < 3; ++ask) decoder->decodeFiles({entry(file.path)}, mask, QF_METADATA);
  EXPECT_EQ(queuedFor(peer.metadataQueue(), file.path), 0);
}
