/*
 * Presents category groups and their rows as a two-level tree with counts and check boxes. No node
 * objects exist: an index carries its group number or its row code as internal id, and the heading
 * table turns that into names, check marks and positions. singleMetadataStat tells which rows a
 * file belongs to, updateStat takes in the finished counts, and data and flags read them. Check
 * marks come in through setFilterSettings or setData and leave through currentFilterSettings.
 */
#include "thumbnails/base/kmo_folder_stats_model.h"

#include <QDateTime>
#include <QMutexLocker>

#include "metadata/kmo_exifxmp_item.h"
#include "thumbnails/base/file_info_data.h"
#include "thumbnails/base/stat_rows.h"

namespace {

// Row codes hold their group in bits 8 to 15, while a group's id is just its number. So 0x2 is a
// group and 0x201 a row of group 2.
bool isGroupId(quintptr id) { return ((id >> 8) & 0xFF) == 0; }

bool isDateRangeCode(unsigned code) { return code >= STAT_DATE_TODAY && code <= STAT_DATE_PAST; }

int decimalDigits(int value) { return QString::number(value).size(); }

}  // namespace

KMO_FolderStatsModel::KMO_FolderStatsModel(QObject* parent, const QDate& today,
                                           const QLocale* fixedLocale)
    : QAbstractItemModel(parent),
      locale(fixedLocale ? *fixedLocale : QLocale()),
      fixedToday(today),
      nameLocale(fixedLocale ? *fixedLocale : QLocale::system()) {
  initStandardDataRanges(standardRanges, locale, currentDay());
  // The ranges in force start as a copy. setDateRange changes only that copy, so dateRowName can
  // still compare it with the standard ranges.
  heading.ranges = standardRanges;
}

QDate KMO_FolderStatsModel::currentDay() const {
  return fixedToday.isValid() ? fixedToday : QDate::currentDate();
}

QModelIndex KMO_FolderStatsModel::index(int row, int column, const QModelIndex& parent) const {
  if (!hasIndex(row, column, parent)) return QModelIndex();
  // Group numbers start at 1, hence row + 1; parent() takes the 1 off again.
  if (!parent.isValid()) return createIndex(row, column, quintptr(row + 1));
  if (!isGroupId(parent.internalId())) return QModelIndex();
  // A row's position is its place in this list. indexOfCode searches the same list, so both give
  // the same index for a code; a different order in one of them would send change signals to the
  // wrong rows.
  const QList<unsigned> codes = heading.rowsOfGroup(unsigned(parent.internalId()));
  if (row >= codes.size()) return QModelIndex();
  return createIndex(row, column, quintptr(codes[row]));
}

QModelIndex KMO_FolderStatsModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || isGroupId(child.internalId())) return QModelIndex();
  const unsigned group = statGroup(unsigned(child.internalId()));
  return createIndex(int(group) - 1, 0, quintptr(group));
}

int KMO_FolderStatsModel::rowCount(const QModelIndex& parent) const {
  // Children hang from column 0 only, as is the convention for Qt item models.
  if (parent.column() > 0) return 0;
  if (!parent.isValid()) return heading.groups.size();
  if (isGroupId(parent.internalId())) return heading.rowsOfGroup(unsigned(parent.internalId())).size();
  return 0;
}

int KMO_FolderStatsModel::columnCount(const QModelIndex&) const { return 2; }

unsigned KMO_FolderStatsModel::countOf(unsigned code) const {
  const KMO_StatPair pair = pairOf(code);
  return unsigned(qMax(pair.total, pair.passed));
}

QModelIndex KMO_FolderStatsModel::indexOfCode(unsigned code, int column) const {
  const int row = heading.rowsOfGroup(statGroup(code)).indexOf(code);
  if (row < 0) return QModelIndex();
  return createIndex(row, column, quintptr(code));
}

