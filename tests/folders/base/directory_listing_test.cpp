/*
 * Checks how a folder's entries are ordered, filtered and given a size text. Made-up paths become
 * QFileInfo lists, which orderListing and applyDisableFilters change in place; the results are
 * then compared by file name only. Size texts depend on the default QLocale, so that test sets the
 * locale itself.
 */
#include "folders/base/directory_listing.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// QFileInfo cuts the file name out of the path text, so these entries need not exist on disk.
QFileInfoList entries(const QString& folder, const QStringList& names) {
  QFileInfoList list;
  for (const QString& n : names) list << QFileInfo(folder + "/" + n);
  return list;
}

QStringList names(const QFileInfoList& list) {
  QStringList out;
  for (const QFileInfo& i : list) out << i.fileName();
  return out;
}

TEST(DirectoryListing, OrdersByNaturalReverseAndLocaleOrder) {
  struct Case {
    bool natural;
    bool reverse;
    QStringList in;
    QStringList out;
  };
  // With both switches off the list keeps its incoming order, b, a, c. Reverse alone sorts
  // downwards by plain text, where b2 ranks above b10 because 2 is compared with 1; natural order
  // compares 2 with 10.
  const Case cases[] = {
      {true, false, {"img10", "img2"}, {"img2", "img10"}},
      {true, false, {"img_10", "IMG_9"}, {"IMG_9", "img_10"}},
      // Names equal but for letter case keep the order they came in.
      {true, false, {"b", "Card", "card", "a"}, {"a", "b", "Card", "card"}},
      {true, true, {"img2", "img10", "img1"}, {"img10", "img2", "img1"}},
      {false, true, {"a", "c", "b10", "b2"}, {"c", "b2", "b10", "a"}},
      {false, false, {"b", "a", "c"}, {"b", "a", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.join(",").toStdString());
    QFileInfoList list = entries("/x", c.in);
    orderListing(list, c.natural, c.reverse);
    EXPECT_EQ(names(list), c.out);
  }
}

TEST(DirectoryListing, DisableFiltersMatchAnywhereUnlessAnchored) {
  const QRegularExpression::PatternOption ci = QRegularExpression::CaseInsensitiveOption;
  QFileInfoList volumes = entries("/Volumes", {"Backup", "backup2", "Card", "OldBackup"});
  // The pattern is open at its end and ignores case, so it also takes backup2; OldBackup stays
  // because the anchor wants the name right after /Volumes/.
  applyDisableFilters(volumes, {QRegularExpression("^/Volumes/Backup", ci)});
  EXPECT_EQ(names(volumes), QStringList({"Card", "OldBackup"}));

  QFileInfoList any = entries("/Volumes", {"Backup", "backup2", "Card", "OldBackup"});
  applyDisableFilters(any, {QRegularExpression("Backup")});
  EXPECT_EQ(names(any), QStringList({"backup2", "Card"}));

  QFileInfoList root{QFileInfo("/")};
  // The root's file name is empty, so it can only be matched by its path.
  applyDisableFilters(root, {QRegularExpression("/")});
  EXPECT_TRUE(root.isEmpty());

  // An entry two filters match goes once; its neighbours stay.
  QFileInfoList both = entries("/Volumes", {"Alpha", "Backup", "Card"});
  applyDisableFilters(both, {QRegularExpression("Back"), QRegularExpression("up$")});
  EXPECT_EQ(names(both), QStringList({"Alpha", "Card"}));
}

TEST(DirectoryListing, SizeTextsInTheDefaultLocale) {
  // The default locale is shared by the whole process, so it is kept here and put back at the end,
  // or later tests would format numbers in German.
  const QLocale saved;
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(sizeText(3), "3 byte(s)");
  // KB are cut to whole numbers, 1536 / 1024 = 1.5 giving 1. MB, GB and TB are rounded to one, two
  // and three decimals, so one byte below 1 GB reads 1024.0 MB.
  EXPECT_EQ(sizeText(1536), "1 KB");
  EXPECT_EQ(sizeText(1048576), "1.0 MB");
  EXPECT_EQ(sizeText(qint64(3) << 30), "3.00 GB");
  EXPECT_EQ(sizeText(qint64(1) << 40), "1.000 TB");
  EXPECT_EQ(sizeText(QFileInfo("/")), "--");
  // Each unit from its first byte on.
  const struct {
    qint64 bytes;
    const char* text;
  } edges[] = {{0, "0 byte(s)"},
               {1023, "1023 byte(s)"},
               {1024, "1 KB"},
               {1048575, "1023 KB"},
               {(qint64(1) << 30) - 1, "1024.0 MB"},
               {qint64(1) << 30, "1.00 GB"},
               {(qint64(1) << 40) - (qint64(1) << 20), "1024.00 GB"},
               {qint64(5) << 40, "5.000 TB"}};
  for (const auto& e : edges) EXPECT_EQ(sizeText(e.bytes), QString::fromLatin1(e.text)) << e.bytes;
  QLocale::setDefault(QLocale(QLocale::German));
  EXPECT_EQ(sizeText(1048576), "1,0 MB");
  QLocale::setDefault(saved);
}

}  // namespace
