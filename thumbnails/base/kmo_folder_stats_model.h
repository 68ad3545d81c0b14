#pragma once
// The category tree of the sort and filter panel: for the files of the
// current list, how many fall into each row (file status, XMP rating, XMP
// label, capture-date ranges) and how many of those pass the filter, with
// the row check boxes that form the category part of the file filter.
#include <QAbstractItemModel>
#include <QDate>
#include <QFont>
#include <QIcon>
#include <QLocale>
#include <QMutex>
#include <QSet>

#include "thumbnails/base/date_range_filter.h"
#include "thumbnails/base/filter_settings.h"
#include "thumbnails/base/kmo_stat_heading_table.h"
#include "thumbnails/base/kmo_stat_pair.h"

struct KMO_EXIFXMPItem;
struct fileInfoData;

enum : int {
  SMR_COUNT = Qt::UserRole,    // 256
  SMR_COUNT_WIDTH,             // 257
  SMR_CODE,                    // 258
  SMR_UNREAD_COUNT,            // 259
  SMR_TOTAL_COUNT,             // 260
  SMR_CHECKED,                 // 261
  SMR_EDIT_ICON,               // 262
};

class KMO_FolderStatsModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  // `today` and `locale` fix the day and the week start of the standard
  // ranges and the date format of the row names; by default the current
  // day, the default locale and the system locale's dates.
  explicit KMO_FolderStatsModel(QObject* parent = nullptr, const QDate& today = QDate(),
                                const QLocale* fixedLocale = nullptr);

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void updateStat(const KMO_StatHash& newStats);
  void setFilterSettings(const filterSettings& settings, bool includeFileGroup);
  filterSettings currentFilterSettings(const QString& text, bool invert) const;
  void uncheck(qint64 code);
  void setXMPLabels(const QStringList& names);

  // Sets one range in force; answers whether its row is ticked.
  bool setDateRange(unsigned code, int from, int to, int mode);
  QString serializeDataRanges() const;
  void deserializeDataRanges(const QString& text);

  // The codes one file belongs to.
  static QSet<unsigned> singleMetadataStat(const fileInfoData& file, bool selected,
                                           const dateRangeFilter& ranges);
  // The same from the parts of a file: the lock state of its main file and
  // its EXIF/XMP record (null when none was read).
  static QSet<unsigned> singleMetadataStat(int lockState, const KMO_EXIFXMPItem* exif,
                                           bool selected, const dateRangeFilter& ranges);

  const dateRangeFilter& ranges() const { return heading.ranges; }
  const dateRangeFilter& standardDateRanges() const { return standardRanges; }
  // Clears every check box inside a model reset, without checkboxChanged.
  void clearChecks();
  // The fonts and icon of the interface style, inside a model reset.
  void setStyle(const QFont& count, const QFont& pending, const QIcon& icon);

 signals:
  void checkboxChanged(int group, int row);

 private:
  QString dateRowName(unsigned code) const;
  KMO_StatPair pairOf(unsigned code) const { return stats.value(code); }
  unsigned countOf(unsigned code) const;
  QModelIndex indexOfCode(unsigned code, int column) const;
  QDate currentDay() const;

  mutable QMutex mutex;
  KMO_StatHash stats;
  KMO_StatHeadingTable heading;
  dateRangeFilter standardRanges;
  QLocale locale;
  int countWidth = 3;
  QFont countFont;
  QFont pendingFont;
  QIcon editIcon;
  QDate fixedToday;     // invalid: the current day
  QLocale nameLocale;   // the short date format of the row names
};
