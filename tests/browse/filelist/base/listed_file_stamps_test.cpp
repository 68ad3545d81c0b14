#include "browse/filelist/base/listed_file_stamps.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Writes the bytes and stamps the file with the modification time given.
void writeAt(const QString& path, const QByteArray& bytes, qint64 secs) {
  write(path, bytes);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(secs), QFileDevice::FileModificationTime));
}

// A stamp of a missing file is all unset; one of a file holds its size and
// identity, and differs once the file is written again with another size.
TEST(ListedFileStamps, AStampHoldsTheFilesSizeAndIdentity) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString a = dir.filePath("a.dng");
  const listed_file_stamp_t missing = listed_file_stamp_t::of(a);
  EXPECT_EQ(missing, listed_file_stamp_t());
  EXPECT_EQ(missing.size, -1);
  EXPECT_EQ(missing.modifiedNs, -1);
  write(a, "12345");
  const listed_file_stamp_t first = listed_file_stamp_t::of(a);
  EXPECT_EQ(first.size, 5);
  EXPECT_GT(first.modifiedNs, 0);
  EXPECT_NE(first.inode, 0u);
  EXPECT_NE(first, missing);
  write(a, "1234567");
  EXPECT_NE(listed_file_stamp_t::of(a), first);
  // Each field alone makes a stamp differ.
  for (int field = 0; field < 4; ++field) {
    listed_file_stamp_t other = first;
    if (field == 0) other.size++;
    if (field == 1) other.modifiedNs++;
    if (field == 2) other.device++;
    if (field == 3) other.inode++;
    EXPECT_NE(other, first) << field;
    EXPECT_FALSE(other == first) << field;
  }
}

// New files are taken as they are; a changed one is announced at once
// unless both a time and a settle delay are given, then only once its new
// stamp has lasted longer than the delay, `settling` set meanwhile.
TEST(ListedFileStamps, AChangeIsAnnouncedAtOnceOrOnceItHasSettled) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString a = dir.filePath("a.dng"), b = dir.filePath("b.dng");
  write(a, "1");
  write(b, "2");
  const struct {
    qint64 now;
    int settleMs;
    bool settles;
  } cases[] = {{0, 0, false}, {0, 500, false}, {1000, 0, false}, {1000, 500, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "now " << c.now << " settle " << c.settleMs);
    KMO_ListedFileStamps stamps;
    bool settling = true;
    EXPECT_TRUE(stamps.follow({a, b}, c.now, c.settleMs, settling).isEmpty());
    EXPECT_FALSE(settling);
    EXPECT_TRUE(stamps.holds(a) && stamps.holds(b));
    write(a, c.settles ? "11" : "111");
    QStringList changed = stamps.follow({a, b}, c.now, c.settleMs, settling);
    if (!c.settles) {
      EXPECT_EQ(changed, QStringList{a});
      EXPECT_FALSE(settling);
      EXPECT_TRUE(stamps.follow({a, b}, c.now, c.settleMs, settling).isEmpty()) << "announced twice";
      continue;
    }
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(settling);
    // Exactly at the delay: still settling; one past it: announced once.
    changed = stamps.follow({a, b}, c.now + c.settleMs, c.settleMs, settling);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(settling);
    changed = stamps.follow({a, b}, c.now + c.settleMs + 1, c.settleMs, settling);
    EXPECT_EQ(changed, QStringList{a});
    EXPECT_FALSE(settling);
    EXPECT_TRUE(stamps.follow({a, b}, c.now + 5000, c.settleMs, settling).isEmpty());
    // Changed again while settling: the delay starts again from the new stamp.
    write(a, "1111");
    EXPECT_TRUE(stamps.follow({a, b}, 10000, c.settleMs, settling).isEmpty());
    write(a, "11111");
    EXPECT_TRUE(stamps.follow({a, b}, 10400, c.settleMs, settling).isEmpty());
    EXPECT_TRUE(stamps.follow({a, b}, 10600, c.settleMs, settling).isEmpty()) << "the delay counts from the second change";
    EXPECT_EQ(stamps.follow({a, b}, 10901, c.settleMs, settling), QStringList{a});
  }
}

