#include "folders/base/kmo_prefix_list.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "tests/support/qt_gtest_printers.h"

namespace {

const QList<KMO_InstalledVolumeInfo> kInstalled = {
    {"/", KMO_DriveLocal}, {"/Volumes/CARD", KMO_DriveRemovable}, {"/mnt/nas", KMO_DriveNetwork}};

// Limits: thumbnails 3, files 4 to 8, no limits for removable or network.
QMap<int, int> limits(int removableFiles = -1) {
  return {{0, 3}, {1, 4}, {2, 8}, {3, removableFiles}, {4, 3}, {5, -1}, {6, 3}, {7, 16}, {8, 12}};
}

QString cell(const KMO_Prefix_list& m, int row, int column, int role = Qt::DisplayRole) {
  return m.data(m.index(row, column), role).toString();
}

TEST(PrefixList, DriveTypeOfAPathIsItsLongestVolumePrefix) {
  EXPECT_EQ(getDriveType("/Volumes/CARD/DCIM/100CANON", kInstalled), KMO_DriveRemovable);
  EXPECT_EQ(getDriveType("/volumes/card/DCIM", kInstalled), KMO_DriveRemovable);
  EXPECT_EQ(getDriveType("/home/u/Pictures", kInstalled), KMO_DriveLocal);
  EXPECT_EQ(getDriveType("/Volumes/CARD2/x", kInstalled), KMO_DriveLocal);
  // Written exactly as the volume, without a trailing "/", it is on the root.
  EXPECT_EQ(getDriveType("/Volumes/CARD", kInstalled), KMO_DriveLocal);
  EXPECT_EQ(getDriveType("relative/path", kInstalled), KMO_DriveUnknown);
}

TEST(PrefixList, UnmountedPrefixesComeFirstAndOtherCaseMergesIntoItsVolume) {
  KMO_Prefix_list m;
  m.setLimits(limits());
  m.populateData({{"/home/u/shoots", true, 2, 1}, {"/volumes/card", true, 5, 6}}, kInstalled);
  ASSERT_EQ(m.rowCount(), 4);
  EXPECT_EQ(cell(m, 0, 0), "/home/u/shoots");
  EXPECT_EQ(cell(m, 0, 1), "Internal");
  EXPECT_EQ(cell(m, 1, 0), "/");
  EXPECT_EQ(cell(m, 2, 0), "/V..s/CARD");
  EXPECT_EQ(cell(m, 2, 0, Qt::ToolTipRole), "/Volumes/CARD");
  EXPECT_EQ(cell(m, 2, 1), "Removable");
  EXPECT_EQ(m.data(m.index(2, 2), Qt::CheckStateRole).toInt(), int(Qt::Checked));
  EXPECT_EQ(cell(m, 2, 3), "5");
  EXPECT_EQ(cell(m, 3, 1), "Network");
  EXPECT_EQ(m.data(m.index(3, 2), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
  const QList<KMO_VolumeSettings> kept = m.getData();
  ASSERT_EQ(kept.size(), 2);
  EXPECT_EQ(kept.at(1).volume, "/Volumes/CARD");
  EXPECT_EQ(kept.at(1).filePrefetch, 5);
}

TEST(PrefixList, SwitchingTheOverrideTakesTheDefaultsOfTheDriveType) {
  KMO_Prefix_list m;
  m.setLimits(limits());
  m.populateData({}, kInstalled);
  const QModelIndex card = m.index(1, 2);
  ASSERT_TRUE(m.setData(card, true));
  EXPECT_EQ(m.getData().value(0).filePrefetch, 8);  // key 3 is -1: key 2
  EXPECT_EQ(m.getData().value(0).thumbPrefetch, 3);
  EXPECT_EQ(m.data(m.index(1, 3), Qt::EditRole).toInt(), 8);
  ASSERT_TRUE(m.setData(card, false));
  EXPECT_TRUE(m.getData().isEmpty());
  EXPECT_EQ(cell(m, 1, 3), "Default (4-8)");
  EXPECT_EQ(cell(m, 1, 4), "Limited (3)");

  m.setLimit(3, 2);
  EXPECT_EQ(cell(m, 1, 3), "Limited (2)");
  ASSERT_TRUE(m.setData(card, true));
  EXPECT_EQ(m.getData().value(0).filePrefetch, 2);
}

TEST(PrefixList, CountsOfARowWithoutOverrideCannotBeEdited) {
  KMO_Prefix_list m;
  m.setLimits(limits());
  m.populateData({}, kInstalled);
  for (int column : {3, 4}) {
    SCOPED_TRACE(column);
    EXPECT_FALSE(m.flags(m.index(0, column)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.setData(m.index(0, column), 3));
    EXPECT_FALSE(m.data(m.index(0, column), Qt::EditRole).isValid());
  }
  ASSERT_TRUE(m.setData(m.index(0, 2), true));
  EXPECT_TRUE(m.flags(m.index(0, 3)) & Qt::ItemIsEditable);
  EXPECT_TRUE(m.setData(m.index(0, 3), 6));
  EXPECT_EQ(cell(m, 0, 3), "6");
  EXPECT_FALSE(m.setData(m.index(0, 1), 6));
}

TEST(PrefixList, DefaultTextsHeadersAndEditorLimits) {
  KMO_Prefix_list m;
  m.populateData({{"/home/u/zero", true, 0, -5}}, kInstalled);
  m.setLimits({{0, 4}, {1, 4}, {2, 8}});
  EXPECT_EQ(cell(m, 0, 3), "Default (4-8)");
  m.setLimits({{0, 4}, {1, 4}, {2, 4}});
  EXPECT_EQ(cell(m, 0, 3), "Default (4)");
  EXPECT_EQ(cell(m, 0, 4), "Default (4)");
  // Counts below 1 stand for the defaults.
  EXPECT_EQ(m.data(m.index(0, 3), Qt::EditRole).toInt(), 4);
  EXPECT_EQ(m.data(QModelIndex(), KMO_Prefix_list::MaxFilePrefetchRole).toInt(), 2);
  EXPECT_EQ(m.data(QModelIndex(), KMO_Prefix_list::MaxThumbPrefetchRole).toInt(), 10);
  EXPECT_EQ(m.headerData(3, Qt::Horizontal).toString(), "File\nprefetch");
  EXPECT_FALSE(m.headerData(0, Qt::Vertical).isValid());
  EXPECT_EQ(m.columnCount(), 5);
}

// Every cell of a populated table in every role the view asks for, and
// every cell's flags: the tooltips, alignments, check states and editable
// counts sit in their own columns only.
TEST(PrefixList, EveryCellInEveryRole) {
  KMO_Prefix_list m;
  m.setLimits(limits());
  m.populateData({{"/home/u/shoots", true, 2, 0}, {"/mnt/nas", false, -1, -1}}, kInstalled);
  ASSERT_EQ(m.rowCount(), 4);
  QStringList got;
  for (int row = 0; row < m.rowCount(); ++row) {
    for (int column = 0; column < m.columnCount(); ++column) {
      const QModelIndex at = m.index(row, column);
      got << QStringLiteral("%1,%2 display=%3 edit=%4 tip=%5 align=%6 check=%7 flags=%8")
                 .arg(row)
                 .arg(column)
                 .arg(m.data(at, Qt::DisplayRole).toString(), m.data(at, Qt::EditRole).toString(),
                      m.data(at, Qt::ToolTipRole).toString(), m.data(at, Qt::TextAlignmentRole).toString(),
                      m.data(at, Qt::CheckStateRole).toString())
                 .arg(int(m.flags(at)));
    }
  }
  const QString checkTip = QStringLiteral("Mark checkbox to edit parameters");
  const int fixed = int(Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
  const int editable = int(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemNeverHasChildren);
  const int centred = int(Qt::AlignHCenter | Qt::AlignVCenter);
  QStringList want;
  const struct {
    const char* volume;
    const char* type;
    bool override;
    const char* files;
    const char* thumbs;
    int fileEdit, thumbEdit;
  } rows[] = {
      {"/home/u/shoots", "Internal", true, "2", "Default (3)", 2, 3},
      {"/", "Internal", false, "Default (4-8)", "Default (3)", 0, 0},
      {"/Volumes/CARD", "Removable", false, "Default (4-8)", "Limited (3)", 0, 0},
      // A stored volume is edited, whatever its stored switch said.
      {"/mnt/nas", "Network", true, "Default (4-8)", "Limited (3)", 8, 3},
  };
  for (int row = 0; row < 4; ++row) {
    const auto& r = rows[row];
    const QString volume = QString::fromLatin1(r.volume);
    const auto line = [&](int column, const QString& display, const QString& edit, const QString& tip,
                          const QString& align, const QString& check, int flags) {
      want << QStringLiteral("%1,%2 display=%3 edit=%4 tip=%5 align=%6 check=%7 flags=%8")
                  .arg(row)
                  .arg(column)
                  .arg(display, edit, tip, align, check)
                  .arg(flags);
    };
    const QString edits[2] = {r.override ? QString::number(r.fileEdit) : QString(),
                              r.override ? QString::number(r.thumbEdit) : QString()};
    line(0, m.data(m.index(row, 0)).toString(), QString(), volume, QString(), QString(), fixed);
    line(1, QString::fromLatin1(r.type), QString(), QString(), QString(), QString(), fixed);
    line(2, r.override ? "true" : "false", QString(), checkTip, QString(),
         QString::number(r.override ? int(Qt::Checked) : int(Qt::Unchecked)), fixed);
    line(3, QString::fromLatin1(r.files), edits[0], QString(), QString::number(centred), QString(),
         r.override ? editable : fixed);
    line(4, QString::fromLatin1(r.thumbs), edits[1], QString(), QString::number(centred), QString(),
         r.override ? editable : fixed);
  }
  for (int i = 0; i < std::max(got.size(), want.size()); ++i) EXPECT_EQ(got.value(i), want.value(i));

  // A limit of 0 is no limit: the removable and network rows show the defaults.
  QMap<int, int> noLimits = limits(0);
  noLimits[4] = noLimits[5] = noLimits[6] = 0;
  m.setLimits(noLimits);
  EXPECT_EQ(cell(m, 2, 3), "Default (4-8)");
  EXPECT_EQ(cell(m, 2, 4), "Default (3)");
  EXPECT_EQ(cell(m, 3, 3), "Default (4-8)");
  EXPECT_EQ(cell(m, 3, 4), "Default (3)");
}

// Each limit key with a value of its own, so that a default taken from the
// wrong key shows: thumbnails 31, files 41 to 42, removable files 43 and
// thumbnails 44, network files 45 and thumbnails 46.
QMap<int, int> distinctLimits() { return {{0, 31}, {1, 41}, {2, 42}, {3, 43}, {4, 44}, {5, 45}, {6, 46}}; }

// The defaults and the count texts of a row without override, per drive type.
TEST(PrefixList, DefaultsAndTextsFollowEachDriveTypesOwnLimits) {
  const struct {
    KMO_DriveType type;
    int files, thumbs;
    const char* fileText;
    const char* thumbText;
  } cases[] = {
      {KMO_DriveUnknown, 42, 31, "Default (41-42)", "Default (31)"},
      {KMO_DriveLocal, 42, 31, "Default (41-42)", "Default (31)"},
      {KMO_DriveRemovable, 43, 44, "Limited (43)", "Limited (44)"},
      {KMO_DriveNetwork, 45, 46, "Limited (45)", "Limited (46)"},
      {KMO_DriveOptical, 43, 44, "Limited (43)", "Limited (44)"},
      {KMO_DriveInternalFlash, 42, 31, "Default (41-42)", "Default (31)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    KMO_Prefix_list m;
    m.setLimits(distinctLimits());
    EXPECT_EQ(m.defaultFilePrefetch(c.type), c.files);
    EXPECT_EQ(m.defaultThumbnailPrefetch(c.type), c.thumbs);
    m.populateData({}, {{"/media/v", c.type}});
    EXPECT_EQ(cell(m, 0, 3), c.fileText);
    EXPECT_EQ(cell(m, 0, 4), c.thumbText);
    // Switched on, the row takes those defaults as its counts.
    ASSERT_TRUE(m.setData(m.index(0, 2), true));
    EXPECT_EQ(m.getData().value(0).filePrefetch, c.files);
    EXPECT_EQ(m.getData().value(0).thumbPrefetch, c.thumbs);
    EXPECT_EQ(cell(m, 0, 3), QString::number(c.files));
    EXPECT_EQ(cell(m, 0, 4), QString::number(c.thumbs));
  }
  // A limit of 1 is a limit: the lowest one the page can set.
  KMO_Prefix_list m;
  m.setLimits({{0, 31}, {1, 41}, {2, 42}, {3, 1}, {4, 1}, {5, 1}, {6, 1}});
  m.populateData({}, {{"/media/card", KMO_DriveRemovable}, {"/media/nas", KMO_DriveNetwork}});
  for (int row : {0, 1}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(cell(m, row, 3), "Limited (1)");
    EXPECT_EQ(cell(m, row, 4), "Limited (1)");
    EXPECT_EQ(m.defaultFilePrefetch(row == 0 ? KMO_DriveRemovable : KMO_DriveNetwork), 1);
    EXPECT_EQ(m.defaultThumbnailPrefetch(row == 0 ? KMO_DriveRemovable : KMO_DriveNetwork), 1);
  }
}

// A volume added from the page comes first, switched on with its counts
// and its type; the view learns of the row inserted.
// Filling the table again (the dialog opened a second time) is one reset of
// the model, and only the new volumes and prefixes are left in it.
TEST(PrefixList, RepopulatingIsOneResetAndKeepsOnlyTheNewRows) {
  KMO_Prefix_list m;
  m.setLimits(limits());
  m.populateData({{"/home/u/shoots", true, 2, 1}, {"/volumes/card", true, 5, 6}}, kInstalled);
  ASSERT_EQ(m.rowCount(), 4);
  QSignalSpy aboutToReset(&m, &QAbstractItemModel::modelAboutToBeReset);
  QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
  m.populateData({{"/mnt/NAS", true, 4, 2}}, {{"/", KMO_DriveLocal}, {"/mnt/nas", KMO_DriveNetwork}});
  EXPECT_EQ(aboutToReset.size(), 1);
  EXPECT_EQ(reset.size(), 1);
  ASSERT_EQ(m.rowCount(), 2);
  EXPECT_EQ(cell(m, 0, 0), "/");
  EXPECT_EQ(cell(m, 1, 0), "/mnt/nas");
  EXPECT_EQ(cell(m, 1, 1), "Network");
  EXPECT_EQ(cell(m, 1, 3), "4");
  const QList<KMO_VolumeSettings> kept = m.getData();
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(kept.at(0).volume, "/mnt/nas");
  EXPECT_EQ(kept.at(0).thumbPrefetch, 2);
}

TEST(PrefixList, APrependedVolumeIsTheFirstRowSwitchedOn) {
  KMO_Prefix_list m;
  m.setLimits(distinctLimits());
  m.populateData({}, kInstalled);
  QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
  m.prependVolume("/media/cam", KMO_DriveNetwork, 3, 0);
  ASSERT_EQ(inserted.size(), 1);
  EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
  EXPECT_EQ(inserted.at(0).at(2).toInt(), 0);
  ASSERT_EQ(m.rowCount(), 4);
  EXPECT_EQ(cell(m, 0, 0), "/media/cam");
  EXPECT_EQ(cell(m, 0, 1), "Network");
  EXPECT_EQ(cell(m, 0, 3), "3");
  // A count below 1 shows and edits as the type's default.
  EXPECT_EQ(cell(m, 0, 4), "Limited (46)");
  EXPECT_EQ(m.data(m.index(0, 4), Qt::EditRole).toInt(), 46);
  const QList<KMO_VolumeSettings> kept = m.getData();
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(kept.at(0).volume, "/media/cam");
  EXPECT_TRUE(kept.at(0).override);
  EXPECT_EQ(kept.at(0).filePrefetch, 3);
  EXPECT_EQ(kept.at(0).thumbPrefetch, 0);
}

// What the view is told to repaint: every cell on a change of limits (none
// when there are no rows), the whole row when its switch turns, the one
// cell when a count is edited; nothing when an edit is refused.
TEST(PrefixList, ChangesAnnounceTheCellsTheyTouch) {
  KMO_Prefix_list m;
  using Range = QList<int>;  // first row, first column, last row, last column
  const auto ranges = [](const QSignalSpy& spy) {
    QList<Range> out;
    for (const QList<QVariant>& args : spy) {
      const QModelIndex a = args.at(0).toModelIndex(), b = args.at(1).toModelIndex();
      out << Range{a.row(), a.column(), b.row(), b.column()};
    }
    return out;
  };
  {
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    m.setLimits(distinctLimits());
    m.setLimit(3, 2);
    EXPECT_TRUE(changed.isEmpty());
  }
  m.populateData({}, kInstalled);
  QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
  m.setLimit(3, 5);
  m.setLimits(distinctLimits());
  ASSERT_TRUE(m.setData(m.index(1, 2), true));
  ASSERT_TRUE(m.setData(m.index(1, 4), 7));
  ASSERT_TRUE(m.setData(m.index(1, 3), 6));
  EXPECT_FALSE(m.setData(m.index(2, 3), 6));
  EXPECT_FALSE(m.setData(m.index(1, 3), 6, Qt::DisplayRole));
  EXPECT_EQ(ranges(changed),
            (QList<Range>{{0, 0, 2, 4}, {0, 0, 2, 4}, {1, 0, 1, 4}, {1, 4, 1, 4}, {1, 3, 1, 3}}));
  EXPECT_EQ(m.getData().value(0).filePrefetch, 6);
  EXPECT_EQ(m.getData().value(0).thumbPrefetch, 7);
  // The limit changed after population is the one the texts use.
  m.setLimit(6, 9);
  EXPECT_EQ(cell(m, 2, 4), "Limited (9)");
}

TEST(PrefixList, IndexesOutsideTheTableAreInvalid) {
  KMO_Prefix_list m;
  m.populateData({}, kInstalled);
  EXPECT_TRUE(m.index(2, 4).isValid());
  for (const auto& rc : {std::pair{3, 0}, {-1, 0}, {0, 5}, {0, -1}}) {
    SCOPED_TRACE(rc.first * 10 + rc.second);
    EXPECT_FALSE(m.index(rc.first, rc.second).isValid());
  }
  EXPECT_FALSE(m.index(0, 0, m.index(0, 0)).isValid());
  EXPECT_EQ(m.flags(QModelIndex()), Qt::NoItemFlags);
  EXPECT_FALSE(m.data(QModelIndex(), Qt::DisplayRole).isValid());
  EXPECT_EQ(m.headerData(4, Qt::Horizontal).toString(), "Thumbnail\nprefetch");
  EXPECT_FALSE(m.headerData(5, Qt::Horizontal).isValid());
  EXPECT_FALSE(m.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

}  // namespace