// The code must be a date range code, since it is turned into an array position; data checks this
// first. A range equal to the standard one with mode 0 keeps its catalogue name, and any other
// gets a name made from its dates.
QString KMO_FolderStatsModel::dateRowName(unsigned code) const {
  const dateRangeEntry& range = heading.ranges.ranges[code - STAT_DATE_TODAY];
  const dateRangeEntry& standard = standardRanges.ranges[code - STAT_DATE_TODAY];
  if (range.from == standard.from && range.to == standard.to && range.mode == 0) return rowname(code);
  return mkRowName(code, range.from, range.to, range.mode, currentDay(), nameLocale);
}

QVariant KMO_FolderStatsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  const quintptr id = index.internalId();
  const bool group = isGroupId(id);
  const unsigned code = unsigned(id);
  // These roles come before the split into groups and rows because the count width and the unread
  // and total counts are the same for every valid index.
  switch (role) {
    case SMR_COUNT:
      return group ? QVariant() : QVariant(countOf(code));
    case SMR_COUNT_WIDTH:
      return countWidth;
    case SMR_CODE:
      return QVariant(quint64(id));
    case SMR_UNREAD_COUNT:
      return QVariant(countOf(STAT_UNREAD));
    case SMR_TOTAL_COUNT:
      return QVariant(countOf(STAT_TOTAL));
    case SMR_CHECKED:
      return group ? false : heading.checked.value(code);
    case SMR_EDIT_ICON:
      if (!group && index.column() == 0 && isDateRangeCode(code)) return editIcon;
      return QVariant();
    default:
      break;
  }
  if (group) {
    if (role == Qt::DisplayRole && index.column() == 0) return heading.groups.value(int(id) - 1);
    return QVariant();
  }
  if (role == Qt::CheckStateRole) {
    // A row whose second value is 0 gets no check box at all, which differs from an unticked one.
    if (index.column() != 0 || heading.rows.value(code).second == 0) return QVariant();
    return heading.checked.value(code) ? Qt::Checked : Qt::Unchecked;
  }
  if (role == Qt::FontRole) {
    if (index.column() == 0) return QVariant();
    // Groups above 1 depend on metadata, so their counts are shown in the pending font while
    // unread files remain.
    return statGroup(code) > 1 && pairOf(STAT_UNREAD).total != 0 ? pendingFont : countFont;
  }
  if (role != Qt::DisplayRole) return QVariant();
  if (index.column() == 0) return isDateRangeCode(code) ? dateRowName(code) : heading.rows.value(code).first;
  if (!stats.contains(code)) return QVariant(0u);
  const KMO_StatPair pair = pairOf(code);
  // With 5 of 12 files passing the cell reads "5/12"; when all 12 pass it reads "12". The unread
  // row shows its total alone in either case.
  if (pair.total == pair.passed || code == STAT_UNREAD) return QVariant(unsigned(pair.total));
  return QStringLiteral("%1/%2").arg(pair.passed).arg(pair.total);
}

// The value passed in is not used: each call flips the stored mark, so a click must lead to
// exactly one call.
bool KMO_FolderStatsModel::setData(const QModelIndex& index, const QVariant&, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || isGroupId(index.internalId())) return false;
  const unsigned code = unsigned(index.internalId());
  if (!heading.rows.contains(code)) return false;
  heading.checked[code] = !heading.checked.value(code);
  emit dataChanged(index, index);
  emit checkboxChanged(int(statGroup(code)) - 1, int(statRowNumber(code)) - 1);
  return true;
}

Qt::ItemFlags KMO_FolderStatsModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractItemModel::flags(index) & ~Qt::ItemIsSelectable;
  if (!index.isValid() || isGroupId(index.internalId())) return f;
  const unsigned code = unsigned(index.internalId());
  const bool checked = heading.checked.value(code);
  const int total = pairOf(code).total;
  f |= Qt::ItemNeverHasChildren;
  // A ticked row stays checkable and, below, enabled even when its count drops to zero, so the
  // user can still untick it.
  const bool checkable = code == STAT_SELECTED ? (total != 0 || checked)
                                               : (heading.rows.value(code).second == 1 || checked);
  if (checkable) f |= Qt::ItemIsUserCheckable;
  // An empty row is disabled only when no unread files remain, since metadata still to come may
  // put files into it.
  if (pairOf(STAT_UNREAD).total == 0 && total == 0 && !checked) f &= ~Qt::ItemIsEnabled;
  return f;
}