// A name that left the listing is forgotten as listed but remembered as it
// was: back as the same file it is nothing new, back as another file it is
// a change; a cleared set knows nothing.
TEST(ListedFileStamps, ANameBackAsAnotherFileIsAChange) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString a = dir.filePath("a.dng"), b = dir.filePath("b.dng");
  write(a, "1");
  write(b, "2");
  KMO_ListedFileStamps stamps;
  bool settling = false;
  stamps.follow({a, b}, 0, 0, settling);
  EXPECT_TRUE(stamps.follow({b}, 0, 0, settling).isEmpty());
  EXPECT_FALSE(stamps.holds(a));
  EXPECT_TRUE(stamps.follow({a, b}, 0, 0, settling).isEmpty()) << "back as the same file";
  stamps.follow({b}, 0, 0, settling);
  ASSERT_TRUE(QFile::remove(a));
  write(a, "another file");
  EXPECT_EQ(stamps.follow({a, b}, 0, 0, settling), QStringList{a});
  EXPECT_TRUE(stamps.follow({a, b}, 0, 0, settling).isEmpty());
  stamps.clear();
  EXPECT_FALSE(stamps.holds(a) || stamps.holds(b));
  write(b, "changed while forgotten");
  EXPECT_TRUE(stamps.follow({a, b}, 0, 0, settling).isEmpty()) << "after clear every file is new";
}

// A change that was settling when the set was cleared is forgotten with
// it: the same contents back later settle from their new sighting.
TEST(ListedFileStamps, AClearedSetForgetsTheChangesThatWereSettling) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString a = dir.filePath("a.dng");
  KMO_ListedFileStamps stamps;
  bool settling = false;
  writeAt(a, "1", 1'600'000'000);
  stamps.follow({a}, 1000, 500, settling);
  writeAt(a, "22", 1'600'000'100);
  EXPECT_TRUE(stamps.follow({a}, 1000, 500, settling).isEmpty());
  EXPECT_TRUE(settling);
  stamps.clear();
  writeAt(a, "333", 1'600'000'200);
  EXPECT_TRUE(stamps.follow({a}, 1100, 500, settling).isEmpty());
  writeAt(a, "22", 1'600'000'100);
  EXPECT_TRUE(stamps.follow({a}, 5000, 500, settling).isEmpty());
  EXPECT_TRUE(settling);
  EXPECT_EQ(stamps.follow({a}, 5501, 500, settling), QStringList{a});
}

// A change that was settling when its name left the listing is not carried
// over: back later with the same contents, it settles from its new
// sighting and is announced only once that has lasted past the delay.
TEST(ListedFileStamps, ANameThatLeftWhileSettlingSettlesAgainWhenBack) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString a = dir.filePath("a.dng"), b = dir.filePath("b.dng");
  write(b, "b");
  KMO_ListedFileStamps stamps;
  bool settling = false;
  writeAt(a, "1", 1'600'000'000);
  stamps.follow({a, b}, 1000, 500, settling);
  writeAt(a, "22", 1'600'000'100);
  EXPECT_TRUE(stamps.follow({a, b}, 1000, 500, settling).isEmpty());
  EXPECT_TRUE(settling);
  EXPECT_TRUE(stamps.follow({b}, 1100, 500, settling).isEmpty());
  EXPECT_FALSE(settling);
  EXPECT_TRUE(stamps.follow({a, b}, 5000, 500, settling).isEmpty());
  EXPECT_TRUE(settling);
  EXPECT_TRUE(stamps.follow({a, b}, 5500, 500, settling).isEmpty());
  EXPECT_EQ(stamps.follow({a, b}, 5501, 500, settling), QStringList{a});
}

}  // namespace
