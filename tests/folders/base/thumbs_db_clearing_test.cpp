/*
 * Checks the order in which a thumbnail database is opened, purged, optionally vacuumed and
 * closed, using a fake that journals the calls. The writer thread is paused before the purge and
 * resumed after it, and the wait for its confirmation is bounded, so a silent writer cannot hold
 * up the clearing. The last test covers the helpers for database use and frame names.
 */
#include "folders/base/thumbs_db_clearing.h"

#include <QStringList>

#include <gtest/gtest.h>

#include "tests/support/qt_gtest_printers.h"

namespace {

struct FakeDatabase : KMO_ThumbsDBClearPort {
  bool opens = true;
  bool thread = true;
  int confirmAfter = -1;  // rounds until the writer confirms; -1 never
  int rounds = 0;
  QStringList calls;

  bool openWriter(const QString& folder) override {
    calls << "open " + folder;
    return opens;
  }
  bool purge() override {
    calls << "purge";
    return true;
  }
  bool vacuum() override {
    calls << "vacuum";
    return true;
  }
  void closeWriter() override { calls << "close"; }
  void progress(int value) override { calls << QString("progress %1").arg(value); }
  bool pauseWriterThread() override {
    if (thread) calls << "pause";
    return thread;
  }
  bool writerThreadPaused() override { return confirmAfter >= 0 && rounds >= confirmAfter; }
  void resumeWriterThread() override { calls << "resume"; }
  void processEvents(int ms) override {
    // Only the 25 ms calls count as rounds of waiting for the writer; event processing with
    // another duration is ignored.
    if (ms == 25) ++rounds;
  }
};

TEST(ThumbsDBClearing, AWriterThatNeverConfirmsIsStillResumedAfterThePurge) {
  FakeDatabase db;
  EXPECT_TRUE(clearThumbsDB(db, "/db", true));
  // The wait gives up after 25 rounds of 25 ms, 625 ms in all, and the purge still runs.
  EXPECT_EQ(db.rounds, 25);
  EXPECT_EQ(db.calls, QStringList({"open /db", "progress 1", "pause", "progress 2", "purge", "progress 6", "vacuum",
                                   "progress -1", "resume", "close"}));
  FakeDatabase quick;
  quick.confirmAfter = 2;
  clearThumbsDB(quick, "/db", false);
  // The writer confirms once two rounds have passed, which ends the wait early.
  EXPECT_EQ(quick.rounds, 2);
  EXPECT_FALSE(quick.calls.contains("vacuum"));
}

TEST(ThumbsDBClearing, AnUnopenableDatabaseEndsQuietlyAndNoThreadIsNotResumed) {
  FakeDatabase closed;
  closed.opens = false;
  EXPECT_FALSE(clearThumbsDB(closed, "/read-only", true));
  EXPECT_EQ(closed.calls, QStringList({"open /read-only"}));
  FakeDatabase alone;
  // The pause reports that there is no thread, so there is nothing to wait for or resume.
  alone.thread = false;
  clearThumbsDB(alone, "/db", false);
  EXPECT_FALSE(alone.calls.contains("resume"));
  EXPECT_EQ(alone.rounds, 0);
}

TEST(ThumbsDBClearing, UseNeedsAFolderAndFramesAreNamedByFileAndProfile) {
  EXPECT_TRUE(thumbsDBInUse(1, "/db"));
  EXPECT_FALSE(thumbsDBInUse(0, "/db"));
  EXPECT_FALSE(thumbsDBInUse(1, ""));
  EXPECT_EQ(frameFileName("/a/IMG_0001.CR2", 0), "IMG_0001-0.tif");
  // Only the last suffix is cut off, so "shot.v2" survives.
  EXPECT_EQ(frameFileName("/a/shot.v2.NEF", 3), "shot.v2-3.tif");
}

}  // namespace