void KMO_FolderStatsModel::updateStat(const KMO_StatHash& newStats) {
  // The lock is held while the signals go out and QMutex is not recursive, so a directly connected
  // slot must not call updateStat.
  QMutexLocker lock(&mutex);
  stats = newStats;
  int width = 3;
  for (auto it = stats.constBegin(); it != stats.constEnd(); ++it) {
    const int digits = decimalDigits(it.value().total);
    // Codes from STAT_REJECT upwards reserve room for two numbers, passed and total: a total of
    // 1234 needs 8 digits there and 4 elsewhere. The width never falls below 3.
    width = qMax(width, it.key() >= STAT_REJECT ? 2 * digits : digits);
  }
  countWidth = width;
  // Every row may have changed. A change signal spans siblings only, so
  // each group announces its own rows, and the group rows follow.
  const int groups = heading.groups.size();
  for (int g = 0; g < groups; ++g) {
    const QModelIndex parentIndex = index(g, 0);
    const int rows = rowCount(parentIndex);
    if (rows > 0) emit dataChanged(index(0, 0, parentIndex), index(rows - 1, 1, parentIndex));
  }
  if (groups > 0) emit dataChanged(index(0, 0), index(groups - 1, 1));
}

void KMO_FolderStatsModel::setFilterSettings(const filterSettings& settings, bool includeFileGroup) {
  const QHash<unsigned, bool> before = heading.checked;
  for (auto it = heading.checked.begin(); it != heading.checked.end(); ++it) it.value() = false;
  QList<unsigned> ticked;
  for (auto group = settings.criteria.constBegin(); group != settings.criteria.constEnd(); ++group) {
    // Without includeFileGroup the marks of group 1 end up cleared, because the loop above has
    // already unticked every row.
    if (group.key() <= 1 && !includeFileGroup) continue;
    for (quint32 code : group.value()) {
      // Codes outside the catalogue have no row to tick.
      if (!heading.checked.contains(code)) continue;
      heading.checked[code] = true;
      if (!before.value(code)) ticked << code;
    }
  }
  // Signals wait until every mark is set, so a slot that reads the model sees the whole new filter
  // and not half of it.
  for (unsigned code : ticked) {
    const QModelIndex cell = indexOfCode(code, 0);
    emit dataChanged(cell, cell);
  }
  emit checkboxChanged(1, 1);
}

// Collects the ticked rows of all groups, the file group included. The pattern is stored in lower
// case and compiled last, because the expression is derived from it.
filterSettings KMO_FolderStatsModel::currentFilterSettings(const QString& text, bool invert) const {
  filterSettings out;
  for (auto it = heading.checked.constBegin(); it != heading.checked.constEnd(); ++it)
    if (it.value()) out.addCode(it.key());
  out.pattern = text.toLower();
  out.invert = invert;
  out.compilePattern();
  return out;
}

void KMO_FolderStatsModel::uncheck(qint64 code) {
  const unsigned c = unsigned(code);
  // A negative code is refused because the cast would wrap it to a large unsigned one. Looking up
  // with value() keeps unknown codes from being added to the check marks.
  if (code < 0 || !heading.checked.value(c)) return;
  heading.checked[c] = false;
  emit dataChanged(indexOfCode(c, 0), indexOfCode(c, 1));
  emit checkboxChanged(int(statGroup(c)), int(statRowNumber(c)));
}

void KMO_FolderStatsModel::setXMPLabels(const QStringList& names) {
  // The entry at 0 is not used; entries 1 to 5 rename the label rows. A shorter list leaves the
  // remaining names as they are, and further entries are ignored.
  for (int i = 1; i < names.size() && i <= 5; ++i)
    heading.rows[STAT_LABEL_NONE + unsigned(i)].first = names[i];
}

