#pragma once
// A thumbnail model under QAbstractItemModelTester, filled from plain paths
// (no file needs to exist), with metadata items made to order.
#include <QAbstractItemModelTester>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

#include "thumbnails/base/date_range_filter.h"
#include "thumbnails/base/kmo_thumb_model.h"

namespace kmo::test {

// "a.cr2|a.jpg" is a main file with its paired file.
inline DualFileInfo dualFile(const QString& mainAndPaired) {
  const QStringList parts = mainAndPaired.split(QLatin1Char('|'));
  return DualFileInfo(QFileInfo(parts[0]), parts.size() > 1 ? QFileInfo(parts[1]) : QFileInfo());
}

inline QList<DualFileInfo> dualFiles(const QStringList& entries) {
  QList<DualFileInfo> files;
  for (const QString& entry : entries) files.append(dualFile(entry));
  return files;
}

// "/t/IMG_0.CR2" .. "/t/IMG_<n-1>.CR2".
inline QStringList numberedPaths(int n, const QString& folder = QStringLiteral("/t")) {
  QStringList paths;
  for (int i = 0; i < n; ++i) paths.append(QStringLiteral("%1/IMG_%2.CR2").arg(folder).arg(i));
  return paths;
}

// A metadata item with an EXIF/XMP record.
inline SharedMetadataCacheItem metadataItem(unsigned flags = MDI_EXIF | MDI_XMP) {
  SharedMetadataCacheItem item(new MetadataCacheItem);
  item->flags = flags;
  item->exif = SharedEXIFXMPItem(new KMO_EXIFXMPItem);
  return item;
}

class ThumbModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model = std::make_unique<KMO_ThumbModel>();
    tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                       QAbstractItemModelTester::FailureReportingMode::Fatal);
  }
  void TearDown() override {
    tester.reset();
    model.reset();
  }

  // setDataList without decoder, filter, date ranges or sorting (order 1).
  unsigned setList(const QStringList& entries, bool replaceAll, const filterSettings& filter = filterSettings()) {
    QList<DualFileInfo> sortMissing;
    QList<DualFileInfo> filterMissing;
    return model->setDataList(dualFiles(entries), replaceAll, nullptr, 1, sortMissing, filter, filterMissing,
                              *noRanges(), false, false);
  }

  QModelIndex row(int r) const { return model->index(r, 0); }

  std::unique_ptr<KMO_ThumbModel> model;
  std::unique_ptr<QAbstractItemModelTester> tester;

 private:
  // The list operations only pass the date ranges on to filtering, which
  // reads them only for date criteria.
  static const dateRangeFilter* noRanges() {
    static const dateRangeFilter ranges;
    return &ranges;
  }
};

}  // namespace kmo::test
