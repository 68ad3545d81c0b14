// Renames of files and folders followed by the metadata decoder's jobs.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "metadata/kmo_metadata_decoder.h"
#include "tests/metadata/metadata_decoder_test_peer.h"

using namespace kmo::test;

TEST(MetadataDecoderRenames, FolderRenameRewritesQueuedJobsAndTheirPairs) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  // The first job spells the folder in another case than the rename does, so matching has to
  // ignore case. The second folder only shares the letters up to "pic" and must be left alone.
  decoder->decodeFiles({entry("/a/PICS/x.cr2", "/a/pics/x.jpg"), entry("/a/pictures/y.cr2")}, 0x9E, QF_URGENT);
  decoder->pushRetryQueue(0, returnedJob("/a/pics/r.cr2", 0x1E));
  // Set to a known state first, so that the reset to -1 by the rename can be seen.
  peer.urgentQueue()[1].file.locked = 0;

  decoder->folderRenamed("/A/Pics", "/A/Photos");
  // The generation starts at 1 and goes up by one for each rename.
  EXPECT_EQ(peer.renameGeneration(), 2u);
  const MetadataQueueList& urgent = peer.urgentQueue();
  EXPECT_EQ(urgent[0].file.filePath(), "/A/Photos/x.cr2");
  EXPECT_EQ(urgent[0].pairedFile.filePath(), "/A/Photos/x.jpg");
  EXPECT_EQ(urgent[1].file.filePath(), "/a/pictures/y.cr2");
  EXPECT_EQ(urgent[1].file.locked, -1);  // every queued job's lock state is undetermined
  EXPECT_EQ(peer.retryQueue().first().file.filePath(), "/A/Photos/r.cr2");
  EXPECT_TRUE(decoder->metadataCache().getNoLock("/a/photos/x.cr2", 0));
}

TEST(MetadataDecoderRenames, SubfolderNamedLikeItsParentKeepsItsName) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  decoder->decodeFiles({entry("/a/x/a/x/y.cr2")}, 0x1E, QF_METADATA);
  decoder->folderRenamed("/a/x", "/a/z");
  // Only the leading folder is replaced. Replacing every match of "/a/x" would give
  // "/a/z/a/z/y.cr2" and point to a folder that was never renamed.
  EXPECT_EQ(peer.metadataQueue().first().file.filePath(), "/a/z/a/x/y.cr2");
}

TEST(MetadataDecoderRenames, FolderRenamesDuringAReadApplyInOrderWhenTheJobReturns) {
  auto decoder = makeDecoder();
  decoder->folderRenamed("/a/old", "/a/b");  // before the job was dispatched
  decoder->decodeFiles({entry("/a/b/f.cr2")}, 0x1E, QF_METADATA);
  decoder->queue2queue();
  // This copy plays the job held by a worker: later renames cannot reach it, and only its
  // generation tells which of them it has missed.
  MetadataQueueItem job = takeDispatchedJobs().first();
  EXPECT_EQ(job.generation, 2u);

  decoder->folderRenamed("/a/b", "/a/c");
  decoder->folderRenamed("/a/c", "/a/d");
  QSignalSpy decoded(decoder.get(), &KMO_MetadataDecoder::metadataDecoded);
  decoder->decoderFinished(0, job, resultItem(MDI_EXIF | MDI_XMP | MDI_METADATA));
  ASSERT_EQ(decoded.size(), 1);
  // The job left with generation 2, so the two later renames are applied on return: /a/b becomes
  // /a/c, then /a/c becomes /a/d. In reverse order the path would end at /a/c/f.cr2.
  EXPECT_EQ(decoded[0][0].toString(), "/a/d/f.cr2");
  EXPECT_TRUE(decoder->metadataCache().getNoLock("/a/d/f.cr2", 0));
}

TEST(MetadataDecoderRenames, FileRenameRewritesOnlyMappedJobs) {
  auto decoder = makeDecoder();
  KMO_MetadataDecoderTestPeer peer{*decoder};
  decoder->decodeFiles({entry("/p/IMG_1.cr2", "/p/IMG_1.jpg"), entry("/p/other.cr2")}, 0x9E, QF_URGENT);
  peer.urgentQueue()[1].file.locked = 0;
  rename_result_t result;
  // The map is keyed by the old path in lower case and holds the new path as it is to be shown. A
  // file and its pair each need their own entry.
  result.renameMap.insert("/p/img_1.cr2", "/p/Trip_1.cr2");
  result.renameMap.insert("/p/img_1.jpg", "/p/Trip_1.jpg");

  decoder->filesRenamed(result);
  // One result counts as one rename, however many files it maps.
  EXPECT_EQ(peer.renameGeneration(), 2u);
  EXPECT_EQ(peer.urgentQueue()[0].file.filePath(), "/p/Trip_1.cr2");
  EXPECT_EQ(peer.urgentQueue()[0].pairedFile.filePath(), "/p/Trip_1.jpg");
  EXPECT_EQ(peer.urgentQueue()[1].file.filePath(), "/p/other.cr2");
  // Unlike a folder rename, which resets the lock state of all queued jobs, a file rename leaves
  // unmapped jobs untouched.
  EXPECT_EQ(peer.urgentQueue()[1].file.locked, 0);
}
