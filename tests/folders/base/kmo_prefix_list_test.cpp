#include "folders/base/kmo_prefix_list.h"

#include <gtest/gtest.h>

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

}  // namespace