bool KMO_FolderStatsModel::setDateRange(unsigned code, int from, int to, int mode) {
  // The code answered by set replaces the argument, and it is this one that is announced and
  // tested. A true result tells the caller that the changed range belongs to a ticked row, so the
  // filter's outcome may differ.
  code = heading.ranges.set(code, from, to, mode);
  const QModelIndex cell = indexOfCode(code, 0);
  emit dataChanged(cell, cell);
  return heading.checked.value(code);
}

QString KMO_FolderStatsModel::serializeDataRanges() const {
  return serializeDateRanges(heading.ranges, standardRanges);
}

void KMO_FolderStatsModel::deserializeDataRanges(const QString& text) {
  // Ranges that the parser does not return keep their present values.
  for (const dateRangeSetting& s : parseDateRanges(text, currentDay()))
    setDateRange(s.code, s.from, s.to, s.mode);
}

void KMO_FolderStatsModel::clearChecks() {
  beginResetModel();
  // Marks are set to false and not removed, because setFilterSettings takes a code's presence in
  // this hash as the sign that it has a row.
  for (auto it = heading.checked.begin(); it != heading.checked.end(); ++it) it.value() = false;
  endResetModel();
}

void KMO_FolderStatsModel::setStyle(const QFont& count, const QFont& pending, const QIcon& icon) {
  beginResetModel();
  countFont = count;
  pendingFont = pending;
  editIcon = icon;
  endResetModel();
}

// Each file counts in the total. Without a record it is counted as unread and gets no date, rating
// or label code, so those groups cover only files already read.
QSet<unsigned> KMO_FolderStatsModel::singleMetadataStat(int lockState, const KMO_EXIFXMPItem* exif,
                                                        bool selected, const dateRangeFilter& ranges) {
  QSet<unsigned> codes{STAT_TOTAL};
  if (selected) codes.insert(STAT_SELECTED);
  if (lockState > 0) codes.insert(STAT_LOCKED);
  if (!exif) {
    codes.insert(STAT_UNREAD);
    return codes;
  }
  const quint32 t = exif->captureTime;
  if (t >= 1 && t <= 0x7FFFFFFDu) {
    // A positive extraValue is taken as the Julian day. Otherwise the seconds are turned into a
    // local date, so a time near midnight can fall on another day in another time zone.
    const qint64 day = exif->display.extraValue > 0
                           ? qint64(exif->display.extraValue)
                           : QDateTime::fromSecsSinceEpoch(qint64(t)).date().toJulianDay();
    // The loop does not stop at the first hit: ranges may overlap, and one day can then count in
    // several rows.
    for (int i = 0; i < int(DATE_RANGE_COUNT); ++i)
      if (ranges.contains(i, day)) codes.insert(STAT_DATE_TODAY + unsigned(i));
  } else {
    codes.insert(STAT_NO_TIMESTAMP);
  }
  const int rating = exif->xmp.rating;
  // Ratings of 0 or below -1 count as unrated and -1 as rejected, while higher ones are capped: 7
  // goes to the row for 5.
  if (rating == 0 || rating < -1)
    codes.insert(STAT_RATING_NONE);
  else
    codes.insert(rating == -1 ? unsigned(STAT_REJECT) : STAT_RATING_NONE + unsigned(qMin(rating, 5)));
  // Labels outside 0 to 5 move to the nearest end, so each file read has exactly one label row.
  codes.insert(STAT_LABEL_NONE + unsigned(qBound(0, exif->xmp.label, 5)));
  return codes;
}

QSet<unsigned> KMO_FolderStatsModel::singleMetadataStat(const fileInfoData& file, bool selected,
                                                        const dateRangeFilter& ranges) {
  return singleMetadataStat(file.main.locked, file.exifXmp(), selected, ranges);
}
