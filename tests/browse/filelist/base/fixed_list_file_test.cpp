// Fixed file lists: the lines of a list file's bytes, the files and folders
// they resolve to within the browse limits, and the order they are shown in.
#include "browse/filelist/base/fixed_list_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <gtest/gtest.h>

namespace {

// Negative counts become 0 and large ones 999999. A mode above 0 switches a limit on, while 0 and
// -1 leave it off but still keep the count.
TEST(FixedListFile, LimitsFromTheSettingsAreClampedAndOffMeansNoLimit) {
  const struct {
    int folderMode, folderCount, fileMode, fileCount;
    bool folderOn;
    int folderCountOut;
    bool fileOn;
    int fileCountOut, folderLimit, fileLimit;
  } cases[] = {
      {0, 5, 0, 7, false, 5, false, 7, 0, 0},
      {1, 5, 2, 7, true, 5, true, 7, 5, 7},
      {1, -3, 1, 2000000, true, 0, true, 999999, 0, 999999},
      {-1, 3, 1, 0, false, 3, true, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.folderMode << " " << c.folderCount << " " << c.fileMode << " "
                                    << c.fileCount);
    const kmo_browse_limits_t l = kmo_browse_limits_t::fromSettings(c.folderMode, c.folderCount, c.fileMode, c.fileCount);
    EXPECT_EQ(l.folderOn, c.folderOn);
    EXPECT_EQ(l.folderCount, c.folderCountOut);
    EXPECT_EQ(l.fileOn, c.fileOn);
    EXPECT_EQ(l.fileCount, c.fileCountOut);
    // The limit reads 0 both when it is off and when it is on with a count of 0, so the on flag is
    // needed to tell "no limit" from "nothing allowed".
    EXPECT_EQ(l.folderLimit(), c.folderLimit);
    EXPECT_EQ(l.fileLimit(), c.fileLimit);
  }
}

// Both line endings are accepted and empty lines dropped, but spaces around a name are kept, since
// they may belong to it. The last line needs no line end.
TEST(FixedListFile, LinesInFileOrderWithoutEmptyOnesInEveryEncoding) {
  const QString text = QStringLiteral("/p/\u00e9t\u00e9.cr2\r\n\r\nrel/b.nef\n  spaced.cr2 \n\nlast.arw");
  const QStringList want{QStringLiteral("/p/\u00e9t\u00e9.cr2"), QStringLiteral("rel/b.nef"),
                         QStringLiteral("  spaced.cr2 "), QStringLiteral("last.arw")};
  // Bytes without a byte-order mark are read as UTF-8.
  EXPECT_EQ(listFileLines(text.toUtf8()), want);
  for (const char* codec : {"UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE"}) {
    SCOPED_TRACE(codec);
    QTextCodec* c = QTextCodec::codecForName(codec);
    ASSERT_NE(c, nullptr);
    // The byte-order mark (the wide codecs write their own), then the text.
    const bool wide = QByteArray(codec) != "UTF-8";
    const QByteArray bytes = c->fromUnicode(wide ? text : QString(QChar(0xFEFF)) + text);
    EXPECT_EQ(listFileLines(bytes), want);
  }
  EXPECT_TRUE(listFileLines(QByteArray("\n\r\n\n")).isEmpty());
}

TEST(FixedListFile, ResolvesKnownExistingFilesWithinTheLimits) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir("Sub"));
  for (const char* name : {"a.cr2", "B.CR2", "Sub/c.nef", "d.txt"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QSet<QString> known{QStringLiteral("cr2"), QStringLiteral("nef")};
  // The first line names no file and the third has an unknown extension, so neither is counted.
  // The others cover a relative name, an absolute path and one with "..", whose upper-case
  // extension still matches the lower-case set.
  const QStringList lines{QStringLiteral("missing.cr2"), QStringLiteral("a.cr2"), QStringLiteral("d.txt"),
                          dir.filePath("Sub/c.nef"), QStringLiteral("Sub/../B.CR2")};
  // Each folder is entered in lower case both with and without a closing slash, so one folder
  // makes two entries.
  const QString top = dir.path().toLower(), sub = dir.filePath("Sub").toLower();

  // The folder limit counts entries of the set, not folders. With a limit of 2, a.cr2 fills it and
  // the list ends there; with 4, Sub/c.nef fills it, and B.CR2 is left out although its folder is
  // already in the set.
  const struct {
    kmo_browse_limits_t limits;
    QStringList files;  // names below the folder
    int folders;        // entries of the folder set
  } cases[] = {
      {{}, {"a.cr2", "Sub/c.nef", "B.CR2"}, 4},
      {{false, 0, true, 2}, {"a.cr2", "Sub/c.nef"}, 4},
      {{true, 2, false, 0}, {"a.cr2"}, 2},
      {{true, 4, true, 9}, {"a.cr2", "Sub/c.nef"}, 4},
      {{false, 0, true, 0}, {}, 0},  // a count of 0 stops at the first counted line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.limits.folderOn << c.limits.folderCount << " " << c.limits.fileOn
                                    << c.limits.fileCount);
    const kmo_resolved_list_t r = resolveFixedList(lines, dir.path(), known, c.limits);
    QStringList got;
    for (const QFileInfo& f : r.files) got << QDir(dir.path()).relativeFilePath(f.absoluteFilePath());
    EXPECT_EQ(got, c.files);
    EXPECT_EQ(r.folders.size(), c.folders);
    if (c.folders == 4) {
      EXPECT_EQ(r.folders, (QSet<QString>{top, top + "/", sub, sub + "/"}));
    }
  }

  // Without a list folder a relative line stands for itself.
  EXPECT_TRUE(resolveFixedList({QStringLiteral("a.cr2")}, QString(), known, {}).files.isEmpty());
  QSet<QString> folders;
  // A path that already ends in a slash gives a single entry, in lower case.
  addBrowsedFolder(folders, QStringLiteral("/P/Q/"));
  EXPECT_EQ(folders, QSet<QString>{QStringLiteral("/p/q/")});
}

// Each row is mode, order and expected code. A mode of 0 or less gives 2 whatever the order; a
// mode above 0 gives 1 for a positive order and 0 otherwise.
TEST(FixedListFile, SortCodeOfTheListModes) {
  const int cases[][3] = {{0, 1, 2}, {-1, 0, 2}, {1, 1, 1}, {1, 0, 0}, {2, -1, 0}, {3, 2, 1}};
  for (const auto& c : cases) EXPECT_EQ(fixedListSortCode(c[0], c[1]), unsigned(c[2])) << c[0] << " " << c[1];
}

}  // namespace
